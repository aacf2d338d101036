#pragma once

#include "gui/core/LuRttiObject.h"

// How a block of text is laid out; one flag that nothing sets yet.
class LuTextFormat : public LuRttiObject {
    LU_DECLARE_CLASS
public:
    LuTextFormat() = default;
    ~LuTextFormat() override;

    bool flag() const { return m_flag; }
    void setFlag(bool on) { m_flag = on; }

private:
    bool m_flag = false;
};
