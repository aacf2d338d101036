#pragma once

#include "base/LuString.h"

#include <vector>

// Ownership tree: a parent deletes its children, in the order they were attached. Classes that
// have a record put LuObject before their LuRttiObject part (LuTimer, the application, ...).
class LuObject {
public:
    explicit LuObject(LuObject* parent = nullptr);
    // Clears the watching pointers, deletes the children, detaches from the parent.
    virtual ~LuObject();

    LuObject(const LuObject&) = delete;
    LuObject& operator=(const LuObject&) = delete;

    LuObject* parent() const { return m_parent; }
    // Moves the object to the end of the new parent's children; none detaches it.
    void setParent(LuObject* newParent);
    const std::vector<LuObject*>& children() const { return m_children; }

    const LuString& objectName() const { return m_objectName; }
    void setObjectName(const LuString& name) { m_objectName = name; }

    // A raw pointer that the destructor sets to none. Removing leaves an empty entry that the
    // next watch reuses.
    void addWatcher(LuObject** slot);
    void removeWatcher(LuObject** slot);

private:
    void detachFromParent();

    LuObject* m_parent = nullptr;
    LuString m_objectName;
    std::vector<LuObject*> m_children;
};
