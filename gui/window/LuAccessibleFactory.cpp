/*
 * Picks the accessible object that describes a framework object. accessibleFor first tries the
 * factories registered by class record, then falls back to built-in wrappers for items, frame
 * windows and the application. The three functions at the end have the factory signature and build
 * wrappers for push buttons, progress bars and text items; accessibleFor reaches them only once
 * they are registered for a class.
 */
#include "gui/window/LuAccessibleFactory.h"

#include "gui/core/LuClassRecord.h"
#include "gui/scene/LuGraphicsSimpleTextItem.h"
#include "gui/widgets/LuPushButton.h"
#include "gui/widgets/LuProgressBar.h"
#include "gui/window/LuAccessibleApplication.h"
#include "gui/window/LuAccessibleControl.h"
#include "gui/window/LuAccessibleFrameWindow.h"
#include "gui/window/LuAccessibleWidget.h"
#include "gui/window/LuApplication.h"
#include "gui/window/LuFrameWindow.h"

#include <windows.h>
#include <oleacc.h>

#include <atomic>
#include <map>

namespace {

constexpr int32_t RoleClient = 10;
constexpr int32_t RolePushButton = 43;

using FactoryMap = std::map<const LuClassRecord*, LuAccessibleFactoryFunction>;

std::atomic<FactoryMap*> s_factories { nullptr };

FactoryMap* factories(bool create)
{
    FactoryMap* map = s_factories.load();
    if (map || !create)
        return map;
    auto* mine = new FactoryMap();
    FactoryMap* expected = nullptr;
    // When two threads create the map at once, one exchange wins. The loser finds the winner's map
    // in expected, deletes its own and returns that one.
    if (s_factories.compare_exchange_strong(expected, mine))
        return mine;
    delete mine;
    return expected;
}

} // namespace

void registerAccessibleFactory(const LuClassRecord* record, LuAccessibleFactoryFunction factory)
{
    if (!record || !factory)
        return;
    // emplace leaves an existing entry alone, so the first factory registered for a class record
    // stays and a later one is ignored.
    factories(true)->emplace(record, factory);
}

LuAccessibleInterface::Pointer accessibleFor(LuRttiObject* object)
{
    if (!object)
        return nullptr;
    if (FactoryMap* map = factories(false); map && !map->empty()) {
        // Goes from the object's own class up through its bases, so the most derived registration
        // is tried first. A factory that returns null passes the choice on to the next base class.
        for (const LuClassRecord* record = object->classRecord(); record; record = record->parent) {
            auto it = map->find(record);
            if (it == map->end())
                continue;
            if (LuAccessibleInterface* made = it->second(object))
                return LuAccessibleInterface::Pointer(made);
        }
    }
    auto* item = objectCast<LuGraphicsItem>(object);
    if (!item) {
        if (auto* application = objectCast<LuApplication>(object))
            return LuAccessibleInterface::Pointer(new LuAccessibleApplication(application));
        return nullptr;
    }
    // Tested before the general case because a frame window is also an item and would otherwise
    // get the plain widget wrapper.
    if (auto* frame = objectCast<LuFrameWindow>(item))
        return LuAccessibleInterface::Pointer(new LuAccessibleFrameWindow(frame, RoleClient, LuString::fromUtf16(L"")));
    return LuAccessibleInterface::Pointer(new LuAccessibleWidget(item, RoleClient, LuString::fromUtf16(L"")));
}

LuAccessibleInterface* luPushButtonAccessibleFactory(LuRttiObject* object)
{
    auto* button = objectCast<LuPushButton>(object);
    if (!button)
        return nullptr;
    LuGraphicsSimpleTextItem* label = button->textItem();
    const LuString name = label ? label->text() : LuString::fromUtf16(L"");
    return new LuAccessibleControl(button, RolePushButton, name);
}

LuAccessibleInterface* luProgressBarAccessibleFactory(LuRttiObject* object)
{
    auto* bar = objectCast<LuProgressBar>(object);
    return bar ? new LuAccessibleControl(bar, ROLE_SYSTEM_PROGRESSBAR, LuString::fromUtf16(L"")) : nullptr;
}

LuAccessibleInterface* luTextItemAccessibleFactory(LuRttiObject* object)
{
    auto* item = objectCast<LuGraphicsSimpleTextItem>(object);
    return item ? new LuAccessibleWidget(item, ROLE_SYSTEM_STATICTEXT, item->text()) : nullptr;
}
