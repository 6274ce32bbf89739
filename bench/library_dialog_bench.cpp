// Opening the signs library dialog on a library of 2,000 signs in 200 folders, with 100
// recent signs and 50 saved searches in the user's list files: from the dialog's creation to
// its first paint (the initialisation builds the tree, runs the saved searches and fits the
// list; the paint draws the dialog with every control).
//   BM_OpenLibraryDialog               the whole opening, to the first painted picture
//   BM_OpenLibraryDialogWithoutLists   the same without the user's list files
#include <benchmark/benchmark.h>

#include <stdlib.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <zcdbheaders.h>

#include "host/Session.h"
#include "host/render/DialogPicture.h"
#include "library/Tavrix_sign_dlg.h"
#include "platform/Paths.h"

namespace {

constexpr int kGroups = 20;
constexpr int kFoldersPerGroup = 9;  // with the group folders: 200 folders
constexpr int kSignsPerFolder = 10;
constexpr int kRecent = 100;
constexpr int kSavedSearches = 50;

/// One list file: UTF-16LE with a byte-order mark, lines ended by CR LF.
void writeListFile(const std::filesystem::path& file, const std::vector<std::wstring>& lines) {
    std::string bytes = "\xFF\xFE";
    for (const std::wstring& line : lines)
        for (wchar_t c : line + L"\r\n") {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
        }
    std::ofstream(file, std::ios::binary) << bytes;
}

/// The library below a temporary folder mapped as drive L:, the per-user folder with the
/// list files, a working drawing and the language pack.
class DialogBench {
public:
    DialogBench() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-dialog-XXXXXX").string();
        root = mkdtemp(pattern.data());
        platform::mapDrive(L'L', root);
        std::vector<std::wstring> signs;
        int number = 0;
        for (int g = 0; g < kGroups; ++g) {
            const std::string group = "Signs/Group " + std::to_string(g);
            std::vector<std::string> folders{group};
            for (int f = 0; f < kFoldersPerGroup; ++f)
                folders.push_back(group + "/Folder " + std::to_string(f));
            for (const std::string& folder : folders) {
                std::filesystem::create_directories(root + "/" + folder);
                for (int i = 0; i < kSignsPerFolder; ++i, ++number) {
                    char title[16];
                    std::snprintf(title, sizeof title, "Sign_%04d", number);
                    std::ofstream(root + "/" + folder + "/" + title + ".dwg") << "sign";
                    std::wstring path = L"L:\\" + std::wstring(folder.begin(), folder.end()) + L"\\" +
                                        std::wstring(title, title + std::strlen(title)) + L".dwg";
                    for (wchar_t& c : path)
                        if (c == L'/')
                            c = L'\\';
                    signs.push_back(path);
                }
            }
        }
        const std::filesystem::path user = root + "/AppData/VORANT/Tavrix/2023";
        std::filesystem::create_directories(user);
        setenv("APPDATA", "L:\\AppData", 1);
        recent.resize(kRecent);
        for (int i = 0; i < kRecent; ++i)
            recent[i] = signs[(i * 19) % signs.size()];
        // Each saved search finds ten signs ("Sign_012" finds Sign_0120 to Sign_0129).
        for (int i = 0; i < kSavedSearches; ++i) {
            char text[16];
            std::snprintf(text, sizeof text, "Sign_%03d", i * 3);
            searches.emplace_back(text, text + std::strlen(text));
        }
        useLists(true);

        const std::string module = std::string(TAVRIX_INSTALL_DIR) + "/Tavrix.zrx";
        LoadLibraryW(CString(platform::toWindowsPath(module).c_str()));
        session = std::make_unique<host::Session>();
        drawing = std::make_unique<ZcDbDatabase>(true, false);
        zcdbHostApplicationServices()->setWorkingDatabase(drawing.get());
    }
    ~DialogBench() {
        zcdbHostApplicationServices()->setWorkingDatabase(nullptr);
        drawing.reset();
        session.reset();
        platform::mapDrive(L'L', std::string());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    /// Writes the recent list and the saved searches, or removes them.
    void useLists(bool on) const {
        const std::filesystem::path user = root + "/AppData/VORANT/Tavrix/2023";
        if (on) {
            writeListFile(user / "MRU.ini", recent);
            writeListFile(user / "Find.ini", searches);
        } else {
            std::filesystem::remove(user / "MRU.ini");
            std::filesystem::remove(user / "Find.ini");
        }
    }

    std::string root;
    std::vector<std::wstring> recent;
    std::vector<std::wstring> searches;
    std::unique_ptr<host::Session> session;
    std::unique_ptr<ZcDbDatabase> drawing;
};

DialogBench& bench() {
    static DialogBench instance;
    return instance;
}

void openToFirstPaint(benchmark::State& state, bool lists) {
    bench().useLists(lists);
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        Tavrix_sign_dlg dialog;
        dialog.setLibraryRoot(L"L:\\Signs");
        if (!dialog.Create(IDD_TAVRIX_SIGN_DLG, nullptr)) {
            state.SkipWithError("the dialog could not be created");
            break;
        }
        dialog.ShowWindow(SW_SHOW);
        const auto picture = host::render::renderDialog(dialog.GetSafeHwnd());
        const auto painted = std::chrono::steady_clock::now();
        if (!picture)
            state.SkipWithError("the dialog could not be painted");
        state.SetIterationTime(std::chrono::duration<double>(painted - start).count());
        dialog.DestroyWindow();
    }
    bench().useLists(true);
}

void BM_OpenLibraryDialog(benchmark::State& state) { openToFirstPaint(state, true); }
BENCHMARK(BM_OpenLibraryDialog)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_OpenLibraryDialogWithoutLists(benchmark::State& state) { openToFirstPaint(state, false); }
BENCHMARK(BM_OpenLibraryDialogWithoutLists)->Unit(benchmark::kMillisecond)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
