// Tests of the library dialog's sign list, folder tree, filter and find, run in a test
// dialog with the same controls; the user's actions are session lines, and checks run
// between them.
#include "LibraryTestSupport.h"

#include <deque>
#include <functional>
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <variant>

#include <atlimage.h>

#include "frame/LanguagePack.h"
#include "host/db/Codec.h"
#include "library/IconCache.h"
#include "library/ListFiles.h"
#include "library/Tavrix_sign_dlg.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "report/SignNamesAliases.h"
#include "support/FileEntry.h"

#include <zcdbheaders.h>

namespace {

using librarytest::entries;
using librarytest::fill;
using Lines = std::vector<std::wstring>;

// Runs the real initialization first, then records that the dialog opened and calls onInit. A
// test's checks therefore run with every control already created.
class TestSignDialog : public Tavrix_sign_dlg {
public:
    std::function<void(TestSignDialog&)> onInit;
    bool opened = false;

protected:
    BOOL OnInitDialog() override {
        const BOOL result = Tavrix_sign_dlg::OnInitDialog();
        // run() checks this flag, so a DoModal that never initialized the dialog fails the test.
        opened = true;
        if (onInit)
            onInit(*this);
        return result;
    }
};

using Step = std::variant<std::wstring, std::function<void()>>;

class SignDialogTest : public librarytest::LibraryTest {
protected:
    static void SetUpTestSuite() {
        // The section labels come from the language pack, which is found beside the loaded
        // plug-in module.
        const std::string module = std::string(TAVRIX_INSTALL_DIR) + "/Tavrix.zrx";
        LoadLibraryW(CString(platform::toWindowsPath(module).c_str()));
    }
    void SetUp() override {
        librarytest::LibraryTest::SetUp();
        // Each call takes steps from the front of the queue. Check steps run in place and are
        // skipped; the first text step becomes the next session line. An empty queue returns
        // false. For example, with steps {"scroll…", check, "close"}, the first call returns the
        // scroll line, and the second runs the check and then returns "close".
        platform::setInputSource([this](std::wstring& line) {
            while (!steps.empty()) {
                Step step = steps.front();
                steps.pop_front();
                if (auto* check = std::get_if<std::function<void()>>(&step)) {
                    (*check)();
                    continue;
                }
                line = std::get<std::wstring>(step);
                return true;
            }
            return false;
        });
        // The transcript gathers all text output for later searches. Failure reports are kept
        // separately and checked by run().
        platform::setTranscriptSink([this](std::wstring_view text) { transcript += text; });
        platform::setFailureSink([this](std::wstring_view text) { failures.emplace_back(text); });
        // The filter history outlives any one dialog, since a test fills it before opening one, so
        // it is emptied here to keep tests apart.
        filterHistory().RemoveAll();
    }
    void TearDown() override {
        // The callbacks capture this, so they are reset to empty functions before the fixture goes
        // away.
        platform::setInputSource({});
        platform::setTranscriptSink({});
        platform::setFailureSink({});
        librarytest::LibraryTest::TearDown();
    }
    /// Runs the dialog on the library C:\Lib with the steps; no action may fail.
    INT_PTR run(TestSignDialog& dialog) {
        // The root is set before DoModal so that initialization builds the library tree from
        // C:\Lib.
        dialog.setLibraryRoot(L"C:\\Lib");
        // DoModal returns once a session step closes the dialog; the queued steps drive it in the
        // meantime.
        const INT_PTR result = dialog.DoModal();
        EXPECT_TRUE(dialog.opened);
        // Only the first failure is printed, as the message for the whole run.
        EXPECT_TRUE(failures.empty()) << CStringA(failures.empty() ? L"" : failures.front().c_str()).GetString();
        return result;
    }
    // Gives each item's label from column 0, in list order.
    static Lines labels(CListCtrl& list) {
        Lines result;
        for (int i = 0; i < list.GetItemCount(); ++i)
            result.emplace_back(list.GetItemText(i, 0).GetString());
        return result;
    }
    static Lines childLabels(UI_Tree& tree, HTREEITEM item) {
        UI_StringArray texts;
        tree.childTexts(item, texts);
        return entries(texts);
    }
    // Reads only the item's image index, for comparison with IconCache indices.
    static int imageOf(CListCtrl& list, int index) {
        LVITEMW item = {};
        item.mask = LVIF_IMAGE;
        item.iItem = index;
        list.GetItem(&item);
        return item.iImage;
    }
    std::string listFile(const char* name) const { return userFolder() + "/" + name; }
    // Writes the byte-order mark and UTF-16LE text, the layout readListFile reads.
    void writeList(const char* name, const std::wstring& text) const {
        drive.write(listFile(name), tavrix::test::kUtf16Bom + tavrix::test::utf16le(text));
    }

