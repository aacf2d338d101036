#pragma once

#include "gui/core/LuSceneEvent.h"

#include <cstdint>

// Events that widgets raise about themselves.
class LuWidgetEvent : public LuSceneEvent {
    LU_DECLARE_CLASS
};

class LuTextEditEvent : public LuWidgetEvent {
    LU_DECLARE_CLASS
public:
    // 1 or 2: the edit listener's two notifications; 0: the whole text was replaced.
    int32_t changeKind = 0;
    wchar_t character = 0;
};

class LuMessageBoxEvent : public LuWidgetEvent {
    LU_DECLARE_CLASS
public:
    LuGraphicsItem* button = nullptr;
};

class LuCheckBoxEvent : public LuWidgetEvent {
    LU_DECLARE_CLASS
public:
    uint8_t checked = 0;
    int32_t state = 0;
};
