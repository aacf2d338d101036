#pragma once

#include "gui/window/LuAccessibleInterface.h"

class LuClassRecord;
class LuRttiObject;

// Makes the accessibility interface of an object: a factory registered for its class or the
// nearest base class that answers, else one of the built-in kinds.
using LuAccessibleFactoryFunction = LuAccessibleInterface* (*)(LuRttiObject* object);

// A missing factory is ignored; the first registration for a record wins.
void registerAccessibleFactory(const LuClassRecord* record, LuAccessibleFactoryFunction factory);
// A new interface for the object, or none (no object, or neither an item nor the application).
LuAccessibleInterface::Pointer accessibleFor(LuRttiObject* object);

// Push buttons (and so check boxes) are named by their text.
LuAccessibleInterface* luPushButtonAccessibleFactory(LuRttiObject* object);
// A progress bar is one control, whatever it is drawn with.
LuAccessibleInterface* luProgressBarAccessibleFactory(LuRttiObject* object);
// A text item reads as static text named by its text.
LuAccessibleInterface* luTextItemAccessibleFactory(LuRttiObject* object);
