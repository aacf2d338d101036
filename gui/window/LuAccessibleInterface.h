#pragma once

#include "base/LuString.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuRect.h"

#include <cstdint>
#include <memory>

// What a screen reader sees of one framework object (an item, a frame window or the
// application). Refers to the object weakly: once it is gone, isAlive turns false and the
// native accessibility object answers failures instead of touching freed memory.
class LuAccessibleInterface {
public:
    enum TextKind : int32_t {
        Name = 0,
        Description = 1,
        Value = 2,
        Help = 3,
        KeyboardShortcut = 4,
    };

    // This object relative to the other one.
    enum Relation : uint32_t {
        Self = 0x1,
        Ancestor = 0x2,
        Child = 0x4,
        Descendant = 0x8,
        Sibling = 0x10,
        Up = 0x100,
        Down = 0x200,
        Left = 0x400,
        Right = 0x800,
        Covers = 0x1000,
        Covered = 0x2000,
        FocusChild = 0x10000,
    };

    enum Action : int32_t {
        DefaultAction = 0,
        SetFocusAction = -2,
        ClearSelectionAction = -8,
        RemoveSelectionAction = -9,
        ExtendSelectionAction = -10,
        AddToSelectionAction = -11,
    };

    using Pointer = std::unique_ptr<LuAccessibleInterface>;

    explicit LuAccessibleInterface(LuRttiObject* object) : m_object(object) {}
    virtual ~LuAccessibleInterface() = default;

    LuAccessibleInterface(const LuAccessibleInterface&) = delete;
    LuAccessibleInterface& operator=(const LuAccessibleInterface&) = delete;

    virtual bool isAlive() const { return m_object.isAlive(); }
    virtual LuRttiObject* object() const { return m_object.get(); }
    virtual int32_t childCount() const = 0;
    // 1-based position of the other's object among the children, 0 when absent.
    virtual int32_t indexOfChild(const LuAccessibleInterface* other) const = 0;
    virtual uint32_t relationWith(int32_t childId, const LuAccessibleInterface* other, int32_t otherChildId) const = 0;
    // -1 outside, 0 the object itself, n the 1-based child at the screen point.
    virtual int32_t childIndexAt(int32_t x, int32_t y) const = 0;
    // 0 with a new interface in out, -1 when there is none (out then holds none).
    virtual int32_t navigate(uint32_t relation, int32_t entry, Pointer* out) const = 0;
    virtual LuString text(int32_t kind, int32_t childId) const = 0;
    // Texts are the objects' own; nothing here changes them.
    virtual void setText(int32_t, int32_t, const LuString&) {}
    // Screen coordinates, right and bottom inclusive.
    virtual LuRect screenRect(int32_t childId) const = 0;
    virtual int32_t role(int32_t childId) const = 0;
    virtual uint32_t state(int32_t childId) const = 0;
    virtual void setValueText(const LuString& text) = 0;
    virtual int32_t actionCount(int32_t childId) const = 0;
    virtual LuString actionString(int32_t action, int32_t kind, int32_t childId) const = 0;
    virtual bool performAction(int32_t action, int32_t childId) = 0;

protected:
    LuWeakRef m_object;
};
