// Loading times of a 50,000-line "Alias.csv" and of a 50,000-line list file, plus the
// writing of that list file and the splitting of alias lines.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "report/SignNamesAliases.h"
#include "support/FileEntry.h"
#include "support/TextFile.h"
#include "support/UI_StringArray.h"

namespace {

constexpr int kLines = 50000;

/// A file in the Linux temporary folder and its Z: path for the plug-in's code.
struct BenchFile {
    // The process id in the name keeps two runs from sharing a file. TMPDIR is used only when it
    // is set and not empty; otherwise the file goes in /tmp.
    explicit BenchFile(const char* name) {
        const char* folder = std::getenv("TMPDIR");
        linuxPath =
            std::string(folder && *folder ? folder : "/tmp") + "/tavrix-bench-" + std::to_string(getpid()) + "-" + name;
        // The Z: path is the Linux path with every slash turned into a backslash, each byte
        // widened on its own: /tmp/tavrix-bench-42-Alias.csv becomes
        // Z:\tmp\tavrix-bench-42-Alias.csv.
        std::wstring wide = L"Z:";
        for (char ch : linuxPath)
            wide.push_back(ch == '/' ? L'\\' : static_cast<wchar_t>(ch));
        windowsPath = CString(wide);
    }
    // Only the Linux file is removed; the wide path needs no cleanup.
    ~BenchFile() { std::remove(linuxPath.c_str()); }
    void write(const std::string& bytes) const {
        // Binary mode writes the bytes unchanged, so the CR LF endings and the leading byte pairs
        // of the list file reach the reader as built.
        FILE* file = std::fopen(linuxPath.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }
    std::string linuxPath;
    CString windowsPath;
};

// Builds 50,000 lines of three semicolon-separated fields ending in CR LF. The third field repeats
// every 97 lines, so many lines share it.
std::string aliasBytes() {
    std::string bytes;
    for (int i = 0; i < kLines; ++i) {
        bytes += "BHP_" + std::to_string(i) + ";Kierunek drogi ewakuacyjnej \xB9\xEA nr " + std::to_string(i) +
                 ";extra " + std::to_string(i % 97) + "\r\n";
    }
    return bytes;
}

// The paths spread over 40 group folders. The text is stored as UTF-16 little-endian behind the FF
// FE byte-order mark.
std::string listBytes() {
    std::u16string text;
    for (int i = 0; i < kLines; ++i) {
        const std::string line = "C:\\Program Files\\VORANT\\Tavrix\\Templates\\Signs\\Group " +
                                 std::to_string(i % 40) + "\\BHP_" + std::to_string(i) + ".dwg\r\n";
        text.append(line.begin(), line.end());
    }
    std::string bytes = "\xFF\xFE";
    // Each 16-bit unit is written low byte first: 'C' (0x43) becomes the bytes 43 00.
    for (char16_t unit : text) {
        bytes.push_back(static_cast<char>(unit & 0xFF));
        bytes.push_back(static_cast<char>(unit >> 8));
    }
    return bytes;
}

void BM_LoadAliasFile(benchmark::State& state) {
    BenchFile file("Alias.csv");
    file.write(aliasBytes());
    for (auto _ : state) {
        // Unloading outside the timed part makes each timed load start from nothing, not on top of
        // the previous load.
        state.PauseTiming();
        SignNamesAliases::unload();
        state.ResumeTiming();
        SignNamesAliases::load(file.windowsPath);
        benchmark::DoNotOptimize(SignNamesAliases::isLoaded());
    }
    // Unloading once more after the loop keeps the last load from outliving this benchmark.
    SignNamesAliases::unload();
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_LoadAliasFile)->Unit(benchmark::kMillisecond);

void BM_ReadListFile(benchmark::State& state) {
    BenchFile file("MRU.ini");
    file.write(listBytes());
    // The entry is made once, so only readLines is timed.
    const FileEntry entry(file.windowsPath);
    for (auto _ : state) {
        UI_StringArray lines;
        entry.readLines(lines);
        benchmark::DoNotOptimize(lines.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_ReadListFile)->Unit(benchmark::kMillisecond);

void BM_WriteListFile(benchmark::State& state) {
    BenchFile source("source.ini");
    source.write(listBytes());
    // The lines are read once from a separate source file, untimed, so every timed iteration
    // writes the same 50,000 lines to the target.
    UI_StringArray lines;
    FileEntry(source.windowsPath).readLines(lines);
    BenchFile target("Favourites.ini");
    TextFile file(target.windowsPath);
    for (auto _ : state)
        benchmark::DoNotOptimize(file.writeLines(lines));
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_WriteListFile)->Unit(benchmark::kMillisecond);

void BM_SplitAliasLines(benchmark::State& state) {
    // One fixed three-field line, split 50,000 times per iteration into the same fields array.
    const CString line(L"BHP_12345;Kierunek drogi ewakuacyjnej w lewo;extra 17");
    UI_StringArray fields;
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i)
            splitText(line, L";", fields, false);
        benchmark::DoNotOptimize(fields.GetSize());
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_SplitAliasLines)->Unit(benchmark::kMillisecond);

void BM_RemoveDuplicates(benchmark::State& state) {
    UI_StringArray source;
    // i % 25,000 gives the values 0 to 24,999 twice each, so half of the 50,000 entries repeat an
    // earlier one.
    for (int i = 0; i < kLines; ++i)
        source.Add(CString(std::to_wstring(i % (kLines / 2)).c_str()));
    for (auto _ : state) {
        // Each iteration copies the source list, so every call gets the same 50,000 entries; the
        // copy is inside the timing.
        UI_StringArray list(source);
        benchmark::DoNotOptimize(removeDuplicates(list));
    }
    state.SetItemsProcessed(state.iterations() * kLines);
}
BENCHMARK(BM_RemoveDuplicates)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
