#pragma once

// Every event class.
#include "gui/core/LuEvent.h"
#include "gui/core/LuFocusEvent.h"
#include "gui/core/LuHoverEvent.h"
#include "gui/core/LuKeyEvent.h"
#include "gui/core/LuMouseEvent.h"
#include "gui/core/LuPaintEvent.h"
#include "gui/core/LuSceneDragEvent.h"
#include "gui/core/LuSceneEvent.h"
#include "gui/core/LuWidgetEvent.h"
#include "gui/core/LuWinEventBase.h"
