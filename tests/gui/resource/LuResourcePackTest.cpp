/*
 * Checks the two built-in picture packs entry by entry, then the way packs are registered and
 * reached through resource names. A pack is three parallel arrays: names, sizes, and one run of
 * data in which an entry's start is the sum of the sizes before it. checkPack walks that run and
 * decodes each picture, while the later tests go through the dll mapping, the alias table and the
 * image loader to reach the same bytes.
 */
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuImage.h"
#include "gui/resource/LuResourceLib.h"
#include "gui/resource/LuResourceMappingDLL.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/resource/LuUrl.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// One expected pack entry: its name without scheme or leading slashes, and the decoded picture's
// size in pixels. Its place in the table is part of the expectation.
struct Entry {
    const char* name;
    int width;
    int height;
};

// Names, order and pixel sizes the windows are laid out for.
const Entry s_appEntries[] = {
    {"res/button_click.png", 37, 30},   {"res/button_hover.png", 37, 30},
    {"res/button_normal.png", 37, 30},  {"res/close_hover.png", 16, 16},
    {"res/close_normal.png", 16, 16},   {"res/close_down.png", 16, 16},
    {"res/close_disable.png", 16, 16},  {"res/background.png", 520, 326},
    {"res/retry_icon.png", 64, 64},     {"res/button_disable.png", 37, 30},
    {"res/progressbar.png", 24, 2},     {"res/progressbar_bk.png", 34, 2},
    {"res/install_normal.png", 236, 42}, {"res/title.png", 152, 16},
    {"res/cancel_disable.png", 39, 30}, {"res/cancel_down.png", 39, 30},
    {"res/cancel_hover.png", 39, 30},   {"res/cancel_normal.png", 39, 30},
};

// checkPack compares by index, so these lines must stand in the order of the theme pack. A picture
// added to the pack needs its line at the same place here.
const Entry s_themeEntries[] = {
    {"theme/gui/btn_4word_hover.png", 60, 20},
    {"theme/gui/btn_4word_normal.png", 60, 20},
    {"theme/gui/btn_4word_pushed.png", 60, 20},
    {"theme/gui/button_disable.png", 15, 22},
    {"theme/gui/button_focus.png", 15, 22},
    {"theme/gui/button_hover.png", 15, 22},
    {"theme/gui/button_normal.png", 15, 22},
    {"theme/gui/button_pressdown.png", 15, 22},
    {"theme/gui/checkbox_default_disable.png", 16, 16},
    {"theme/gui/checkbox_default_hover.png", 16, 16},
    {"theme/gui/checkbox_default_normal.png", 16, 16},
    {"theme/gui/checkbox_default_pressdown.png", 16, 16},
    {"theme/gui/checkbox_selected_disable.png", 16, 16},
    {"theme/gui/checkbox_selected_hover.png", 16, 16},
    {"theme/gui/checkbox_selected_normal.png", 16, 16},
    {"theme/gui/checkbox_selected_pressdown.png", 16, 16},
    {"theme/gui/checkbox_normal.png", 16, 16},
    {"theme/gui/checkbox_selected.png", 14, 14},
    {"theme/gui/close_down.png", 44, 22},
    {"theme/gui/close_hover.png", 44, 22},
    {"theme/gui/close_normal.png", 44, 22},
    {"theme/gui/edit_disable.png", 17, 24},
    {"theme/gui/edit_focus.png", 17, 24},
    {"theme/gui/edit_hover.png", 17, 24},
    {"theme/gui/edit_normal.png", 28, 16},
    {"theme/gui/edit_pressdown.png", 17, 24},
    {"theme/gui/head.png", 40, 40},
    {"theme/gui/icon_background_hover.png", 20, 20},
    {"theme/gui/icon_background_pressdown.png", 20, 20},
    {"theme/gui/icon_notice.png", 16, 16},
    {"theme/gui/mask_dialog.png", 225, 225},
    {"theme/gui/mask_mainframe.png", 210, 510},
    {"theme/gui/mask_popup.png", 150, 150},
    {"theme/gui/max_down.png", 28, 22},
    {"theme/gui/max_hover.png", 28, 22},
    {"theme/gui/max_normal.png", 28, 22},
    {"theme/gui/min_down.png", 28, 22},
    {"theme/gui/min_hover.png", 28, 22},
    {"theme/gui/min_normal.png", 28, 22},
    {"theme/gui/restore_down.png", 28, 22},
    {"theme/gui/restore_hover.png", 28, 22},
    {"theme/gui/restore_normal.png", 28, 22},
    {"theme/gui/shadow.png", 66, 66},
    {"theme/gui/icon.png", 16, 16},
    {"theme/gui/slider_hover.png", 2, 48},
    {"theme/gui/scroll_bk.png", 10, 11},
    {"theme/gui/slider_pressdown.png", 2, 48},
    {"theme/gui/slider_normal.png", 2, 48},
};

