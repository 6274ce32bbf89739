// Path mapping, wildcard rules and folder searches.
#include "TempDrive.h"

#include <afx.h>
#include <afxfile.h>
#include <windows.h>

#include <filesystem>
#include <map>
#include <vector>

using tavrix::test::TempDriveTest;

namespace {

// Matching ignores case, also outside ASCII; "*.*" and "a.*" accept names without a dot, "*."
// accepts only names without an extension, "?" takes exactly one character, and an empty pattern
// matches nothing while "*" matches even an empty name.
TEST(WinWildcardTest, MatchesLikeWindows) {
    struct Case {
        const wchar_t* pattern;
        const wchar_t* name;
        bool matches;
    } cases[] = {
        {L"*", L"a.dwg", true},
        {L"*.*", L"noext", true},
        {L"*.*", L".", true},
        {L"*.dwg", L"EXIT.DWG", true},
        {L"*.dwg", L"exit.dwgx", false},
        {L"*.dwg", L"exit.dw", false},
        {L"?.dwg", L"a.dwg", true},
        {L"?.dwg", L"ab.dwg", false},
        {L"a?c", L"AbC", true},
        {L"a*b*c", L"axxbyyc", true},
        {L"a*b*c", L"axxbyy", false},
        {L"*ab", L"abab", true},
        {L"a.*", L"a", true},
        {L"a.*", L"a.txt", true},
        {L"*.", L"noext", true},
        {L"*.", L"a.txt", false},
        {L"exit.dwg", L"Exit.Dwg", true},
        {L"\u0141\u00F3d\u017A", L"\u0142\u00D3D\u0179", true},
        {L"", L"a", false},
        {L"*", L"", true},
    };
    // Pattern and name are printed so a failing row can be found in the table.
    for (const auto& c : cases)
        EXPECT_EQ(platform::matchesWildcard(c.pattern, c.name), c.matches) << c.pattern << " vs " << c.name;
}

using WinPathsTest = TempDriveTest;

// As the expected results show, drive.root() is the host folder that C: maps to.
TEST_F(WinPathsTest, ResolvesComponentsWithoutRegardToCase) {
    // The file is stored in mixed case; every lookup below spells it differently and must arrive
    // at this stored spelling.
    drive.write("Lib/EXIT.dwg", "x");
    EXPECT_EQ(platform::toUnixPath(L"c:\\lib\\exit.dwg"), drive.root().string() + "/Lib/EXIT.dwg");
    EXPECT_EQ(platform::toUnixPath(L"C:/LIB/Exit.DWG"), drive.root().string() + "/Lib/EXIT.dwg");
    // Missing parts are kept as written, after the resolved ones.
    EXPECT_EQ(platform::toUnixPath(L"C:\\lib\\New\\a.dwg"), drive.root().string() + "/Lib/New/a.dwg");
    // "." and ".." are folded away lexically before resolving, so "sub" never needs to exist.
    EXPECT_EQ(platform::toUnixPath(L"C:\\lib\\sub\\..\\.\\exit.dwg"), drive.root().string() + "/Lib/EXIT.dwg");
    // A drive letter with no mapping and a UNC path both give an empty string rather than a host
    // path.
    EXPECT_EQ(platform::toUnixPath(L"Q:\\x"), "");
    EXPECT_EQ(platform::toUnixPath(L"\\\\server\\share\\x"), "");
    // Going back, a host path under the drive root regains its C: letter, and any other host path
    // falls under Z:.
    EXPECT_EQ(platform::toWindowsPath(drive.root().string() + "/Lib/EXIT.dwg"), L"C:\\Lib\\EXIT.dwg");
    EXPECT_EQ(platform::toWindowsPath("/usr/lib"), L"Z:\\usr\\lib");
    // Only the stored components are corrected; the drive letter and the trailing separator stay
    // as given.
    EXPECT_EQ(platform::realCaseWindowsPath(L"c:\\lib\\exit.dwg\\"), L"c:\\Lib\\EXIT.dwg\\");

    // Plain Win32 calls take the same case-insensitive route, and cFileName reports the stored
    // name.
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(L"c:\\lib\\exit.dwg", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, L"EXIT.dwg");
    EXPECT_EQ(data.nFileSizeLow, 1u);
    FindClose(h);
    EXPECT_NE(GetFileAttributesW(L"C:\\LIB\\exit.DWG"), INVALID_FILE_ATTRIBUTES);
    EXPECT_TRUE(PathFileExistsW(L"c:\\lib"));
}

TEST_F(WinPathsTest, FullPathsAreLexical) {
    wchar_t buffer[MAX_PATH];
    LPWSTR part = nullptr;
    // "//" collapses and ".." drops "b", so the result 10 is the length of "C:\a\c.txt" without
    // its terminator, and part points at the last component.
    EXPECT_EQ(GetFullPathNameW(L"C:/a//b/../c.txt", MAX_PATH, buffer, &part), 10u);
    EXPECT_STREQ(buffer, L"C:\\a\\c.txt");
    EXPECT_STREQ(part, L"c.txt");
    // ".." above the root stops at the root, "C:\", of length 3.
    EXPECT_EQ(GetFullPathNameW(L"C:\\a\\..\\..", MAX_PATH, buffer, nullptr), 3u);
    EXPECT_STREQ(buffer, L"C:\\");
    // Too small: the size needed, with the terminator.
    EXPECT_EQ(GetFullPathNameW(L"C:\\abc", 3, buffer, nullptr), 7u);
}

TEST_F(WinPathsTest, SearchReportsDotsAndMissingFolders) {
    // Three files and one folder, plus "." and "..", make the six names expected below.
    drive.write("Signs/b.dwg");
    drive.write("Signs/A.DWG");
    drive.write("Signs/note.txt");
    std::filesystem::create_directory(drive.root().string() + "/Signs/Sub");

    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    HANDLE h = FindFirstFileW(L"C:\\signs\\*", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    do
        names.push_back(data.cFileName);
    while (FindNextFileW(h, &data));
    // The loop ends only when FindNextFileW fails, and that failure must set ERROR_NO_MORE_FILES
    // so callers can tell the end from an error.
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NO_MORE_FILES));
    FindClose(h);
    // The dots must come first; the order of the other four is not checked.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_EQ(names[0], L".");
    EXPECT_EQ(names[1], L"..");

