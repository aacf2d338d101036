#include "app/TavoPromptListener.h"
#include "app/TavoPromptWindow.h"
#include "app/TavoUninstallUI.h"
#include "gui/core/LuEvents.h"
#include "gui/resource/LuImage.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuPushButton.h"
#include "tests/app/TavoWindowTestSupport.h"

#include <gtest/gtest.h>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

struct ConfirmCounter : TavoPromptListener {
    void onConfirm() override { ++confirms; }
    int confirms = 0;
};

class TavoPromptWindowTest : public TavoWindowTest {
protected:
    void SetUp() override
    {
        TavoWindowTest::SetUp();
        window = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
        ASSERT_NE(window, nullptr);
        window->setListener(&listener);
    }

    void TearDown() override
    {
        delete window;
        TavoWindowTest::TearDown();
    }

    LuGraphicsItem* confirmPage() { return window->content()->childItems().at(0); }
    LuGraphicsItem* runningPage() { return window->content()->childItems().at(1); }

    // A press and release at the middle of the item, queued before any is handled.
    void queueClick(LuGraphicsItem* item)
    {
        const LuRectF r = item->sceneBoundingRect();
        const LPARAM at = MAKELPARAM(int(r.x + r.width / 2), int(r.y + r.height / 2));
        HWND hwnd = window->nativeHandle();
        PostMessageW(hwnd, WM_MOUSEMOVE, 0, at);
        PostMessageW(hwnd, WM_LBUTTONDOWN, MK_LBUTTON, at);
        PostMessageW(hwnd, WM_LBUTTONUP, 0, at);
    }

    ConfirmCounter listener;
    TavoPromptWindow* window = nullptr;
};

TEST_F(TavoPromptWindowTest, ClassRecordAndSettings)
{
    const LuClassRecord* record = TavoPromptWindow::staticClassRecord();
    EXPECT_EQ(record->name, text(L"TavoPromptWindow"));
    EXPECT_EQ(record->parent, LuFrameWindow::staticClassRecord());
    EXPECT_EQ(record->classId, luClassCode("TAVO"));
    EXPECT_EQ(record->instanceSize, sizeof(TavoPromptWindow));
    EXPECT_EQ(window->title(), text(L"SORVEL \u5378\u8f7d"));
    EXPECT_EQ(window->LuGraphicsItem::objectName(), text(L"UninstPromptWindow"));
    EXPECT_EQ(window->iconId(), 101);
    EXPECT_FALSE(window->testAttribute(LuFrameWindow::Resizable));
    EXPECT_EQ(window->windowDragMode(), LuWidgetItem::DragWindow);
    EXPECT_EQ(window->background()->color(), LuColor(255, 255, 255, 255));
    EXPECT_EQ(window->geometry().width(), 356);
    EXPECT_EQ(window->geometry().height(), 216);
}

// The window item of a 356 x 216 window is (8, 8) 340 x 200 inside the shadow.
TEST_F(TavoPromptWindowTest, ItemTreeAfterLayout)
{
    showWindow(window);
    struct Row {
        const char* what;
        LuGraphicsItem* item;
        LuRectF scene;
    };
    const Row rows[] = {
        {"closeButton", findNamedItem(window, L"closeButton"), LuRectF(324, 0, 16, 16)},
        {"content", window->content(), LuRectF(8, 32, 340, 176)},
        {"confirm page", confirmPage(), LuRectF(8, 32, 340, 176)},
        {"running page", runningPage(), LuRectF(8, 32, 340, 176)},
        {"cancelButton", findNamedItem(window, L"cancelButton"), LuRectF(188, 158, 90, 30)},
        {"okButton", findNamedItem(window, L"okButton"), LuRectF(78, 158, 90, 30)},
    };
    LuGraphicsItem* caption = window->childItems().at(0);
    const LuRectF captionRect = caption->sceneBoundingRect();
    EXPECT_EQ(captionRect.x, 16);
    EXPECT_EQ(captionRect.y, 16);
    for (const Row& row : rows) {
        ASSERT_NE(row.item, nullptr) << row.what;
        LuRectF expected = row.scene;
        if (row.item == rows[0].item)
            expected.y = captionRect.y + captionRect.height / 2 - 8;
        EXPECT_EQ(row.item->sceneBoundingRect(), expected) << row.what;
    }
    LuGraphicsItem* uninstallLabel = findNamedItem(window, L"uninstallLabel");
    LuGraphicsItem* retryLabel = findNamedItem(window, L"retryLabel");
    ASSERT_NE(uninstallLabel, nullptr);
    ASSERT_NE(retryLabel, nullptr);
    EXPECT_EQ(uninstallLabel->parentItem(), confirmPage());
    EXPECT_EQ(retryLabel->parentItem(), runningPage());
    EXPECT_EQ(uninstallLabel->sceneBoundingRect().x, 84);
    EXPECT_EQ(uninstallLabel->sceneBoundingRect().y, 92);
    EXPECT_EQ(retryLabel->sceneBoundingRect().x, 61);
    EXPECT_EQ(retryLabel->sceneBoundingRect().y, 62);
    EXPECT_GT(retryLabel->sceneBoundingRect().height, uninstallLabel->sceneBoundingRect().height * 1.5)
        << "two lines";
}

