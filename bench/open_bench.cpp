// Benchmark of opening (and opening and saving) big drawings, side by side with libdime
// reading the same files: generated drawings of about 13 MB and 55 MB (lines, polylines,
// texts, block references with attributes, hatches). Besides the time, each run reports the
// peak memory of a process that does only that one thing, and its ratio to the file's size.
//   bench_open                          Google Benchmark run
//   bench_open --generate FILE MB       writes a drawing of about MB megabytes to FILE
//   bench_open --once open|save|dime FILE   one open (save: and a save beside it; dime: one
//                                       libdime read) in this process, for /usr/bin/time -v
#include <benchmark/benchmark.h>

#include <sys/resource.h>
#include <sys/wait.h>
#include <spawn.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "host/dxf/Writer.h"
#include "platform/Paths.h"
#include "zcdbheaders.h"

#ifdef TAVRIX_HAVE_LIBDIME
#include <dime/Input.h>
#include <dime/Model.h>
#endif

extern char** environ;

namespace {

using namespace host::dxf;

/// One group of 17 entities and two attributes; `groups` of them make the drawing.
Document generate(int groups) {
    Document doc = newDocument();
    doc.addLayer("Walls", 1);
    doc.addLayer("Signs", 3);
    Block& sign = doc.addBlock("SIGN");
    sign.entities.push_back(makeCircle({0, 0, 0}, 5));
    sign.entities.push_back(makeAttdef("NAME", "Name", "EXIT", {0, -7, 0}, 2.5));
    sign.entities.push_back(makeAttdef("CODE", "Code", "E1", {0, -10, 0}, 2.5));
    for (int g = 0; g < groups; ++g) {
        const double x = (g % 100) * 100.0, y = (g / 100) * 100.0;
        for (int i = 0; i < 10; ++i) {
            Entity l = makeLine({x + i * 1.1, y + i * 0.7, 0}, {x + i * 3.3 + 0.123456789, y + 50.987654321, 0});
            l.layer = "Walls";
            doc.entities.push_back(std::move(l));
        }
        for (int p = 0; p < 2; ++p) {
            std::vector<LwVertex> v;
            for (int i = 0; i < 10; ++i) v.push_back({x + i * 2.5 + p, y + std::sin(i) * 10.0, 0, 0, i % 3 ? 0.0 : 0.25});
            doc.entities.push_back(makeLwPolyline(std::move(v), p == 1));
        }
        for (int t = 0; t < 3; ++t)
            doc.entities.push_back(makeText({x + t * 10, y - 5, 0}, 2.5, "Room " + std::to_string(g * 3 + t)));
        Entity ins = makeInsert("SIGN", {x + 20, y + 20, 0});
        ins.layer = "Signs";
        ins.children.push_back(makeAttrib("NAME", "EXIT " + std::to_string(g), {x + 20, y + 13, 0}, 2.5));
        ins.children.push_back(makeAttrib("CODE", "E" + std::to_string(g % 7), {x + 20, y + 10, 0}, 2.5));
        doc.entities.push_back(std::move(ins));
        Hatch h;
        HatchPath path;
        path.vertices = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
        h.paths.push_back(path);
        doc.entities.push_back(makeEntity("HATCH", std::move(h)));
    }
    return doc;
}

bool generateFile(const std::string& path, double megabytes) {
    const auto small = writeString(generate(100));
    if (!small) return false;
    const double perGroup = static_cast<double>(small->size()) / 100;
    return static_cast<bool>(writeFile(generate(static_cast<int>(megabytes * 1e6 / perGroup)), path));
}

/// The drawing of about `megabytes` MB, made once per run of the program.
const std::string& drawingFile(int megabytes) {
    static std::map<int, std::string> files;
    auto [it, fresh] = files.try_emplace(megabytes);
    if (fresh) {
        it->second = (std::filesystem::temp_directory_path() /
                      ("bench_open_" + std::to_string(::getpid()) + "_" + std::to_string(megabytes) + ".dxf"))
                         .string();
        if (!generateFile(it->second, megabytes)) it->second.clear();
        std::atexit([] {
            for (const auto& [mb, path] : files) std::remove(path.c_str());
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
    if (!in.setFile(path.c_str())) return false;
    dimeModel model;
    return model.read(&in);
}
#endif

/// One operation in this process; the exit status tells whether it worked.
int once(const std::string& what, const std::string& path) {
    if (what == "open" || what == "save") {
        ZcDbDatabase db(false, true);
        if (!openDrawing(db, path)) return 1;
        if (what == "save" && !saveDrawing(db, path + ".saved.dxf")) return 1;
        std::remove((path + ".saved.dxf").c_str());
        return 0;
    }
#ifdef TAVRIX_HAVE_LIBDIME
    if (what == "dime") return dimeRead(path) ? 0 : 1;
#endif
    return 2;
}

/// Peak resident memory in MB of a fresh process of this program doing `what` once; 0 when
/// it failed.
double peakMegabytes(const std::string& what, const std::string& path) {
    const std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string a0 = self, a1 = "--once", a2 = what, a3 = path;
    char* argv[] = {a0.data(), a1.data(), a2.data(), a3.data(), nullptr};
    pid_t pid = 0;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, environ) != 0) return 0;
    int status = 0;
    struct rusage usage {};
    if (::wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return 0;
    return static_cast<double>(usage.ru_maxrss) / 1024.0;  // ru_maxrss is in KiB
}

void reportMemory(benchmark::State& state, const std::string& what, const std::string& path) {
    const double fileMb = static_cast<double>(std::filesystem::file_size(path)) / (1024.0 * 1024.0);
    const double peak = peakMegabytes(what, path);
    if (peak == 0) state.SkipWithError(("the " + what + " process failed").c_str());
    state.counters["file_MiB"] = fileMb;
    state.counters["peak_MiB"] = peak;
    state.counters["peak_per_file"] = peak / fileMb;
}

void BM_Open(benchmark::State& state) {
    const std::string& path = drawingFile(static_cast<int>(state.range(0)));
    if (path.empty()) return state.SkipWithError("the drawing could not be generated");
    for (auto _ : state) {
        ZcDbDatabase db(false, true);
        if (!openDrawing(db, path)) state.SkipWithError("the drawing did not open");
    }
    reportMemory(state, "open", path);
}

void BM_OpenAndSave(benchmark::State& state) {
    const std::string& path = drawingFile(static_cast<int>(state.range(0)));
    if (path.empty()) return state.SkipWithError("the drawing could not be generated");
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
    if (path.empty()) return state.SkipWithError("the drawing could not be generated");
    for (auto _ : state)
        if (!dimeRead(path)) state.SkipWithError("libdime did not read the drawing");
    reportMemory(state, "dime", path);
}
BENCHMARK(BM_LibdimeRead)->Arg(13)->Arg(55)->Unit(benchmark::kMillisecond);
#endif

BENCHMARK(BM_Open)->Arg(13)->Arg(55)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSave)->Arg(13)->Arg(55)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 4 && std::strcmp(argv[1], "--generate") == 0) return generateFile(argv[2], std::atof(argv[3])) ? 0 : 1;
    if (argc >= 4 && std::strcmp(argv[1], "--once") == 0) return once(argv[2], argv[3]);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
