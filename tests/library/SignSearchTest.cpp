// Tests of the find (name pattern over folders and block names) and the filter (sign paths
// below a folder by title or description), with the fast filter checked against the scan.
#include "LibraryTestSupport.h"

#include <random>

#include "library/SignSearch.h"
#include "report/SignNamesAliases.h"
#include "support/UI_StringArray.h"

namespace {

using librarytest::entries;
using librarytest::fill;
using Lines = std::vector<std::wstring>;

class SignSearchTest : public librarytest::LibraryTest {
protected:
    Lines find(const wchar_t* text, std::initializer_list<const wchar_t*> blocks = {},
               std::initializer_list<const wchar_t*> userFolders = {}) {
        UI_StringArray names, folders, result;
        fill(names, blocks);
        fill(folders, userFolders);
        findSignFiles(L"C:\\Lib", names, folders, text, result);
        // The finder of several texts walks the folders once and must find the same.
        UI_StringArray listed;
        SignFinder(L"C:\\Lib", names, folders).find(text, listed);
        EXPECT_EQ(entries(listed), entries(result)) << CStringA(text).GetString();
        return entries(result);
    }
    Lines filter(const CStringArray& signs, const wchar_t* selected, const wchar_t* text) {
        UI_StringArray result;
        filterSignPaths(signs, selected, text, result);
        return entries(result);
    }
};

TEST_F(SignSearchTest, FindListsLibraryFilesThenBlocksThenUserFolders) {
    files({"Lib/A/EXIT.dwg", "Lib/Exit_left.dwg", "Lib/Exit_left.png", "Lib/B/door.dwg", "Mine/my_exit.DWG"});
    EXPECT_EQ(find(L"exit", {L"exit_arrow", L"EXIT_B", L"B_exit"}, {L"C:\\Mine"}),
              (Lines{L"C:\\Lib\\Exit_left.dwg", L"C:\\Lib\\A\\EXIT.dwg", L"B_exit", L"exit_arrow",
                     L"C:\\Mine\\my_exit.DWG"}));
    EXPECT_EQ(find(L""), Lines{});
    EXPECT_EQ(find(L" ", {L"a b"}), Lines{});
    EXPECT_EQ(find(L"exit", {}, {L"C:\\Gone"}), (Lines{L"C:\\Lib\\Exit_left.dwg", L"C:\\Lib\\A\\EXIT.dwg"}));
}

TEST_F(SignSearchTest, WildcardsActInFileNamesAndArePlainInBlockNames) {
    files({"Lib/EXIT.dwg", "Lib/Emit.dwg", "Lib/door.dwg"});
    EXPECT_EQ(find(L"e?it", {L"e?it_block", L"exit_block"}),
              (Lines{L"C:\\Lib\\EXIT.dwg", L"C:\\Lib\\Emit.dwg", L"e?it_block"}));
    EXPECT_EQ(find(L"*", {L"*star", L"plain"}),
              (Lines{L"C:\\Lib\\EXIT.dwg", L"C:\\Lib\\Emit.dwg", L"C:\\Lib\\door.dwg", L"*star"}));
}

TEST_F(SignSearchTest, UserFolderInsideTheLibraryDuplicatesOnlyInAnotherLetterCase) {
    files({"Lib/Sub/exit.dwg"});
    EXPECT_EQ(find(L"exit", {}, {L"C:\\Lib\\Sub"}), Lines{L"C:\\Lib\\Sub\\exit.dwg"});
    EXPECT_EQ(find(L"exit", {}, {L"c:\\lib\\sub"}), (Lines{L"C:\\Lib\\Sub\\exit.dwg", L"c:\\lib\\sub\\exit.dwg"}));
}

// find() compares the finder of several texts with each single find; here on nested
// folders, a folder whose name matches, a user folder and wildcards.
TEST_F(SignSearchTest, FinderOfSeveralTextsFindsWhatEachFindFinds) {
    files({"Lib/A/B/exit_2.dwg", "Lib/A/exit_1.dwg", "Lib/exit.dwg/inner.dwg", "Lib/Z/zone.DWG", "Mine/exit_9.dwg"});
    for (const wchar_t* text : {L"exit", L"EXIT_?", L"zone", L"*", L"inner", L"none"})
        find(text, {L"exit_block", L"zone"}, {L"C:\\Mine", L"C:\\Lib\\A"});
}

TEST_F(SignSearchTest, FilterKeepsSignsBelowTheSelectionByTitleOrDescription) {
    drive.write("Lib/Alias.csv", "D12;Escape door\r\nEXIT;Exit to the left\r\n");
    SignNamesAliases::load(L"C:\\Lib\\Alias.csv");
    UI_StringArray signs;
    fill(signs, {L"C:\\Lib\\Exit\\Sub\\A1.dwg", L"C:\\Lib\\Exit\\EXIT.dwg", L"C:\\Lib\\Exit2\\E2.dwg",
                 L"C:\\Lib\\Other\\ESCAPE_ROUTE.dwg", L"C:\\Lib\\Other\\D12.dwg", L"C:\\Lib\\root.dwg"});
    struct Case {
        const wchar_t* selected;
        const wchar_t* text;
        Lines expected;
    } cases[] = {
        // A folder's listing holds its subfolders' signs, and those of a sibling whose path
        // begins with the same text.
        {L"C:\\Lib\\Exit", L"", {L"C:\\Lib\\Exit\\Sub\\A1.dwg", L"C:\\Lib\\Exit\\EXIT.dwg", L"C:\\Lib\\Exit2\\E2.dwg"}},
        {L"", L"esc", {L"C:\\Lib\\Other\\ESCAPE_ROUTE.dwg", L"C:\\Lib\\Other\\D12.dwg"}},
        {L"", L"LEFT", {L"C:\\Lib\\Exit\\EXIT.dwg"}},
        {L"c:/lib/other", L"d", {L"C:\\Lib\\Other\\D12.dwg"}},
        {L"C:\\Lib\\Other\\D12.dwg", L"", {}},  // a favourite that is a file
        {L"", L"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "selected " << CStringA(c.selected).GetString() << ", text "
                                        << CStringA(c.text).GetString());
        EXPECT_EQ(filter(signs, c.selected, c.text), c.expected);
    }
}

/// The bytes of a text of ASCII and the letters a and A with ogonek in the alias file's code page.
std::string windows1250(const std::wstring& text) {
    std::string bytes;
    for (wchar_t ch : text)
        bytes += ch == L'\u0105' ? '\xB9' : ch == L'\u0104' ? '\xA5' : static_cast<char>(ch);
    return bytes;
}

// Random libraries and alias tables: the indexed filter gives exactly what the scan gives.
TEST_F(SignSearchTest, FastFilterAgreesWithTheScanOnRandomLibraries) {
    std::mt19937 random(20261212);
    const std::vector<std::wstring> pieces = {L"a", L"B", L"e", L"X", L"1", L"10", L"\u0105", L"\u0104", L" ", L"-"};
    const std::vector<std::wstring> separators = {L"\\", L"/", L"\\\\"};
    const std::vector<std::wstring> extensions = {L".dwg", L".DWG", L"", L".", L"..", L".x.dwg"};
    auto pick = [&](const std::vector<std::wstring>& from) { return from[random() % from.size()]; };
    auto word = [&](int most) {
        std::wstring text;
        const int length = 1 + static_cast<int>(random() % static_cast<unsigned>(most));
        for (int i = 0; i < length; ++i)
            text += pick(pieces);
        return text;
    };
    for (int round = 0; round < 40; ++round) {
        SCOPED_TRACE(round);
        std::vector<std::wstring> folders = {L"C:\\Lib"};
        for (int i = 0; i < 6; ++i)
            folders.push_back(pick(folders) + pick(separators) + word(3));
        UI_StringArray signs;
        std::vector<std::wstring> titles;
        for (int i = 0; i < 60; ++i) {
            titles.push_back(word(4));
            signs.Add((pick(folders) + pick(separators) + titles.back() + pick(extensions)).c_str());
        }
        std::string aliases;
        for (int i = 0; i < 40; ++i) {
            std::wstring key = random() % 2 ? pick(titles) : word(4);
            for (auto& ch : key)
                if (random() % 2)
                    ch = static_cast<wchar_t>(towupper(ch));
            aliases += windows1250(key + L";" + word(6) + L"\r\n");
        }
        SignNamesAliases::unload();
        drive.write("Lib/Alias.csv", aliases);
        SignNamesAliases::load(L"C:\\Lib\\Alias.csv");
        for (int query = 0; query < 10; ++query) {
            const std::wstring selected = random() % 3 == 0 ? std::wstring() : pick(folders);
            const std::wstring text = random() % 5 == 0 ? std::wstring() : word(2);
            UI_StringArray fast, scan;
            filterSignPaths(signs, selected.c_str(), text.c_str(), fast);
            filterSignPathsByScan(signs, selected.c_str(), text.c_str(), scan);
            ASSERT_EQ(entries(fast), entries(scan));
        }
    }
}

}  // namespace