TEST_F(TavoPromptWindowTest, TextsPicturesAndPointSizes)
{
    auto* caption = objectCast<LuGraphicsSimpleTextItem>(window->childItems().at(0));
    ASSERT_NE(caption, nullptr);
    EXPECT_EQ(caption->text(), text(L"Velora"));
    EXPECT_EQ(caption->font().pointSize(), 12);
    auto* uninstallLabel = objectCast<LuGraphicsSimpleTextItem>(findNamedItem(window, L"uninstallLabel"));
    auto* retryLabel = objectCast<LuGraphicsSimpleTextItem>(findNamedItem(window, L"retryLabel"));
    ASSERT_NE(uninstallLabel, nullptr);
    ASSERT_NE(retryLabel, nullptr);
    EXPECT_EQ(uninstallLabel->text(), text(L"\u786e\u5b9a\u5378\u8f7dVelora\u5417\uff1f"));
    EXPECT_EQ(uninstallLabel->font().pointSize(), 14);
    EXPECT_EQ(retryLabel->text(), text(L"\u68c0\u6d4b\u5230Velora\u6b63\u5728\u8fd0\u884c\uff0c\u5378\u8f7d\n\u65e0\u6cd5\u7ee7\u7eed\uff01"));
    EXPECT_EQ(retryLabel->font().pointSize(), 14);
    EXPECT_TRUE(objectCast<LuGraphicsPixmapItem>(confirmPage())->image().isNull());
    EXPECT_TRUE(objectCast<LuGraphicsPixmapItem>(runningPage())->image().isNull());

    struct Row {
        const wchar_t* button;
        int layer;
        const wchar_t* image;
    };
    const Row rows[] = {
        {L"closeButton", 0, L"uninstall:close_normal.png"},
        {L"closeButton", 1, L"uninstall:close_hover.png"},
        {L"closeButton", 2, L"uninstall:close_down.png"},
        {L"cancelButton", 0, L"uninstall:cancel_normal.png"},
        {L"cancelButton", 1, L"uninstall:cancel_hover.png"},
        {L"cancelButton", 2, L"uninstall:cancel_down.png"},
        {L"okButton", 0, L"uninstall:button_normal.png"},
        {L"okButton", 1, L"uninstall:button_hover.png"},
        {L"okButton", 2, L"uninstall:button_click.png"},
    };
    for (const Row& row : rows) {
        auto* button = objectCast<LuPushButton>(findNamedItem(window, row.button));
        ASSERT_NE(button, nullptr);
        LuGraphicsMarginsPixmapItem* layer = button->background()->layer(row.layer);
        ASSERT_NE(layer, nullptr);
        EXPECT_EQ(layer->image(), LuImage(text(row.image)));
    }
    const wchar_t* labels[][2] = {{L"cancelButton", L"\u53d6\u6d88"}, {L"okButton", L"\u786e\u5b9a"}};
    for (auto& label : labels) {
        auto* button = objectCast<LuPushButton>(findNamedItem(window, label[0]));
        EXPECT_EQ(button->textItem()->text(), text(label[1]));
        EXPECT_EQ(button->icon(), nullptr);
        EXPECT_EQ(button->background()->margins(), LuMargins(15, 0, 15, 0));
    }
}

TEST_F(TavoPromptWindowTest, States)
{
    struct Row {
        int32_t state;
        bool confirmVisible;
        bool runningVisible;
        const wchar_t* ok;
        int height;
    };
    // Applied in order: 1 has no way back to 0; other values change the state only.
    const Row rows[] = {
        {0, true, false, L"\u786e\u5b9a", 216},
        {7, true, false, L"\u786e\u5b9a", 216},
        {1, false, true, L"\u91cd\u8bd5", 226},
        {-1, false, true, L"\u91cd\u8bd5", 226},
        {0, true, false, L"\u91cd\u8bd5", 226},
    };
    for (const Row& row : rows) {
        window->setState(row.state);
        EXPECT_EQ(window->state(), row.state);
        EXPECT_EQ(confirmPage()->isVisible(), row.confirmVisible) << row.state;
        EXPECT_EQ(runningPage()->isVisible(), row.runningVisible) << row.state;
        EXPECT_EQ(window->okButton()->textItem()->text(), text(row.ok)) << row.state;
        EXPECT_EQ(window->geometry().height(), row.height) << row.state;
    }
}

TEST_F(TavoPromptWindowTest, RunningMessageShowsTheRunningPageCentredAt356x216)
{
    showWindow(window);
    queueClick(window->okButton());
    drainWindowMessages();
    ASSERT_EQ(listener.confirms, 1);
    EXPECT_FALSE(IsWindowVisible(window->nativeHandle()));

    PostMessageW(window->nativeHandle(), WM_TAVO_RUNNING, 0, 0);
    drainWindowMessages();
    EXPECT_TRUE(IsWindowVisible(window->nativeHandle()));
    EXPECT_EQ(window->state(), TavoPromptWindow::RunningPage);
    EXPECT_TRUE(runningPage()->isVisible());
    EXPECT_EQ(window->okButton()->textItem()->text(), text(L"\u91cd\u8bd5"));
    const LuRect rect = windowRect(window);
    EXPECT_EQ(rect.width(), 356);
    EXPECT_EQ(rect.height(), 216);
    RECT work = {};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    EXPECT_NEAR(rect.left, work.left + (work.right - work.left - 356) / 2, 1);
    EXPECT_NEAR(rect.top + 5, work.top + (work.bottom - work.top - 216) / 2, 6) << "centred at 226 high";

    queueClick(window->okButton());
    drainWindowMessages();
    EXPECT_EQ(listener.confirms, 2) << "Retry confirms again";
}

