// Three edit fields in a real host window: an empty one with the focus, one with text and a
// selection, a disabled one. Whatever the first field holds is written, as UTF-8, to the file
// named by the first argument after every change; the program ends after the number of
// seconds given second. Run through tests/screen/screen-test.sh it keeps a screenshot.
#include "tests/screen/ScreenChannel.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/core/LuWinEventBase.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuWindow.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void answerClient(LuGraphicsView*, LuEvent* event)
{
    static_cast<LuNcHitTestEvent*>(event)->result = HTCLIENT;
    event->accept();
}

class ContentWriter : public LuSlotTarget {
public:
    ContentWriter(LuSimpleEdit* edit, std::wstring path) : m_edit(edit), m_path(std::move(path)) {}
    void onEdit(LuGraphicsItem*, LuEvent*) { write(); }
    void write()
    {
        if (m_path.empty())
            return;
        const LuString text = m_edit->editText()->document()->text();
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.constData(), text.length(), nullptr, 0, nullptr, nullptr);
        std::string bytes(size_t(size), '\0');
        WideCharToMultiByte(CP_UTF8, 0, text.constData(), text.length(), &bytes[0], size, nullptr, nullptr);
        if (FILE* file = _wfopen(m_path.c_str(), L"wb")) {
            std::fwrite(bytes.data(), 1, bytes.size(), file);
            std::fclose(file);
        }
    }

private:
    LuSimpleEdit* m_edit;
    std::wstring m_path;
};

// Under the ground item: the scene draws a disabled top-level item not at all.
LuSimpleEdit* addField(LuGraphicsItem* ground, double y, double width)
{
    auto* edit = new LuSimpleEdit(ground);
    edit->setPos(20, y);
    edit->setWidth(width);
    return edit;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    const std::wstring output = argc > 1 ? argv[1] : L"";
    const int seconds = argc > 2 ? _wtoi(argv[2]) : 5;

    LuApplication application;
    LuApplication::startGraphics();
    LuGraphicsScene scene;
    scene.setFlag(LuGraphicsScene::OwnsItems);
    scene.setEventHandler(new LuDefaultSceneEventHandler);
    auto* ground = new LuGraphicsRectItem(nullptr, &scene, LuColor(240, 240, 240));
    ground->setGeometry(LuRectF(0, 0, 260, 130));

    LuSimpleEdit* empty = addField(ground, 15, 220);
    LuSimpleEdit* selected = addField(ground, 50, 220);
    LuTextDocument* document = selected->editText()->document();
    document->insertText(LuString::fromUtf16(L"Velora \x5378\x8F7D text"), -1);
    document->anchor().setPosition(7);
    document->cursor().setPosition(9);
    LuSimpleEdit* disabled = addField(ground, 85, 220);
    disabled->editText()->document()->insertText(LuString::fromUtf16(L"disabled"), -1);
    disabled->setEnabled(false);

    ContentWriter writer(empty, output);
    empty->eventSignals()->connect(LuTextEditEvent::staticClassRecord(), &writer, &ContentWriter::onEdit);
    writer.write();

    LuGraphicsView view;
    view.setScene(&scene);
    auto* viewHandler = new LuDefaultViewEventHandler;
    viewHandler->addEventCallback(LuNcHitTestEvent::staticClassRecord(), answerClient);
    view.setEventHandler(viewHandler);
    view.show(SW_SHOW, LuRect(200, 150, 459, 279));
    if (LuWindow* host = view.host()) {
        host->setTitle(LuString::fromUtf16(L"Edit fields"));
        SetForegroundWindow(host->nativeHandle());
    }
    scene.setFocusItem(empty, 0);
    std::printf("edit demo: shown\n");

    if (!ScreenChannel::folder().empty()) {
        ScreenChannel channel;
        pumpFor(1500);
        std::wstring path;
        if (!channel.screenshot(L"edit-fields", &path)) {
            std::fprintf(stderr, "edit demo: no screenshot\n");
            return 1;
        }
    }
    pumpFor(seconds * 1000);
    writer.write();
    return 0;
}
