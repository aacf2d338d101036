#pragma once

#include <string>
#include <vector>

// The folders of this machine that belong to the system or to its users, never to a product:
// every known folder, the temporary folder, the Windows and system folders, both Program Files
// and Common Files folders (the native ones too when this 32-bit process runs on 64-bit
// Windows), ProgramData and every profile folder. Paths as the system reports them, unchecked.
namespace TavoProtectedFolders {

std::vector<std::wstring> ofThisMachine();

}
