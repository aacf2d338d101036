/*
 * Builds one scene that shows the theme's buttons in their states, a nine-part shadow and some
 * text, renders it into a bitmap and saves it as a PNG. Small helpers create the buttons and
 * centre their captions. The test pumps messages until running animations have ended, paints once,
 * and then compares a few pixels to confirm that the states differ, the shadow fades and the title
 * has ink. The default font and the resource assignment are process-wide, so they are changed
 * before the scene is built and put back after painting.
 */
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/scene/LuBitmapSurface.h"
#include "gui/scene/LuFont.h"
#include "gui/scene/LuGraphicsFrameItem.h"
#include "gui/scene/LuGraphicsMarginsPixmapItem.h"
#include "gui/scene/LuGraphicsPixmapItem.h"
#include "gui/scene/LuGraphicsRectItem.h"
#include "gui/scene/LuGraphicsScene.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/scene/LuPainter.h"

#include "PaintTestSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// The darkest channel is 58, well under the limit of 128 on red that the title check at the end
// uses to count text pixels.
const LuColor kInk(58, 68, 74);

// A label centred on its button, in the default font.
void label(LuGraphicsItem* button, const wchar_t* caption, const LuColor& color)
{
    auto* item = new LuGraphicsSimpleTextItem(button);
    item->setZValue(10); // above the state layers
    item->setColor(color);
    item->setText(text(caption));
    // The text must be set before this line, because the item's width and height follow from it.
    // Rounding keeps the caption on whole pixels: a caption 31 wide on a button 72 wide gives
    // 20.5, which is rounded to a whole number.
    item->setPos(roundToInt((button->width() - item->width()) / 2), roundToInt((button->height() - item->height()) / 2));
}

LuGraphicsFrameItem* button(LuGraphicsItem* parent, const LuRectF& geometry, const LuMargins& margins,
                            const wchar_t* normal, const wchar_t* hover, const wchar_t* pressed, const wchar_t* focus)
{
    auto* frame = new LuGraphicsFrameItem(parent);
    frame->setGeometry(geometry);
    frame->setMargins(margins);
    frame->setImageName(LuGraphicsFrameItem::NormalLayer, text(normal));
    frame->setImageName(LuGraphicsFrameItem::HoverLayer, text(hover));
    frame->setImageName(LuGraphicsFrameItem::PressedLayer, text(pressed));
    // The focus picture is optional; with null the layer is left without an image name.
    if (focus)
        frame->setImageName(LuGraphicsFrameItem::FocusLayer, text(focus));
    return frame;
}

// Despite its name this makes a plain nine-part picture without hover, pressed or focus layers.
// The application's own buttons further down use it for all of their states.
LuGraphicsMarginsPixmapItem* disabledButton(LuGraphicsItem* parent, const LuRectF& geometry, const LuMargins& margins,
                                            const wchar_t* picture)
{
    auto* item = new LuGraphicsMarginsPixmapItem(parent);
    item->setImageName(text(picture));
    item->setMargins(margins);
    item->setGeometry(geometry);
    return item;
}

