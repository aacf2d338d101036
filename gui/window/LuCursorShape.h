#pragma once

#include <windows.h>

#include <cstdint>

// One cursor shape, shared by reference count: the cursor manager's cache holds one reference,
// the current slot and the stack hold one each. The last release destroys the native cursor
// (for the shared system cursors the system keeps them regardless).
class LuCursorShape {
public:
    LuCursorShape(int type, HCURSOR handle) : m_type(type), m_handle(handle) {}
    virtual ~LuCursorShape();

    LuCursorShape(const LuCursorShape&) = delete;
    LuCursorShape& operator=(const LuCursorShape&) = delete;

    void retain() { ++m_refCount; }
    // The last reference deletes the shape.
    void release();

    int type() const { return m_type; }
    HCURSOR handle() const { return m_handle; }
    int32_t refCount() const { return m_refCount; }

private:
    int32_t m_refCount = 0;
    int m_type;
    HCURSOR m_handle;
};
