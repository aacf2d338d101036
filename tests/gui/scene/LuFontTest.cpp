/*
 * Checks how fonts take their defaults, whether a family counts as installed, and how text is
 * measured. The default family and size are process-wide state: a font copies them when it is
 * constructed, so a later change reaches only fonts made afterwards. The first test changes that
 * state and puts it back at the end. The measuring tests compare rectangles with each other, since
 * exact widths depend on the installed faces.
 */
#include "gui/scene/LuFont.h"

#include <gtest/gtest.h>

namespace {

LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

TEST(LuFontTest, NewFontsCopyTheDefaultFont)
{
    const LuFont saved = LuFont::defaultFont();
    EXPECT_EQ(saved.family(), text(L"SimSun"));
    EXPECT_EQ(saved.style(), 0);
    EXPECT_EQ(saved.pointSize(), 14.0);
    EXPECT_EQ(saved.color(), LuColor(0, 0, 0, 255));

    // Constructed ahead of the setters, so it must still report the old family once the default
    // has changed.
    const LuFont before;
    LuFont::setDefaultFamily(text(L"Microsoft YaHei"));
    LuFont::setDefaultPointSize(12);
    const LuFont after;
    const LuFont named(text(L"Tahoma"));
    EXPECT_EQ(before.family(), text(L"SimSun")) << "existing fonts keep their values";
    EXPECT_EQ(after.family(), text(L"Microsoft YaHei"));
    EXPECT_EQ(after.pointSize(), 12.0);
    EXPECT_EQ(named.family(), text(L"Tahoma"));
    EXPECT_EQ(named.pointSize(), 12.0);

    LuFont::setDefaultFamily(saved.family());
    LuFont::setDefaultPointSize(saved.pointSize());
}

TEST(LuFontTest, FamilyExistsOnlyForInstalledFamilies)
{
    const struct {
        const wchar_t* family;
        bool exists;
    } cases[] = {
        {L"Liberation Sans", true},
        // Mapped to installed faces by the prefix's font replacements.
        {L"Tahoma", true},
        {L"Microsoft YaHei", true},
        {L"No Such Family 42", false},
        {L"", false},
    };
    for (size_t i = 0; i < sizeof(cases) / sizeof(cases[0]); ++i)
        EXPECT_EQ(LuFont(text(cases[i].family)).familyExists(), cases[i].exists) << "case " << i;
}

TEST(LuFontTest, BoundingRectGrowsWithTextAndSize)
{
    LuFont font(text(L"Liberation Sans"));
    font.setPointSize(12);
    const LuRectF one = font.boundingRect(text(L"V"));
    const LuRectF word = font.boundingRect(text(L"Velora"));
    const LuRectF spaced = font.boundingRect(text(L"Velora   "));
    EXPECT_GT(one.width, 0);
    // Six letters against one: a factor of three leaves room for letters narrower than V.
    EXPECT_GT(word.width, 3 * one.width);
    EXPECT_GT(spaced.width, word.width) << "trailing spaces are measured";
    EXPECT_GE(word.height, 12);
    EXPECT_LT(word.height, 24);

    font.setPointSize(24);
    const LuRectF large = font.boundingRect(text(L"Velora"));
    // The size doubles from 12 to 24, and 1.5 leaves slack for rounding of glyph sizes.
    EXPECT_GT(large.width, 1.5 * word.width);
    EXPECT_GT(large.height, 1.5 * word.height);
}

TEST(LuFontTest, UnknownFamilyIsMeasuredInTheFaceItIsDrawnIn)
{
    LuFont unknown(text(L"No Such Family 42"));
    EXPECT_GT(unknown.boundingRect(text(L"Velora")).width, 0);
}

} // namespace
