// Text streams: encodings, byte-order marks, line ends and write failures.
#include "TempDrive.h"

#include <afx.h>
#include <afxfile.h>
#include <windows.h>

#include <filesystem>
#include <vector>

#include <io.h>
#include <sys/stat.h>

using tavrix::test::TempDriveTest;

namespace {

using WinTextFileTest = TempDriveTest;

// Opens the file with the given CRT mode, wraps it in CStdioFile and collects every line that
// ReadString returns, with the line end removed.
std::vector<std::wstring> readAll(const wchar_t* path, const wchar_t* mode) {
    std::vector<std::wstring> lines;
    FILE* stream = nullptr;
    if (_wfopen_s(&stream, path, mode) != 0)
        return {L"<not opened>"};
    // A CStdioFile built from a FILE* does not close that stream when it is destroyed, so the
    // fclose below is still needed.
    CStdioFile file(stream);
    CString line;
    while (file.ReadString(line))
        lines.emplace_back(line.GetString());
    fclose(stream);
    return lines;
}

using Lines = std::vector<std::wstring>;

// With ccs=UNICODE the reader picks UTF-16 or UTF-8 from the byte-order mark and reads UTF-16 when
// there is none. CR LF ends a line, but a lone CR stays inside it. Each broken unit reads as
// U+FFFD, and text after the last line end still counts as a line.
TEST_F(WinTextFileTest, ReadsUnicodeFilesByTheirMark) {
    // The case bytes are built with an explicit length because they hold zero bytes; built from
    // the literal alone, they would stop at the first zero.
    struct Case {
        const char* name;
        std::string bytes;
        Lines lines;
    } cases[] = {
        {"utf16 with mark",
         std::string("\xFF\xFE"
                     "a\0\r\0\n\0\x42\x01",
                     10),
         {L"a", L"\u0142"}},
        {"utf16 without mark", std::string("x\0\n\0\n\0y\0", 8), {L"x", L"", L"y"}},
        {"utf8 with mark", "\xEF\xBB\xBFz\xC3\xB3\r\nlast", {L"z\u00F3", L"last"}},
        {"mark only", "\xFF\xFE", {}},
        {"empty file", "", {}},
        {"lone surrogates",
         std::string("\xFF\xFE\x00\xD8"
                     "a\0\x00\xDC\n\0",
                     10),
         {L"\uFFFDa\uFFFD"}},
        {"pair joined", std::string("\xFF\xFE\x3D\xD8\x00\xDE", 6), {L"\U0001F600"}},
        {"odd last byte",
         std::string("\xFF\xFE"
                     "a\0b",
                     5),
         {L"a\uFFFD"}},
        {"lone CR kept",
         std::string("\xFF\xFE"
                     "a\0\r\0b\0",
                     8),
         {L"a\rb"}},
    };
    for (const auto& c : cases) {
        // Each case overwrites the same file, so a case sees none of the bytes of the one before
        // it.
        drive.write("list.ini", c.bytes);
        // The mixed case of LIST.ini against the written list.ini checks that the name lookup on
        // C: ignores case.
        EXPECT_EQ(readAll(L"C:\\LIST.ini", L"r, ccs=UNICODE"), c.lines) << c.name;
    }
}

TEST_F(WinTextFileTest, WritesUtf16WithMarkAndCrLf) {
    FILE* stream = nullptr;
    // "wt,ccs=UNICODE" writes UTF-16 with a byte-order mark and turns each "\n" into CR LF.
    ASSERT_EQ(_wfopen_s(&stream, L"C:\\MRU.ini", L"wt,ccs=UNICODE"), 0);
    {
        CStdioFile file(stream);
        file.WriteString(L"C:\\a\u0105.dwg\n");
        file.WriteString(L"\U0001F600\n");
    }
    EXPECT_EQ(fclose(stream), 0);
    // 32 bytes: the 2-byte mark, 9 characters of the path at 2 bytes each plus CR LF (22), then
    // the surrogate pair plus CR LF (8).
    EXPECT_EQ(drive.read("MRU.ini"), std::string("\xFF\xFE"
                                                 "C\0:\0\\\0a\0\x05\x01.\0d\0w\0g\0\r\0\n\0"
                                                 "\x3D\xD8\x00\xDE\r\0\n\0",
                                                 32));
    EXPECT_EQ(readAll(L"C:\\MRU.ini", L"r, ccs=UNICODE"), (Lines{L"C:\\a\u0105.dwg", L"\U0001F600"}));

    // An empty list still gives the mark.
    ASSERT_EQ(_wfopen_s(&stream, L"C:\\Empty.ini", L"wt,ccs=UNICODE"), 0);
    EXPECT_EQ(fclose(stream), 0);
    EXPECT_EQ(drive.read("Empty.ini"), "\xFF\xFE");

    // Appending follows the file's mark and writes none of its own.
    ASSERT_EQ(_wfopen_s(&stream, L"C:\\MRU.ini", L"a, ccs=UNICODE"), 0);
    CStdioFile(stream).WriteString(L"z\n");
    fclose(stream);
    // The last line reads back as "z" through the UTF-16 reader, so the appended text used the
    // file's encoding.
    EXPECT_EQ(readAll(L"C:\\MRU.ini", L"r, ccs=UNICODE").back(), L"z");
}

// Plain "r" and typeText have no ccs, so the CRT reads and writes 8-bit text in the Windows-1250
// code page.
TEST_F(WinTextFileTest, EightBitTextUsesWindows1250) {
    // "Łódź, Żółć" and the euro sign in Windows-1250, CR LF ends, no end on the last line.
    drive.write("Alias.csv",
                "\xA3\xF3"
                "d\x9F;\xAF\xF3\xB3\xE6\r\n\x80");
    // The final line has no line end and is still returned.
    EXPECT_EQ(readAll(L"C:\\alias.csv", L"r"), (Lines{L"\u0141\u00F3d\u017A;\u017B\u00F3\u0142\u0107", L"\u20AC"}));

    CStdioFile file;
    ASSERT_TRUE(file.Open(L"C:\\out.csv", CFile::modeCreate | CFile::modeWrite | CFile::typeText));
    // Each of the four characters is written as one byte. The last one has no Windows-1250 form
    // and comes out as '?', and "\n" becomes CR LF.
    file.WriteString(L"\u015A\u0107\u00E9\u4E2D\n");
    file.Close();
    EXPECT_EQ(drive.read("out.csv"), "\x8C\xE6\xE9?\r\n");

    // The same CStdioFile object is opened again after Close, on a name in different case from the
    // one written.
    ASSERT_TRUE(file.Open(L"C:\\ALIAS.CSV", CFile::modeRead | CFile::typeText));
    CString line;
    EXPECT_TRUE(file.ReadString(line));
    EXPECT_STREQ(line, L"\u0141\u00F3d\u017A;\u017B\u00F3\u0142\u0107");
    file.Close();
}

TEST_F(WinTextFileTest, LongLinesAndBadModes) {
    // The file is 10,000,006 bytes: the mark, 5,000,000 UTF-16 'a' units, then "\n" and "b". The
    // reader must grow the line far past any small fixed buffer.
    std::string bytes = "\xFF\xFE";
    for (int i = 0; i < 5'000'000; ++i)
        bytes += std::string("a\0", 2);
    bytes += std::string("\n\0b\0", 4);
    drive.write("long.ini", bytes);
    const Lines lines = readAll(L"C:\\long.ini", L"r, ccs=UNICODE");
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].size(), 5'000'000u);
    EXPECT_EQ(lines[1], L"b");

    // The stream starts non-null so that the next check proves a failed open sets it to null.
    FILE* stream = reinterpret_cast<FILE*>(1);
    // UTF-7 is not an encoding the ccs flag accepts.
    EXPECT_EQ(_wfopen_s(&stream, L"C:\\long.ini", L"r, ccs=UTF-7"), EINVAL);
    EXPECT_EQ(stream, nullptr);
    // Opening for writing does not create the missing folder.
    EXPECT_EQ(_wfopen_s(&stream, L"C:\\missing\\x.ini", L"wt,ccs=UNICODE"), ENOENT);
    // A folder cannot be opened as a file for reading.
    EXPECT_EQ(_wfopen_s(&stream, L"C:\\", L"r"), EACCES);
}

