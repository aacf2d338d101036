/*
 * Runs cursor movements from a table, each on a fresh document, and compares the position that the
 * movement answers with the expected one. Positions count UTF-16 units and must stay between 0 and
 * the document's length, however far a movement asks to go. A last test covers a cursor that
 * belongs to no document.
 */
#include "gui/text/LuTextCursor.h"

#include "gui/text/LuTextDocument.h"

#include "TextTestSupport.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

// The movement is a callable because the methods differ in name and arguments, and because a row
// can then chain two of them.
struct MoveCase {
    const char* name;
    const wchar_t* text;
    int from;
    std::function<int(LuTextCursor&)> move;
    int to;
};

TEST(LuTextCursorTest, MovementsEndWhereAnEditorPutsThem)
{
    // Moving up from 6 in "abc\nabc" keeps column 6 - 4 = 2. Moving down from 1 keeps the distance
    // to the line end: 3 - 1 = 2, so it lands at 7 - 2 = 5. The last row gives 3 + 10 * 0 = 3
    // whichever call runs first.
    const MoveCase cases[] = {
        {"one word left from the end", L"ab cd", 5, [](LuTextCursor& c) { return c.moveWordLeft(1); }, 3},
        {"two words left from the end", L"ab cd", 5, [](LuTextCursor& c) { return c.moveWordLeft(2); }, 0},
        {"word left twice", L"ab cd", 5, [](LuTextCursor& c) { c.moveWordLeft(1); return c.moveWordLeft(1); }, 0},
        {"one word right from the start", L"ab cd", 0, [](LuTextCursor& c) { return c.moveWordRight(1); }, 3},
        {"word right to the end", L"ab cd", 3, [](LuTextCursor& c) { return c.moveWordRight(1); }, 5},
        {"word left over tabs and line feeds", L"ab\t\n cd", 5, [](LuTextCursor& c) { return c.moveWordLeft(1); }, 0},
        {"line end without line feeds", L"ab cd", 1, [](LuTextCursor& c) { return c.moveToLineEnd(); }, 5},
        {"line end stops on the line feed", L"ab\ncd", 0, [](LuTextCursor& c) { return c.moveToLineEnd(); }, 2},
        {"line start after a line feed", L"ab\ncd", 5, [](LuTextCursor& c) { return c.moveToLineStart(); }, 3},
        {"up keeps the column", L"abc\nabc", 6, [](LuTextCursor& c) { return c.moveUp(); }, 2},
        {"down keeps the distance to the line end", L"abc\nabc", 1, [](LuTextCursor& c) { return c.moveDown(); }, 5},
        {"up on one line stays", L"abc", 2, [](LuTextCursor& c) { return c.moveUp(); }, 2},
        {"set below zero", L"abc", 1, [](LuTextCursor& c) { return c.setPosition(-5); }, 0},
        {"set past the end", L"abc", 1, [](LuTextCursor& c) { return c.setPosition(3 + 5); }, 3},
        {"next past the end", L"abc", 2, [](LuTextCursor& c) { return c.moveNext(4); }, 3},
        {"previous past the start", L"abc", 2, [](LuTextCursor& c) { return c.movePrevious(9); }, 0},
        {"next over a surrogate pair", L"a\xD83D\xDE00" L"b", 1, [](LuTextCursor& c) { return c.moveNext(1); }, 3},
        {"previous over a surrogate pair", L"a\xD83D\xDE00" L"b", 3, [](LuTextCursor& c) { return c.movePrevious(1); }, 1},
        {"next over CJK", L"\x4E2D\x6587", 0, [](LuTextCursor& c) { return c.moveNext(1); }, 1},
        {"start and end", L"abc", 1, [](LuTextCursor& c) { return c.moveToEnd() + 10 * c.moveToStart(); }, 3},
    };
    for (const MoveCase& c : cases) {
        SCOPED_TRACE(c.name);
        LuTextDocument document;
        document.insertText(text(c.text), -1);
        LuTextCursor& cursor = document.cursor();
        // The insertion may have moved the cursor, so the start is set after it.
        cursor.setPosition(c.from);
        EXPECT_EQ(c.move(cursor), c.to);
        EXPECT_GE(cursor.position(), 0);
        EXPECT_LE(cursor.position(), document.length());
    }
}

TEST(LuTextCursorTest, ACursorWithoutDocumentStaysAtZero)
{
    // With no text to move in, every request below is held at 0, and so is setting a position.
    LuTextCursor cursor;
    EXPECT_EQ(cursor.setPosition(4), 0);
    EXPECT_EQ(cursor.moveNext(2), 0);
    EXPECT_EQ(cursor.moveWordRight(1), 0);
    EXPECT_EQ(cursor.moveDown(), 0);
}

} // namespace
