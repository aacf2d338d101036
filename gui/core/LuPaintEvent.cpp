/*
 * Registers the two window painting events, each with a counter id.
 */
#include "gui/core/LuPaintEvent.h"

LU_DEFINE_CLASS(LuPaintEvent, LuSceneEvent, LU_COUNTER)
LU_DEFINE_CLASS(LuEraseBkgndEvent, LuSceneEvent, LU_COUNTER)
