// velora-sandbox: installs the sandbox Velora product into the prefix and reports on it.
//   velora-sandbox install FOLDER [UNINSTALLER]   files, registry entries and shortcuts
//   velora-sandbox files FOLDER [UNINSTALLER]     the files only
//   velora-sandbox report FOLDER                  what of the product exists
//   velora-sandbox start EXE                      starts a program, prints its process id
//   velora-sandbox stop FOLDER                    terminates the programs at or below FOLDER
//   velora-sandbox wait SECONDS                   waits until no uninstall.exe runs
#include "sandbox/VeloraSandbox.h"

#include <objbase.h>

#include <string>

namespace {

void print(const std::wstring& text)
{
    int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), nullptr, 0, nullptr, nullptr);
    std::string bytes(size, '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), int(text.size()), &bytes[0], size, nullptr, nullptr);
    DWORD written = 0;
    WriteFile(GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), DWORD(bytes.size()), &written, nullptr);
}

std::wstring besideMe(const std::wstring& relative)
{
    wchar_t self[MAX_PATH * 2] = {};
    GetModuleFileNameW(nullptr, self, MAX_PATH * 2);
    std::wstring path = self;
    path.erase(path.find_last_of(L'\\') + 1);
    path += relative;
    for (auto& c : path)
        c = c == L'/' ? L'\\' : c;
    wchar_t full[MAX_PATH * 2] = {};
    GetFullPathNameW(path.c_str(), MAX_PATH * 2, full, nullptr);
    return full;
}

int usage()
{
    print(L"usage: velora-sandbox install|files|report|start|stop ARGUMENT [UNINSTALLER]\n");
    return 2;
}

} // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc < 3)
        return usage();
    CoInitialize(nullptr);
    std::wstring command = argv[1];
    VeloraSandbox product(argv[2]);
    std::wstring uninstaller = argc > 3 ? argv[3] : besideMe(UNINSTALLER_FROM_SANDBOX);
    int result = 0;
    if (command == L"install" || command == L"files") {
        bool ok = product.installFiles(besideMe(L"velcast.exe"), uninstaller);
        if (command == L"install") {
            ok = product.installRegistry() && ok;
            ok = product.installShortcuts() && ok;
        }
        print(ok ? L"installed Velora into " + std::wstring(argv[2]) + L"\n" : L"install incomplete\n");
        result = ok ? 0 : 1;
    } else if (command == L"report") {
        print(product.report());
    } else if (command == L"start") {
        DWORD pid = VeloraSandbox::start(argv[2]);
        print(pid ? L"started " + std::wstring(argv[2]) + L" as pid " + std::to_wstring(pid) + L"\n" : L"start failed\n");
        result = pid ? 0 : 1;
    } else if (command == L"wait") {
        bool ended = VeloraSandbox::waitForUninstallers(DWORD(_wtoi(argv[2])) * 1000);
        print(ended ? L"no uninstall.exe is running\n" : L"uninstall.exe still running after the wait\n");
        result = ended ? 0 : 1;
    } else if (command == L"stop") {
        print(L"stopped " + std::to_wstring(VeloraSandbox::stopAllIn(argv[2])) + L" programs\n");
    } else {
        result = usage();
    }
    CoUninitialize();
    return result;
}