    std::deque<Step> steps;
    std::wstring transcript;
    std::vector<std::wstring> failures;
};

TEST_F(SignDialogTest, ListShowsFilesInLogicalOrderWithTheirIcons) {
    files({"Lib/Mixed/sign10.dwg", "Lib/Mixed/Sign2.dwg", "Lib/Mixed/sign1.dwg"});
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        UI_DwgListCtrl list;
        // A separate list with its own id is created on the dialog, so the dialog's own sign list
        // stays untouched.
        ASSERT_TRUE(list.Create(WS_CHILD | LVS_ICON, CRect(0, 0, 300, 300), &d, 30000));
        list.showSubfolders = false;
        list.showFolder(L"C:\\Lib\\Mixed", L".dwg");
        // Logical order compares digit runs by value and ignores case: sign1, Sign2, sign10.
        EXPECT_EQ(labels(list), (Lines{L"sign1", L"Sign2", L"sign10"}));
        // The path lookup ignores case and slash direction, while selectedPath returns the stored
        // spelling.
        EXPECT_TRUE(list.selectPath(L"c:/lib/mixed/SIGN2.dwg"));
        EXPECT_EQ(list.GetSelectionMark(), 1);
        EXPECT_EQ(list.selectedPath(), L"C:\\Lib\\Mixed\\Sign2.dwg");
        // An index past the end gives an empty path.
        EXPECT_EQ(list.itemPath(3), L"");
        EXPECT_FALSE(list.selectPath(L"C:\\Lib\\Mixed\\sign3.dwg"));
        // A missing file is refused with −1 and adds no item.
        EXPECT_EQ(list.addItem(L"gone", L"C:\\Lib\\gone.dwg"), -1);
        EXPECT_EQ(list.GetItemCount(), 3);
        // Not a drawing and no picture: the question mark; a folder: the folder icon.
        IconCache& cache = IconCache::instance();
        // The files written by files() hold only four bytes, so they get the question-mark icon.
        EXPECT_EQ(imageOf(list, 0), cache.indexOf(L"?"));
        EXPECT_EQ(imageOf(list, list.addItem(L"Mixed", L"C:\\Lib\\Mixed")), cache.indexOf(L"."));
        // The window is destroyed before the control object leaves scope at the end of the lambda.
        list.DestroyWindow();
    };
    steps = {L"close"};
    // Closing through the "close" session line gives IDCANCEL.
    EXPECT_EQ(run(dialog), IDCANCEL);
}

TEST_F(SignDialogTest, BlocksOfTheDrawingAreListedByTheirStoredName) {
    // This block is empty, so it has no preview; Door, made with block(), holds a line.
    defineBlock(L"Exit_Arrow", {});
    block(L"Door");
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        IconCache& cache = IconCache::instance();
        ASSERT_GE(cache.indexOf(L"_NoPreview"), 0);
        EXPECT_EQ(d.signList.addBlockItem(L"NO_SUCH_BLOCK"), -1);
        // The block is found in spite of the different case, and the item takes the name as
        // stored, "Exit_Arrow".
        const int arrow = d.signList.addBlockItem(L"EXIT_ARROW");
        ASSERT_GE(arrow, 0);
        EXPECT_EQ(d.signList.GetItemText(arrow, 0), L"Exit_Arrow");
        EXPECT_EQ(d.signList.itemPath(arrow), L"Exit_Arrow");
        EXPECT_EQ(imageOf(d.signList, arrow), cache.indexOf(L"_NoPreview"));
        const int door = d.signList.addBlockItem(L"Door");
        EXPECT_EQ(imageOf(d.signList, door), cache.indexOf(L"Door"));
        EXPECT_NE(cache.indexOf(L"Door"), cache.indexOf(L"_NoPreview"));
    };
    steps = {L"close"};
    run(dialog);
}

TEST_F(SignDialogTest, PagesOfSixteenUntilOneBeginsBelowTheVisibleArea) {
    for (int i = 0; i < 40; ++i)
        drive.write("Lib/Many/sign" + std::to_string(i) + ".dwg", "sign");
    files({"Lib/Other/one.dwg"});
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        // Room for 4 x 3 items of 80 x 100 pixels.
        CRect window, client;
        d.signList.GetWindowRect(&window);
        d.signList.GetClientRect(&client);
        // The frame's size is added, so the client area is exactly 320 × 300, room for 4 × 3 items
        // of 80 × 100.
        d.signList.SetWindowPos(nullptr, 0, 0, 320 + window.Width() - client.Width(),
                                300 + window.Height() - client.Height(), SWP_NOMOVE | SWP_NOZORDER);
        d.signList.showAll(L"C:\\Lib\\Many", L".dwg");
        // The first page of 16 starts at row 0, which is visible, so a second page is added. That
        // page starts at item 16, row 4, below the three visible rows, so loading stops at 32.
        EXPECT_EQ(d.signList.GetItemCount(), 32);
        EXPECT_EQ(d.signList.GetItemText(2, 0), L"sign2");
    };
    // Scrolling the list to its end loads the remaining 8 of the 40.
    steps = {L"scroll 20001 end", std::function<void()>([&] {
                 EXPECT_EQ(dialog.signList.GetItemCount(), 40);
                 // A section's list takes no pending library signs at the end of a scroll.
                 UI_StringArray paths;
                 fill(paths, {L"C:\\Lib\\Other\\one.dwg"});
                 // After the list is cleared and filled from a section's paths, a second scroll to
                 // the end must not append the library's pending signs.
                 dialog.signList.clearItems();
                 dialog.signList.showPaths(paths);
             }),
             L"scroll 20001 end", std::function<void()>([&] { EXPECT_EQ(labels(dialog.signList), Lines{L"one"}); }),
             L"close"};
    run(dialog);
}

