// The library browser on a large library: 20,000 signs in 2,000 folders and an alias table
// of 20,000 names. The filter runs on every keystroke (indexed, and by scanning the alias
// table as a reference); the find searches the folders, measured beside `find -iname` on the
// same tree; the library tree's build and the thumbnails of the sign list.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "library/AllSigns_list.h"
#include "library/SignSearch.h"
#include "library/Tavrix_Signs_DirTree.h"
#include "report/SignNamesAliases.h"
#include "support/UI_StringArray.h"

namespace {

constexpr int kFolders = 2000;
constexpr int kSignsPerFolder = 10;

/// A library on disk below a temporary folder mapped as drive L:, its sign paths and an alias
/// file whose names are those of the signs.
class BenchLibrary {
public:
    BenchLibrary() {
        std::string pattern = (std::filesystem::temp_directory_path() / "tavrix-library-XXXXXX").string();
        root = mkdtemp(pattern.data());
        platform::mapDrive(L'L', root);
        std::ofstream aliases(root + "/Alias.csv", std::ios::binary);
        for (int folder = 0; folder < kFolders; ++folder) {
            const std::string group = "Group " + std::to_string(folder / 100);
            const std::string name = "Folder " + std::to_string(folder);
            std::filesystem::create_directories(root + "/" + group + "/" + name);
            for (int i = 0; i < kSignsPerFolder; ++i) {
                const int number = folder * kSignsPerFolder + i;
                // One sign in a hundred is an exit sign by its name.
                const std::string title = (number % 100 == 7 ? "EXIT_" : "BHP_") + std::to_string(number);
                std::ofstream(root + "/" + group + "/" + name + "/" + title + ".dwg") << "sign";
                signs.Add(CString(("L:\\" + group + "\\" + name + "\\" + title + ".dwg").c_str()));
                aliases << title << ";Znak bezpiecze\xF1stwa nr " << number
                        << (number % 250 == 3 ? " drzwi ewakuacyjne" : "") << "\r\n";
            }
        }
    }
    ~BenchLibrary() {
        platform::mapDrive(L'L', std::string());
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    std::string root;
    UI_StringArray signs;
};

BenchLibrary& library() {
    static BenchLibrary instance;
    return instance;
}

/// Processor time (user + system) used so far by the finished child processes, in ms.
double childProcessorMs() {
    rusage usage{};
    getrusage(RUSAGE_CHILDREN, &usage);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

/// Runs a shell command once per iteration; the counter child_cpu_ms is the command's own
/// processor time per run, to set beside the processor time of the plug-in's work on a
/// machine that is not idle.
void runCommand(benchmark::State& state, const std::string& command) {
    const double before = childProcessorMs();
    for (auto _ : state) {
        if (std::system(command.c_str()) != 0)
            state.SkipWithError("command failed");
    }
    state.counters["child_cpu_ms"] =
        benchmark::Counter(childProcessorMs() - before, benchmark::Counter::kAvgIterations);
}

void loadAliases() {
    if (!SignNamesAliases::isLoaded())
        SignNamesAliases::load(L"L:\\Alias.csv");
}

// One keystroke of the filter with nothing selected: the text matches few titles, so the
// description is asked for nearly every sign.
void BM_FilterKeystroke(benchmark::State& state) {
    BenchLibrary& lib = library();
    loadAliases();
    for (auto _ : state) {
        UI_StringArray result;
        filterSignPaths(lib.signs, CString(), L"ewak", result);
        benchmark::DoNotOptimize(result.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * lib.signs.GetSize());
}
BENCHMARK(BM_FilterKeystroke)->Unit(benchmark::kMillisecond);

void BM_FilterKeystrokeScanningAliases(benchmark::State& state) {
    BenchLibrary& lib = library();
    loadAliases();
    for (auto _ : state) {
        UI_StringArray result;
        filterSignPathsByScan(lib.signs, CString(), L"ewak", result);
        benchmark::DoNotOptimize(result.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * lib.signs.GetSize());
}
BENCHMARK(BM_FilterKeystrokeScanningAliases)->Unit(benchmark::kMillisecond)->Iterations(1);

// The find over the whole library, and `find -iname` with the same pattern on the same tree.
void BM_FindInLibrary(benchmark::State& state) {
    library();
    for (auto _ : state) {
        UI_StringArray result;
        findSignFiles(L"L:", UI_StringArray(), UI_StringArray(), L"exit", result);
        benchmark::DoNotOptimize(result.GetSize());
    }
}
BENCHMARK(BM_FindInLibrary)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindCommandOnTheSameTree(benchmark::State& state) {
    runCommand(state, "find '" + library().root + "' -iname '*exit*.dwg' > /dev/null");
}
BENCHMARK(BM_FindCommandOnTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// The library tree: mirroring 2,000 folders and remembering their 20,000 signs, beside
// `find` listing the same tree.
void BM_BuildLibraryTree(benchmark::State& state) {
    library();
    CWnd parent;
    parent.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0);
    for (auto _ : state) {
        Tavrix_Signs_DirTree tree;
        tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 200, 400), &parent, 1);
        tree.addFolder(L"L:", nullptr);
        benchmark::DoNotOptimize(tree.allSigns.GetSize());
        tree.DestroyWindow();
    }
    parent.DestroyWindow();
}
BENCHMARK(BM_BuildLibraryTree)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FindListingTheSameTree(benchmark::State& state) {
    runCommand(state, "find '" + library().root + "' > /dev/null");
}
BENCHMARK(BM_FindListingTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first page of 16 thumbnails of sample signs with stored previews, each made from its
// file (a fresh path each time, so the cache has none of them), and a cache hit.
void BM_FirstPageOfThumbnails(benchmark::State& state) {
    const std::string sample = std::string(TAVRIX_INSTALL_DIR) + "/Templates/Signs/Safe condition/E001.dwg";
    const std::string folder = library().root + "/Thumbnails";
    std::filesystem::create_directories(folder);
    CWnd parent;
    parent.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 800, 800), nullptr, 0);
    AllSigns_list list;
    list.Create(WS_CHILD | LVS_ICON, CRect(0, 0, 760, 600), &parent, 1);
    list.setPreviewSize(92);
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        UI_StringArray paths;
        for (int i = 0; i < 16; ++i) {
            const std::string name = "sign" + std::to_string(round) + "_" + std::to_string(i) + ".dwg";
            std::filesystem::copy_file(sample, folder + "/" + name, std::filesystem::copy_options::overwrite_existing);
            paths.Add(CString((L"L:\\Thumbnails\\" + std::wstring(name.begin(), name.end())).c_str()));
        }
        ++round;
        state.ResumeTiming();
        list.clearItems();
        list.addSignItems(paths);
        benchmark::DoNotOptimize(list.GetItemCount());
    }
    list.DestroyWindow();
    parent.DestroyWindow();
}
BENCHMARK(BM_FirstPageOfThumbnails)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ThumbnailCacheHit(benchmark::State& state) {
    const std::string sample = std::string(TAVRIX_INSTALL_DIR) + "/Templates/Signs/Safe condition/E001.dwg";
    std::filesystem::copy_file(sample, library().root + "/Hit.dwg", std::filesystem::copy_options::overwrite_existing);
    UI_DwgListCtrl list;
    const CString path(L"L:\\Hit.dwg");
    list.imageIndexFor(path);
    for (auto _ : state)
        benchmark::DoNotOptimize(list.imageIndexFor(path));
}
BENCHMARK(BM_ThumbnailCacheHit)->Unit(benchmark::kNanosecond);

}  // namespace

BENCHMARK_MAIN();
