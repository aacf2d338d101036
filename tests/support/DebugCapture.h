#pragma once

#include <windows.h>

#include <string>

// Collects what LuDebug writes to the standard output while it lives: the output handle is a
// pipe of its own meanwhile. LuDebug writes UTF-8 into pipes.
class DebugCapture {
public:
    DebugCapture()
    {
        m_oldHandle = GetStdHandle(STD_OUTPUT_HANDLE);
        // Large enough that no test's lines fill it before they are read.
        if (CreatePipe(&m_read, &m_write, nullptr, 1 << 20))
            SetStdHandle(STD_OUTPUT_HANDLE, m_write);
    }
    ~DebugCapture()
    {
        SetStdHandle(STD_OUTPUT_HANDLE, m_oldHandle);
        if (m_read)
            CloseHandle(m_read);
        if (m_write)
            CloseHandle(m_write);
    }
    DebugCapture(const DebugCapture&) = delete;
    DebugCapture& operator=(const DebugCapture&) = delete;

    // Everything written so far.
    std::wstring text()
    {
        DWORD available = 0;
        while (m_read && PeekNamedPipe(m_read, nullptr, 0, nullptr, &available, nullptr) && available > 0) {
            std::string bytes(available, '\0');
            DWORD got = 0;
            if (!ReadFile(m_read, &bytes[0], available, &got, nullptr) || got == 0)
                break;
            m_pending.append(bytes.data(), got);
        }
        return decoded();
    }

private:
    std::wstring decoded() const
    {
        if (m_pending.empty())
            return std::wstring();
        const int n = MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), int(m_pending.size()), nullptr, 0);
        std::wstring wide(size_t(n > 0 ? n : 0), L'\0');
        if (n > 0)
            MultiByteToWideChar(CP_UTF8, 0, m_pending.data(), int(m_pending.size()), &wide[0], n);
        return wide;
    }

    HANDLE m_oldHandle = nullptr;
    HANDLE m_read = nullptr;
    HANDLE m_write = nullptr;
    std::string m_pending;
};