// The eight bytes are compared by size; there is no closing zero, so this must not be used as a
// string.
const unsigned char s_pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
// The last chunk of every PNG file: length 0, "IEND" and its fixed CRC.
const unsigned char s_pngEnd[12] = {0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xae, 0x42, 0x60, 0x82};

// The pack data is constant and shared, so the decoder is given a byte array of its own.
LuByteArray copyOf(const unsigned char* bytes, uint32_t size)
{
    LuByteArray copy;
    copy.resize(int(size));
    memcpy(copy.data(), bytes, size);
    return copy;
}

// Walks the pack by its sizes: each entry must be one whole PNG file of the listed size.
void checkPack(const LuResourcePack& pack, const Entry* entries, int count)
{
    // This has to stop the function, not just report, because the loop below indexes both tables
    // up to count.
    ASSERT_EQ(pack.count, count);
    uint32_t offset = 0;
    for (int i = 0; i < count; ++i) {
        // Adds the entry's name to failures inside the loop, which otherwise would all point to
        // the same few lines.
        SCOPED_TRACE(entries[i].name);
        EXPECT_STREQ(pack.names[i], entries[i].name);
        const unsigned char* bytes = pack.data + offset;
        const uint32_t size = pack.sizes[i];
        // Must come before the end check, where the 12 bytes of the last chunk are subtracted from
        // an unsigned size. A valid entry is longer than 20 bytes, the signature and the last
        // chunk together.
        ASSERT_GT(size, sizeof(s_pngSignature) + sizeof(s_pngEnd));
        EXPECT_EQ(memcmp(bytes, s_pngSignature, sizeof(s_pngSignature)), 0);
        // Finding the last chunk exactly at the end of the entry shows that its size is right. A
        // wrong size would also shift the start of the entries after it.
        EXPECT_EQ(memcmp(bytes + size - sizeof(s_pngEnd), s_pngEnd, sizeof(s_pngEnd)), 0);
        const LuImage image = LuImage::fromBytes(copyOf(bytes, size));
        ASSERT_FALSE(image.isNull());
        EXPECT_EQ(image.size().x, entries[i].width);
        EXPECT_EQ(image.size().y, entries[i].height);
        offset += size;
    }
    // The sizes must use up the data completely, with no bytes left over after the last picture.
    EXPECT_EQ(offset, pack.totalSize);
}

TEST(LuResourcePack, ApplicationPackHoldsTheListedPictures)
{
    checkPack(luAppPack, s_appEntries, int(sizeof(s_appEntries) / sizeof(Entry)));
}

TEST(LuResourcePack, ThemePackHoldsTheListedPictures)
{
    checkPack(luThemePack, s_themeEntries, int(sizeof(s_themeEntries) / sizeof(Entry)));
}

// The arrays lie back to back: names right after the sizes, data right after the names.
TEST(LuResourcePack, ArraysFollowEachOther)
{
    // Sizes and name pointers take 4 bytes each, so the names start at 4 times count and the data
    // at 8 times count. For the 18 application entries that is byte 72 and byte 144. This holds
    // only where a pointer has 4 bytes.
    for (const LuResourcePack* pack : {&luAppPack, &luThemePack}) {
        const char* sizes = reinterpret_cast<const char*>(pack->sizes);
        EXPECT_EQ(reinterpret_cast<const char*>(pack->names), sizes + 4 * pack->count);
        EXPECT_EQ(reinterpret_cast<const char*>(pack->data), sizes + 8 * pack->count);
    }
}

