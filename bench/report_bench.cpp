// The signs report on a plan of 20,000 sign references of 500 kinds, in random order.
//   BM_GroupByBlock     the report's grouping of the 20,000 selected references
//   BM_GroupOneByOne    the same grouping comparing every item with every group found so
//                       far, both objects opened for each comparison (one run: it is slow)
//   BM_ReportCommand    "TavrixReport" with the plug-in loaded: select ALL, group, write the
//                       500-row table, Enter at the position prompt
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <unistd.h>

#include "LiteralGrouping.h"
#include "host/Session.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "zcdbheaders.h"

namespace {

constexpr int kSigns = 500;
constexpr int kReferences = 20000;

/// A drawing with kSigns block definitions (a circle and an attribute definition each) and
/// kReferences references of them in random order; the working database while it lives.
class Plan {
public:
    Plan() : db_(std::make_unique<ZcDbDatabase>(true, false)) {
        zcdbHostApplicationServices()->setWorkingDatabase(db_.get());
        ZcDbBlockTable* blocks = nullptr;
        db_->getSymbolTable(blocks, ZcDb::kForWrite);
        std::vector<ZcDbObjectId> signs;
        for (int i = 0; i < kSigns; ++i) {
            auto* sign = new ZcDbBlockTableRecord;
            sign->setName((L"SIGN_" + std::to_wstring(i)).c_str());
            ZcDbObjectId id;
            blocks->add(id, sign);
            auto* circle = new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1);
            sign->appendZcDbEntity(circle);
            circle->close();
            sign->close();
            signs.push_back(id);
        }
        blocks->close();
        std::mt19937 random(7);
        ZcDbBlockTableRecord* space = nullptr;
        zcdbOpenObject(space, db_->modelSpaceId(), ZcDb::kForWrite);
        for (int i = 0; i < kReferences; ++i) {
            const ZcGePoint3d at((i % 200) * 5.0, (i / 200) * 5.0, 0);
            auto* ref = new ZcDbBlockReference(at, signs[i < kSigns ? i : random() % kSigns]);
            ZcDbObjectId id;
            space->appendZcDbEntity(id, ref);
            ref->close();
            items.add(Report_Item(id));
        }
        space->close();
    }
    ~Plan() { zcdbHostApplicationServices()->setWorkingDatabase(nullptr); }

    /// The rows of the table in model space (0 without one).
    int tableRows() const {
        ZcDbBlockTableRecord* space = nullptr;
        if (zcdbOpenObject(space, db_->modelSpaceId(), ZcDb::kForRead) != Zcad::eOk)
            return 0;
        int rows = 0;
        for (const ZcDbObjectId& id : space->entityIds())
            if (ZcDbTable* table = nullptr; zcdbOpenObject(table, id, ZcDb::kForRead) == Zcad::eOk) {
                rows = static_cast<int>(table->numRows());
                table->close();
            }
        space->close();
        return rows;
    }

    Report_Data items;

private:
    std::unique_ptr<ZcDbDatabase> db_;
};

void BM_GroupByBlock(benchmark::State& state) {
    Plan plan;
    for (auto _ : state) {
        Report_Data groups = plan.items.groupByBlock();
        benchmark::DoNotOptimize(groups.items.size());
    }
}
BENCHMARK(BM_GroupByBlock)->Unit(benchmark::kMillisecond);

void BM_GroupOneByOne(benchmark::State& state) {
    Plan plan;
    for (auto _ : state) {
        Report_Data groups = groupOneByOne(plan.items);
        benchmark::DoNotOptimize(groups.items.size());
    }
}
BENCHMARK(BM_GroupOneByOne)->Unit(benchmark::kMillisecond)->Iterations(1);

/// An installation on drive C: with the built plug-in and pack, and the registry naming it.
class Installation {
public:
    Installation() {
        root_ = std::filesystem::temp_directory_path() / ("tavrix-report-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root_ / "P" / "Templates" / "Signs");
        for (const char* file : {"Tavrix.zrx", "TavrixLP.dll"})
            std::filesystem::copy_file(std::filesystem::path(TAVRIX_INSTALL_DIR) / file, root_ / "P" / file,
                                       std::filesystem::copy_options::overwrite_existing);
        std::ofstream(root_ / "registry.hive") << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORANT\\Tavrix\\2023]\nPath=C:\\P\n";
        platform::mapDrive(L'C', root_.string());
        platform::setRegistryFile((root_ / "registry.hive").string());
    }
    ~Installation() {
        platform::mapDrive(L'C', std::string());
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }

private:
    std::filesystem::path root_;
};

void BM_ReportCommand(benchmark::State& state) {
    Installation installation;
    host::Session session;
    session.loadModule(L"C:\\P\\Tavrix.zrx");
    for (auto _ : state) {
        state.PauseTiming();
        auto plan = std::make_unique<Plan>();
        session.feed({L"ALL", L"", L""});
        state.ResumeTiming();
        session.runCommand(L"TavrixReport");
        state.PauseTiming();
        if (int rows = plan->tableRows(); rows != kSigns + 1)
            state.SkipWithError(("the report wrote " + std::to_string(rows) + " rows").c_str());
        plan.reset();
        session.clearTranscript();
        state.ResumeTiming();
    }
    session.unloadAll();
}
BENCHMARK(BM_ReportCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
