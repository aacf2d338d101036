#include "tests/support/GdiplusTestEnvironment.h"

// Decoding needs GDI+.
static const auto* s_environment = ::testing::AddGlobalTestEnvironment(new GdiplusTestEnvironment);
