/*
 * Checks that a property animation writes its interpolated values to the target item by property
 * name. The time is set by hand, and each test reads the result back from the item: the built-in
 * opacity, an integer property that logs its writes, or a name the item does not know. Further
 * tests cover cases where nothing may be written, the target following the attached item, and the
 * class records used to create an animation by type.
 */
#include "gui/animation/LuPropertyAnimation.h"

#include "gui/core/LuPropertyRegistry.h"
#include "gui/scene/LuGraphicsItem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

namespace {

LuString name(const char* text)
{
    return LuString::fromUtf8(text);
}

// An item with an integer "flash" property in a table of its own, consulted before the item's.
class FlashItem : public LuGraphicsItem {
    LU_DECLARE_CLASS

    int32_t flash() const { return m_flash; }
    void setFlash(int32_t value)
    {
        m_flash = value;
        writes.push_back(value);
    }

    // The own table is tried first. A false result means it has no such property to write, and the
    // base class then handles names such as "opacity".
    void setProperty(const LuString& property, const LuVariant& value) override
    {
        if (!table()->writeProperty(this, property, value))
            LuGraphicsItem::setProperty(property, value);
    }

    static LuPropertyRegistry* table()
    {
        // Built once, on first use, and shared by all FlashItem objects; the initializer registers
        // the property before anyone can see the table.
        static LuPropertyRegistry* registry = [] {
            LuPropertyRegistry* r = LuPropertyRegistry::forClass(staticClassRecord());
            r->registerProperty(name("flash"), luPropertyAccessor(&FlashItem::flash, &FlashItem::setFlash));
            return r;
        }();
        return registry;
    }