    // FindFirstFileW already returns the first match, so the count starts at 1; "A.DWG" and
    // "b.dwg" both match regardless of case, and note.txt does not.
    h = FindFirstFileW(L"C:\\signs\\*.dwg", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    int count = 1;
    while (FindNextFileW(h, &data))
        ++count;
    FindClose(h);
    EXPECT_EQ(count, 2);

    // A drive root has no dots.
    h = FindFirstFileW(L"C:\\*", &data);
    ASSERT_NE(h, INVALID_HANDLE_VALUE);
    // Signs is the only thing this test created at the root, so it is the only entry.
    EXPECT_STREQ(data.cFileName, L"Signs");
    EXPECT_FALSE(FindNextFileW(h, &data));
    FindClose(h);

    // A folder that exists but has no match gives ERROR_FILE_NOT_FOUND, whereas a missing folder
    // gives ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(FindFirstFileW(L"C:\\signs\\*.png", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(FindFirstFileW(L"C:\\nothere\\*", &data), INVALID_HANDLE_VALUE);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
}

// The folder part stays as the caller typed it, with forward slashes turned into backslashes, and
// only the file name is taken from disk.
TEST_F(WinPathsTest, FileFindGivesPathAsSearchedWithRealName) {
    drive.write("Lib/Signs/EXIT.dwg");
    std::filesystem::create_directory(drive.root().string() + "/Lib/Signs/Folder");
    CFileFind find;
    ASSERT_TRUE(find.FindFile(L"c:/lib/signs/*.dwg"));
    // In MFC, FindNextFile returns FALSE when the entry it has just made current is the last one,
    // so with a single match the first call already returns FALSE, yet the getters still describe
    // that match.
    EXPECT_FALSE(find.FindNextFile());  // the only entry, still current afterwards
    EXPECT_STREQ(find.GetFilePath(), L"c:\\lib\\signs\\EXIT.dwg");
    EXPECT_STREQ(find.GetFileName(), L"EXIT.dwg");
    EXPECT_STREQ(find.GetFileTitle(), L"EXIT");
    EXPECT_STREQ(find.GetRoot(), L"c:\\lib\\signs");
    EXPECT_FALSE(find.IsDirectory());

    // FindFile on a used object starts a new search; the loop calls FindNextFile before each
    // check, so every entry, the last included, is counted once.
    ASSERT_TRUE(find.FindFile(L"C:\\Lib\\Signs\\*.*"));
    int dots = 0, folders = 0, files = 0;
    BOOL more = TRUE;
    while (more) {
        more = find.FindNextFile();
        if (find.IsDots())
            ++dots;
        else if (find.IsDirectory())
            ++folders;
        else
            ++files;
    }
    // "*.*" also lists the dots and the subfolder: two dots, Folder and EXIT.dwg.
    EXPECT_EQ(dots, 2);
    EXPECT_EQ(folders, 1);
    EXPECT_EQ(files, 1);
    // A literal name that does not exist makes FindFile fail.
    EXPECT_FALSE(find.FindFile(L"C:\\Lib\\none.dwg"));
}

// Sizes, times and permissions are looked up when asked for, after the listing: they must
// still be the entry's own, and a link counts as what it leads to.
TEST_F(WinPathsTest, FileFindLooksUpTheCurrentEntrysFacts) {
    // Different lengths, 3 and 7, make it visible if one entry's size is reported for another.
    drive.write("Lib/a.dwg", "abc");
    drive.write("Lib/b.dwg", "abcdefg");
    const std::string lib = drive.root().string() + "/Lib";
    std::filesystem::create_directory(lib + "/Sub");
    // Link is a directory symlink and must count as a folder, like its target.
    std::filesystem::create_directory_symlink(lib + "/Sub", lib + "/Link");
    // Taking away owner write is what makes b.dwg read-only; the test gives it back at its end.
    std::filesystem::permissions(lib + "/b.dwg", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::remove);

    struct Seen {
        ULONGLONG length;
        bool folder, readOnly, hidden, timed;
    };
    std::map<std::wstring, Seen> seen;
    CFileFind find;
    ASSERT_TRUE(find.FindFile(L"C:\\Lib\\*"));
    BOOL more = TRUE;
    while (more) {
        more = find.FindNextFile();
        // Zeroed so that a time lookup that writes nothing leaves timed false.
        FILETIME written{};
        find.GetLastWriteTime(&written);
        seen[find.GetFileName().GetString()] = {find.GetLength(), find.IsDirectory() != FALSE,
                                                find.IsReadOnly() != FALSE, find.IsHidden() != FALSE,
                                                written.dwHighDateTime != 0};
    }
    // Six names: ".", "..", a.dwg, b.dwg, Sub and Link.
    EXPECT_EQ(seen.size(), 6u);
    EXPECT_EQ(seen[L"a.dwg"].length, 3u);
    EXPECT_EQ(seen[L"b.dwg"].length, 7u);
    EXPECT_FALSE(seen[L"a.dwg"].readOnly);
    EXPECT_TRUE(seen[L"b.dwg"].readOnly);
    EXPECT_TRUE(seen[L"a.dwg"].timed);
    EXPECT_FALSE(seen[L"a.dwg"].folder);
    EXPECT_TRUE(seen[L"Sub"].folder);
    EXPECT_TRUE(seen[L"Link"].folder);
    EXPECT_TRUE(seen[L".."].folder);

    // An entry removed after the listing stays listed as what it was.
    ASSERT_TRUE(find.FindFile(L"C:\\Lib\\a.dwg"));
    // A fresh FindFile on the same object must replace the single-file search above.
    ASSERT_TRUE(find.FindFile(L"C:\\Lib\\*.dwg"));
    // The file disappears after the listing but before FindNextFile makes it current; it must
    // still be listed, and the lazy lookups must not report it as a folder or read-only.
    std::filesystem::remove(lib + "/a.dwg");
    std::vector<std::wstring> names;
    more = TRUE;
    while (more) {
        more = find.FindNextFile();
        names.emplace_back(find.GetFileName().GetString());
        if (names.back() == L"a.dwg") {
            EXPECT_FALSE(find.IsDirectory() || find.IsReadOnly());
        }
    }
    // Both a.dwg and b.dwg are reported, although a.dwg no longer exists.
    EXPECT_EQ(names.size(), 2u);
    // Gives back the write permission taken away above.
    std::filesystem::permissions(lib + "/b.dwg", std::filesystem::perms::owner_write,
                                 std::filesystem::perm_options::add);
}

// SetFilePath only stores the path; the name is whatever follows the last separator of either
// kind, and the title drops only the last extension.
TEST_F(WinPathsTest, FileKeepsPathAttribute) {
    CFile file;
    file.SetFilePath(L"C:\\lib\\a.b.dwg");
    EXPECT_STREQ(file.GetFileName(), L"a.b.dwg");
    EXPECT_STREQ(file.GetFileTitle(), L"a.b");
    file.SetFilePath(L"C:/lib/x");
    EXPECT_STREQ(file.GetFileName(), L"x");

    drive.write("Data/Bytes.bin", "0123456789");
    CFile open;
    // Open resolves case, so GetFilePath keeps the drive as typed and takes folder and file names
    // from disk.
    ASSERT_TRUE(open.Open(L"c:\\data\\bytes.bin", CFile::modeRead));
    EXPECT_STREQ(open.GetFilePath(), L"c:\\Data\\Bytes.bin");
    EXPECT_EQ(open.GetLength(), 10u);
    char buffer[4] = {};
    EXPECT_EQ(open.Read(buffer, 4), 4u);
    EXPECT_EQ(std::string(buffer, 4), "0123");
    open.Close();

    CFileException error;
    // Because an exception object is passed, a failed Open fills it and returns FALSE rather than
    // throwing.
    EXPECT_FALSE(open.Open(L"C:\\Data\\missing.bin", CFile::modeRead, &error));
    EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
}

// The target is spelled in another case but is the same file; MOVEFILE_REPLACE_EXISTING does not
// overrule read-only, so both files and the attribute stay as they were.
TEST_F(WinPathsTest, MoveRefusesToReplaceAReadOnlyFile) {
    drive.write("new.lst", "new");
    drive.write("kept.lst", "kept");
    ASSERT_TRUE(SetFileAttributesW(L"C:\\kept.lst", FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(MoveFileExW(L"C:\\new.lst", L"C:\\KEPT.lst", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(drive.read("kept.lst"), "kept");
    EXPECT_EQ(drive.read("new.lst"), "new");
    EXPECT_NE(GetFileAttributesW(L"C:\\kept.lst") & FILE_ATTRIBUTE_READONLY, 0u);
}

TEST_F(WinPathsTest, FileOperationsReportWindowsErrors) {
    drive.write("a.txt", "A");
    drive.write("b.txt", "B");
    // Without the replace flag, an existing target found regardless of case gives
    // ERROR_ALREADY_EXISTS.
    EXPECT_FALSE(MoveFileExW(L"C:\\a.txt", L"C:\\B.TXT", 0));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_TRUE(MoveFileExW(L"C:\\a.txt", L"C:\\B.TXT", MOVEFILE_REPLACE_EXISTING));
    EXPECT_EQ(drive.read("b.txt"), "A");
    // Renaming a file to itself with only a change of case needs no replace flag and changes the
    // stored name.
    EXPECT_TRUE(MoveFileExW(L"C:\\b.txt", L"C:\\B.txt", 0));  // a change of case only
    EXPECT_EQ(drive.read("B.txt"), "A");

    // With fail-if-exists set, the second copy fails with ERROR_FILE_EXISTS, a different code from
    // the one MoveFileExW gives.
    EXPECT_TRUE(CopyFileW(L"C:\\B.txt", L"C:\\c.txt", TRUE));
    EXPECT_FALSE(CopyFileW(L"C:\\B.txt", L"C:\\c.txt", TRUE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_FALSE(CopyFileW(L"C:\\nope.txt", L"C:\\d.txt", FALSE));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));

    EXPECT_TRUE(CreateDirectoryW(L"C:\\Dir", nullptr));
    // Folders are found regardless of case too.
    EXPECT_FALSE(CreateDirectoryW(L"C:\\dir", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_FALSE(CreateDirectoryW(L"C:\\no\\dir", nullptr));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    drive.write("Dir/inside.txt");
    EXPECT_FALSE(RemoveDirectoryW(L"C:\\dir"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    // Deleting a folder as a file is refused with ERROR_ACCESS_DENIED, not reported as not found.
    EXPECT_FALSE(DeleteFileW(L"C:\\dir"));
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_TRUE(DeleteFileW(L"C:\\dir\\INSIDE.txt"));
    EXPECT_TRUE(RemoveDirectoryW(L"C:\\dir"));
    // A missing parent folder makes the lookup fail with ERROR_PATH_NOT_FOUND.
    EXPECT_EQ(GetFileAttributesW(L"C:\\x\\y"), INVALID_FILE_ATTRIBUTES);
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));

    wchar_t temp[MAX_PATH];
    // With 0 as the unique number, the function chooses one, creates the file and returns that
    // number; the name starts with the folder followed by the first three characters of the
    // prefix.
    const UINT number = GetTempFileNameW(L"C:\\", L"tavrix", 0, temp);
    EXPECT_NE(number, 0u);
    EXPECT_EQ(std::wstring(temp).substr(0, 6), L"C:\\tav");
    EXPECT_TRUE(PathFileExistsW(temp));
    // A missing folder gives 0.
    EXPECT_EQ(GetTempFileNameW(L"C:\\missing", L"t", 0, temp), 0u);
}

}  // namespace
