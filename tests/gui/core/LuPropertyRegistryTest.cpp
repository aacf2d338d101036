/*
 * Checks the per-class property tables, which map a name to a getter and setter pair and carry
 * values as LuVariant. A table is looked up by class record and belongs to the class, not to an
 * object, so the tests on PropertyHolder share one table and register their accessors under
 * different names. Each of those tests makes its own holder, which starts at a level of 0.25 with
 * no writes counted.
 */
#include "gui/core/LuPropertyRegistry.h"
#include "gui/core/LuRttiObject.h"

#include <gtest/gtest.h>

namespace {

LuString str(const char* text)
{
    return LuString::fromUtf8(text);
}

} // namespace

class PropertyHolder : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    double level() const { return m_level; }
    void setLevel(double level)
    {
        m_level = level;
        // Counts calls of setLevel alone; setSteps leaves it unchanged.
        ++writes;
    }
    int32_t steps() const { return m_steps; }
    void setSteps(int32_t steps) { m_steps = steps; }
    double doubled() const { return m_level * 2; }

    int writes = 0;

private:
    double m_level = 0.25;
    int32_t m_steps = 0;
};
LU_DEFINE_CLASS(PropertyHolder, LuRttiObject, "QPRH")

class OtherPropertyHolder : public LuRttiObject {
    LU_DECLARE_CLASS
};
LU_DEFINE_CLASS(OtherPropertyHolder, LuRttiObject, "QPRO")

TEST(LuPropertyRegistry, OneTablePerClassMadeOnFirstUse)
{
    // The null check below holds only while nothing has asked for this class's table. Using
    // OtherPropertyHolder in another test would make the result depend on the order of the tests.
    const LuClassRecord* record = OtherPropertyHolder::staticClassRecord();
    EXPECT_EQ(LuPropertyRegistry::existingFor(record), nullptr);
    LuPropertyRegistry* table = LuPropertyRegistry::forClass(record);
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(LuPropertyRegistry::forClass(record), table);
    EXPECT_EQ(LuPropertyRegistry::existingFor(record), table);
    EXPECT_NE(LuPropertyRegistry::forClass(PropertyHolder::staticClassRecord()), table);
}

TEST(LuPropertyRegistry, AccessorsConvertThroughTheVariant)
{
    LuPropertyRegistry* table = LuPropertyRegistry::forClass(PropertyHolder::staticClassRecord());
    EXPECT_TRUE(table->registerProperty(str("level"), luPropertyAccessor(&PropertyHolder::level, &PropertyHolder::setLevel)));
    EXPECT_TRUE(table->registerProperty(str("steps"), luPropertyAccessor(&PropertyHolder::steps, &PropertyHolder::setSteps)));
    PropertyHolder holder;

    LuVariant level = table->readProperty(&holder, str("level"));
    EXPECT_EQ(level.type(), LuVariant::Double);
    EXPECT_EQ(level.doubleValue(), 0.25);

    struct Case {
        const char* name;
        LuVariant written;
        LuVariant readBack;
    } cases[] = {
        { "level", LuVariant(0.75), LuVariant(0.75) },
        { "level", LuVariant(int32_t(3)), LuVariant(3.0) }, // an int converts to the setter's double
        { "steps", LuVariant(int32_t(30)), LuVariant(int32_t(30)) },
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(table->writeProperty(&holder, str(c.name), c.written)) << c.name;
        EXPECT_EQ(table->readProperty(&holder, str(c.name)), c.readBack) << c.name;
    }
    // Two of the three cases go through setLevel, and the steps case is not counted.
    EXPECT_EQ(holder.writes, 2);
}

TEST(LuPropertyRegistry, UnknownNamesReadInvalidAndWriteNothing)
{
    LuPropertyRegistry* table = LuPropertyRegistry::forClass(PropertyHolder::staticClassRecord());
    PropertyHolder holder;
    EXPECT_FALSE(table->hasProperty(str("missing")));
    EXPECT_FALSE(table->readProperty(&holder, str("missing")).isValid());
    // Writing an unknown name reports false, and the zero count below shows that no setter ran.
    EXPECT_FALSE(table->writeProperty(&holder, str("missing"), LuVariant(1.0)));
    EXPECT_EQ(holder.writes, 0);
}

TEST(LuPropertyRegistry, ALaterRegistrationReplacesTheAccessor)
{
    LuPropertyRegistry* table = LuPropertyRegistry::forClass(PropertyHolder::staticClassRecord());
    table->registerProperty(str("shown"), luPropertyAccessor(&PropertyHolder::level, &PropertyHolder::setLevel));
    table->registerProperty(str("shown"), luPropertyAccessor(&PropertyHolder::doubled, &PropertyHolder::setLevel));
    PropertyHolder holder;
    EXPECT_TRUE(table->hasProperty(str("shown")));
    // The default level of 0.25 read through doubled() gives 0.5; a result of 0.25 would mean that
    // the first accessor was still in place.
    EXPECT_EQ(table->readProperty(&holder, str("shown")).doubleValue(), 0.5);
}