TEST_F(TavoPromptWindowTest, OkClickedTwiceQuicklyConfirmsOnce)
{
    showWindow(window);
    queueClick(window->okButton());
    queueClick(window->okButton());
    drainWindowMessages();
    EXPECT_EQ(listener.confirms, 1);
}

TEST_F(TavoPromptWindowTest, CancelCloseButtonAndClosePromptCloseTheWindow)
{
    const wchar_t* ways[] = {L"cancelButton", L"closeButton", nullptr};
    for (const wchar_t* way : ways) {
        delete window;
        window = objectCast<TavoPromptWindow>(TavoPromptWindow::staticClassRecord()->createInstance());
        window->setListener(&listener);
        showWindow(window);
        HWND hwnd = window->nativeHandle();
        if (way)
            queueClick(findNamedItem(window, way));
        else
            PostMessageW(hwnd, WM_TAVO_CLOSE_PROMPT, 0, 0);
        drainWindowMessages();
        EXPECT_FALSE(IsWindow(hwnd)) << (way ? "button" : "close message");
        EXPECT_TRUE(app->windows().empty());
    }
    EXPECT_EQ(listener.confirms, 0);
}

TEST_F(TavoPromptWindowTest, ASystemResizeIsUndone)
{
    showWindow(window);
    SetWindowPos(window->nativeHandle(), nullptr, 0, 0, 500, 400, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    drainWindowMessages();
    const LuRect rect = windowRect(window);
    EXPECT_EQ(rect.width(), 356);
    EXPECT_EQ(rect.height(), 216);
}

TEST_F(TavoPromptWindowTest, ConfirmPageIsDrawn)
{
    showWindow(window);
    // The OK button's picture is darker than the white window around it.
    const uint32_t ok = pixelAt(window, 78 + 45, 158 + 2);
    const uint32_t white = pixelAt(window, 8 + 20, 150);
    EXPECT_EQ(white, 0xFFFFFFFFu);
    EXPECT_NE(ok, 0xDEADBEEFu);
    EXPECT_NE(ok, white);
}

// Each running page takes one Retry however often it is clicked or Enter is pressed.
TEST_F(TavoPromptWindowTest, EachRunningPageRetriesOnce)
{
    showWindow(window);
    HWND hwnd = window->nativeHandle();
    for (int round = 1; round <= 2; ++round) {
        PostMessageW(hwnd, WM_TAVO_RUNNING, 0, 0);
        drainWindowMessages();
        queueClick(window->okButton());
        queueClick(window->okButton());
        for (int i = 0; i < 2; ++i) {
            PostMessageW(hwnd, WM_KEYDOWN, VK_RETURN, 1);
            PostMessageW(hwnd, WM_KEYUP, VK_RETURN, LPARAM(0xC0000001));
        }
        drainWindowMessages();
        EXPECT_EQ(listener.confirms, round);
        EXPECT_FALSE(IsWindowVisible(hwnd)) << round;
    }
}

// The running page is drawn in place of the confirm page.
TEST_F(TavoPromptWindowTest, RunningPageIsDrawn)
{
    showWindow(window);
    const LuRectF confirm = findNamedItem(window, L"uninstallLabel")->sceneBoundingRect();
    const LuRectF running = findNamedItem(window, L"retryLabel")->sceneBoundingRect();
    queueClick(window->okButton());
    drainWindowMessages();
    PostMessageW(window->nativeHandle(), WM_TAVO_RUNNING, 0, 0);
    const DWORD start = GetTickCount();
    while (GetTickCount() - start < 200) {
        drainWindowMessages();
        Sleep(5);
    }
    int inked = 0;
    int leftOver = 0;
    for (int y = int(confirm.y); y < int(confirm.y + confirm.height); ++y) {
        for (int x = int(confirm.x); x < int(confirm.x + confirm.width); ++x) {
            const bool inRunningText = running.x <= x && x < running.x + running.width && running.y <= y
                && y < running.y + running.height;
            if (!inRunningText && pixelAt(window, x, y) != 0xFFFFFFFFu)
                ++leftOver;
        }
    }
    for (int y = int(running.y); y < int(running.y + running.height); ++y)
        for (int x = int(running.x); x < int(running.x + running.width); ++x)
            if ((pixelAt(window, x, y) & 0xFF) < 0x80)
                ++inked;
    EXPECT_GT(inked, 20) << "the running text is drawn";
    EXPECT_EQ(leftOver, 0) << "the confirm text is gone";
}

} // namespace
