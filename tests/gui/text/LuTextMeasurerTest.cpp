/*
 * Compares the measurer's boxes with those from GDI+ objects created for a single call and then
 * deleted. The first test goes through many fonts and texts twice, so that a kept font or a
 * remembered answer used for the wrong question shows up as a difference. The second stops and
 * restarts GDI+ between questions.
 */
#include "gui/scene/LuTextMeasurer.h"

#include "gui/scene/LuFont.h"
#include "gui/scene/LuGdiplus.h"
#include "gui/scene/LuRenderSettings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The measure of a fresh DC, graphics and font: what the kept objects must keep answering.
LuRectF freshMeasure(const LuFont& font, const std::wstring& text)
{
    using namespace Gdiplus;
    using namespace Gdiplus::DllExports;
    // Keeps its default value when a GDI+ call fails, which is why the first test also demands a
    // positive width.
    LuRectF result;
    HDC dc = CreateCompatibleDC(nullptr);
    GpGraphics* graphics = nullptr;
    if (dc && GdipCreateFromHDC(dc, &graphics) == Ok) {
        LuRenderSettings::instance().apply(graphics);
        GpFontFamily* family = nullptr;
        GpFont* native = nullptr;
        GpStringFormat* generic = nullptr;
        GpStringFormat* format = nullptr;
        GdipCreateFontFamilyFromName(font.family().constData(), nullptr, &family);
        GdipCreateFont(family, float(font.pointSize()), font.style(), UnitPixel, &native);
        GdipStringFormatGetGenericDefault(&generic);
        // The generic format is an object GDI+ shares within the process. The flags are changed on
        // a clone, and only the clone is deleted.
        GdipCloneStringFormat(generic, &format);
        INT flags = 0;
        GdipGetStringFormatFlags(format, &flags);
        // Without this flag the space at the end of "ab " would not count towards the width.
        GdipSetStringFormatFlags(format, flags | StringFormatFlagsMeasureTrailingSpaces);
        // A layout rectangle of zero size sets no limit, so the text is measured on one line.
        RectF layout(0, 0, 0, 0);
        RectF box(0, 0, 0, 0);
        if (native && GdipMeasureString(graphics, text.c_str(), int(text.size()), native, &layout, format, &box,
                                        nullptr, nullptr)
                == Ok)
            result = LuRectF(box.X, box.Y, box.Width, box.Height);
        GdipDeleteStringFormat(format);
        GdipDeleteFont(native);
        GdipDeleteFontFamily(family);
        // The graphics goes before the DC it was created from.
        GdipDeleteGraphics(graphics);
    }
    if (dc)
        DeleteDC(dc);
    return result;
}

// Compares without tolerance: the same calls on the same input must give the same numbers.
void expectSameBox(const LuRectF& a, const LuRectF& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

// Fonts and texts in turn, more of them than the measurer keeps, each asked twice: kept fonts and
// remembered answers never stand in for another font's or text's.
TEST(LuTextMeasurerTest, KeptObjectsAnswerAsFreshOnesForEveryFontAndText)
{
    // "ab" comes first and last, so it is asked again after other texts. "ab " and "abc" have
    // equal length and differ only in content.
    const std::wstring texts[] = {L"ab", L"ab ", L"abc", L"\u4E2D\u6587", L"W", L"ab"};
    for (int round = 0; round < 2; ++round) {
        for (double size : {9.0, 14.0, 20.0}) {
            for (int style : {0, 1, 2}) {
                LuFont font;
                font.setPointSize(size);
                font.setStyle(style);
                for (const std::wstring& text : texts) {
                    SCOPED_TRACE(testing::Message() << "size " << size << " style " << style << " text " << text.size());
                    const LuRectF kept = LuTextMeasurer::exactBoundingRect(font, text.c_str(), int(text.size()));
                    EXPECT_GT(kept.width, 0);
                    expectSameBox(kept, freshMeasure(font, text));
                }
            }
        }
    }
}

TEST(LuTextMeasurerTest, MeasuringGoesOnAfterGdiplusIsShutDownAndStartedAgain)
{
    const LuFont font;
    const LuRectF before = LuTextMeasurer::exactBoundingRect(font, L"abc", 3);
    LuGdiplus::shutdown();
    ASSERT_TRUE(LuGdiplus::startup());
    expectSameBox(LuTextMeasurer::exactBoundingRect(font, L"abc", 3), before);
    // "abcd" was not measured before the shutdown in this test, so it needs a working font and
    // graphics after the restart, while "abc" may have been remembered.
    expectSameBox(LuTextMeasurer::exactBoundingRect(font, L"abcd", 4), freshMeasure(font, L"abcd"));
}

} // namespace
