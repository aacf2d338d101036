/*
 * Sends commands to the screen harness through files in a shared folder. Each public call becomes
 * one line of text, or two for a click, that request() writes to a numbered file before waiting
 * for the reply of the same number. A failure returns false and leaves its reason in the last
 * error.
 */
#include "tests/gui/text/demo/HarnessRequests.h"

#include "tests/screen/ScreenChannel.h"

#include <windows.h>

#include <cstdlib>

namespace {

const int RequestTimeoutMs = 30000;

std::string utf8(const std::wstring& text)
{
    // The first call only asks for the size. Empty text gives 0, which skips the second call and
    // yields an empty string.
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size_t(size > 0 ? size : 0), '\0');
    if (size > 0)
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &bytes[0], size, nullptr, nullptr);
    return bytes;
}

std::wstring fromUtf8(const std::string& bytes)
{
    const int size = MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), nullptr, 0);
    std::wstring text(size_t(size > 0 ? size : 0), L'\0');
    if (size > 0)
        MultiByteToWideChar(CP_UTF8, 0, bytes.data(), int(bytes.size()), &text[0], size);
    return text;
}

bool writeFile(const std::wstring& path, const std::string& bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    DWORD written = 0;
    const bool ok = WriteFile(file, bytes.data(), DWORD(bytes.size()), &written, nullptr) && written == bytes.size();
    CloseHandle(file);
    return ok;
}

bool readFile(const std::wstring& path, std::string* bytes)
{
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return false;
    bytes->clear();
    char buffer[4096];
    DWORD read = 0;
    // Stops asking for more once about 1 MiB is held; the rest is left out.
    while (ReadFile(file, buffer, sizeof buffer, &read, nullptr) && read > 0 && bytes->size() < (1u << 20))
        bytes->append(buffer, read);
    CloseHandle(file);
    return true;
}

} // namespace

bool HarnessRequests::move(int x, int y)
{
    return request(L"move " + std::to_wstring(x) + L" " + std::to_wstring(y));
}

bool HarnessRequests::click(int button)
{
    // Two requests with two numbers; the button is released only if pressing it succeeded.
    return request(L"down " + std::to_wstring(button)) && request(L"up " + std::to_wstring(button));
}

bool HarnessRequests::shot(const std::wstring& name)
{
    return request(L"shot " + name);
}

bool HarnessRequests::type(const std::wstring& text)
{
    return request(L"type " + text);
}

bool HarnessRequests::key(const std::wstring& keys)
{
    return request(L"key " + keys);
}

bool HarnessRequests::clipboardOut(std::wstring* text)
{
    // The file is read only after the harness has answered, and the caller's text stays untouched
    // on failure.
    if (!request(L"clip-out"))
        return false;
    std::string bytes;
    if (!readFile(ScreenChannel::folder() + L"\\clip-out.txt", &bytes)) {
        m_lastError = L"no clip-out.txt";
        return false;
    }
    *text = fromUtf8(bytes);
    return true;
}

bool HarnessRequests::clipboardIn(const std::wstring& text)
{
    return request(L"clip-in " + text);
}

bool HarnessRequests::request(const std::wstring& line)
{
    const std::wstring channel = ScreenChannel::folder();
    if (channel.empty()) {
        m_lastError = L"no harness: run this program through tests/screen/screen-test.sh";
        return false;
    }
    // The number is used up even if the request fails, so a late reply cannot be taken for the
    // answer to the next one.
    const std::wstring number = std::to_wstring(m_next++);
    const std::wstring staged = channel + L"\\request.tmp";
    const std::wstring request = channel + L"\\request." + number;
    const std::wstring reply = channel + L"\\reply." + number;
    // Written under a temporary name and then renamed, so a request file is complete as soon as it
    // appears under its number. The move does not replace an existing file; a leftover request
    // with this number makes it fail.
    if (!writeFile(staged, utf8(line) + "\n") || !MoveFileExW(staged.c_str(), request.c_str(), 0)) {
        m_lastError = L"cannot write " + request;
        return false;
    }
    if (!pumpUntil([&] { return GetFileAttributesW(reply.c_str()) != INVALID_FILE_ATTRIBUTES; }, RequestTimeoutMs)) {
        m_lastError = L"no answer to '" + line + L"'";
        return false;
    }
    std::string status;
    // The reply starts with a status number, 0 for success. An empty reply is refused separately
    // because atoi would read it as 0.
    if (!readFile(reply, &status) || status.empty() || std::atoi(status.c_str()) != 0) {
        m_lastError = L"'" + line + L"' failed in the harness";
        return false;
    }
    return true;
}
