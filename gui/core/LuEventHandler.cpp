/*
 * Registers the root handler class, whose handling does nothing until a subclass overrides it.
 */
#include "gui/core/LuEventHandler.h"

LU_DEFINE_CLASS(LuEventHandler, LuRttiObject, "EHER")

void LuEventHandler::handleEvent(LuEvent*) {}
