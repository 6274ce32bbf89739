// Benchmark of the DXF reader on a generated ~20 MB drawing (lines, polylines, texts,
// block references with attributes, hatches).
//   bench_dxf_read                     Google Benchmark run (reading MB/s)
//   bench_dxf_read --generate FILE     writes the drawing to FILE
//   bench_dxf_read --time FILE [N]     reads FILE N times (default 3), prints the best seconds
#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>

#include "GeneratedDrawing.h"
#include "host/dxf/Reader.h"
#include "host/dxf/Writer.h"

using namespace host::dxf;

namespace {

/// The drawing text, about 20 MB.
const std::string& drawing() {
    // The text is built once, on the first call. A 100-group sample gives the size per group: if
    // it writes 500,000 bytes, perGroup is 5,000, and 20e6 / 5,000 = 4,000 groups are generated.
    static const std::string text = [] {
        auto small = writeString(bench::generatedDrawing(100));
        std::size_t perGroup = small->size() / 100;
        return *writeString(bench::generatedDrawing(static_cast<int>(20.0e6 / static_cast<double>(perGroup))));
    }();
    return text;
}

void BM_ReadChecked(benchmark::State& state) {
    const std::string& text = drawing();
    for (auto _ : state) {
        // This is the default read mode, timed beside ReadMode::Strict below on the same text.
        auto doc = read(text);
        if (!doc)
            state.SkipWithError(doc.status().toString().c_str());
        // This keeps the parsed result from being optimised away, so the read is really done.
        benchmark::DoNotOptimize(doc);
    }
    // Counting the input bytes makes the report a reading rate in bytes per second.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadChecked)->Unit(benchmark::kMillisecond);

void BM_ReadStrict(benchmark::State& state) {
    const std::string& text = drawing();
    for (auto _ : state) {
        auto doc = read(text, {ReadMode::Strict});
        if (!doc)
            state.SkipWithError(doc.status().toString().c_str());
        benchmark::DoNotOptimize(doc);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_ReadStrict)->Unit(benchmark::kMillisecond);

void BM_Write(benchmark::State& state) {
    // The document is parsed once and kept across runs, so only the writing is timed.
    static const Document doc = *read(drawing());
    for (auto _ : state) {
        auto text = writeString(doc);
        benchmark::DoNotOptimize(text);
    }
    // The bytes counted are those of the input text, not of the text just written.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * drawing().size()));
}
BENCHMARK(BM_Write)->Unit(benchmark::kMillisecond);

int timeFile(const char* path, int runs) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    // The whole file is in memory before timing starts, so only the parse is measured.
    std::string text = s.str();
    // Any real run beats 1e9 s. With runs of 0, or an N that atoi reads as 0, no run happens and
    // 1000000000.000000 is printed.
    double best = 1e9;
    for (int i = 0; i < runs; ++i) {
        auto t0 = std::chrono::steady_clock::now();
        auto doc = read(text);
        auto t1 = std::chrono::steady_clock::now();
        if (!doc) {
            std::fprintf(stderr, "%s\n", doc.status().toString().c_str());
            // The first failed read stops the runs and exits with status 1.
            return 1;
        }
        best = std::min(best, std::chrono::duration<double>(t1 - t0).count());
    }
    std::printf("%.6f\n", best);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--generate") == 0) {
        // This writes exactly the text the benchmarks read, so `--time` can be run on the same
        // drawing.
        std::ofstream(argv[2], std::ios::binary) << drawing();
        return 0;
    }
    if (argc >= 3 && std::strcmp(argv[1], "--time") == 0)
        return timeFile(argv[2], argc >= 4 ? std::atoi(argv[3]) : 3);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