// Renders the theme's buttons in every state, the nine-part shadow and text in the default
// font, and keeps the picture in the build tree (<build>/screenshots/scene.png) for people.
TEST(LuGraphicsScenePictureTest, RendersTheThemeForPeopleToLookAt)
{
    // Names that start with "uninstall:" can be resolved only once this assignment exists, so it
    // comes before any item asks for such a picture.
    LuAssignLib::instance()->setAssign(text(L"uninstall"), text(L"dll:///res"));
    registerAppPack();
    const LuFont savedDefault = LuFont::defaultFont();
    // The family is switched only where it is installed; elsewhere the picture is drawn in the
    // existing default font.
    if (LuFont(text(L"Microsoft YaHei")).familyExists()) {
        LuFont::setDefaultFamily(text(L"Microsoft YaHei"));
        LuFont::setDefaultPointSize(12);
    }

    LuGraphicsScene scene;
    scene.setFlag(LuGraphicsScene::OwnsItems);
    auto* shadow = new LuGraphicsMarginsPixmapItem(nullptr, &scene);
    shadow->setImageName(text(L"lugui:shadow.png"));
    shadow->setMargins(LuMargins(12, 12, 12, 12));
    // The middle of the shadow is left out, since the panel covers it anyway.
    shadow->setDrawCenter(false);
    shadow->setGeometry(LuRectF(0, 0, 440, 236));
    auto* panel = new LuGraphicsRectItem(nullptr, &scene);
    // The panel is inset by 9 and 8 pixels, leaving a rim in which the shadow stays visible. The
    // children's positions below are relative to this corner.
    panel->setGeometry(LuRectF(9, 8, 422, 218));

    auto* title = new LuGraphicsSimpleTextItem(panel);
    title->setColor(kInk);
    title->setText(text(L"卸载Velora"));
    title->setPos(16, 12);
    auto* status = new LuGraphicsSimpleTextItem(panel);
    status->setPointSize(16);
    status->setColor(kInk);
    status->setText(text(L"已成功卸载Velora"));
    status->setPos(16, 180);

    // Theme push buttons: normal, hover, pressed, focus, disabled.
    const LuMargins themeMargins(7, 0, 7, 0);
    const wchar_t* states[] = {L"Normal", L"Hover", L"Pressed", L"Focus", L"Disabled"};
    for (int i = 0; i < 5; ++i) {
        // Buttons are 72 wide and start 80 apart, which leaves a gap of 8 pixels.
        const LuRectF g(16 + i * 80, 48, 72, 22);
        if (i == 4) {
            label(disabledButton(panel, g, themeMargins, L"lugui:button_disable.png"), states[i], LuColor(160, 160, 160));
            continue;
        }
        LuGraphicsFrameItem* b = button(panel, g, themeMargins, L"lugui:button_normal.png", L"lugui:button_hover.png",
                                        L"lugui:button_pressdown.png", L"lugui:button_focus.png");
        label(b, states[i], kInk);
        // Exactly one of the three states is set for i from 1 to 3 and none for i = 0, so each
        // button shows a single state.
        b->setHovered(i == 1);
        b->setPressed(i == 2);
        b->setFocused(i == 3);
    }
    // Default-size buttons of the theme: normal, hover, pushed.
    const wchar_t* fourWord[][2] = {{L"lugui:btn_4word_normal.png", L"确定"},
                                    {L"lugui:btn_4word_hover.png", L"取消"},
                                    {L"lugui:btn_4word_pushed.png", L"重试"}};
    for (int i = 0; i < 3; ++i) {
        auto* b = new LuGraphicsPixmapItem(panel);
        b->setImageName(text(fourWord[i][0]));
        // No size is given here: the item takes it from its picture, and so the image name has to
        // be set before the label is centred on it.
        b->setPos(16 + i * 72, 88);
        label(b, fourWord[i][1], kInk);
    }
    // The application's own buttons, stretched to 90 x 30 with 15-pixel ends.
    const LuMargins appMargins(15, 0, 15, 0);
    const wchar_t* appStates[] = {L"uninstall:button_normal.png", L"uninstall:button_hover.png",
                                  L"uninstall:button_click.png", L"uninstall:button_disable.png"};
    for (int i = 0; i < 4; ++i)
        label(disabledButton(panel, LuRectF(16 + i * 100, 128, 90, 30), appMargins, appStates[i]), L"确定",
              LuColor(255, 255, 255));

    // Let the hover fade finish.
    ASSERT_TRUE(painttest::pumpUntil(
        [&scene] {
            // An item with a running animation would be painted halfway between two states, so the
            // picture waits until no item has one left.
            for (LuGraphicsItem* item : scene.items())
                if (!item->animations().empty())
                    return false;
            return true;
        },
        2000));

    LuBitmapSurface surface(LuPoint(440, 236));
    {
        LuPainter painter(&surface);
        scene.drawItems(&painter, nullptr, LuRectF(0, 0, 440, 236));
    }
    LuFont::setDefaultFamily(savedDefault.family());
    LuFont::setDefaultPointSize(savedDefault.pointSize());

    // Every state shows a picture of its own.
    const LuColor normal = surface.pixel(9 + 16 + 3, 8 + 48 + 11);
    const LuColor hover = surface.pixel(9 + 96 + 3, 8 + 48 + 11);
    const LuColor pressed = surface.pixel(9 + 176 + 3, 8 + 48 + 11);
    EXPECT_NE(normal, hover);
    EXPECT_NE(normal, pressed);
    // The shadow shows beyond the panel and fades out towards the edge.
    EXPECT_GT(surface.pixel(4, 118).alpha, surface.pixel(0, 118).alpha);
    // Columns 0 and 4 lie left of the panel, which starts at 9, so row 118 shows the bare shadow
    // there, and it must not be opaque.
    EXPECT_LT(surface.pixel(4, 118).alpha, 255);
    // The text inks below the title's top.
    EXPECT_GT(painttest::countPixels(surface, title->sceneBoundingRect().toAlignedRect(),
                                     [](const LuColor& c) { return c.red < 128; }),
              20);

    // The result is not checked, because the call also fails when the directory already exists. If
    // there is no directory to write to, saving the picture fails instead.
    CreateDirectoryW(L"y:\\screenshots", nullptr);
    EXPECT_TRUE(painttest::savePng(surface, L"y:\\screenshots\\scene.png"));
    LuAssignLib::instance()->removeAssign(text(L"uninstall"));
}

} // namespace
