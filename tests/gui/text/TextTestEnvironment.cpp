/*
 * Registers the GDI+ environment during static initialisation, before the tests run; googletest
 * owns it.
 */
#include "tests/support/GdiplusTestEnvironment.h"

namespace {

const auto* s_environment = ::testing::AddGlobalTestEnvironment(new GdiplusTestEnvironment);

} // namespace
