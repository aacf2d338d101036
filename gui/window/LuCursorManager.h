#pragma once

#include <windows.h>

#include <map>
#include <vector>

class LuCursorShape;

// The process-wide cursor state: one shared shape per cursor type, the current shape, and a
// stack of saved shapes (a hovered widget pushes, sets the hand, and pops on leave).
class LuCursorManager {
public:
    // The two calls by which the manager reads and changes what the system shows.
    struct System {
        HCURSOR (*shown)();
        HCURSOR (*show)(HCURSOR cursor);
    };
    static System nativeSystem();

    static LuCursorManager& instance();

    explicit LuCursorManager(System system = nativeSystem());
    ~LuCursorManager();

    LuCursorManager(const LuCursorManager&) = delete;
    LuCursorManager& operator=(const LuCursorManager&) = delete;

    // The cached shape of the type, made on first use; none for the types without a shape.
    LuCursorShape* shapeFor(int type);
    // Shows the shape unless it is current and on screen already; none clears the current
    // shape and leaves the screen alone.
    void setCurrent(LuCursorShape* shape);
    LuCursorShape* current() const { return m_current; }

    void push();
    // Restores the shape pushed last; nothing on an empty stack.
    void pop();
    int stackDepth() const { return int(m_stack.size()); }

private:
    System m_system;
    LuCursorShape* m_current = nullptr;
    LuCursorShape* m_default = nullptr;
    std::map<int, LuCursorShape*> m_shapes;
    std::vector<LuCursorShape*> m_stack;
};
