// Benchmark of opening (and opening and saving) big drawings, side by side with libdime
// reading the same files: generated drawings of about 13 MB and 55 MB (lines, polylines,
// texts, block references with attributes, hatches). Besides the time, each run reports the
// peak memory of a process that does only that one thing, and its ratio to the file's size.
//   bench_open                          Google Benchmark run
//   bench_open --generate FILE MB       writes a drawing of about MB megabytes to FILE
//   bench_open --once open|save|dime FILE   one open (save: and a save; dime: one libdime
//                                       read) in this process; prints its peak memory
//                                       (save: and what the save added to the open drawing)
#include <benchmark/benchmark.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "GeneratedDrawing.h"
#include "host/dxf/Writer.h"
#include "platform/Paths.h"
#include "zcdbheaders.h"

#ifdef TAVRIX_HAVE_LIBDIME
#include <dime/Input.h>
#include <dime/Model.h>
#endif

namespace {

using namespace host::dxf;

bool generateFile(const std::string& path, double megabytes) {
    const auto small = writeString(bench::generatedDrawing(100));
    if (!small)
        return false;
    const double perGroup = static_cast<double>(small->size()) / 100;
    return static_cast<bool>(writeFile(bench::generatedDrawing(static_cast<int>(megabytes * 1e6 / perGroup)), path));
}

/// The drawing of about `megabytes` MB, made once per run of the program.
const std::string& drawingFile(int megabytes) {
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(megabytes);
    if (fresh) {
        it->second = (std::filesystem::temp_directory_path() /
                      ("bench_open_" + std::to_string(::getpid()) + "_" + std::to_string(megabytes) + ".dxf"))
                         .string();
        if (!generateFile(it->second, megabytes))
            it->second.clear();
        std::atexit([] {
            for (const auto& [mb, path] : files)
                std::remove(path.c_str());
        });
    }
    return it->second;
}

bool openDrawing(ZcDbDatabase& db, const std::string& path) {
    return db.readDwgFile(platform::toWindowsPath(path).c_str()) == Zcad::eOk;
}

bool saveDrawing(ZcDbDatabase& db, const std::string& path) {
    return db.saveAs(platform::toWindowsPath(path).c_str()) == Zcad::eOk;
}

#ifdef TAVRIX_HAVE_LIBDIME
bool dimeRead(const std::string& path) {
    dimeInput in;
    if (!in.setFile(path.c_str()))
        return false;
    dimeModel model;
    return model.read(&in);
}
#endif

/// A figure of this process's memory in KiB from /proc/self/status: "VmHWM:" the peak
/// resident memory (it starts afresh at exec), "VmRSS:" the resident memory now.
long statusKib(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::atol(line.c_str() + std::strlen(field));
    return 0;
}
long peakKib() { return statusKib("VmHWM:"); }

/// Starts the peak resident memory afresh from what is resident now; false where the
/// kernel does not allow it.
bool resetPeak() {
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

/// One operation in this process; prints its peak memory, and the exit status tells
/// whether it worked.
int once(const std::string& what, const std::string& path) {
    bool ok = false;
    long saveAdded = -1;
    if (what == "open" || what == "save") {
        ZcDbDatabase db(false, true);
        ok = openDrawing(db, path);
        if (ok && what == "save") {
            // What the save needs beyond the open drawing: the peak during the save over
            // what was resident before it.
            const long before = statusKib("VmRSS:");
            const long openPeak = peakKib();
            const bool reset = resetPeak();
            ok = saveDrawing(db, path + ".saved.dxf");
            if (reset)
                saveAdded = peakKib() - before;
            std::printf("peak_kib %ld\n", std::max(openPeak, peakKib()));
            if (saveAdded >= 0)
                std::printf("save_added_kib %ld\n", saveAdded);
            std::remove((path + ".saved.dxf").c_str());
            return ok ? 0 : 1;
        }
    }
#ifdef TAVRIX_HAVE_LIBDIME
    if (what == "dime")
        ok = dimeRead(path);
#endif
    std::printf("peak_kib %ld\n", peakKib());
    return ok ? 0 : 1;
}

struct ProcessMemory {
    double peakMib = 0;        ///< 0 when the process failed
    double saveAddedMib = -1;  ///< what a save added to the open drawing; -1 when not measured
};

/// The memory of a fresh process of this program doing `what` once.
ProcessMemory processMemory(const std::string& what, const std::string& path) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    const std::string command = "'" + self + "' --once " + what + " '" + path + "'";
    std::FILE* child = ::popen(command.c_str(), "r");
    if (!child)
        return {};
    long kib = 0, added = -1;
    const int read = std::fscanf(child, "peak_kib %ld save_added_kib %ld", &kib, &added);
    const int status = ::pclose(child);
    if (read < 1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0)
        return {};
    return {static_cast<double>(kib) / 1024.0, added < 0 ? -1 : static_cast<double>(added) / 1024.0};
}

void reportMemory(benchmark::State& state, const std::string& what, const std::string& path) {
    const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    const ProcessMemory memory = processMemory(what, path);
    if (memory.peakMib == 0)
        state.SkipWithError(("the " + what + " process failed").c_str());
    state.counters["file_MiB"] = fileMb;
    state.counters["peak_MiB"] = memory.peakMib;
    state.counters["peak_per_file"] = memory.peakMib / fileMb;
    if (memory.saveAddedMib >= 0) {
        state.counters["save_added_MiB"] = memory.saveAddedMib;
        state.counters["save_added_per_file"] = memory.saveAddedMib / fileMb;
    }
}

void BM_Open(benchmark::State& state) {
    const std::string& path = drawingFile(static_cast<int>(state.range(0)));
    if (path.empty())
        return state.SkipWithError("the drawing could not be generated");
    for (auto _ : state) {
        ZcDbDatabase db(false, true);
        if (!openDrawing(db, path))
            state.SkipWithError("the drawing did not open");
    }
    reportMemory(state, "open", path);
}

void BM_OpenAndSave(benchmark::State& state) {
    const std::string& path = drawingFile(static_cast<int>(state.range(0)));
    if (path.empty())
        return state.SkipWithError("the drawing could not be generated");
    for (auto _ : state) {
        ZcDbDatabase db(false, true);
        if (!openDrawing(db, path) || !saveDrawing(db, path + ".saved.dxf"))
            state.SkipWithError("the drawing did not open and save");
    }
    std::remove((path + ".saved.dxf").c_str());
    reportMemory(state, "save", path);
}

#ifdef TAVRIX_HAVE_LIBDIME
void BM_LibdimeRead(benchmark::State& state) {
    const std::string& path = drawingFile(static_cast<int>(state.range(0)));
    if (path.empty())
        return state.SkipWithError("the drawing could not be generated");
    for (auto _ : state)
        if (!dimeRead(path))
            state.SkipWithError("libdime did not read the drawing");
    reportMemory(state, "dime", path);
}
BENCHMARK(BM_LibdimeRead)->Arg(13)->Arg(55)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_Open)->Arg(13)->Arg(55)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSave)->Arg(13)->Arg(55)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--generate") == 0)
        return generateFile(argv[2], std::atof(argv[3])) ? 0 : 1;
    if (argc >= 4 && std::strcmp(argv[1], "--once") == 0)
        return once(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
