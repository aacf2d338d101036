/*
 * Checks the path from a resource name to a shared picture record: the alias is expanded, the
 * bytes come from the dll mapping, and the decoded result is kept in the image cache. The image
 * handles point to counted records, so the tests compare data pointers and reference counts to see
 * what is shared. Alias table, mapping and cache are process-wide. Tests therefore clear the cache
 * or measure against a starting value where earlier loads could change a count.
 */
#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuImage.h"
#include "gui/resource/LuImageCache.h"
#include "gui/resource/LuImageData.h"
#include "gui/resource/LuResourceLib.h"
#include "gui/resource/LuResourceMapping.h"
#include "gui/resource/LuResourcePack.h"
#include "gui/resource/LuUrl.h"

#include "TestText.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Three 2 x 2 frames shown for 10, 20 and 30 hundredths of a second, made with ImageMagick:
// convert -delay 10 -size 2x2 xc:red -delay 20 -size 2x2 xc:lime -delay 30 -size 2x2 xc:blue
//         -loop 0 three.gif
const unsigned char s_threeFrameGif[] = {
  0x47, 0x49, 0x46, 0x38, 0x39, 0x61, 0x02, 0x00, 0x02, 0x00, 0xf0, 0x00,
  0x00, 0xff, 0x00, 0x00, 0x00, 0x00, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x0a,
  0x00, 0x00, 0x00, 0x21, 0xff, 0x0b, 0x4e, 0x45, 0x54, 0x53, 0x43, 0x41,
  0x50, 0x45, 0x32, 0x2e, 0x30, 0x03, 0x01, 0x00, 0x00, 0x00, 0x2c, 0x00,
  0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51,
  0x00, 0x21, 0xf9, 0x04, 0x00, 0x14, 0x00, 0x00, 0x00, 0x2c, 0x00, 0x00,
  0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x80, 0x00, 0xff, 0x00, 0x00, 0x00,
  0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x21, 0xf9, 0x04, 0x00, 0x1e, 0x00,
  0x00, 0x00, 0x2c, 0x00, 0x00, 0x00, 0x00, 0x02, 0x00, 0x02, 0x00, 0x80,
  0x00, 0x00, 0xff, 0x00, 0x00, 0x00, 0x02, 0x02, 0x84, 0x51, 0x00, 0x3b
};

// The length is passed in because the data may hold zero bytes, as the GIF above does.
LuByteArray bytesOf(const void* data, int length)
{
    LuByteArray bytes;
    bytes.resize(length);
    memcpy(bytes.data(), data, size_t(length));
    return bytes;
}

class LuImageTest : public ::testing::Test {
protected:
    // The alias has to be set for each test since TearDown removes it. The pack is registered
    // again each time as well, and its entries stay.
    void SetUp() override
    {
        LuAssignLib::instance()->setAssign(lu(L"uninstall"), lu(L"dll:///res"));
        registerAppPack();
    }
    void TearDown() override { LuAssignLib::instance()->removeAssign(lu(L"uninstall")); }

    static void addResource(const char* url, const LuByteArray& bytes)
    {
        LuResourceLib::instance()->mapping(lu(L"dll"))->addData(LuUrl(url), bytes);
    }
};

TEST_F(LuImageTest, LoadsOfOneNameShareOneRecord)
{
    LuImageCache* cache = LuImageCache::instance();
    // Without this, pictures left by earlier tests would upset the count of 1 below.
    cache->clear();
    const LuImage first("uninstall:title.png");
    const LuImage second(LuUrl("dll:///res/title.png"));
    ASSERT_FALSE(first.isNull());
    // One handle was made through the alias and the other from the full URL. Equal pointers show
    // that the cache is keyed by the expanded name.
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first.size(), LuPoint(152, 16));
    EXPECT_EQ(cache->count(), 1);
    EXPECT_TRUE(cache->contains(lu(L"dll:///res/title.png")));
    EXPECT_EQ(first.data()->ref, 3); // the cache and two handles
}

TEST_F(LuImageTest, NameWithoutBytesIsNullAndNotCached)
{
    const int cached = LuImageCache::instance()->count();
    const LuImage missing("uninstall:no_such_picture.png");
    EXPECT_TRUE(missing.isNull());
    EXPECT_EQ(missing.size(), LuPoint(0, 0));
    EXPECT_EQ(missing.frameCount(), 0);
    EXPECT_EQ(missing.nativeImage(), nullptr);
    EXPECT_EQ(LuImageCache::instance()->count(), cached);
    EXPECT_FALSE(LuImageCache::instance()->contains(lu(L"dll:///res/no_such_picture.png")));
}