TEST_F(SignDialogTest, EachFilesThumbnailIsMadeOncePerPluginLifetime) {
    // A new file name for each run keeps the repeated test from finding a thumbnail the icon cache
    // made in an earlier run in the same process.
    static int copy = 0;
    const std::string name = "E001_" + std::to_string(++copy) + ".dwg";
    const std::string sample = std::string(TAVRIX_INSTALL_DIR) + "/Templates/Signs/Safe condition/E001.dwg";
    std::filesystem::create_directories(drive.at("Lib/Once"));
    std::filesystem::copy_file(sample, drive.at("Lib/Once/" + name));
    const CString path = CString(L"C:\\Lib\\Once\\") + CString(name.c_str());

    // The codec is swapped for a wrapper that counts thumbnail reads and passes each one on to the
    // saved codec; the saved codec is restored after the dialog closes.
    host::db::DrawingCodec saved = host::db::drawingCodec();
    int reads = 0;
    host::db::DrawingCodec counting = saved;
    counting.readThumbnail = [&](const std::wstring& file, std::vector<unsigned char>& dib) {
        ++reads;
        return saved.readThumbnail(file, dib);
    };
    host::db::setDrawingCodec(counting);
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        const int first = d.signList.addItem(L"E001", path);
        d.signList.clearItems();
        // The second add after clearing must reuse the cached image, so reads stays 1.
        const int again = d.signList.addItem(L"E001", path);
        EXPECT_EQ(imageOf(d.signList, again), IconCache::instance().indexOf(path));
        EXPECT_EQ(first, 0);
    };
    steps = {L"close"};
    run(dialog);
    host::db::setDrawingCodec(saved);
    EXPECT_EQ(reads, 1);
}

TEST_F(SignDialogTest, LibraryFoldersMirrorTheDiskAndRememberEverySign) {
    files({"Lib/A/a1.dwg", "Lib/A/B/b1.dwg", "Lib/A/B/b2.dwg", "Lib/C/c1.dwg", "Lib/C/c.png", "Lib/root.dwg"});
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        UI_Tree& tree = d.folderTree;
        HTREEITEM library = tree.GetRootItem();
        // The root's label comes from the language pack, and its path is the library root.
        EXPECT_EQ(tree.GetItemText(library), loadLangString(62000));
        EXPECT_EQ(tree.itemPath(library), L"C:\\Lib");
        UI_StringArray order;  // the order the file system lists the root's folders
        // The expected child order is taken from the file system's own listing rather than written
        // out, since that order can vary.
        FileEntry(L"C:\\Lib").subfolders(order);
        EXPECT_EQ(childLabels(tree, library), entries(order));
        // A lower-case search finds the folder "A", so the search ignores case.
        HTREEITEM a = tree.findItemByText(L"a", library);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(childLabels(tree, a), Lines{L"B"});
        EXPECT_EQ(tree.itemPath(tree.GetChildItem(a)), L"C:\\Lib\\A\\B");
        EXPECT_EQ(tree.textPath(tree.GetChildItem(a)), loadLangString(62000) + L"/A/B");
        // The deepest folders' signs first, each folder's own after its subfolders'.
        Lines signs = entries(d.folderTree.allSigns);
        // c.png is not a .dwg file, so only five signs are remembered.
        ASSERT_EQ(signs.size(), 5u);
        auto at = [&](const wchar_t* path) { return std::find(signs.begin(), signs.end(), path) - signs.begin(); };
        EXPECT_LT(at(L"C:\\Lib\\A\\B\\b2.dwg"), at(L"C:\\Lib\\A\\a1.dwg"));
        EXPECT_LT(at(L"C:\\Lib\\A\\B\\b1.dwg"), at(L"C:\\Lib\\A\\a1.dwg"));
        EXPECT_EQ(signs.back(), L"C:\\Lib\\root.dwg");
        // Whether C's sign comes before A's depends on which folder the file system lists first.
        const bool aFirst = order.GetAt(0) == L"A";
        EXPECT_EQ(at(L"C:\\Lib\\C\\c1.dwg") < at(L"C:\\Lib\\A\\a1.dwg"), !aFirst);
    };
    steps = {L"close"};
    run(dialog);
}

