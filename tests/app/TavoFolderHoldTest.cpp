/*
 * Tests that TavoFolderHold recognises the approved folder and keeps it from being swapped while
 * it is held. A TavoFolderIdentity is taken first, a hold is then opened on the path, and stillIs
 * compares what is held with the approved identities. release gives the folder free again, and
 * from then on stillIs answers false.
 */
#include "app/TavoFolderHold.h"
#include "tests/app/support/AppTestPaths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace AppTestPaths;

TEST(TavoFolderHold, StillIsOnlyWhatWasApproved)
{
    const std::wstring base = freshScratch(L"hold-identity");
    const std::wstring folder = base + L"\\Velora";
    const std::wstring other = base + L"\\Other";
    ASSERT_TRUE(CreateDirectoryW(folder.c_str(), nullptr));
    ASSERT_TRUE(CreateDirectoryW(other.c_str(), nullptr));
    const TavoFolderIdentity self = TavoFolderIdentity::of(folder, false);
    const TavoFolderIdentity elsewhere = TavoFolderIdentity::of(other, false);
    // There is no such folder, so this identity stands for no approval at all. It must match
    // nothing, not even a hold that failed on the same missing path.
    const TavoFolderIdentity missing = TavoFolderIdentity::of(base + L"\\Missing", false);
    ASSERT_TRUE(self.isValid());

    struct Case {
        const char* name;
        std::wstring held;
        // Both identities have to match the held folder. With Velora held, self as given but
        // elsewhere as the resolved one gives false, and so does the reverse.
        TavoFolderIdentity asGiven;
        TavoFolderIdentity resolved;
        bool still;
    } cases[] = {
        { "the approved folder", folder, self, self, true },
        { "spelled with a trailing backslash", folder + L"\\", self, self, true },
        { "another folder approved", folder, elsewhere, elsewhere, false },
        { "another target approved", folder, self, elsewhere, false },
        { "another folder as given", folder, elsewhere, self, false },
        { "nothing approved", folder, missing, missing, false },
        { "a folder that cannot be held", base + L"\\Missing", missing, missing, false },
    };
    for (const auto& c : cases) {
        TavoFolderHold hold(c.held);
        EXPECT_EQ(hold.stillIs(c.asGiven, c.resolved), c.still) << c.name;
    }
    // Folder and identities are unchanged here, so the false below comes from the release alone.
    TavoFolderHold released(folder);
    released.release();
    EXPECT_FALSE(released.isHeld());
    EXPECT_FALSE(released.stillIs(self, self));
    removeTree(base);
}

// Held without delete sharing, the folder cannot be renamed (Windows and Wine alike). Wine lets the
// folder above it be renamed, and the held handle's final path keeps the old name: there it is the
// check by name that sees the path no longer leads to the held folder.
TEST(TavoFolderHold, KeepsTheFolderInPlaceOrNoticesItMoved)
{
    const std::wstring base = freshScratch(L"hold-rename");
    struct Case {
        const char* name;
        std::wstring from;
        std::wstring to;
        // The held folder itself must not move. For the folder above it either outcome is
        // accepted, as long as stillIs gives the matching answer.
        bool mustFail;
    } cases[] = {
        { "the folder itself", base + L"\\Apps\\Velora", base + L"\\Apps\\Moved", true },
        { "the folder above it", base + L"\\Apps", base + L"\\Apps moved", false },
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The first row ends with Velora renamed to Moved, so both possible trees are removed
        // before the folders are built anew.
        removeTree(base + L"\\Apps");
        removeTree(base + L"\\Apps moved");
        ASSERT_TRUE(CreateDirectoryW((base + L"\\Apps").c_str(), nullptr));
        ASSERT_TRUE(CreateDirectoryW((base + L"\\Apps\\Velora").c_str(), nullptr));
        writeFile(base + L"\\Apps\\Velora\\velcast.dat", "x");
        const std::wstring folder = base + L"\\Apps\\Velora";
        const TavoFolderIdentity approved = TavoFolderIdentity::of(folder, false);
        TavoFolderHold hold(folder);
        ASSERT_TRUE(hold.stillIs(approved, approved));

        const BOOL moved = MoveFileW(c.from.c_str(), c.to.c_str());
        // Read directly after the move, before another call can replace it. The value means
        // something only when the move failed.
        const DWORD error = GetLastError();
        if (moved) {
            EXPECT_FALSE(c.mustFail);
            // The hold is still open, but the approved path no longer leads to the folder, so
            // stillIs must say no. The rest of the loop body is about a move that was refused and
            // is skipped.
            EXPECT_FALSE(hold.stillIs(approved, approved));
            continue;
        }
        EXPECT_TRUE(error == ERROR_SHARING_VIOLATION || error == ERROR_ACCESS_DENIED) << error;
        EXPECT_TRUE(hold.stillIs(approved, approved));
        hold.release();
        // The same move now succeeds, which shows that it was the hold that stood in its way.
        EXPECT_TRUE(MoveFileW(c.from.c_str(), c.to.c_str())) << "released, the folder can move";
    }
    removeTree(base);
}

} // namespace
