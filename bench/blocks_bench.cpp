// Benchmark of opening (and opening and saving) drawings with many block definitions: a
// chain of nested blocks, each holding a line and a reference to the one before it.
//   bench_blocks            Google Benchmark run over 5,000 to 40,000 blocks
// Time per block should stay flat as the count grows.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <unistd.h>

#include "platform/Paths.h"
#include "zcdbheaders.h"

namespace {

// Block Bi holds a line from (0,0) to (1,i), and every block after B0 also inserts the block
// before it. The one INSERT in ENTITIES names the last block, so reaching every definition means
// following a nesting chain that is `blocks` deep. The function expects at least one block.
std::string chainDrawing(int blocks) {
    std::string s = "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1024\n0\nENDSEC\n0\nSECTION\n2\nBLOCKS\n";
    // About 200 bytes are reserved per block, so the string does not keep reallocating while it
    // grows to tens of thousands of blocks.
    s.reserve(static_cast<std::size_t>(blocks) * 200);
    for (int i = 0; i < blocks; ++i) {
        std::string name = "B" + std::to_string(i);
        s += "0\nBLOCK\n8\n0\n2\n" + name + "\n70\n0\n10\n0\n20\n0\n30\n0\n3\n" + name + "\n";
        s += "0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n" + std::to_string(i) + "\n31\n0\n";
        if (i > 0)
            s += "0\nINSERT\n8\n0\n2\nB" + std::to_string(i - 1) + "\n10\n1\n20\n0\n30\n0\n";
        s += "0\nENDBLK\n8\n0\n";
    }
    s += "0\nENDSEC\n0\nSECTION\n2\nENTITIES\n0\nINSERT\n8\n0\n2\nB" + std::to_string(blocks - 1) +
         "\n10\n0\n20\n0\n30\n0\n0\nENDSEC\n0\nEOF\n";
    return s;
}

std::string tempFile(const char* name, int blocks) {
    // The process id and block count keep each argument's files, and each concurrent run's files,
    // apart.
    return "/tmp/bench_blocks_" + std::to_string(::getpid()) + "_" + std::to_string(blocks) + name;
}

void open(benchmark::State& state, bool save) {
    const int blocks = static_cast<int>(state.range(0));
    const std::string in = tempFile(".dwg", blocks), out = tempFile("_saved.dwg", blocks);
    // The file is written once, before the timed loop. The temporary stream is closed at the end
    // of this statement, so the text is on disk before the first read.
    std::ofstream(in, std::ios::binary) << chainDrawing(blocks);
    const std::wstring inPath = platform::toWindowsPath(in), outPath = platform::toWindowsPath(out);
    for (auto _ : state) {
        // A fresh database is made each iteration, so every open starts empty. Its destruction at
        // the end of the iteration falls inside the timing.
        ZcDbDatabase db(false, true);
        if (db.readDwgFile(inPath.c_str()) != Zcad::eOk)
            state.SkipWithError("the drawing did not open");
        if (save && db.saveAs(outPath.c_str()) != Zcad::eOk)
            state.SkipWithError("the drawing was not saved");
    }
    // An iteration-invariant rate is blocks × iterations ÷ time, and kInvert turns it into time
    // per block. For example, 40,000 blocks in 2 s per iteration gives 50 µs.
    state.counters["us_per_block"] = benchmark::Counter(
        static_cast<double>(blocks), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    // The saved file does not exist when `save` is false; the failed remove is ignored.
    std::remove(in.c_str());
    std::remove(out.c_str());
}

void BM_OpenBlocks(benchmark::State& state) { open(state, false); }
void BM_OpenAndSaveBlocks(benchmark::State& state) { open(state, true); }

}  // namespace

BENCHMARK(BM_OpenBlocks)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OpenAndSaveBlocks)->Arg(5000)->Arg(10000)->Arg(20000)->Arg(40000)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
