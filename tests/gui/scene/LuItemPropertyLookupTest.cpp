#include "base/LuString.h"
#include "base/LuVariant.h"
#include "gui/core/LuPropertyRegistry.h"
#include "gui/scene/LuGraphicsItem.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

// An item class with a property of its own table, reached only through the item's lookup.
class GaugeItem : public LuGraphicsItem {
    LU_DECLARE_CLASS
public:
    int32_t level() const { return m_level; }
    void setLevel(int32_t level)
    {
        m_level = level;
        ++writes;
    }
    static bool registerProperties()
    {
        static const bool done = LuPropertyRegistry::forClass(staticClassRecord())
                                     ->registerProperty(LuString::fromUtf8("level"),
                                                        luPropertyAccessor(&GaugeItem::level, &GaugeItem::setLevel));
        return done;
    }
    int writes = 0;

private:
    int32_t m_level = 0;
};

LU_DEFINE_CLASS(GaugeItem, LuGraphicsItem, LU_COUNTER)

const bool s_gaugeRegistered = GaugeItem::registerProperties();

// A class further down finds its parent class's property the same way.
class BigGaugeItem : public GaugeItem {
    LU_DECLARE_CLASS
};

LU_DEFINE_CLASS(BigGaugeItem, GaugeItem, LU_COUNTER)

} // namespace

// The item looks in its own class's table (and those of its bases) before the graphics item
// table and the dynamic map.
TEST(LuItemPropertyLookupTest, AClassTableComesBeforeTheItemTableAndTheDynamicMap)
{
    ASSERT_TRUE(s_gaugeRegistered);
    const LuString level = LuString::fromUtf8("level");
    GaugeItem gauge;
    BigGaugeItem big;
    for (GaugeItem* item : {&gauge, static_cast<GaugeItem*>(&big)}) {
        LuGraphicsItem* asItem = item;
        EXPECT_TRUE(asItem->hasProperty(level));
        asItem->setProperty(level, LuVariant(int32_t(7)));
        EXPECT_EQ(item->level(), 7);
        EXPECT_EQ(item->writes, 1);
        EXPECT_EQ(asItem->property(level).toInt(), 7);
        EXPECT_TRUE(asItem->dynamicProperties().empty());
        // The item table and the dynamic map still answer for the rest.
        asItem->setProperty(LuString::fromUtf8("opacity"), LuVariant(0.25));
        EXPECT_EQ(asItem->opacity(), 0.25);
        asItem->setProperty(LuString::fromUtf8("other"), LuVariant(int32_t(3)));
        EXPECT_EQ(asItem->dynamicProperties().size(), 1u);
    }
    // A plain item never sees another class's names.
    LuGraphicsItem plain;
    EXPECT_FALSE(plain.hasProperty(level));
    plain.setProperty(level, LuVariant(int32_t(1)));
    EXPECT_EQ(plain.dynamicProperties().size(), 1u);
}