TEST_F(SignDialogTest, SectionsAreFilledFromTheListFilesAndSavedBack) {
    makeUserFolder();
    files({"Lib/A.dwg", "Lib/B.dwg", "Lib/C.dwg", "Lib/Exit_left.dwg", "Signs/s.dwg"});
    // Two missing entries lie between A and B.
    writeList("MRU.ini",
              L"C:\\Lib\\A.dwg\r\nC:\\Lib\\gone1.dwg\r\nC:\\Lib\\gone2.dwg\r\nC:\\Lib\\B.dwg\r\n"
              L"C:\\Lib\\C.dwg\r\n");
    // The favourites hold an exact duplicate, a missing file and a case variant.
    writeList("Favourites.ini", L"C:\\Lib\\A.dwg\r\nC:\\Lib\\A.dwg\r\nC:\\Lib\\missing.dwg\r\nc:\\lib\\a.dwg\r\n");
    // The imported folders differ only in case.
    writeList("Imported.ini", L"C:\\Signs\r\nc:\\signs\r\n");
    // The find list holds a query, an empty line and a single space.
    writeList("Find.ini", L"exit\r\n\r\n \r\n");
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        Tavrix_Signs_DirTree& tree = d.folderTree;
        // Recent entries show newest first, with the missing files dropped.
        EXPECT_EQ(childLabels(tree, tree.recentNode), (Lines{L"C", L"B", L"A"}));
        // Only the exact duplicate is dropped. The missing file stays and is shown by its full
        // path, and the case variant shows as "a".
        EXPECT_EQ(childLabels(tree, tree.favouritesNode), (Lines{L"A", L"C:\\Lib\\missing.dwg", L"a"}));
        // Unlike the favourites, the imported folders drop the case variant too.
        EXPECT_EQ(childLabels(tree, tree.userLibraryNode), Lines{L"C:\\Signs"});
        EXPECT_EQ(childLabels(tree, tree.findNode), Lines{L"exit"});
        // The saved query is run again and lists the sign it finds now.
        EXPECT_EQ(childLabels(tree, tree.GetChildItem(tree.findNode)), Lines{L"Exit_left"});
        EXPECT_EQ(tree.findItemByText(L"c:\\signs", tree.userLibraryNode), tree.GetChildItem(tree.userLibraryNode));
        EXPECT_EQ(tree.findItemByText(L"c:\\signs", tree.favouritesNode), nullptr);
        EXPECT_EQ(loadLangString(62031), L"Find result");
        EXPECT_EQ(tree.textPath(tree.GetChildItem(tree.GetChildItem(tree.findNode))),
                  loadLangString(62031) + L"/exit/Exit_left");
        // Inserting the first recent sign again leaves it once, at the top.
        tree.addRecent(L"C:\\Lib\\D.dwg");
        // D.dwg does not exist, so it is shown by its full path; adding it twice leaves one entry,
        // at the top.
        tree.addRecent(L"C:\\Lib\\D.dwg");
        EXPECT_EQ(childLabels(tree, tree.recentNode), (Lines{L"C:\\Lib\\D.dwg", L"C", L"B", L"A"}));
    };
    // A sign is chosen before closing, and the sections are then written back.
    steps = {L"tree " + std::wstring(loadLangString(62027).GetString()) + L"/B", L"close"};
    run(dialog);
    const std::string crlf("\r\0\n\0", 4);
    // The recent list is written in the order shown: D first, then C, B, A, with the gone entries
    // left out.
    EXPECT_EQ(drive.read(listFile("MRU.ini")),
              tavrix::test::kUtf16Bom + tavrix::test::utf16le(L"C:\\Lib\\D.dwg\r\nC:\\Lib\\C.dwg\r\n"
                                                              L"C:\\Lib\\B.dwg\r\nC:\\Lib\\A.dwg\r\n"));
    EXPECT_EQ(drive.read(listFile("Favourites.ini")),
              tavrix::test::kUtf16Bom + tavrix::test::utf16le(L"C:\\Lib\\A.dwg\r\nC:\\Lib\\missing.dwg\r\n"
                                                              L"c:\\lib\\a.dwg\r\n"));
    // Each section's file is rewritten with its kept entries: the case-variant folder and the
    // empty and space-only queries are gone.
    EXPECT_EQ(drive.read(listFile("Imported.ini")), tavrix::test::kUtf16Bom + tavrix::test::utf16le(L"C:\\Signs\r\n"));
    EXPECT_EQ(drive.read(listFile("Find.ini")), tavrix::test::kUtf16Bom + tavrix::test::utf16le(L"exit\r\n"));
}

