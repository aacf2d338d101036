#pragma once

#include "gui/core/LuRttiObject.h"

class LuTextDocument;

// A position in a document with an editor's movements. Every movement answers the new
// position, clamped to 0..length; steps by character never end inside a surrogate pair.
class LuTextCursor : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    explicit LuTextCursor(LuTextDocument* document = nullptr);
    ~LuTextCursor() override;

    LuTextDocument* document() const { return m_document; }
    int position() const { return m_position; }

    int setPosition(int index);
    int moveNext(int n = 1);
    int movePrevious(int n = 1);
    int moveToStart();
    int moveToEnd();
    int moveWordLeft(int n = 1);
    int moveWordRight(int n = 1);
    int moveToLineStart();
    int moveToLineEnd();
    int moveUp();
    int moveDown();

private:
    int length() const;
    wchar_t unitAt(int index) const;
    int clamp(int index) const;

    LuTextDocument* m_document = nullptr;
    int m_position = 0;
};
