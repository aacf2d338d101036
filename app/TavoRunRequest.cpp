/*
 * Turns a command line into a run model and path. -silence is tested first and wins over
 * everything else; the deleting models need an existing -path, and whatever fails these tests
 * stays Prompt with an empty path.
 */
#include "app/TavoRunRequest.h"

#include "app/LuCommandLine.h"
#include "app/TavoLongPath.h"

#include <windows.h>

namespace {

LuString lu(const std::wstring& text)
{
    return LuString::fromUtf16(text.c_str(), int(text.size()));
}

bool exists(const std::wstring& absolute)
{
    return !absolute.empty() && GetFileAttributesW(TavoLongPath::toLong(absolute).c_str()) != INVALID_FILE_ATTRIBUTES;
}

} // namespace

std::wstring TavoRunRequest::absolutePath(const std::wstring& path)
{
    if (path.empty())
        return std::wstring();
    // The first call returns the size with the terminator, the second the length without it:
    // "C:\a" gives 5, then 4. A second result not below the size means the path no longer fits,
    // and empty is returned.
    DWORD size = GetFullPathNameW(path.c_str(), 0, nullptr, nullptr);
    if (!size)
        return std::wstring();
    std::wstring full(size, L'\0');
    DWORD n = GetFullPathNameW(path.c_str(), size, &full[0], nullptr);
    return n && n < size ? full.substr(0, n) : std::wstring();
}

TavoRunRequest TavoRunRequest::read(const std::wstring& commandLine)
{
    TavoRunRequest request;
    const LuCommandLine arguments(lu(commandLine));
    if (arguments.contains(lu(L"-silence"))) {
        request.model = Silence;
        return request;
    }
    const LuString value = arguments.value(lu(L"-path"), lu(L""));
    const std::wstring path = absolutePath(std::wstring(value.constData(), value.length()));
    if (!exists(path))
        return request;
    // When both switches are given, -delete wins.
    if (arguments.contains(lu(L"-delete")))
        request.model = Delete;
    else if (arguments.contains(lu(L"-silencedelete")))
        request.model = SilenceDelete;
    else
        return request;
    request.path = path;
    return request;
}
