/*
 * Moves a position through a document's code units. Each movement starts from the stored position
 * clamped to the current length, because the text may have shrunk since, scans the units, and ends
 * in setPosition, which clamps again and stores. Without a document the length is 0, so every
 * movement ends at 0.
 */
#include "gui/text/LuTextCursor.h"

#include "gui/text/LuTextDocument.h"

LU_DEFINE_CLASS(LuTextCursor, LuRttiObject, "TCSR")

namespace {

bool isBlank(wchar_t unit)
{
    return unit == 9 || unit == 10 || unit == 32;
}

bool isHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

LuTextCursor::LuTextCursor(LuTextDocument* document) : m_document(document) {}

LuTextCursor::~LuTextCursor() = default;

int LuTextCursor::length() const
{
    return m_document ? m_document->length() : 0;
}

wchar_t LuTextCursor::unitAt(int index) const
{
    // Answering 0 outside the text lets the scans look one unit ahead or behind without their own
    // bounds checks.
    return m_document && index >= 0 && index < m_document->length() ? m_document->at(index) : 0;
}

int LuTextCursor::clamp(int index) const
{
    if (index < 0)
        return 0;
    const int end = length();
    return index > end ? end : index;
}

int LuTextCursor::setPosition(int index)
{
    m_position = clamp(index);
    return m_position;
}

int LuTextCursor::moveNext(int n)
{
    int p = clamp(m_position);
    for (int i = 0; i < n && p < length(); ++i)
        p += isHighSurrogate(unitAt(p)) && isLowSurrogate(unitAt(p + 1)) ? 2 : 1;
    return setPosition(p);
}

int LuTextCursor::movePrevious(int n)
{
    int p = clamp(m_position);
    for (int i = 0; i < n && p > 0; ++i)
        p -= p >= 2 && isLowSurrogate(unitAt(p - 1)) && isHighSurrogate(unitAt(p - 2)) ? 2 : 1;
    return setPosition(p);
}

int LuTextCursor::moveToStart()
{
    return setPosition(0);
}

int LuTextCursor::moveToEnd()
{
    return setPosition(length());
}

// Skips blanks to the left, then the word before them, and stops on its first unit: in "ab cd", 5
// goes to 3 and then to 0.
int LuTextCursor::moveWordLeft(int n)
{
    int p = clamp(m_position);
    for (int i = 0; i < n; ++i) {
        int j = p - 1;
        while (j >= 0 && isBlank(unitAt(j)))
            --j;
        while (j >= 0 && !isBlank(unitAt(j)))
            --j;
        p = j + 1;
    }
    return setPosition(p);
}

// Stops at the start of the next word, behind the blanks: in "ab  cd", 0 goes to 4. Started on
// blanks, it passes them and the following word too.
int LuTextCursor::moveWordRight(int n)
{
    int p = clamp(m_position);
    const int end = length();
    for (int i = 0; i < n; ++i) {
        while (p < end && isBlank(unitAt(p)))
            ++p;
        while (p < end && !isBlank(unitAt(p)))
            ++p;
        while (p < end && isBlank(unitAt(p)))
            ++p;
    }
    return setPosition(p);
}

int LuTextCursor::moveToLineEnd()
{
    int p = clamp(m_position);
    const int end = length();
    while (p < end && unitAt(p) != 10)
        ++p;
    return setPosition(p);
}

int LuTextCursor::moveToLineStart()
{
    int p = clamp(m_position);
    while (p > 0 && unitAt(p - 1) != 10)
        --p;
    return setPosition(p);
}

int LuTextCursor::moveUp()
{
    // The line start is searched on a copy, so that m_position still holds the old place for the
    // subtraction below.
    const int start = LuTextCursor(*this).moveToLineStart();
    const int d = clamp(m_position) - start;
    setPosition(start - 2);
    moveToLineStart();
    return setPosition(m_position + d);
}

int LuTextCursor::moveDown()
{
    // The distance carried down is counted from the line end. In "abc", line feed, "def", position
    // 1 has line end 3 and distance 2; the next line end is 7, so the cursor lands on 5.
    const int lineEnd = LuTextCursor(*this).moveToLineEnd();
    const int e = lineEnd - clamp(m_position);
    setPosition(lineEnd + 2);
    moveToLineEnd();
    return setPosition(m_position - e);
}
