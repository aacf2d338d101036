/*
 * Keeps the process's cursor state by reference counting. Shapes are cached by type, and the
 * cache, the default, the current slot and the stack entries each hold a reference of their own.
 * Changes of the current shape after construction go through setCurrent, which compares with what
 * the system shows before it acts.
 */
#include "gui/window/LuCursorManager.h"

#include "gui/core/LuSharedInstance.h"
#include "gui/window/LuCursor.h"
#include "gui/window/LuCursorShape.h"

namespace {

HCURSOR systemShown()
{
    return GetCursor();
}

HCURSOR systemShow(HCURSOR cursor)
{
    return SetCursor(cursor);
}

} // namespace

LuCursorManager::System LuCursorManager::nativeSystem()
{
    return System { &systemShown, &systemShow };
}

LuCursorManager& LuCursorManager::instance()
{
    static std::atomic<LuCursorManager*> s_instance { nullptr };
    return luSharedInstance(s_instance, [] { return new LuCursorManager; });
}

LuCursorManager::LuCursorManager(System system) : m_system(system)
{
    // Once this is done the arrow has three references: cache, default and current.
    m_default = shapeFor(LuCursor::Arrow);
    if (m_default)
        m_default->retain();
    m_current = m_default;
    if (m_current)
        m_current->retain();
}

LuCursorManager::~LuCursorManager()
{
    for (LuCursorShape* shape : m_stack)
        shape->release();
    m_stack.clear();
    // Puts the arrow back on screen before the references are dropped.
    setCurrent(m_default);
    if (m_current) {
        m_current->release();
        m_current = nullptr;
    }
    if (m_default)
        m_default->release();
    m_default = nullptr;
    for (auto& entry : m_shapes)
        entry.second->release();
    m_shapes.clear();
}

LuCursorShape* LuCursorManager::shapeFor(int type)
{
    const int id = LuCursor::systemCursorId(type);
    if (!id)
        return nullptr;
    auto it = m_shapes.find(type);
    if (it != m_shapes.end())
        return it->second;
    // Types that fall back to the arrow, such as 10, still get their own cache entry.
    auto* shape = new LuCursorShape(type, LoadCursorW(nullptr, MAKEINTRESOURCEW(id)));
    shape->retain();
    m_shapes[type] = shape;
    return shape;
}

void LuCursorManager::setCurrent(LuCursorShape* shape)
{
    const HCURSOR shown = m_system.shown();
    if (shape == m_current && (!shape || shape->handle() == shown))
        return;
    // Retained before the old one is released, because both may be the same shape when only the
    // screen differs.
    if (shape)
        shape->retain();
    if (m_current)
        m_current->release();
    m_current = shape;
    if (shape && shape->handle() && shape->handle() != shown)
        m_system.show(shape->handle());
}

void LuCursorManager::push()
{
    if (!m_current)
        return;
    m_current->retain();
    m_stack.push_back(m_current);
}

void LuCursorManager::pop()
{
    if (m_stack.empty())
        return;
    LuCursorShape* shape = m_stack.back();
    m_stack.pop_back();
    setCurrent(shape);
    // Drops the stack's reference, after setCurrent has taken its own.
    shape->release();
}