TEST_F(SignDialogTest, NothingChosenOrNoUserFolderWritesNothing) {
    files({"Lib/A.dwg"});
    // The first round has a per-user folder but chooses nothing. The second has no folder, yet
    // adds a favourite and selects it.
    for (const bool userFolder : {true, false}) {
        SCOPED_TRACE(userFolder ? "nothing chosen" : "no per-user folder");
        // Users is removed at the start of each round, so the second round starts with no per-user
        // folder.
        std::filesystem::remove_all(drive.at("Users"));
        if (userFolder) {
            makeUserFolder();
            writeList("MRU.ini", L"C:\\Lib\\A.dwg\r\n");
        }
        const std::string before = userFolder ? drive.read(listFile("MRU.ini")) : std::string();
        TestSignDialog dialog;
        dialog.onInit = [&](TestSignDialog& d) {
            Tavrix_Signs_DirTree& tree = d.folderTree;
            for (HTREEITEM section : {tree.recentNode, tree.favouritesNode, tree.userLibraryNode, tree.findNode})
                ASSERT_NE(section, nullptr);
            // The recent section holds the one file entry only when the folder and its MRU.ini
            // exist.
            EXPECT_EQ(childLabels(tree, tree.recentNode).size(), userFolder ? 1u : 0u);
            if (!userFolder)
                tree.addFavourite(L"C:\\Lib\\A.dwg");
        };
        steps = {userFolder ? L"close" : L"list 20001 #0", L"close"};
        // Without the folder, a favourite is selected so that something is chosen, and still
        // nothing may be written.
        if (!userFolder)
            steps = {L"tree " + std::wstring(loadLangString(62028).GetString()) + L"/A", L"close"};
        run(dialog);
        // With the folder, MRU.ini keeps its bytes; without it, the Users folder is never created.
        if (userFolder)
            EXPECT_EQ(drive.read(listFile("MRU.ini")), before);
        else
            EXPECT_FALSE(std::filesystem::exists(drive.at("Users")));
    }
}

// The picture of the dialog shows the sample signs' thumbnails in the list.
TEST_F(SignDialogTest, SnapshotShowsTheThumbnailsOfTheSampleSigns) {
    const CString samples(
        platform::toWindowsPath(std::string(TAVRIX_INSTALL_DIR) + "/Templates/Signs/Safe condition").c_str());
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        // A preview size of 92 is set before the list is filled.
        d.signList.setPreviewSize(92);
        d.signList.showAll(samples, L".dwg");
        EXPECT_GT(d.signList.GetItemCount(), 8);
    };
    // The snapshot goes to C:, the temporary drive, and is read back as library.png below.
    steps = {L"snapshot C:\\library.png", L"close"};
    run(dialog);
    const std::string picture = drive.read("library.png");
    ASSERT_GT(picture.size(), 1000u);
    // Bytes 1 to 3 of a PNG file's signature read "PNG".
    EXPECT_EQ(picture.substr(1, 3), "PNG");
    // Kept for a person to look at.
    std::ofstream(::testing::TempDir() + "library_dialog.png", std::ios::binary) << picture;
}

/// A session line choosing a tree item by its label path below a section.
std::wstring treeLine(UINT section, const wchar_t* below) {
    // For example, section 62028 with "A" gives "tree " followed by that section's label and "/A".
    return L"tree " + std::wstring(loadLangString(section).GetString()) + L"/" + below;
}

