#pragma once

#include "base/LuString.h"
#include "gui/core/LuRttiObject.h"
#include "gui/text/LuTextCursor.h"

#include <cstdint>
#include <memory>
#include <vector>

class LuCharFormat;
class LuDocumentValidater;
class LuTextFormat;

// The text of an edit field: UTF-16 code units in runs of one character format and blocks of
// one block format, a cursor and a selection anchor, and validaters that see every change.
class LuTextDocument : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    LuTextDocument();
    ~LuTextDocument() override;

    LuTextDocument(const LuTextDocument&) = delete;
    LuTextDocument& operator=(const LuTextDocument&) = delete;

    int length() const { return int(m_text.size()); }
    // Zero outside the text.
    wchar_t at(int index) const;
    LuString text() const;
    LuString mid(int position, int count) const;

    // Position -1 is the end. Refused once the document holds more units than the maximum
    // length, or when a validater vetoes it; false also when one objects afterwards.
    bool insertChar(wchar_t unit, int position);
    // The number of units inserted; a surrogate pair goes in whole or not at all.
    int insertText(const LuString& text, int position);
    bool removeChar(int position);
    // Empty afterwards whatever the validaters answer; cursor and anchor at 0.
    void clear();

    LuTextCursor& cursor() { return m_cursor; }
    LuTextCursor& anchor() { return m_anchor; }
    const LuTextCursor& cursor() const { return m_cursor; }
    const LuTextCursor& anchor() const { return m_anchor; }

    int maximumLength() const { return m_maximumLength; }
    void setMaximumLength(int length) { m_maximumLength = length; }

    // Not owned; never removed.
    void addValidater(LuDocumentValidater* validater);

    int runCount() const { return int(m_runStarts.size()); }
    int runStart(int run) const { return m_runStarts[run]; }
    // Up to the next run's start or the end.
    int runEnd(int run) const;
    LuCharFormat* runFormat(int run) const;
    // Starts a run of its own format at position, inside the text and not at a run start.
    bool splitRun(int position, std::unique_ptr<LuCharFormat> format);

    int blockCount() const { return int(m_blockStarts.size()); }
    LuTextFormat* blockFormat(int block) const;

private:
    bool ask(uint32_t operation, uint32_t phase, wchar_t unit, int position);
    void dropEmptyRuns();

    std::vector<wchar_t> m_text;
    std::vector<int32_t> m_runStarts;
    std::vector<int32_t> m_runFormats;
    std::vector<std::unique_ptr<LuCharFormat>> m_charFormats;
    std::vector<int32_t> m_blockStarts;
    std::vector<int32_t> m_blockFormats;
    std::vector<std::unique_ptr<LuTextFormat>> m_textFormats;
    LuTextCursor m_cursor;
    LuTextCursor m_anchor;
    int32_t m_maximumLength = 65536;
    std::vector<LuDocumentValidater*> m_validaters;
};