TEST(LuResourcePack, RegisteredApplicationPackAnswersUninstallNames)
{
    ASSERT_TRUE(registerAppPack());
    LuAssignLib::instance()->setAssign(lu(L"uninstall"), lu(L"dll:///res"));
    const LuByteArray title = LuResourceLib::instance()->data(LuUrl("uninstall:title.png"));
    // Removed before the first assertion that could leave the test early, so the alias cannot leak
    // into other tests.
    LuAssignLib::instance()->removeAssign(lu(L"uninstall"));

    // The place of title.png in the pack, counted from 0. The assertion below catches a changed
    // order before the offset is built from the 13 sizes in front of it.
    const int index = 13;
    ASSERT_STREQ(luAppPack.names[index], "res/title.png");
    uint32_t offset = 0;
    for (int i = 0; i < index; ++i)
        offset += luAppPack.sizes[i];
    // The lengths must agree before memcmp reads that many bytes from both sides.
    ASSERT_EQ(uint32_t(title.length()), luAppPack.sizes[index]);
    EXPECT_EQ(memcmp(title.constData(), luAppPack.data + offset, luAppPack.sizes[index]), 0);
    // Two slashes name host "res", which no entry carries.
    EXPECT_TRUE(LuResourceLib::instance()->data(LuUrl("dll://res/title.png")).isNull());
}

TEST(LuResourceMappingDLL, EmptyEntriesAreSkippedAndLaterOffsetsStayRight)
{
    // The last entry is empty and lies at the very end of the data.
    const char* names[] = {"t/a", "t/empty", "t/b", "t/zero", "t/end"};
    const unsigned char data[] = {'a', 'a', 'b', 'b', 'b', 0, 'z'};
    // Running offsets are 0, 2, 2, 5 and 7: the empty entry moves nothing, so t/b still starts at
    // the third byte. The last entry starts one past the 7 data bytes, where nothing may be read.
    const uint32_t sizes[] = {2, 0, 3, 2, 0};
    // A mapping of its own, not the shared one, so the entry count covers just this pack.
    LuResourceMappingDLL mapping;
    EXPECT_TRUE(mapping.registerPack(5, names, data, sizes));

    // Shows a null array as a marker text, so a skipped entry cannot be mistaken for one that
    // holds no bytes.
    auto text = [&](const char* name) {
        const LuByteArray bytes = mapping.data(LuUrl(name));
        return bytes.isNull() ? std::string("<none>") : std::string(bytes.constData(), size_t(bytes.length()));
    };
    EXPECT_EQ(text("dll:///t/a"), "aa");
    EXPECT_EQ(text("dll:///t/empty"), "<none>");
    EXPECT_EQ(text("dll:///t/b"), "bbb");
    // A leading zero byte is data like any other.
    EXPECT_EQ(text("dll:///t/zero"), std::string("\0z", 2));
    EXPECT_EQ(text("dll:///t/end"), "<none>");
    // Of the five entries, the two with size 0 are not stored.
    EXPECT_EQ(mapping.entryCount(), 3);
    // An empty pack counts as success, and with a count of 0 the arrays may be null.
    EXPECT_TRUE(mapping.registerPack(0, nullptr, nullptr, nullptr));
}

TEST(LuResourcePack, TheFirstImageLoadRegistersTheThemePack)
{
    // Nothing in this test registers the theme pack; making the image has to see to it.
    const LuImage shadow("lugui:shadow.png");
    ASSERT_FALSE(shadow.isNull());
    EXPECT_EQ(shadow.size().x, 66);
    EXPECT_EQ(shadow.size().y, 66);
    // This picture is not loaded here. Finding it shows that the whole pack was registered, not
    // just the entry asked for.
    EXPECT_TRUE(LuResourceLib::instance()->mapping(lu(L"dll"))->contains(LuUrl("lugui:close_normal.png")));
}

} // namespace