    // Logs each call of the setter, repeated values included, so the test can check order and
    // count and not just the last value.
    std::vector<int32_t> writes;

private:
    int32_t m_flash = 0;
};

LU_DEFINE_CLASS(FlashItem, LuGraphicsItem, "TFLI")

TEST(LuPropertyAnimation, FadesOpacityWithQuadInOut)
{
    LuGraphicsItem item;
    // Differs from both ends of the fade, so the 0.0 read after start() must have been written by
    // the animation.
    item.setOpacity(0.7);
    LuPropertyAnimation fade;
    fade.setTargetItem(&item);
    fade.setPropertyName(name("opacity"));
    fade.setStartValue(LuVariant(0.0));
    fade.setEndValue(LuVariant(1.0));
    fade.setEasingCurve(LuEasingCurve(LuEasingCurve::EaseQuadInOut));
    fade.setDuration(150);

    fade.start();
    EXPECT_EQ(item.opacity(), 0.0);
    // 75 of 150 is progress 0.5, where EaseQuadInOut gives exactly 0.5, so plain equality is
    // enough.
    fade.setCurrentTime(75);
    EXPECT_EQ(item.opacity(), 0.5);
    fade.setCurrentTime(150);
    EXPECT_EQ(item.opacity(), 1.0);
    EXPECT_EQ(fade.state(), LuAbstractAnimation::Stopped);
}

TEST(LuPropertyAnimation, IntegerFlashWritesOnlyWholeStepsFromOneToThirty)
{
    FlashItem box;
    LuPropertyAnimation flash;
    flash.setTargetItem(&box);
    flash.setPropertyName(name("flash"));
    flash.setStartValue(LuVariant(int32_t(1)));
    flash.setEndValue(LuVariant(int32_t(30)));
    flash.setDuration(1000);
    flash.start();
    // Each whole value lasts about 1000 / 29 = 34 ms, so steps of 7 ms cannot skip one. The loop
    // ends at 994, where 1 + 29 x 0.994 = 29.8 truncates to 29; the separate call at 1000 is what
    // reaches 30.
    for (int t = 0; t <= 1000; t += 7) {
        flash.setCurrentTime(t);
        ASSERT_EQ(flash.currentValue().type(), LuVariant::Int) << "at " << t;
    }
    flash.setCurrentTime(1000);

    ASSERT_FALSE(box.writes.empty());
    std::set<int32_t> seen;
    for (size_t i = 0; i < box.writes.size(); ++i) {
        // The first write has no predecessor. Repeats are allowed, but a value may never fall.
        if (i > 0) {
            EXPECT_LE(box.writes[i - 1], box.writes[i]);
        }
        seen.insert(box.writes[i]);
    }
    EXPECT_EQ(*seen.begin(), 1);
    EXPECT_EQ(*seen.rbegin(), 30);
    EXPECT_EQ(seen.size(), 30u);
    EXPECT_EQ(box.writes.back(), 30);
    // 30 is only reached at the very end.
    EXPECT_EQ(std::count(box.writes.begin(), box.writes.end(), 30), 1);
    EXPECT_EQ(flash.state(), LuAbstractAnimation::Stopped);
}

TEST(LuPropertyAnimation, DurationZeroWritesTheEndValueAndStopsAtOnce)
{
    LuGraphicsItem item;
    LuPropertyAnimation a;
    a.setTargetItem(&item);
    a.setPropertyName(name("opacity"));
    a.setStartValue(LuVariant(0.2));
    a.setEndValue(LuVariant(0.9));
    a.setDuration(0);
    // With no duration the start value is not what remains: start() goes straight to the end value
    // and leaves nothing registered with the timer.
    a.start();
    EXPECT_EQ(item.opacity(), 0.9);
    EXPECT_EQ(a.state(), LuAbstractAnimation::Stopped);
    EXPECT_FALSE(a.isRegistered());
}

TEST(LuPropertyAnimation, MismatchedEndsLeaveThePropertyAlone)
{
    LuGraphicsItem item;
    item.setOpacity(0.6);
    LuPropertyAnimation a;
    a.setTargetItem(&item);
    a.setPropertyName(name("opacity"));
    // An int start and a double end have no common interpolation rule, so the current value stays
    // invalid and the opacity keeps its 0.6.
    a.setStartValue(LuVariant(int32_t(0)));
    a.setEndValue(LuVariant(1.0));
    a.setDuration(100);
    a.start();
    a.setCurrentTime(50);
    EXPECT_FALSE(a.currentValue().isValid());
    EXPECT_EQ(item.opacity(), 0.6);
    a.stop();
}

TEST(LuPropertyAnimation, TargetFollowsAttachAndDetach)
{
    LuGraphicsItem first;
    LuGraphicsItem second;
    LuPropertyAnimation a;
    EXPECT_EQ(a.target(), nullptr);
    a.setTargetItem(&first);
    EXPECT_EQ(a.target(), &first);
    a.setTargetItem(&second);
    EXPECT_EQ(a.target(), &second);
    a.setTargetItem(nullptr);
    EXPECT_EQ(a.target(), nullptr);
}

TEST(LuPropertyAnimation, UnknownNameLandsInTheItemsDynamicProperties)
{
    LuGraphicsItem item;
    LuPropertyAnimation a;
    a.setTargetItem(&item);
    a.setPropertyName(name("glow"));
    a.setStartValue(LuVariant(0.0));
    a.setEndValue(LuVariant(4.0));
    a.setDuration(100);
    a.start();
    // A quarter of the way from 0.0 to 4.0 is 1.0. The item has no "glow" property of its own, yet
    // the value can be read back by that name.
    a.setCurrentTime(25);
    EXPECT_EQ(item.property(name("glow")), LuVariant(1.0));
    a.stop();
}

TEST(LuPropertyAnimation, HasItsRecordAndFactory)
{
    const LuClassRecord* record = LuPropertyAnimation::staticClassRecord();
    EXPECT_EQ(record->classId, luClassCode("PPAN"));
    EXPECT_EQ(record->parent, LuVariantAnimation::staticClassRecord());
    EXPECT_EQ(record->parent->classId, luClassCode("VANN"));
    EXPECT_EQ(record->parent->parent->classId, luClassCode("AANN"));
    // The middle class of the chain has no factory, so only the concrete class at the end can be
    // created from its record.
    EXPECT_EQ(record->parent->factory, nullptr);
    LuRttiObject* made = record->createInstance();
    ASSERT_NE(made, nullptr);
    auto* animation = objectCast<LuPropertyAnimation>(made);
    ASSERT_NE(animation, nullptr);
    // Without a parent nothing else owns the new object, so the test deletes it.
    EXPECT_EQ(animation->parent(), nullptr);
    delete made;
}

} // namespace
