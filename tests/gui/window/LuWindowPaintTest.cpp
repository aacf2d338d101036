#include "WindowTestSupport.h"

#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/window/LuWindowAdapter.h"

namespace {

// The back buffer is bottom-up and premultiplied.
uint32_t pixelAt(const LuDibSurface& buffer, int x, int y)
{
    return buffer.bits()[(buffer.height() - 1 - y) * buffer.width() + x];
}

// A scene painted through the default view handler into the back buffer: on the first
// size, and again after an invalidation, on the paint message.
TEST(LuWindowPaintTest, SceneIsPaintedIntoTheBackBufferAndRepaintedWhereInvalidated)
{
    LuApplication app;
    auto* scene = new LuGraphicsScene;
    auto* item = new LuGraphicsRectItem(nullptr, nullptr, LuColor(0, 0, 255, 128));
    item->setRect(LuRectF(10, 10, 20, 10));
    scene->addItem(item);
    auto* view = new LuGraphicsView(scene);
    view->setEventHandler(new LuDefaultViewEventHandler);
    view->show(SW_SHOWNOACTIVATE, LuRect::fromPosSize(50, 50, 100, 60));
    ASSERT_NE(view->host()->adapter(), nullptr);
    drainMessages();

    const LuDibSurface& buffer = view->host()->adapter()->backBuffer();
    ASSERT_NE(buffer.bits(), nullptr);
    EXPECT_EQ(pixelAt(buffer, 15, 15), 0x80000080u) << "half-transparent blue, premultiplied";
    EXPECT_EQ(pixelAt(buffer, 5, 5), 0u) << "transparent outside the items";

    view->host()->update(LuRect(10, 10, 29, 19));
    EXPECT_EQ(pixelAt(buffer, 15, 15), 0u) << "the invalidated area is cleared at once";
    UpdateWindow(view->host()->nativeHandle());
    EXPECT_EQ(pixelAt(buffer, 15, 15), 0x80000080u) << "and painted again on the paint message";

    delete view;
    delete scene;
}

} // namespace
