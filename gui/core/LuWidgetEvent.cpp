/*
 * Registers the widget event classes under their base classes for runtime type checks.
 */
#include "gui/core/LuWidgetEvent.h"

LU_DEFINE_CLASS(LuWidgetEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuTextEditEvent, LuWidgetEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuMessageBoxEvent, LuWidgetEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuCheckBoxEvent, LuWidgetEvent, LU_COUNTER)
