/*
 * Defines the class and destructor of the block format; its accessors are inline.
 */
#include "gui/text/LuTextFormat.h"

LU_DEFINE_CLASS(LuTextFormat, LuRttiObject, "TFAT")

LuTextFormat::~LuTextFormat() = default;