TEST_F(WinTextFileTest, WriteFailuresAreReported) {
    // A full disk: stdio's results report it, and CStdioFile throws as the class library does.
    FILE* stream = nullptr;
    // On drive Z: the host's own paths appear, so this names /dev/full, where every write fails
    // for lack of space.
    ASSERT_EQ(_wfopen_s(&stream, L"Z:\\dev\\full", L"wt,ccs=UNICODE"), 0);
    // The short line fits in the stream's buffer, so the failure shows only when fclose flushes
    // it.
    CStdioFile(stream).WriteString(L"short\n");
    EXPECT_NE(fclose(stream), 0);

    ASSERT_EQ(_wfopen_s(&stream, L"Z:\\dev\\full", L"wt"), 0);
    CStdioFile file(stream);
    bool thrown = false;
    try {
        // 1000 lines of about 38 characters fill the buffer, so a write reaches the device while
        // WriteString is still running, and the error comes out as an exception.
        for (int i = 0; i < 1000; ++i)
            file.WriteString(L"a line that will not fit on the disk\n");
    } catch (CFileException* e) {
        thrown = e->m_cause == CFileException::diskFull;
        // MFC throws exceptions as heap pointers, and Delete frees them.
        e->Delete();
    }
    EXPECT_TRUE(thrown);
    // The stream's error flag is still set after the exception.
    EXPECT_NE(ferror(stream), 0);
    fclose(stream);
}

TEST_F(WinTextFileTest, CommitReachesTheFileOfATranslatedStream) {
    FILE* stream = nullptr;
    ASSERT_EQ(_wfopen_s(&stream, L"C:\\MRU.ini", L"wt,ccs=UNICODE"), 0);
    CStdioFile(stream).WriteString(L"a\n");
    ASSERT_EQ(fflush(stream), 0);
    // The descriptor under the translated stream must be the one _commit acts on.
    const int fd = _fileno(stream);
    struct stat viaStream {
    }, onDisk{};
    ASSERT_EQ(fstat(fd, &viaStream), 0);
    ASSERT_EQ(stat((drive.at("MRU.ini")).c_str(), &onDisk), 0);
    // The same inode through the descriptor and through the host path shows that the stream writes
    // the drive's file and not a copy.
    EXPECT_EQ(viaStream.st_ino, onDisk.st_ino);
    EXPECT_EQ(viaStream.st_size, 8);  // mark, "a", CR, LF: the flushed text reached the file
    EXPECT_EQ(_commit(fd), 0);
    fclose(stream);

    // errno is cleared so that the EBADF checked below can only come from _commit(-1).
    errno = 0;
    EXPECT_EQ(_commit(-1), -1);
    EXPECT_EQ(errno, EBADF);
    // A null stream gives -1 and is not dereferenced.
    EXPECT_EQ(_fileno(nullptr), -1);
}

}  // namespace
