#include "app/TavoFolderHold.h"

namespace {

// Listing access takes part in sharing, attribute access alone does not: only with it does the
// missing delete sharing stop a rename or removal of the folder.
HANDLE openHeld(const std::wstring& path, bool followLink)
{
    return TavoFolderIdentity::open(path, followLink, FILE_LIST_DIRECTORY | FILE_READ_ATTRIBUTES,
                                    FILE_SHARE_READ | FILE_SHARE_WRITE);
}

void closeHandle(HANDLE& handle)
{
    if (handle != INVALID_HANDLE_VALUE)
        CloseHandle(handle);
    handle = INVALID_HANDLE_VALUE;
}

} // namespace

TavoFolderHold::TavoFolderHold(const std::wstring& folder) : m_path(folder)
{
    m_folder = openHeld(folder, false);
    if (m_folder == INVALID_HANDLE_VALUE || !TavoFolderIdentity::ofHandle(m_folder).isLink())
        return;
    m_target = openHeld(folder, true);
    if (m_target == INVALID_HANDLE_VALUE)
        closeHandle(m_folder);
}

TavoFolderHold::~TavoFolderHold()
{
    release();
}

void TavoFolderHold::release()
{
    closeHandle(m_target);
    closeHandle(m_folder);
}

bool TavoFolderHold::stillIs(const TavoFolderIdentity& asGiven, const TavoFolderIdentity& resolved) const
{
    if (!isHeld())
        return false;
    const HANDLE target = m_target != INVALID_HANDLE_VALUE ? m_target : m_folder;
    if (!TavoFolderIdentity::ofHandle(m_folder).sameAs(asGiven) || !TavoFolderIdentity::ofHandle(target).sameAs(resolved))
        return false;
    // Deletion goes by name: a link further up may have been turned to lead elsewhere.
    TavoFolderIdentity namedAsGiven;
    TavoFolderIdentity namedResolved;
    TavoFolderIdentity::ofPath(m_path, namedAsGiven, namedResolved);
    return namedAsGiven.sameAs(asGiven) && namedResolved.sameAs(resolved);
}