TEST_F(SignDialogTest, SelectionsShowTheirSectionsList) {
    makeUserFolder();
    files({"Lib/A.dwg", "Lib/B.dwg", "Mine/One/m1.dwg", "Mine/Two/m2.dwg", "Mine/Two/m3.dwg"});
    writeList("MRU.ini", L"C:\\Lib\\A.dwg\r\nC:\\Lib\\B.dwg\r\n");
    writeList("Favourites.ini", L"C:\\Lib\\A.dwg\r\nC:\\Lib\\B.dwg\r\n");
    writeList("Imported.ini", L"C:\\Mine\\One\r\nC:\\Mine\\Two\r\n");
    TestSignDialog dialog;
    // A label changed by the test survives only while the list is not built again.
    auto mark = [&] { dialog.signList.SetItemText(0, 0, L"kept"); };
    auto kept = [&] { return dialog.signList.GetItemText(0, 0) == L"kept"; };
    steps = {treeLine(62028, L"A"), std::function<void()>([&] {
                 EXPECT_EQ(labels(dialog.signList), (Lines{L"A", L"B"}));
                 // Selecting A in this section shows the section's signs with A selected.
                 EXPECT_EQ(dialog.signList.GetSelectionMark(), 0);
                 mark();
             }),
             treeLine(62028, L"B"), std::function<void()>([&] {
                 EXPECT_TRUE(kept());  // the same section: only the selection moves
                 EXPECT_EQ(dialog.signList.GetSelectionMark(), 1);
             }),
             treeLine(62027, L"B"), std::function<void()>([&] { mark(); }), treeLine(62027, L"A"),
             std::function<void()>([&] {
                 EXPECT_FALSE(kept());  // the recent list is built on every selection
                 EXPECT_EQ(dialog.signList.selectedPath(), L"C:\\Lib\\A.dwg");
             }),
             treeLine(62029, L"C:\\Mine\\One"),
             std::function<void()>([&] { EXPECT_EQ(labels(dialog.signList), Lines{L"m1"}); }),
             // A later selection in the user library shows that folder too.
             treeLine(62029, L"C:\\Mine\\Two"), std::function<void()>([&] {
                 Lines shown = labels(dialog.signList);
                 std::sort(shown.begin(), shown.end());
                 EXPECT_EQ(shown, (Lines{L"m2", L"m3"}));
             }),
             // Enter in the tree neither inserts nor closes the dialog.
             L"key 20002 ENTER", std::function<void()>([&] { EXPECT_TRUE(::IsWindow(dialog.GetSafeHwnd())); }),
             L"close"};
    // Closing through a session line, not Enter, gives IDCANCEL.
    EXPECT_EQ(run(dialog), IDCANCEL);
}

TEST_F(SignDialogTest, FindShowsAndSavesQueries) {
    makeUserFolder();
    files({"Lib/A/EXIT.dwg", "Lib/Exit_left.dwg", "Lib/door.dwg", "Lib/Split/a b.dwg"});
    block(L"exit_arrow");
    block(L"EXIT_B");
    TestSignDialog dialog;
    HTREEITEM slashQuery = nullptr;
    dialog.onInit = [&](TestSignDialog& d) {
        UI_StringArray results;
        fill(results, {L"C:\\Lib\\Split\\a b.dwg"});
        // A query containing "/" is added before the session starts, so it is the first child
        // under the find section.
        d.folderTree.addFindResult(L"a b/x", results);
        slashQuery = d.folderTree.GetChildItem(d.folderTree.findNode);
    };
    // Typing "exit" and clicking gives file and block matches: Exit_left, EXIT and exit_arrow.
    steps = {L"type 20011 exit", L"click 20012", std::function<void()>([&] {
                 EXPECT_EQ(labels(dialog.signList), (Lines{L"Exit_left", L"EXIT", L"exit_arrow"}));
             }),
             L"click 20013", L"click 20013", std::function<void()>([&] {
                 Tavrix_Signs_DirTree& tree = dialog.folderTree;
                 // Clicking twice adds two "exit" branches; the tree keeps both, after the query
                 // added at start.
                 EXPECT_EQ(childLabels(tree, tree.findNode), (Lines{L"a b/x", L"exit", L"exit"}));
                 HTREEITEM exit = tree.GetNextSiblingItem(slashQuery);
                 // The results are stored as full paths for files and as names for blocks.
                 EXPECT_EQ(childLabels(tree, exit),
                           (Lines{L"C:\\Lib\\Exit_left.dwg", L"C:\\Lib\\A\\EXIT.dwg", L"exit_arrow"}));
                 dialog.signList.clearItems();
             }),
             // Entering a saved query's branch shows what its text finds now; a text with "/"
             // is cut at its first "/".
             treeLine(62031, L"exit"), std::function<void()>([&] {
                 EXPECT_EQ(labels(dialog.signList), (Lines{L"Exit_left", L"EXIT", L"exit_arrow"}));
                 // Clearing the selection and previousSection means the following reselect starts
                 // from no earlier section.
                 dialog.folderTree.reselect(nullptr);
                 dialog.folderTree.previousSection = nullptr;
                 dialog.folderTree.reselect(slashQuery);
                 // "a b/x" is cut at its slash, so the text "a b" finds "a b.dwg".
                 EXPECT_EQ(labels(dialog.signList), Lines{L"a b"});
             }),
             L"list 20001 #0", L"close"};
    run(dialog);
    // The two "exit" queries are saved once, after "a b/x".
    EXPECT_EQ(drive.read(listFile("Find.ini")), tavrix::test::kUtf16Bom + tavrix::test::utf16le(L"a b/x\r\nexit\r\n"));
}

