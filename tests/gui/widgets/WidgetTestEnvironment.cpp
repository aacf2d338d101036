#include "gui/resource/LuAssignLib.h"
#include "gui/resource/LuResourcePack.h"
#include "tests/support/GdiplusTestEnvironment.h"

namespace {

// GDI+, and the application's pictures under "uninstall:" as the uninstaller names them.
class WidgetTestEnvironment : public GdiplusTestEnvironment {
public:
    void SetUp() override
    {
        GdiplusTestEnvironment::SetUp();
        LuAssignLib::instance()->setAssign(LuString::fromUtf16(L"uninstall"), LuString::fromUtf16(L"dll:///res"));
        ASSERT_TRUE(registerAppPack());
    }
};

const auto* s_environment = ::testing::AddGlobalTestEnvironment(new WidgetTestEnvironment);

} // namespace
