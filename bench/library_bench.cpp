// The library browser on a large library: 20,000 signs in 2,000 folders and an alias table
// of 20,000 names. The filter runs on every keystroke (indexed, and by scanning the alias
// table as a reference); the find searches the folders, measured beside `find -iname` on the
// same tree.
#include <benchmark/benchmark.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/Paths.h"
#include "library/SignSearch.h"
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
    const std::string command = "find '" + library().root + "' -iname '*exit*.dwg' > /dev/null";
    for (auto _ : state) {
        const int status = std::system(command.c_str());
        if (status != 0)
            state.SkipWithError("find failed");
    }
}
BENCHMARK(BM_FindCommandOnTheSameTree)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
