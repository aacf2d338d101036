/*
 * Turns pointer, key and screenshot commands into lines of text and exchanges them with the
 * harness through files in the channel folder. The commands pass their line to request(), which
 * publishes it as a numbered request file, waits in pumpUntil() for the reply file with the same
 * number and reads a status from it. On failure request() returns false and leaves the reason in
 * m_lastError; a later success does not clear it.
 */
#include "tests/screen/ScreenChannel.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>

namespace {

const int RequestTimeoutMs = 15000;

bool exists(const std::wstring& path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

bool writeFile(const std::wstring& path, const std::string& text)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    // A short write counts as failure, so a truncated command is never published.
    const bool ok = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr)
                    && written == text.size();
    // The file was opened without sharing, so the handle has to be closed before request() can
    // rename it.
    CloseHandle(file);
    return ok;
}

// A file that cannot be opened gives the same empty string as an empty one; request() treats both
// as failure. At most 63 bytes are read, enough for a status number.
std::string readFile(const std::wstring& path)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return {};
    char buffer[64] = {};
    DWORD read = 0;
    ReadFile(file, buffer, sizeof buffer - 1, &read, nullptr);
    CloseHandle(file);
    return std::string(buffer, read);
}

std::string narrow(const std::wstring& text)
{
    return std::string(text.begin(), text.end()); // requests are ASCII
}

} // namespace

std::wstring ScreenChannel::folder()
{
    const wchar_t* value = _wgetenv(L"LU_SCREEN_CHANNEL");
    return value ? value : L"";
}

bool ScreenChannel::move(int x, int y)
{
    return request(L"move " + std::to_wstring(x) + L" " + std::to_wstring(y));
}

bool ScreenChannel::press(int button) { return request(L"down " + std::to_wstring(button)); }

bool ScreenChannel::release(int button) { return request(L"up " + std::to_wstring(button)); }

bool ScreenChannel::key(const std::wstring& keys) { return request(L"key " + keys); }

bool ScreenChannel::screenshot(const std::wstring& name, std::wstring* path)
{
    // On failure *path keeps its old value.
    if (!request(L"shot " + name))
        return false;
    *path = screenshotPath(name);
    return true;
}

bool ScreenChannel::burst(const std::wstring& name, int count)
{
    return request(L"burst " + name + L" " + std::to_wstring(count));
}

bool ScreenChannel::drag(int fromX, int fromY, int toX, int toY)
{
    return request(L"drag " + std::to_wstring(fromX) + L" " + std::to_wstring(fromY) + L" " + std::to_wstring(toX)
                   + L" " + std::to_wstring(toY));
}

bool ScreenChannel::sheet(const std::wstring& name, int x, int y, int width, int height,
                          const std::vector<std::wstring>& shots)
{
    std::wstring line = L"sheet " + name + L" " + std::to_wstring(x) + L" " + std::to_wstring(y) + L" "
                        + std::to_wstring(width) + L" " + std::to_wstring(height);
    for (const std::wstring& shot : shots)
        line += L" " + shot;
    return request(line);
}

std::wstring ScreenChannel::screenshotPath(const std::wstring& name)
{
    // The harness writes the screenshots beside the channel: <build>/screenshots.
    const std::wstring channel = folder();
    const size_t slash = channel.find_last_of(L"\\/");
    // The slash stays in the prefix: a channel of C:\build\channel and the name a give
    // C:\build\screenshots\a.png. Without a slash the prefix is empty and the path is relative.
    return channel.substr(0, slash == std::wstring::npos ? 0 : slash + 1) + L"screenshots\\" + name + L".png";
}

bool ScreenChannel::request(const std::wstring& line)
{
    const std::wstring channel = folder();
    if (channel.empty()) {
        m_lastError = L"no harness: run this program through tests/screen/screen-test.sh";
        return false;
    }
    // The harness answers requests in one sequence for the whole program.
    static int next = 1;
    const std::wstring number = std::to_wstring(next++);
    const std::wstring staged = channel + L"\\request.tmp";
    const std::wstring request = channel + L"\\request." + number;
    const std::wstring reply = channel + L"\\reply." + number;
    // The text is written under a temporary name and then renamed, so request.N only appears with
    // its full content. Without a replace flag the move fails if that request file already exists.
    if (!writeFile(staged, narrow(line) + "\n") || !MoveFileExW(staged.c_str(), request.c_str(), 0)) {
        m_lastError = L"cannot write " + request;
        return false;
    }
    if (!pumpUntil([&] { return exists(reply); }, RequestTimeoutMs)) {
        m_lastError = L"no answer to '" + line + L"'";
        return false;
    }
    const std::string status = readFile(reply);
    // The empty check is needed because atoi gives 0, the success status, for an empty string.
    if (std::atoi(status.c_str()) != 0 || status.empty()) {
        m_lastError = L"'" + line + L"' failed in the harness";
        return false;
    }
    return true;
}

// Messages are drained before done() is tested, and done() before the clock, so even a timeout of
// 0 dispatches what is queued and tests once.
bool pumpUntil(const std::function<bool()>& done, int timeoutMs)
{
    const ULONGLONG end = GetTickCount64() + ULONGLONG(timeoutMs);
    for (;;) {
        MSG msg;
        while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessageW(&msg);
        }
        if (done())
            return true;
        const ULONGLONG now = GetTickCount64();
        if (now >= end)
            return false;
        // Wakes early for new messages but sleeps at most 5 ms, since a condition such as a reply
        // file appearing posts no message. With 3 ms left it waits 3; the return above keeps the
        // unsigned difference from wrapping.
        MsgWaitForMultipleObjects(0, nullptr, FALSE, DWORD(end - now < 5 ? end - now : 5), QS_ALLINPUT);
    }
}

void pumpFor(int milliseconds)
{
    pumpUntil([] { return false; }, milliseconds);
}
