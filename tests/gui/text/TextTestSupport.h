/*
 * Gives the text tests short conversions between wide strings and LuString, and a validater that
 * answers as told while recording what it was asked.
 */
#pragma once

#include "base/LuString.h"
#include "gui/text/LuDocumentValidater.h"

#include <string>
#include <vector>

inline LuString text(const wchar_t* s)
{
    return LuString::fromUtf16(s);
}

// Takes the length from the string instead of looking for a terminator, so embedded null units
// survive.
inline std::wstring wide(const LuString& s)
{
    return std::wstring(s.constData(), size_t(s.length()));
}

// Answers with answer for the operations and phases it is set to, and records what it saw.
class RecordingValidater : public LuDocumentValidater {
public:
    RecordingValidater(uint32_t operations, uint32_t phases, bool answer) : m_answer(answer)
    {
        setEnabled(true);
        setOperations(operations);
        setPhases(phases);
    }
    bool checkInsert(wchar_t unit, int position) override
    {
        // Recorded before answering, so refused units are listed too.
        inserts.push_back({unit, position});
        return m_answer;
    }
    bool checkRemove(wchar_t unit, int position) override
    {
        removes.push_back({unit, position});
        return m_answer;
    }
    struct Seen {
        wchar_t unit;
        int position;
    };
    std::vector<Seen> inserts;
    std::vector<Seen> removes;

private:
    bool m_answer;
};
