#pragma once

#include "gui/widgets/LuWidgetItem.h"

#include <cstdint>

class LuGraphicsMarginsPixmapItem;

// Shows how far a task has got: the chunk, a nine-part picture over the background, is as
// wide as the value's share of the bar less its chunk margins.
class LuProgressBar : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    enum Mode : int32_t { ProportionalFill = 1 };

    explicit LuProgressBar(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuProgressBar() override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }
    // Clamped into [minimum, maximum]; a value that is not a number is ignored.
    void setValue(double value);
    // A maximum below the minimum, or not finite, is ignored; the value is clamped again.
    void setMaximum(double maximum);

    // Owned through the item tree.
    LuGraphicsMarginsPixmapItem* chunk() const { return m_chunk; }
    void setChunkImage(const LuString& name);
    void setChunkMargins(int left, int top, int right, int bottom);

    LuVariant itemChange(int change, const LuVariant& value) override;

private:
    void updateChunk();

    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    LuGraphicsMarginsPixmapItem* m_chunk = nullptr;
    int32_t m_chunkMargins[4] = {2, 2, 2, 2};
    int32_t m_mode = ProportionalFill;
};
