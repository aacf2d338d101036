#pragma once

#include "base/LuString.h"
#include "gui/core/LuObject.h"
#include "gui/core/LuSlotTarget.h"
#include "gui/core/LuWeakRef.h"
#include "gui/scene/LuColor.h"
#include "gui/scene/LuMargins.h"
#include "gui/scene/LuRect.h"
#include "gui/widgets/LuWidgetItem.h"

#include <windows.h>

#include <bitset>
#include <cstdint>
#include <map>

class LuEvent;
class LuGraphicsMarginsPixmapItem;
class LuGraphicsScene;
class LuGraphicsView;
class LuNcHitTestEvent;

// The skinned top-level window: a widget that owns its scene and view and builds a fixed tree
// of layers in it (full content, the content container with round corners, the window item
// itself, the popup layer and the shadow border). It turns the host window's resize, move,
// show and hit-test events into geometry and styles, and lets the whole window be dragged.
// Application content goes under the window item.
class LuFrameWindow : public LuWidgetItem, public LuObject, public LuSlotTarget {
    LU_DECLARE_CLASS
public:
    enum Attribute : int {
        // Delete the object on the next deferred tick after its native window is gone.
        DeleteOnClose = 55,
        // Sizing borders and the maximise box.
        Resizable = 133,
        AttributeCount = 160,
    };

    static constexpr int ResizeBorderWidth = 4;
    // A grip this much larger than the border at the bottom-right corner.
    static constexpr int SizeGripExtra = 10;

    explicit LuFrameWindow(LuObject* parent = nullptr);
    // Destroys a native window that is still open, then leaves the scene, which the LuObject
    // part deletes together with the view.
    ~LuFrameWindow() override;

    // A window is the root of its item names.
    LuString fullName() const override;

    const LuString& title() const { return m_title; }
    void setTitle(const LuString& title);
    int32_t iconId() const { return m_iconId; }
    void setIcon(int32_t resourceId);

    // Outer window rectangle, right and bottom inclusive.
    const LuRect& geometry() const { return m_geometry; }
    void setGeometry(const LuRect& geometry);
    void setGeometry(int x, int y, int width, int height);
    // Keeps left and top.
    void resize(int width, int height);

    void setBackgroundColor(const LuColor& color);

    void setAttribute(int attribute, bool on = true);
    bool testAttribute(int attribute) const;

    // Creates the host window on the first call; a window that was closed stays closed.
    void show(int showCommand = SW_SHOW);
    void hide() { show(SW_HIDE); }
    // Hides the item and destroys the native window; with DeleteOnClose the object follows.
    void close();
    // Redraws the whole native window now.
    void repaintNow();

    HWND nativeHandle() const;
    LuGraphicsView* view() const { return m_view; }
    LuGraphicsScene* graphicsScene() const { return m_scene; }
    LuGraphicsItem* popupLayer() const { return m_popupLayer; }
    LuGraphicsItem* fullContentLayer() const { return m_fullContentLayer; }
    LuGraphicsItem* contentContainer() const { return m_contentContainer; }
    LuGraphicsMarginsPixmapItem* border() const { return m_border; }

    bool centreOnShow() const { return m_centreOnShow != 0; }
    void setCentreOnShow(bool on) { m_centreOnShow = on ? 1 : 0; }
    int32_t windowType() const { return m_windowType; }
    int32_t cornerRadius() const { return m_cornerRadius; }
    int32_t shadowMargin() const { return m_shadowMargin; }

    // Releasing the key clicks the item (when enabled), if the key was pressed in this window
    // and the focus has stayed where it was at the press. One item per key; a later call
    // replaces it, none removes the key.
    void addShortcut(uint16_t virtualKey, LuGraphicsItem* item);
    LuGraphicsItem* shortcutItem(uint16_t virtualKey) const;

    // The native hit-test answer for the event's point: client, caption, or one of the sizing
    // edges and corners given the border widths.
    static int32_t hitTestCode(const LuNcHitTestEvent& event, const LuMargins& borders, int captionHeight);
    // Whether a press at the item moves the window: the first widget from the item up that
    // does not defer to its parent decides.
    static int32_t windowDragModeAt(LuGraphicsItem* item);

    // Connected to the host window's final message.
    void onWindowFinal();

private:
    static LuFrameWindow* frameWindowOf(LuGraphicsView* view);
    static void onResize(LuGraphicsView* view, LuEvent* event);
    static void onMove(LuGraphicsView* view, LuEvent* event);
    static void onHitTest(LuGraphicsView* view, LuEvent* event);
    static void onWinShow(LuGraphicsView* view, LuEvent* event);
    static void onWindowMessage(LuGraphicsView* view, LuEvent* event);
    static void onNcToClient(LuGraphicsView* view, LuEvent* event);
    static void onKeyDown(LuGraphicsView* view, LuEvent* event);
    static void onKeyUp(LuGraphicsView* view, LuEvent* event);
    static void onDragMove(LuGraphicsItem* item, LuEvent* event);

    void buildLayers();
    void layOutForSizeType(int32_t sizeType, HWND hwnd);
    bool nativeWindowGone() const;

    LuGraphicsView* m_view = nullptr;
    LuGraphicsScene* m_scene = nullptr;
    LuGraphicsMarginsPixmapItem* m_border = nullptr;
    LuGraphicsItem* m_popupLayer = nullptr;
    LuGraphicsItem* m_fullContentLayer = nullptr;
    LuGraphicsItem* m_contentContainer = nullptr;
    LuString m_title;
    int32_t m_iconId = 101;
    LuRect m_geometry = LuRect(0, 0, 639, 479);
    uint8_t m_centreOnShow = 1;
    int32_t m_windowType = 0;
    int32_t m_cornerRadius = 5;
    int32_t m_shadowMargin = 8;
    std::bitset<AttributeCount> m_attributes;
    // Weak: a mapped item may die before its key is released.
    std::map<uint16_t, LuWeakRef> m_shortcuts;
    // Keys pressed in this window and not yet released, with the focus item at the press.
    std::map<uint16_t, LuWeakRef> m_pressedKeys;
    bool m_finalConnected = false;
};
