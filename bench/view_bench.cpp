// Frames of the drawing window while panning, on the sample office plan and on a big
// drawing (the codec benchmark's ~20 MB drawing: bench_dxf_read --generate FILE).
//   BM_PanDrag/<plan>     one frame while the middle button drags: the cached picture moved
//   BM_PanSettled/<plan>  the frame after the drag: the view drawn anew at its new place
//   BM_Scene/<plan>       the drawing turned into the renderer's scene (once per command)
// Frames per second are 1 / the time per iteration (the "fps" counter).
//   bench_view [--big FILE] [benchmark options]
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "host/db/Scene.h"
#include "host/render/DrawingView.h"
#include "platform/Paths.h"
#include "zcdbheaders.h"

namespace {

constexpr int kWidth = 1200, kHeight = 700;  // the drawing area of the default window

std::string& bigDrawing() {
    static std::string path;
    return path;
}

struct Plan {
    std::unique_ptr<ZcDbDatabase> db;
    host::render::Scene scene;
};

/// The drawing at path, opened once per program.
Plan* open(const std::string& path) {
    static std::vector<std::pair<std::string, std::unique_ptr<Plan>>> plans;
    for (auto& [p, plan] : plans)
        if (p == path)
            return plan.get();
    auto plan = std::make_unique<Plan>();
    plan->db = std::make_unique<ZcDbDatabase>(false, true);
    if (plan->db->readDwgFile(platform::toWindowsPath(path).c_str()) != Zcad::eOk)
        return nullptr;
    plan->scene = host::db::blockScene(plan->db->modelSpaceId());
    plans.emplace_back(path, std::move(plan));
    return plans.back().second.get();
}

std::string pathOf(int which) {
    return which == 0 ? std::string(TAVRIX_INSTALL_DIR) + "/Samples/Office.dwg" : bigDrawing();
}

void frames(benchmark::State& state, bool settle) {
    const std::string path = pathOf(static_cast<int>(state.range(0)));
    Plan* plan = path.empty() ? nullptr : open(path);
    if (!plan) {
        state.SkipWithError(path.empty() ? "no --big FILE given" : "the drawing did not open");
        return;
    }
    host::render::DrawingView view;
    view.setScene(plan->scene);
    view.resize(kWidth, kHeight);
    view.zoomExtents();
    view.zoomAt(kWidth / 2.0, kHeight / 2.0, 2.0);  // half the plan in the window, as one works
    cairo_surface_t* window = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_t* cr = cairo_create(window);
    view.paint(cr);
    int step = 0;
    for (auto _ : state) {
        // Back and forth, so that the view stays over the plan.
        const double dx = (step++ / 20) % 2 ? -6 : 6;
        view.pan(dx, 2);
        view.paint(cr, settle);
        cairo_surface_flush(window);
    }
    state.counters["fps"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["primitives"] = static_cast<double>(plan->scene.items.size());
    cairo_destroy(cr);
    cairo_surface_destroy(window);
}

void BM_PanDrag(benchmark::State& state) { frames(state, false); }
void BM_PanSettled(benchmark::State& state) { frames(state, true); }

void BM_Scene(benchmark::State& state) {
    const std::string path = pathOf(static_cast<int>(state.range(0)));
    Plan* plan = path.empty() ? nullptr : open(path);
    if (!plan) {
        state.SkipWithError(path.empty() ? "no --big FILE given" : "the drawing did not open");
        return;
    }
    for (auto _ : state)
        benchmark::DoNotOptimize(host::db::blockScene(plan->db->modelSpaceId()));
}

// 0: the sample office plan, 1: the big drawing.
BENCHMARK(BM_PanDrag)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PanSettled)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Scene)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strcmp(argv[i], "--big") == 0 && i + 1 < argc) {
            bigDrawing() = argv[++i];
            continue;
        }
        rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    benchmark::Initialize(&count, rest.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