TEST_F(SignDialogTest, FilterNarrowsTheLibraryAndRemembersItsTexts) {
    files({"Lib/Exit/EXIT.dwg", "Lib/Exit/Sub/a1.dwg", "Lib/Exit2/e2.dwg", "Lib/Other/ESCAPE_ROUTE.dwg",
           "Lib/Other/D12.dwg", "Lib/Other/door.dwg"});
    // The alias file gives D12 a second name.
    drive.write("Lib/Alias.csv", "D12;Escape door\r\n");
    SignNamesAliases::load(L"C:\\Lib\\Alias.csv");
    // The history is filled before the dialog opens, so the drop-down starts with one entry.
    filterHistory().Add(L"EXIT");
    auto sorted = [](Lines lines) {
        std::sort(lines.begin(), lines.end());
        return lines;
    };
    TestSignDialog dialog;
    dialog.onInit = [&](TestSignDialog& d) {
        EXPECT_EQ(d.filterCombo.GetCount(), 1);  // the history fills the drop-down list
    };
    steps = {L"type 20017 esc",
             std::function<void()>([&] {
                 // "esc" matches ESCAPE_ROUTE by its name and D12 through its alias.
                 EXPECT_EQ(sorted(labels(dialog.signList)), (Lines{L"D12", L"ESCAPE_ROUTE"}));
             }),
             L"type 20017 ",
             std::function<void()>([&] { EXPECT_EQ(dialog.signList.GetItemCount(), 6); }),
             L"tree " + std::wstring(loadLangString(62000).GetString()) + L"/Exit",
             std::function<void()>([&] {
                 EXPECT_EQ(sorted(labels(dialog.signList)), (Lines{L"EXIT", L"a1", L"e2"}));
             }),
             L"type 20017 Exit",
             L"focus 20002",
             std::function<void()>([&] {
                 // Moving focus to the tree records the typed filter text. "Exit" replaces "EXIT"
                 // rather than joining it, so the history and the drop-down each hold one entry.
                 EXPECT_EQ(entries(filterHistory()), Lines{L"Exit"});
                 EXPECT_EQ(dialog.filterCombo.GetCount(), 1);
                 CString first;
                 dialog.filterCombo.GetLBText(0, first);
                 EXPECT_EQ(first, L"Exit");
             }),
             L"close"};
    run(dialog);
}

/// The block names of the references in model space, in drawing order.
Lines placedBlocks(ZcDbDatabase* db) {
    Lines names;
    for (const ZcDbObjectId& id : entitiesOf(db->modelSpaceId())) {
        ZcDbBlockReference* reference = nullptr;
        // Entities that don't open as block references are skipped.
        if (zcdbOpenObject(reference, id, ZcDb::kForRead) != Zcad::eOk)
            continue;
        ZcDbBlockTableRecord* record = nullptr;
        if (zcdbOpenObject(record, reference->blockTableRecord(), ZcDb::kForRead) == Zcad::eOk) {
            names.emplace_back(record->getNameConst());
            // Each object opened for reading is closed before the loop moves on.
            record->close();
        }
        reference->close();
    }
    return names;
}

class SignDialogInsertTest : public SignDialogTest {
protected:
    void SetUp() override {
        SignDialogTest::SetUp();
        makeUserFolder();
        // Scales remembered from earlier tests are reset to 1, so the checks below see only this
        // test's values.
        rememberedGlobalScale() = 1.0;
        rememberedLocalScale() = 1.0;
        drive.folder("Lib");
        // The library holds a single drawing, EXIT.dwg, copied from the test data.
        std::filesystem::copy_file(std::filesystem::path(TAVRIX_CAD_DATA_DIR) / "Sign.dwg", drive.at("Lib/EXIT.dwg"));
    }
    /// Selects the library's tree item and the list's first sign.
    void chooseExit() {
        // Queues the library root and then the list's first item, ahead of the steps each test
        // adds.
        steps.push_back(L"tree " + std::wstring(loadLangString(62000).GetString()));
        steps.push_back(L"list 20001 #0");
    }
};

TEST_F(SignDialogInsertTest, InsertPlacesTheSignAtEveryPointThenShowsTheRecentList) {
    files({"Lib/ZONE.dwg"});
    TestSignDialog dialog;
    chooseExit();
    // Sets global scale 2 and local scale 0.5, clicks OK, picks three points and ends picking with
    // ESC.
    steps.insert(steps.end(), {L"type 20005 2", L"type 20006 0.5", L"click 1", L"0,0", L"20,0", L"40,0", L"ESC"});
    steps.push_back(std::function<void()>([&] {
        EXPECT_EQ(placedBlocks(db), (Lines{L"EXIT", L"EXIT", L"EXIT"}));
        // After inserting, the list shows the recent section, which holds EXIT.
        EXPECT_EQ(labels(dialog.signList), Lines{L"EXIT"});
        EXPECT_EQ(childLabels(dialog.folderTree, dialog.drawingNode), Lines{L"EXIT"});
        // The typed scales are remembered for the next insert.
        EXPECT_EQ(rememberedGlobalScale(), 2.0);
        EXPECT_EQ(rememberedLocalScale(), 0.5);
        EXPECT_TRUE(::IsWindowVisible(dialog.GetSafeHwnd()));
        // The transcript must not contain "::".
        EXPECT_EQ(transcript.find(L"::"), std::wstring::npos);
    }));
    steps.push_back(L"close");
    run(dialog);
    for (const ZcDbObjectId& id : entitiesOf(db->modelSpaceId()))
        cadtest::withObject<ZcDbBlockReference>(id, [](ZcDbBlockReference& reference) {
            // Every reference is placed with scale 1 and rotation 0, whatever scales were typed.
            EXPECT_EQ(reference.scaleFactors(), ZcGeScale3d(1.0, 1.0, 1.0));
            EXPECT_EQ(reference.rotation(), 0.0);
        });
    // The recent list was saved with the inserted sign.
    EXPECT_NE(drive.read(listFile("MRU.ini")).find(std::string("E\0X\0I\0T\0", 8)), std::string::npos);
}

