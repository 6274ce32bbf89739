// Tests of the per-user list files: their place, their bytes, and how damaged files read.
#include "LibraryTestSupport.h"

#include <filesystem>

#include "library/ListFiles.h"
#include "support/UI_StringArray.h"

namespace {

using librarytest::entries;
using librarytest::fill;
using tavrix::test::kUtf16Bom;
using tavrix::test::utf16le;
using Lines = std::vector<std::wstring>;

class ListFilesTest : public librarytest::LibraryTest {
protected:
    // The drive-relative path of a list file, used to read its bytes back.
    std::string listFile(const char* name) const { return userFolder() + "/" + name; }
};

TEST_F(ListFilesTest, FileLiesInTheProductFolderOfApplicationData) {
    // The list kind chooses the file name; the folder comes from the APPDATA value the fixture
    // sets.
    EXPECT_EQ(listFilePath(kRecentListFile), L"C:\\Users\\u\\AppData\\Roaming\\VORANT\\Tavrix\\2023\\MRU.ini");
    EXPECT_EQ(listFilePath(kFindListFile), L"C:\\Users\\u\\AppData\\Roaming\\VORANT\\Tavrix\\2023\\Find.ini");
}

TEST_F(ListFilesTest, WritesUtf16WithMarkAndCrLfWithoutExactDuplicates) {
    makeUserFolder();
    UI_StringArray lines;
    // The input holds an exact duplicate (the third entry), a case variant, an empty line and a
    // non-ASCII name.
    fill(lines, {L"C:\\Lib\\EXIT.dwg", L"C:\\Lib\\exit.dwg", L"C:\\Lib\\EXIT.dwg", L"", L"\u0141\u00f3d\u017a"});
    // Writing returns 1 here and −1 when the per-user folder is missing.
    EXPECT_EQ(writeListFile(kFavouritesListFile, lines), 1);
    // Only the exact duplicate is dropped; the case variant and the empty line stay. The bytes are
    // a byte-order mark, then UTF-16LE with CRLF after every line, the last included.
    EXPECT_EQ(drive.read(listFile("Favourites.ini")),
              kUtf16Bom + utf16le(L"C:\\Lib\\EXIT.dwg\r\nC:\\Lib\\exit.dwg\r\n\r\n\u0141\u00f3d\u017a\r\n"));

    UI_StringArray read;
    // Reading the file back gives the written lines unchanged, the empty one included.
    EXPECT_TRUE(readListFile(kFavouritesListFile, read));
    EXPECT_EQ(entries(read), (Lines{L"C:\\Lib\\EXIT.dwg", L"C:\\Lib\\exit.dwg", L"", L"\u0141\u00f3d\u017a"}));
}

TEST_F(ListFilesTest, MissingUserFolderReadsNothingAndWritesNothing) {
    UI_StringArray lines;
    // Without makeUserFolder the folder does not exist, so reading fails and leaves the list
    // empty.
    EXPECT_FALSE(readListFile(kRecentListFile, lines));
    EXPECT_EQ(lines.GetSize(), 0);
    fill(lines, {L"C:\\Lib\\EXIT.dwg"});
    EXPECT_EQ(writeListFile(kRecentListFile, lines), -1);
    // A failed write must create no folders either, so the drive's root stays empty.
    EXPECT_TRUE(std::filesystem::is_empty(drive.root()));
}

TEST_F(ListFilesTest, DamagedFileOpensWithItsWholeEntries) {
    makeUserFolder();
    const std::string good = utf16le(L"C:\\Lib\\EXIT.dwg\r\n");
    // 5·1024·1024 wide characters at two bytes each in UTF-16LE come to about 10 MB.
    const std::string hugeLine = utf16le(std::wstring(5 * 1024 * 1024, L'x') + L"\r\n");  // 10 MB
    struct Case {
        const char* name;
        std::string bytes;
        Lines expected;
    } cases[] = {
        {"odd byte count", kUtf16Bom + good + "x", {L"C:\\Lib\\EXIT.dwg"}},
        {"lone surrogates",
         kUtf16Bom +
             std::string("\x00\xD8"
                         "a\0\r\0\n\0",
                         8) +
             good + std::string("\x00\xDC", 2),
         {L"C:\\Lib\\EXIT.dwg"}},
        {"binary",
         std::string("\x7F"
                     "ELF\x02\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\r\0\n\0",
                     20) +
             good,
         {L"C:\\Lib\\EXIT.dwg"}},
        {"10 MB line",
         kUtf16Bom + good + hugeLine + good,
         {L"C:\\Lib\\EXIT.dwg", std::wstring(5 * 1024 * 1024, L'x'), L"C:\\Lib\\EXIT.dwg"}},
    };
    // Every damaged file still reads as a success: the good entries come back whole, and the long
    // line is kept intact rather than cut.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case overwrites the same file before reading.
        drive.write(listFile("Favourites.ini"), c.bytes);
        UI_StringArray lines;
        EXPECT_TRUE(readListFile(kFavouritesListFile, lines));
        EXPECT_EQ(entries(lines), c.expected);
    }
}

TEST_F(ListFilesTest, RecentEntriesKeepWhatExistsNewestFirst) {
    // Only A, B and C exist on disk, so the gone entries must drop out.
    files({"Lib/A.dwg", "Lib/B.dwg", "Lib/C.dwg"});
    // The drawing's block lets a bare block name count as existing, while NO_SUCH_BLOCK does not.
    block(L"EXIT_ARROW");
    struct Case {
        const char* name;
        Lines file;
        Lines shown;
    } cases[] = {
        {"reversed",
         {L"C:\\Lib\\A.dwg", L"C:\\Lib\\B.dwg", L"C:\\Lib\\C.dwg"},
         {L"C:\\Lib\\C.dwg", L"C:\\Lib\\B.dwg", L"C:\\Lib\\A.dwg"}},
        {"two missing in a row",
         {L"C:\\Lib\\A.dwg", L"C:\\Lib\\gone1.dwg", L"C:\\Lib\\gone2.dwg", L"C:\\Lib\\B.dwg"},
         {L"C:\\Lib\\B.dwg", L"C:\\Lib\\A.dwg"}},
        {"block of the drawing", {L"EXIT_ARROW", L"NO_SUCH_BLOCK", L"C:\\Lib"}, {L"C:\\Lib", L"EXIT_ARROW"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UI_StringArray lines;
        for (const auto& line : c.file)
            lines.Add(line.c_str());
        // recentEntries reverses the order so the newest comes first, and drops paths and block
        // names that don't exist. The folder C:\Lib stays.
        recentEntries(lines);
        EXPECT_EQ(entries(lines), c.shown);
    }
}

TEST_F(ListFilesTest, FindQueriesSkipEmptyAndSpaceAndDuplicates) {
    UI_StringArray lines;
    // The input holds an empty text, one space, an exact duplicate, a case variant and two spaces.
    fill(lines, {L"exit", L"", L" ", L"exit", L"Exit", L"  "});
    findQueryEntries(lines);
    // The empty text, the single space and the exact duplicate are dropped. "Exit" stays as a case
    // variant, and the two-space text is kept.
    EXPECT_EQ(entries(lines), (Lines{L"exit", L"Exit", L"  "}));
}

}  // namespace
