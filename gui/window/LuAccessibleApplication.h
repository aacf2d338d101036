#pragma once

#include "gui/window/LuAccessibleInterface.h"

#include <vector>

class LuApplication;
class LuFrameWindow;

// The application as the root above every frame window: its children are the frame windows
// of the open host windows, its name the active one's title.
class LuAccessibleApplication : public LuAccessibleInterface {
public:
    explicit LuAccessibleApplication(LuApplication* application);

    int32_t childCount() const override;
    int32_t indexOfChild(const LuAccessibleInterface* other) const override;
    uint32_t relationWith(int32_t childId, const LuAccessibleInterface* other, int32_t otherChildId) const override;
    int32_t childIndexAt(int32_t x, int32_t y) const override;
    int32_t navigate(uint32_t relation, int32_t entry, Pointer* out) const override;
    LuString text(int32_t kind, int32_t childId) const override;
    LuRect screenRect(int32_t) const override { return LuRect(0, 0, -1, -1); }
    int32_t role(int32_t childId) const override;
    uint32_t state(int32_t childId) const override;
    void setValueText(const LuString&) override {}
    int32_t actionCount(int32_t) const override { return 1; }
    LuString actionString(int32_t action, int32_t kind, int32_t childId) const override;
    bool performAction(int32_t action, int32_t childId) override;

    // Frame windows of host windows with a native window, a view and a scene, in the order of
    // the application's window set; pop-up kinds (window types 1 and 2) are left out.
    std::vector<LuFrameWindow*> frameWindows() const;
    // The one whose native window is the active window, or none.
    LuFrameWindow* activeFrameWindow() const;
};