TEST_F(SignDialogInsertTest, NothingChosenOrNoPointChangesNothing) {
    TestSignDialog dialog;
    // OK with nothing chosen places nothing and writes no recent list.
    steps = {L"click 1", std::function<void()>([&] {
                 EXPECT_TRUE(placedBlocks(db).empty());
                 EXPECT_FALSE(std::filesystem::exists(drive.at(listFile("MRU.ini"))));
             })};
    chooseExit();
    // A chosen sign and OK followed by ESC before any point leave the drawing, the drawing section
    // and the recent section empty.
    steps.insert(steps.end(), {L"click 1", L"ESC", std::function<void()>([&] {
                                   EXPECT_TRUE(placedBlocks(db).empty());
                                   EXPECT_TRUE(childLabels(dialog.folderTree, dialog.drawingNode).empty());
                                   EXPECT_TRUE(childLabels(dialog.folderTree, dialog.folderTree.recentNode).empty());
                               }),
                               L"close"});
    run(dialog);
}

TEST_F(SignDialogInsertTest, ScalesAndRemovalFollowTheTree) {
    TestSignDialog dialog;
    const std::wstring title = loadLangString(62000).GetString();
    // A local scale is typed before the section is selected.
    steps = {L"type 20006 3",
             L"tree " + title,
             std::function<void()>([&] {
                 CString local;
                 dialog.GetDlgItemTextW(20006, local);
                 // Selecting the library section resets the local scale box to 1.
                 EXPECT_EQ(local, L"1");
                 CString caption;
                 dialog.GetWindowTextW(caption);
                 // The caption becomes the selected section's title.
                 EXPECT_EQ(caption, title.c_str());
             }),
             L"tree " + std::wstring(loadLangString(62027).GetString()),
             L"click 20016",
             std::function<void()>([&] {
                 EXPECT_NE(dialog.folderTree.recentNode, nullptr);
                 // After clicking control 20016, the recent section still exists and is selected.
                 EXPECT_EQ(dialog.folderTree.GetSelectedItem(), dialog.folderTree.recentNode);
             }),
             L"close"};
    run(dialog);
}

TEST_F(SignDialogInsertTest, NumberBoxWithTextKeepsTheValuesReadBeforeIt) {
    TestSignDialog dialog;
    chooseExit();
    // The unreadable local scale "abc" follows a valid global scale.
    steps.insert(steps.end(),
                 {L"type 20005 2", L"type 20006 abc", L"click 1", L"0,0", L"ESC", std::function<void()>([&] {
                      ASSERT_EQ(placedBlocks(db).size(), 1u);
                      EXPECT_EQ(rememberedGlobalScale(), 2.0);
                      // The global scale read before the bad box is kept, and the local scale
                      // stays at its earlier value of 1.
                      EXPECT_EQ(rememberedLocalScale(), 1.0);
                  }),
                  L"type 20006 1", L"close"});
    run(dialog);
    // The transcript must mention "number".
    EXPECT_NE(transcript.find(L"number"), std::wstring::npos) << CStringA(transcript.c_str()).GetString();
}

TEST_F(SignDialogInsertTest, HelpOpensTheDialogsTopic) {
    TestSignDialog dialog;
    dialog.helpFile = L"C:\\P\\Help.chm";
    // F1 reaches the dialog's help from the tree, the list and a button alike.
    steps = {L"key 20002 F1", L"key 20001 F1", L"key 20016 F1", L"close"};
    run(dialog);
    // Each F1 should write one HtmlHelp line naming the help file with command 0.
    const std::wstring help = L"[HtmlHelp] file=\"C:\\P\\Help.chm\" command=0 data=\"";
    size_t count = 0;
    // The search resumes one character after each match, so every occurrence is counted once.
    for (size_t at = transcript.find(help); at != std::wstring::npos; at = transcript.find(help, at + 1))
        ++count;
    // Three keys on three controls give three help calls.
    EXPECT_EQ(count, 3u) << CStringA(transcript.c_str()).GetString();
}

}  // namespace
