#pragma once

#include "gui/scene/LuItemChangeListener.h"
#include "gui/scene/LuRectF.h"

#include <map>

class LuGraphicsItem;
class LuVariant;

// One line of an item that another item's edge can be tied to.
struct LuAnchorLine {
    enum Line : int {
        Invalid = 0,
        Left = 1,
        Right = 2,
        Top = 4,
        Bottom = 8,
        HCenter = 16,
        VCenter = 32,
        Baseline = 64,
    };
    static constexpr int HorizontalMask = Left | Right | HCenter;
    static constexpr int VerticalMask = Top | Bottom | VCenter | Baseline;

    LuGraphicsItem* item = nullptr;
    int line = Invalid;

    LuAnchorLine() = default;
    LuAnchorLine(LuGraphicsItem* i, int l) : item(i), line(l) {}

    friend bool operator==(const LuAnchorLine& a, const LuAnchorLine& b)
    {
        return a.item == b.item && a.line == b.line;
    }
    friend bool operator!=(const LuAnchorLine& a, const LuAnchorLine& b) { return !(a == b); }
};

// Ties the edges of one item (the owner) to lines of its parent or siblings, or makes it fill
// or centre in one of them, and re-applies that whenever one of those items changes geometry.
// Misuse is written to the debug stream and leaves the previous setup in place.
class LuAnchors : public LuItemChangeListener {
public:
    explicit LuAnchors(LuGraphicsItem* item);
    ~LuAnchors() override;

    LuAnchors(const LuAnchors&) = delete;
    LuAnchors& operator=(const LuAnchors&) = delete;

    LuGraphicsItem* item() const { return m_item; }

    // edge is one LuAnchorLine bit; the baseline is set through this form only.
    void setAnchor(int edge, const LuAnchorLine& line);
    LuAnchorLine anchor(int edge) const;

    void setLeft(const LuAnchorLine& line) { setAnchor(LuAnchorLine::Left, line); }
    void setRight(const LuAnchorLine& line) { setAnchor(LuAnchorLine::Right, line); }
    void setTop(const LuAnchorLine& line) { setAnchor(LuAnchorLine::Top, line); }
    void setBottom(const LuAnchorLine& line) { setAnchor(LuAnchorLine::Bottom, line); }
    void setHorizontalCenter(const LuAnchorLine& line) { setAnchor(LuAnchorLine::HCenter, line); }
    void setVerticalCenter(const LuAnchorLine& line) { setAnchor(LuAnchorLine::VCenter, line); }
    LuAnchorLine left() const { return anchor(LuAnchorLine::Left); }
    LuAnchorLine right() const { return anchor(LuAnchorLine::Right); }
    LuAnchorLine top() const { return anchor(LuAnchorLine::Top); }
    LuAnchorLine bottom() const { return anchor(LuAnchorLine::Bottom); }

    void setFill(LuGraphicsItem* target);
    LuGraphicsItem* fill() const { return m_fill; }
    void setCenterIn(LuGraphicsItem* target);
    LuGraphicsItem* centerIn() const { return m_centerIn; }

    void setLeftMargin(double v) { setOffset(LeftMargin, v); }
    void setRightMargin(double v) { setOffset(RightMargin, v); }
    void setTopMargin(double v) { setOffset(TopMargin, v); }
    void setBottomMargin(double v) { setOffset(BottomMargin, v); }
    void setVerticalCenterOffset(double v) { setOffset(VCenterOffset, v); }
    void setHorizontalCenterOffset(double v) { setOffset(HCenterOffset, v); }
    void setBaselineOffset(double v) { setOffset(BaselineOffset, v); }
    void setMargins(double v);
    double leftMargin() const { return m_offsets[LeftMargin]; }
    double rightMargin() const { return m_offsets[RightMargin]; }
    double topMargin() const { return m_offsets[TopMargin]; }
    double bottomMargin() const { return m_offsets[BottomMargin]; }
    double verticalCenterOffset() const { return m_offsets[VCenterOffset]; }
    double horizontalCenterOffset() const { return m_offsets[HCenterOffset]; }
    double baselineOffset() const { return m_offsets[BaselineOffset]; }
    double margins() const { return m_offsets[CommonMargins]; }

    int usedAnchors() const { return m_usedAnchors; }

    // Number of relations that use target (0 when the anchors do not observe it).
    int targetCount(LuGraphicsItem* target) const;

    // The owner moved to another parent: its relations are measured in the new one at once
    // (a parent line now lies elsewhere, a former parent may now be a sibling).
    void parentChanged();

    void itemChanged(int mask, LuGraphicsItem* item, const LuVariant& newValue,
                     const LuVariant& oldValue) override;
    void detached(LuGraphicsItem* item) override;

private:
    // Slot and offset indexes; the centre slots are vertical first, as the offsets are.
    enum Index { LeftIndex, RightIndex, TopIndex, BottomIndex, VCenterIndex, HCenterIndex, BaselineIndex };
    enum Offset {
        LeftMargin,
        RightMargin,
        TopMargin,
        BottomMargin,
        VCenterOffset,
        HCenterOffset,
        BaselineOffset,
        CommonMargins,
    };
    struct Axis;

    static int indexOf(int edge);
    static const Axis& horizontalAxis();
    static const Axis& verticalAxis();

    bool isParent(const LuGraphicsItem* target) const;
    bool isSibling(const LuGraphicsItem* target) const;
    bool checkTarget(int edge, const LuAnchorLine& line) const;
    bool checkCombination(int orientationMask) const;

    bool replaceRelation(LuGraphicsItem*& relation, LuGraphicsItem* target);
    void setOffset(int index, double v);
    void retain(LuGraphicsItem* target);
    void release(LuGraphicsItem* target);
    void detachAll();

    double linePosition(const LuGraphicsItem* target, int line, bool relative) const;
    bool edgePosition(const LuAnchorLine& line, double* position) const;
    bool stretch(const LuAnchorLine& from, double fromOffset, const LuAnchorLine& to, double toOffset,
                 int originLine, double* result) const;
    bool axisExtent(const Axis& axis, double* extent) const;
    bool axisPosition(const Axis& axis, double extent, double* position) const;
    bool axisWouldChange(const Axis& axis) const;

    void updateAxis(const Axis& axis);
    void updateHorizontal();
    void updateVertical();
    void updateFill();
    void updateCenterIn();
    bool enterUpdate(int& counter, const char* loopMessage);
    bool usesTarget(int orientationMask, const LuGraphicsItem* target) const;
    void reactToGeometry(LuGraphicsItem* changed, const LuRectF& newGeometry, const LuRectF& oldGeometry);
    void warn(const char* text) const;

    LuGraphicsItem* m_item = nullptr;
    LuGraphicsItem* m_fill = nullptr;
    LuGraphicsItem* m_centerIn = nullptr;
    LuAnchorLine m_lines[7];
    double m_offsets[8] = {};
    int m_usedAnchors = 0;
    int m_horizontalDepth = 0;
    int m_verticalDepth = 0;
    int m_fillDepth = 0;
    int m_centerInDepth = 0;
    std::map<LuGraphicsItem*, int> m_targets;
};
