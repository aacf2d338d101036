/*
 * Stores the text as a flat vector of UTF-16 units with formatting kept beside it. Runs are two
 * parallel arrays, ascending start positions and indexes into the owned formats, and each run
 * reaches to the next start. A single-unit change asks the validaters, edits the text, shifts the
 * later run starts and asks again. Longer insertions and clear are built on these single-unit
 * steps, so validaters see them unit by unit.
 */
#include "gui/text/LuTextDocument.h"

#include "gui/text/LuCharFormat.h"
#include "gui/text/LuDocumentValidater.h"
#include "gui/text/LuTextFormat.h"

#include <algorithm>

LU_DEFINE_CLASS(LuTextDocument, LuRttiObject, "TDNT")

namespace {

bool isHighSurrogate(wchar_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(wchar_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

LuTextDocument::LuTextDocument() : m_cursor(this), m_anchor(this)
{
    // Run 0 and block 0 exist from the start, so even an empty document has a format to measure
    // with.
    m_charFormats.emplace_back(new LuCharFormat());
    m_runStarts.push_back(0);
    m_runFormats.push_back(0);
    m_textFormats.emplace_back(new LuTextFormat());
    m_blockStarts.push_back(0);
    m_blockFormats.push_back(0);
}

LuTextDocument::~LuTextDocument() = default;

wchar_t LuTextDocument::at(int index) const
{
    return index >= 0 && index < length() ? m_text[index] : 0;
}

LuString LuTextDocument::text() const
{
    return m_text.empty() ? LuString() : LuString::fromUtf16(m_text.data(), length());
}

LuString LuTextDocument::mid(int position, int count) const
{
    // Clamps both ends to the text: with 5 units, mid(3, 10) gives units 3 and 4, and mid(-2, 4)
    // gives 0 and 1.
    const int from = std::max(0, std::min(position, length()));
    const int to = std::max(from, std::min(position + count, length()));
    return to > from ? LuString::fromUtf16(m_text.data() + from, to - from) : LuString();
}

// Asks in the order of registration and stops at the first refusal, so later validaters do not
// hear of it. Those that do not ask for this operation and phase are passed over.
bool LuTextDocument::ask(uint32_t operation, uint32_t phase, wchar_t unit, int position)
{
    for (LuDocumentValidater* validater : m_validaters) {
        if (!validater->asks(operation, phase))
            continue;
        const bool answer = operation == LuDocumentValidater::Insertions ? validater->checkInsert(unit, position)
                                                                          : validater->checkRemove(unit, position);
        if (!answer)
            return false;
    }
    return true;
}

bool LuTextDocument::insertChar(wchar_t unit, int position)
{
    if (m_maximumLength > 0 && length() > m_maximumLength)
        return false;
    if (position == -1)
        position = length();
    if (position < 0 || position > length())
        return false;
    if (!ask(LuDocumentValidater::Insertions, LuDocumentValidater::BeforeChange, unit, position))
        return false;
    m_text.insert(m_text.begin() + position, unit);
    // A run that starts exactly at position is not shifted, so the new unit joins it. With starts
    // 0 and 5, inserting at 5 extends the second run, while inserting at 4 moves its start to 6.
    for (size_t run = 0; run < m_runStarts.size(); ++run) {
        if (m_runStarts[run] > position)
            ++m_runStarts[run];
    }
    // A refusal at this stage does not undo the insertion; the unit stays in the text although the
    // answer is false.
    return ask(LuDocumentValidater::Insertions, LuDocumentValidater::AfterChange, unit, position);
}

int LuTextDocument::insertText(const LuString& text, int position)
{
    int inserted = 0;
    const int count = text.length();
    for (int i = 0; i < count; ++i) {
        const wchar_t unit = text.at(i);
        // Advances by the units inserted, not by the loop index, so refused units leave no gap in
        // the target position.
        const int at = position == -1 ? -1 : position + inserted;
        if (isHighSurrogate(unit) && i + 1 < count && isLowSurrogate(text.at(i + 1))) {
            // Consumes the low half at once, so each continue below skips the pair as a whole.
            ++i;
            // Both halves or neither: the low half is refused when the high one is the unit
            // past the maximum.
            if (m_maximumLength > 0 && length() + 1 > m_maximumLength)
                continue;
            // The end marker is turned into a real index because the low half must go to the
            // position right after the high one.
            const int where = at == -1 ? length() : at;
            if (!insertChar(unit, where))
                continue;
            if (!insertChar(text.at(i), where + 1)) {
                removeChar(where);
                continue;
            }
            inserted += 2;
            continue;
        }
        if (insertChar(unit, at))
            ++inserted;
    }
    return inserted;
}

bool LuTextDocument::removeChar(int position)
{
    if (position < 0 || position >= length())
        return false;
    const wchar_t unit = m_text[position];
    if (!ask(LuDocumentValidater::Removals, LuDocumentValidater::BeforeChange, unit, position))
        return false;
    m_text.erase(m_text.begin() + position);
    // Runs that begin behind the removed unit move down by one, which can leave two equal starts
    // or a start at the end of the text; dropEmptyRuns clears these away.
    for (size_t run = 0; run < m_runStarts.size(); ++run) {
        if (m_runStarts[run] > position)
            --m_runStarts[run];
    }
    dropEmptyRuns();
    return ask(LuDocumentValidater::Removals, LuDocumentValidater::AfterChange, unit, position);
}

void LuTextDocument::dropEmptyRuns()
{
    // Going from the last run down keeps the unvisited indexes valid across an erase. Run 0 is
    // never tested, so one run always remains. The format object stays in m_charFormats, since
    // removing it would shift the indexes other runs hold.
    for (size_t run = m_runStarts.size() - 1; run >= 1; --run) {
        const int start = m_runStarts[run];
        if (start == m_runStarts[run - 1] || start < 0 || start >= length()) {
            m_runStarts.erase(m_runStarts.begin() + run);
            m_runFormats.erase(m_runFormats.begin() + run);
        }
    }
}

void LuTextDocument::clear()
{
    // Offers each unit to the validaters from the end backwards; whatever they keep is then
    // dropped without asking.
    for (int position = length() - 1; position >= 0; --position)
        removeChar(position);
    m_text.clear();
    dropEmptyRuns();
    m_cursor.setPosition(0);
    m_anchor.setPosition(0);
}

// The document keeps the raw pointer, so the validater must stay alive as long as the text can
// change.
void LuTextDocument::addValidater(LuDocumentValidater* validater)
{
    if (!validater)
        return;
    validater->setDocument(this);
    m_validaters.push_back(validater);
}

int LuTextDocument::runEnd(int run) const
{
    return run + 1 < runCount() ? m_runStarts[run + 1] : length();
}

LuCharFormat* LuTextDocument::runFormat(int run) const
{
    if (run < 0 || run >= runCount())
        return nullptr;
    return m_charFormats[m_runFormats[run]].get();
}

bool LuTextDocument::splitRun(int position, std::unique_ptr<LuCharFormat> format)
{
    if (!format || position <= 0 || position >= length())
        return false;
    // Starts are in ascending order, so this finds the run that will follow. With starts 0 and 5,
    // position 3 gives index 1 and the starts become 0, 3 and 5. Position is above 0, so run 0
    // keeps its place.
    auto at = std::lower_bound(m_runStarts.begin(), m_runStarts.end(), position);
    if (at != m_runStarts.end() && *at == position)
        return false;
    const auto run = at - m_runStarts.begin();
    m_runStarts.insert(at, position);
    // The size before the push_back below is the index the new format will get.
    m_runFormats.insert(m_runFormats.begin() + run, int32_t(m_charFormats.size()));
    m_charFormats.push_back(std::move(format));
    return true;
}

LuTextFormat* LuTextDocument::blockFormat(int block) const
{
    if (block < 0 || block >= blockCount())
        return nullptr;
    return m_textFormats[m_blockFormats[block]].get();
}
