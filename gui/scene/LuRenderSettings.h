#pragma once

namespace Gdiplus {
class GpGraphics;
}

// Rendering quality shared by every graphics object the framework creates: grid-fitted
// anti-aliased text, and fast image scaling and compositing.
class LuRenderSettings {
public:
    int textRenderingHint = 3;  // AntiAliasGridFit
    int interpolationMode = 1;  // LowQuality
    int compositingQuality = 1; // HighSpeed

    static LuRenderSettings& instance();
    void apply(Gdiplus::GpGraphics* graphics) const;
};
