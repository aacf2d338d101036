#pragma once

#include "gui/core/LuRttiObject.h"

class LuCursorShape;

// Names a cursor type and holds a reference on the manager's shape for it.
class LuCursor : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum Type : int {
        Arrow = 0,
        UpArrow = 1,
        Cross = 2,
        Wait = 3,
        IBeam = 4,
        SizeVertical = 5,
        SizeHorizontal = 6,
        SizeDiagonalRising = 7,
        SizeDiagonalFalling = 8,
        SizeAll = 9,
        Hand = 13,
        Forbidden = 14,
        Help = 15,
        ArrowBusy = 16,
        // 24 and 25 have no shape: setting them clears the current shape.
        NoShape = 24,
    };

    explicit LuCursor(int type = Arrow);
    ~LuCursor() override;
    LuCursor(const LuCursor&) = delete;
    LuCursor& operator=(const LuCursor&) = delete;

    int type() const { return m_type; }
    // None for the types without a shape.
    LuCursorShape* shape() const { return m_shape; }

    // The system cursor (IDC_* number) a type loads; 0 for the types without a shape.
    static int systemCursorId(int type);

private:
    int m_type;
    LuCursorShape* m_shape;
};

// Makes the type's shape current in the process-wide cursor manager.
void setCursor(int type);
// Saves the current shape on the manager's stack.
void pushCursor();
// Restores the shape saved last; nothing when none is saved.
void popCursor();
