// Three edit fields in a real host window: an empty one with the focus, one with text and a
// selection, a disabled one. Whatever the first field holds is written, as UTF-8, to the file
// named by the first argument after every change; the program ends after the number of
// seconds given second. Run through tests/screen/screen-test.sh it checks the first field on
// the real display instead (typing, screenshots, the X clipboard both ways) and answers 0 when
// all went well.
#include "tests/gui/text/demo/HarnessRequests.h"
#include "tests/screen/ScreenChannel.h"
#include "tests/screen/Screenshot.h"

#include "gui/core/LuEventSignalDispatch.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/core/LuWinEventBase.h"
#include "gui/scene/LuDefaultSceneEventHandler.h"
#include "gui/scene/LuDefaultViewEventHandler.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsView.h"
#include "gui/text/LuCharFormat.h"
#include "gui/text/LuGraphicsEditText.h"
#include "gui/text/LuSimpleEdit.h"
#include "gui/text/LuTextDocument.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuWindow.h"

#include <windows.h>

#include <algorithm>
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

std::wstring textOf(LuSimpleEdit* edit)
{
    const LuString text = edit->editText()->document()->text();
    return std::wstring(text.constData(), size_t(text.length()));
}

// ASCII for the log, other characters as \uXXXX: the console shows no CJK.
std::string printable(const std::wstring& text)
{
    std::string out;
    for (wchar_t c : text) {
        if (c >= 32 && c < 127) {
            out += char(c);
        } else {
            char code[8];
            std::snprintf(code, sizeof code, "\\u%04X", unsigned(c));
            out += code;
        }
    }
    return out;
}

// Dark pixels of a screenshot inside a screen rectangle: the text's ink.
int inkIn(const std::wstring& shotName, int left, int top, int right, int bottom)
{
    Screenshot shot;
    if (!shot.load(ScreenChannel::screenshotPath(shotName)))
        return -1;
    int ink = 0;
    for (int y = std::max(0, top); y < std::min(bottom, shot.height()); ++y) {
        for (int x = std::max(0, left); x < std::min(right, shot.width()); ++x) {
            const uint32_t p = shot.pixel(x, y);
            ink += ((p >> 16) & 0xFF) < 128 && ((p >> 8) & 0xFF) < 128 && (p & 0xFF) < 128;
        }
    }
    return ink;
}

// The first field on the real display: xdotool types Latin and CJK text into it, the screenshot
// shows the CJK characters where the field draws them, xclip reads what the field copied and
// the field pastes what xclip put on the X clipboard. Answers the number of failed checks.
int checkOnScreen(HWND window, LuSimpleEdit* field)
{
    int failures = 0;
    auto check = [&failures](bool ok, const std::wstring& what) {
        if (!ok) {
            std::fprintf(stderr, "edit on screen: FAILED: %s\n", printable(what).c_str());
            ++failures;
        }
        return ok;
    };
    auto holds = [field](const std::wstring& expected, int timeoutMs = 10000) {
        return pumpUntil([&] { return textOf(field) == expected; }, timeoutMs);
    };
    HarnessRequests harness;
    pumpFor(1000);
    if (!check(harness.shot(L"edit-fields"), L"screenshot: " + harness.lastError()))
        return failures;

    // The middle of the field, on screen.
    const LuRectF box = field->mapRectToScene(field->boundingRect());
    POINT middle{LONG(box.x + box.width / 2), LONG(box.y + box.height / 2)};
    ClientToScreen(window, &middle);
    if (!check(harness.move(middle.x, middle.y) && harness.click(), L"click: " + harness.lastError()))
        return failures;
    pumpFor(300);

    const std::wstring latin = L"Velora ab";
    check(harness.type(latin), L"type: " + harness.lastError());
    check(holds(latin), L"after typing Latin the field holds '" + textOf(field) + L"'");
    // One CJK character per request. xdotool maps a spare key to each and takes the mapping
    // back at once; when Wine reads the mapping only after that (a busy machine), the key
    // means nothing and no character comes. Such a key is typed again: a lost key never
    // arrives late.
    std::wstring expected = latin;
    for (const wchar_t* c : {L"\u5378", L"\u8F7D", L"\u4E2D", L"\u6587"}) {
        expected += c;
        bool arrived = false;
        for (int attempt = 1; attempt <= 4 && !arrived; ++attempt) {
            if (attempt > 1)
                std::printf("edit on screen: the key for %s was lost, typing it again\n", printable(c).c_str());
            check(harness.type(c), L"type: " + harness.lastError());
            arrived = holds(expected, 4000);
        }
        check(arrived, L"after typing CJK the field holds '" + textOf(field) + L"'");
    }
    pumpFor(700); // a blink period: the caret in either phase, the text painted
    if (check(harness.shot(L"edit-typed"), L"screenshot: " + harness.lastError())) {
        // Where the field draws the CJK characters: it shows ink there now, none before.
        LuGraphicsEditText* text = field->editText();
        const LuCharFormat* format = text->document()->runFormat(0);
        const LuRectF area = text->mapRectToScene(text->boundingRect());
        POINT origin{LONG(area.x), LONG(area.y)};
        ClientToScreen(window, &origin);
        const int from = origin.x + int(format->measure(latin.c_str(), int(latin.size())).x);
        const int to = origin.x + int(format->measure(expected.c_str(), int(expected.size())).x) - 3;
        const int before = inkIn(L"edit-fields", from, origin.y + 2, to, origin.y + int(area.height) - 2);
        const int after = inkIn(L"edit-typed", from, origin.y + 2, to, origin.y + int(area.height) - 2);
        check(before == 0 && after > 40, L"CJK ink in the screenshot: " + std::to_wstring(before) + L" before typing, "
                                             + std::to_wstring(after) + L" after");
    }

    check(harness.key(L"ctrl+a") && harness.key(L"ctrl+c"), L"keys: " + harness.lastError());
    std::wstring copied;
    pumpUntil([&] { return harness.clipboardOut(&copied) && copied == expected; }, 10000);
    check(copied == expected, L"xclip reads '" + copied + L"' after Control+C");

    const std::wstring outside = L"from X \u526A\u8D34";
    check(harness.clipboardIn(outside), L"clip-in: " + harness.lastError());
    check(harness.key(L"End") && harness.key(L"ctrl+v"), L"keys: " + harness.lastError());
    check(holds(expected + outside), L"after Control+V the field holds '" + textOf(field) + L"'");
    check(harness.shot(L"edit-pasted"), L"screenshot: " + harness.lastError());
    return failures;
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
        const int failures = view.host() ? checkOnScreen(view.host()->nativeHandle(), empty) : 1;
        std::printf("edit on screen: %s\n", failures ? "failed" : "all checks passed");
        return failures ? 1 : 0;
    }
    pumpFor(seconds * 1000);
    writer.write();
    return 0;
}
