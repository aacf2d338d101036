#pragma once

#include "gui/core/LuRttiObject.h"

#include <cstdint>

class LuTextDocument;

// Asked by a document about each unit it inserts or removes, before the change (a false
// answer vetoes it) or after it, for the operations and phases whose bits are set.
class LuDocumentValidater : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    enum Operation : uint32_t {
        Insertions = 0x1,
        Removals = 0x2,
    };
    enum Phase : uint32_t {
        BeforeChange = 0x1,
        AfterChange = 0x2,
    };

    LuDocumentValidater() = default;
    ~LuDocumentValidater() override;

    LuTextDocument* document() const { return m_document; }
    void setDocument(LuTextDocument* document) { m_document = document; }
    uint32_t operations() const { return m_operations; }
    void setOperations(uint32_t bits) { m_operations = bits; }
    uint32_t phases() const { return m_phases; }
    void setPhases(uint32_t bits) { m_phases = bits; }
    bool isEnabled() const { return m_enabled; }
    void setEnabled(bool enabled) { m_enabled = enabled; }
    bool asks(uint32_t operation, uint32_t phase) const
    {
        return m_enabled && (m_operations & operation) && (m_phases & phase);
    }

    virtual bool isValid() const;
    virtual bool checkInsert(wchar_t unit, int position);
    virtual bool checkRemove(wchar_t unit, int position);

private:
    LuTextDocument* m_document = nullptr;
    uint32_t m_operations = 0;
    uint32_t m_phases = BeforeChange;
    bool m_enabled = false;
};
