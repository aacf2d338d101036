/*
 * Checks how a plain colour item fills its rectangle, and that scene classes can be found by name
 * in the class registry and created through their records. Objects made this way start without a
 * scene or parent, so the tests hold them in a unique_ptr and cast them to the type they need.
 */
#include "gui/scene/LuGraphicsRectItem.h"

#include "gui/core/LuClassRegistry.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSceneLinearIndex.h"
#include "gui/scene/LuPainter.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

TEST(LuGraphicsRectItemTest, FillsItsRectangleWithItsColour)
{
    LuGraphicsRectItem white;
    EXPECT_EQ(white.color(), LuColor(255, 255, 255, 255));

    LuGraphicsRectItem item(nullptr, nullptr, LuColor(0, 0, 255, 128));
    item.setRect(LuRectF(2, 3, 5, 4));
    LuBitmapSurface surface(LuPoint(10, 10));
    LuPainter painter(&surface);
    item.paint(&painter);
    // The rectangle starts at 2, 3 and is 5 x 4, so its last pixel is 2 + 5 - 1 = 6 across and 3 +
    // 4 - 1 = 6 down.
    EXPECT_EQ(painttest::inkedBounds(surface), LuRect(2, 3, 6, 6));
    // On an untouched, transparent surface the half-transparent colour keeps its own alpha of 128.
    EXPECT_EQ(surface.pixel(4, 4).alpha, 128);
}

// The scene-side classes are made by name, as the class registry allows.
TEST(LuGraphicsRectItemTest, SceneClassesAreMadeByNameWithoutParentOrScene)
{
    const char* items[] = {"LuGraphicsRectItem", "LuGraphicsPixmapItem", "LuGraphicsMarginsPixmapItem",
                           "LuGraphicsSimpleTextItem", "LuGraphicsFrameItem"};
    for (const char* name : items) {
        const LuClassRecord* record = LuClassRegistry::instance().findByName(LuString::fromUtf8(name));
        ASSERT_NE(record, nullptr) << name;
        EXPECT_TRUE(record->inheritsFrom(LuGraphicsItem::staticClassRecord())) << name;
        std::unique_ptr<LuRttiObject> object(record->createInstance());
        auto* item = objectCast<LuGraphicsItem>(object.get());
        ASSERT_NE(item, nullptr) << name;
        // The new object must report the very record it was found by, which ties the registered
        // name to the class really built.
        EXPECT_EQ(item->classRecord(), record) << name;
        EXPECT_EQ(item->scene(), nullptr) << name;
        EXPECT_EQ(item->parentItem(), nullptr) << name;
    }
    const struct {
        const char* name;
        uint32_t code;
        bool factory;
    } others[] = {{"LuGraphicsSceneIndex", luClassCode("GSIX"), false},
                  {"LuGraphicsSceneLinearIndex", luClassCode("SLIX"), true},
                  {"LuGraphicsScene", luClassCode("GSCN"), true}};
    for (const auto& c : others) {
        const LuClassRecord* record = LuClassRegistry::instance().findByName(LuString::fromUtf8(c.name));
        ASSERT_NE(record, nullptr) << c.name;
        EXPECT_EQ(record->classId, c.code) << c.name;
        // The index base class is registered without a factory, so it can be looked up but not
        // created.
        EXPECT_EQ(record->factory != nullptr, c.factory) << c.name;
    }
    std::unique_ptr<LuRttiObject> scene(
        LuClassRegistry::instance().findByName(LuString::fromUtf8("LuGraphicsScene"))->createInstance());
    auto* made = objectCast<LuGraphicsScene>(scene.get());
    ASSERT_NE(made, nullptr);
    // A scene made by name already has its index, and that index is the linear one.
    EXPECT_NE(objectCast<LuGraphicsSceneLinearIndex>(made->index()), nullptr);
    EXPECT_TRUE(made->testFlag(LuGraphicsScene::TopLevelOrderDirty));
}

} // namespace