TEST_F(LuImageTest, UndecodableBytesAreCachedAsOneNullPicture)
{
    addResource("dll:///test/broken.png", bytesOf("not a picture", 13));
    const LuImage first("dll:///test/broken.png");
    const LuImage second("dll:///test/broken.png");
    EXPECT_TRUE(first.isNull());
    // Bytes that exist but cannot be decoded still get a record, unlike a name without bytes. A
    // null picture may therefore have a data pointer, and isNull is the test to use before drawing
    // on its contents.
    ASSERT_NE(first.data(), nullptr);
    EXPECT_EQ(first.data(), second.data());
    EXPECT_EQ(first.frameCount(), 0);
}

TEST_F(LuImageTest, SingleFramePictureHasNoDelays)
{
    LuImage title("uninstall:title.png");
    EXPECT_EQ(title.frameCount(), 1);
    EXPECT_EQ(title.data()->frameDelays, nullptr);
    EXPECT_EQ(title.currentFrameDelay(), 0);
    // With one frame, index 1 wraps round to 0.
    title.setActiveFrame(1);
    EXPECT_EQ(title.activeFrame(), 0);
}

TEST_F(LuImageTest, AnimatedGifReportsEachFramesDelay)
{
    addResource("dll:///test/three.gif", bytesOf(s_threeFrameGif, int(sizeof(s_threeFrameGif))));
    LuImage gif("dll:///test/three.gif");
    ASSERT_FALSE(gif.isNull());
    ASSERT_EQ(gif.frameCount(), 3);
    EXPECT_EQ(gif.activeFrame(), 0);
    // The index wraps in both directions over three frames: 4 selects 1, 3 selects 0 and -1
    // selects 2. A plain remainder would leave -1 negative. Delays are reported in milliseconds,
    // so the file's 10 hundredths become 100.
    const struct {
        int select;
        int active;
        int delay;
    } steps[] = {{0, 0, 100}, {1, 1, 200}, {2, 2, 300}, {4, 1, 200}, {3, 0, 100}, {-1, 2, 300}};
    for (const auto& step : steps) {
        gif.setActiveFrame(step.select);
        EXPECT_EQ(gif.activeFrame(), step.active) << step.select;
        EXPECT_EQ(gif.currentFrameDelay(), step.delay) << step.select;
    }
}

TEST_F(LuImageTest, HandlesKeepTheirPictureAfterTheCacheIsCleared)
{
    LuImage before("uninstall:close_normal.png");
    ASSERT_FALSE(before.isNull());
    const uint32_t oldId = before.data()->id;
    LuImageCache::instance()->clear();
    EXPECT_EQ(LuImageCache::instance()->count(), 0);
    // The cache has given up its reference, so the handle is now the only owner and the record
    // must outlive the clear.
    EXPECT_EQ(before.data()->ref, 1);
    EXPECT_EQ(before.size(), LuPoint(16, 16));

    const LuImage after("uninstall:close_normal.png");
    ASSERT_FALSE(after.isNull());
    // The old record is still held, so its address cannot be reused and different pointers do mean
    // a second record. Ids grow with each new record.
    EXPECT_NE(after.data(), before.data());
    EXPECT_GT(after.data()->id, oldId);
}

TEST_F(LuImageTest, CopiesAndAssignmentsCountReferences)
{
    LuImage a("uninstall:close_hover.png");
    ASSERT_NE(a.data(), nullptr);
    // The count is taken as a base because the cache holds a reference besides this handle.
    const int base = a.data()->ref;
    {
        LuImage b = a;
        EXPECT_EQ(a.data()->ref, base + 1);
        // Self-assignment must not drop the reference before taking it again, nor count it twice.
        b = b;
        EXPECT_EQ(a.data()->ref, base + 1);
        b = LuImage();
        EXPECT_EQ(a.data()->ref, base);
        b = a;
        // A move hands over the reference without changing the count and leaves the source empty,
        // which is why b may be inspected afterwards.
        LuImage moved(std::move(b));
        EXPECT_EQ(b.data(), nullptr);
        EXPECT_EQ(a.data()->ref, base + 1);
    }
    EXPECT_EQ(a.data()->ref, base);
}

} // namespace
