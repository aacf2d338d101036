/*
 * Reads what has been appended to a UTF-16 log since the object was created. The constructor
 * stores the file's size in bytes as the mark, and text() opens the file anew and reads from
 * there. The searches go through text(), so each call sees the log as it stands then.
 */
#include "tests/app/support/LogMark.h"

#include <windows.h>
#include <shlobj.h>

#include <cwctype>

namespace {

std::wstring lower(std::wstring text)
{
    for (auto& c : text)
        c = std::towlower(c);
    return text;
}

// Past the byte-order mark.
constexpr long long kFirstLine = 2;

} // namespace

LogMark::LogMark() : m_offset(size()) {}

std::wstring LogMark::path()
{
    wchar_t folder[MAX_PATH] = {};
    SHGetSpecialFolderPathW(nullptr, folder, CSIDL_APPDATA, FALSE);
    return std::wstring(folder) + L"\\kestrin\\velcast\\setup\\velcastUnist.log";
}

long long LogMark::size()
{
    WIN32_FILE_ATTRIBUTE_DATA data = {};
    // With no log yet, the mark lies just past the byte-order mark, so a log created later is read
    // from its first character.
    if (!GetFileAttributesExW(path().c_str(), GetFileExInfoStandard, &data))
        return kFirstLine;
    return (static_cast<long long>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::wstring LogMark::text() const
{
    // Sharing write access lets this open succeed while another process holds the log open for
    // writing.
    HANDLE h = CreateFileW(path().c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                           0, nullptr);
    if (h == INVALID_HANDLE_VALUE)
        return std::wstring();
    LARGE_INTEGER total = {};
    GetFileSizeEx(h, &total);
    // A file shorter than the mark has restarted. With a mark of 1000 and a size of 200, reading
    // starts at 2 and yields 99 characters.
    const long long from = total.QuadPart < m_offset ? kFirstLine : m_offset;
    LARGE_INTEGER at = {};
    at.QuadPart = from;
    SetFilePointerEx(h, at, nullptr, FILE_BEGIN);
    std::wstring text(size_t(total.QuadPart > from ? (total.QuadPart - from) / 2 : 0), L'\0');
    DWORD got = 0;
    if (!text.empty())
        ReadFile(h, &text[0], DWORD(text.size() * 2), &got, nullptr);
    CloseHandle(h);
    // Keeps only what was really read; a failed read gives an empty text.
    text.resize(got / 2);
    return text;
}

bool LogMark::has(const std::wstring& part) const
{
    return text().find(part) != std::wstring::npos;
}

bool LogMark::hasIgnoringCase(const std::wstring& part) const
{
    return lower(text()).find(lower(part)) != std::wstring::npos;
}

std::wstring LogMark::firstMissingInOrder(const std::vector<std::wstring>& parts) const
{
    const std::wstring all = text();
    size_t at = 0;
    for (const auto& part : parts) {
        at = all.find(part, at);
        if (at == std::wstring::npos)
            return part;
        // Moving past the match means a part listed twice must also occur twice.
        at += part.size();
    }
    return std::wstring();
}
