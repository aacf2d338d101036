#pragma once

#include "gui/widgets/LuWidgetItem.h"

class LuPushButton;
class LuScrollArea;

// A thin bar with a thumb whose place shows a value between minimum and maximum. The wheel
// and clicks beside the thumb step the value; dragging the thumb moves it continuously. A bar
// made inside a scroll area scrolls the area's content.
class LuScrollBar : public LuWidgetItem {
    LU_DECLARE_CLASS
public:
    enum Orientation : int32_t {
        Horizontal = 1,
        Vertical = 2,
    };
    // Lengths and ranges below this count as none.
    static constexpr double kEpsilon = 0.00001;
    static constexpr double kThumbLength = 50;

    explicit LuScrollBar(LuGraphicsItem* parent = nullptr, LuGraphicsScene* scene = nullptr);
    ~LuScrollBar() override;

    double minimum() const { return m_minimum; }
    double maximum() const { return m_maximum; }
    double value() const { return m_value; }
    double step() const { return m_step; }
    int32_t orientation() const { return m_orientation; }
    LuPushButton* thumb() const { return m_thumb; }
    LuScrollArea* area() const { return m_area; }

    // Not clamped: a value beyond the range puts the thumb beyond the track.
    void setValue(double value);
    // Refused when not a number or when minimum lies above maximum; the value is kept.
    void setRange(double minimum, double maximum);
    void setStep(double step);
    void setOrientation(int32_t orientation);
    void stepForward(double amount);
    void stepBack(double amount);
    // Positive amounts step forward, others back by their magnitude.
    void scrollBy(double amount);

    // The room the thumb has to move in along the bar.
    double travel() const;
    // Where the value lies between minimum and maximum, 0 for an empty range.
    double fraction() const;
    void placeThumb();
    // Scrolls the area's content to the value's place.
    void informArea();

    LuVariant itemChange(int change, const LuVariant& value) override;

private:
    double m_minimum = 0.0;
    double m_maximum = 1.0;
    double m_value = 0.0;
    double m_step = 0.1;
    int32_t m_orientation = Vertical;
    LuPushButton* m_thumb = nullptr;
    LuScrollArea* m_area = nullptr;
};
