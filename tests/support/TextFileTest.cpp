// Tests of whole-file writing of list files.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>

#include <filesystem>
#include <string>
#include <vector>

#include "support/FileEntry.h"
#include "support/TextFile.h"
#include "TempDrive.h"

namespace {

using tavrix::test::kUtf16Bom;
using tavrix::test::TempDrive;
using tavrix::test::utf16le;

// Tests TextFile::writeLines, which replaces a list file as a whole with UTF-16LE text: a
// byte-order mark, then each entry followed by CR LF. It returns 1 on success and -1 on failure.
// The failure tests lower RLIMIT_FSIZE to 4 KB so writes stop part-way. SIGXFSZ is ignored in one
// test and kills forked children in the other. Both check that the old file survives byte for
// byte. folderEntries lists the bare names in a folder, in directory order, so tests can spot
// leftover temporary files.
std::vector<std::string> folderEntries(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    return names;
}

TEST(TextFileTest, EmptyListWritesOnlyTheByteOrderMark) {
    TempDrive drive;
    // An empty list still writes the byte-order mark, and reading it back gives zero lines.
    EXPECT_EQ(TextFile(L"C:\\MRU.ini").writeLines(UI_StringArray()), 1);
    EXPECT_EQ(drive.read("MRU.ini"), kUtf16Bom);
    UI_StringArray lines;
    EXPECT_TRUE(FileEntry(L"C:\\MRU.ini").readLines(lines));
    EXPECT_EQ(lines.GetSize(), 0);
}

TEST(TextFileTest, EntriesAreUtf16LinesEndedByCarriageReturnAndLineFeed) {
    TempDrive drive;
    // The older 1000-byte file must be replaced whole, so no bytes from it remain past the new
    // text.
    drive.write("Favourites.ini", std::string(1000, 'o'));  // an older, longer file
    UI_StringArray lines;
    lines.Add(L"C:\\lib\\Wyj\u015bcie.dwg");
    lines.Add(L"");
    lines.Add(L"\U0001F600");
    // The upper-case name finds the existing Favourites.ini, and the file keeps its on-disk
    // spelling, as the listing below confirms.
    TextFile file(L"c:\\FAVOURITES.ini");
    EXPECT_TRUE(file.exists());
    EXPECT_EQ(file.writeLines(lines), 1);

    const std::string bytes = drive.read("Favourites.ini");
    // The last entry, a character outside the BMP, is written as a surrogate pair and still
    // followed by CR LF, so the file always ends with a line end.
    EXPECT_EQ(bytes, kUtf16Bom + utf16le(L"C:\\lib\\Wyj\u015bcie.dwg\r\n\r\n") +
                         std::string("\x3D\xD8\x00\xDE\x0D\x00\x0A\x00", 8));
    ASSERT_GE(bytes.size(), 4u);
    EXPECT_EQ(bytes.substr(bytes.size() - 4), std::string("\x0D\x00\x0A\x00", 4));
    // Only the list file remains: no temporary file is left after a successful write.
    EXPECT_EQ(folderEntries(drive.root()), std::vector<std::string>{"Favourites.ini"});

    UI_StringArray again;
    EXPECT_TRUE(FileEntry(L"C:\\Favourites.ini").readLines(again));
    ASSERT_EQ(again.GetSize(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.GetAt(i), lines.GetAt(i));
}

TEST(TextFileTest, MissingFolderFailsAndCreatesNothing) {
    TempDrive drive;
    UI_StringArray lines;
    lines.Add(L"x");
    // A missing folder fails with -1; no folders are created along the path.
    EXPECT_EQ(TextFile(L"C:\\VORANT\\Tavrix\\2023\\MRU.ini").writeLines(lines), -1);
    EXPECT_TRUE(folderEntries(drive.root()).empty());
    EXPECT_FALSE(TextFile(L"C:\\VORANT\\Tavrix\\2023\\MRU.ini").exists());
}

/// A list file C:\MRU.ini written once with one entry, and a long list to write over it.
class OverwriteTest : public ::testing::Test {
protected:
    void SetUp() override {
        old.Add(L"C:\\lib\\old.dwg");
        // The original file and its bytes serve as the baseline that a failed overwrite must leave
        // intact.
        ASSERT_EQ(TextFile(L"C:\\MRU.ini").writeLines(old), 1);
        before = drive.read("MRU.ini");
        // Each entry is 55 characters plus CR LF, 114 bytes in UTF-16, so 20000 entries come to
        // about 2.28 MB, far past the 4096-byte limit.
        for (int i = 0; i < 20000; ++i)
            lines.Add(L"C:\\Program Files\\VORANT\\Tavrix\\Templates\\Signs\\sign.dwg");
    }

    TempDrive drive;
    UI_StringArray old;
    UI_StringArray lines;
    std::string before;
};

TEST_F(OverwriteTest, WriteThatFailsPartWayKeepsTheOldFileWhole) {

    // The process may write at most 4 KB into any file: the write fails part-way, as on a
    // full disk (the signal that the limit raises is ignored, so the write just fails).
    rlimit saved{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    // Ignoring SIGXFSZ makes the oversize write return an error instead of ending the test
    // process.
    void (*oldHandler)(int) = signal(SIGXFSZ, SIG_IGN);
    rlimit limited = saved;
    limited.rlim_cur = 4096;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limited), 0);
    const int result = TextFile(L"C:\\MRU.ini").writeLines(lines);
    // The limit and handler are restored at once so the checks and the later successful write run
    // without them.
    setrlimit(RLIMIT_FSIZE, &saved);
    signal(SIGXFSZ, oldHandler);

    EXPECT_EQ(result, -1);
    EXPECT_EQ(drive.read("MRU.ini"), before);
    // After a failed write the temporary file must have been removed, leaving only MRU.ini.
    EXPECT_EQ(folderEntries(drive.root()), std::vector<std::string>{"MRU.ini"});  // no leftovers

    // With the limit gone the same write succeeds.
    EXPECT_EQ(TextFile(L"C:\\MRU.ini").writeLines(lines), 1);
    UI_StringArray again;
    EXPECT_TRUE(FileEntry(L"C:\\MRU.ini").readLines(again));
    EXPECT_EQ(again.GetSize(), 20000);
}

TEST_F(OverwriteTest, WriterKilledMidWriteLeavesOneTemporaryThatTheNextWriteReplaces) {
    // Each writer dies part-way through: the file size limit's signal ends the process.
    for (int run = 0; run < 3; ++run) {
        // Each writer runs in a forked child so the signal kills only the child; three runs show
        // that leftovers do not pile up beyond one temporary file.
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            rlimit limit{4096, 4096};
            setrlimit(RLIMIT_FSIZE, &limit);
            // Disables core files so the killed children leave none behind.
            rlimit noCore{0, 0};
            setrlimit(RLIMIT_CORE, &noCore);
            // The default action of SIGXFSZ ends the process, as a crash mid-write would.
            signal(SIGXFSZ, SIG_DFL);
            TextFile(L"C:\\MRU.ini").writeLines(lines);
            // _exit skips the test framework's teardown in the child; it is reached only if the
            // write never hit the limit, and then WIFSIGNALED fails.
            _exit(0);
        }
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));
    }
    EXPECT_EQ(drive.read("MRU.ini"), before);
    auto names = folderEntries(drive.root());
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"MRU.ini", "MRU.ini.tmp"}));

    // The next successful write takes the place of the leftover temporary, and since it writes the
    // same single entry the file matches the baseline again.
    EXPECT_EQ(TextFile(L"C:\\MRU.ini").writeLines(old), 1);
    EXPECT_EQ(folderEntries(drive.root()), std::vector<std::string>{"MRU.ini"});
    EXPECT_EQ(drive.read("MRU.ini"), before);
}

}  // namespace
