// How the entities the model keeps as read are drawn: each kind from its file form, a
// plan of all of them against its reference picture, nesting and cycles of a file's
// blocks, and real drawings of other programs.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "PictureCompare.h"
#include "host/db/Database.h"
#include "host/db/Scene.h"
#include "host/render/Render.h"
#include "platform/Paths.h"
#include "zcdbheaders.h"

namespace {

namespace hr = host::render;

std::string dataFile(const std::string& name) {
    return std::string(TAVRIX_SOURCE_DIR) + "/tests/host/dwgio/data/" + name;
}

std::unique_ptr<ZcDbDatabase> open(const std::string& path) {
    auto db = std::make_unique<ZcDbDatabase>(false, true);
    EXPECT_EQ(db->readDwgFile(platform::toWindowsPath(path).c_str()), Zcad::eOk) << path;
    return db;
}

template <class P>
std::vector<const P*> all(const hr::Scene& scene) {
    std::vector<const P*> out;
    for (const hr::Primitive& p : scene.items)
        if (auto* q = std::get_if<P>(&p)) out.push_back(q);
    return out;
}

std::string outputDir() {
    const std::filesystem::path dir = std::filesystem::path(TAVRIX_BUILD_DIR) / "test-output" / "dwgio";
    std::filesystem::create_directories(dir);
    return dir.string();
}

TEST(GraphicsTest, EachKindIsDrawnFromItsFileForm) {
    auto db = open(dataFile("entities.dxf"));
    auto* model = ZcDbBlockTableRecord::cast(host::db::peekObject(db->modelSpaceId()));
    ASSERT_TRUE(model);
    std::map<std::wstring, std::vector<hr::Scene>> byKind;
    for (ZcDbObjectId id : model->entityIds()) {
        auto* e = ZcDbEntity::cast(host::db::peekObject(id));
        const auto* kept = host::db::UnknownEntity::cast(e);
        hr::Scene scene;
        host::db::appendEntity(scene, e);
        byKind[kept ? kept->typeName() : e->isA()->name()].push_back(std::move(scene));
    }
    auto one = [&](const std::wstring& kind, std::size_t i = 0) -> const hr::Scene& {
        static const hr::Scene none;
        auto it = byKind.find(kind);
        return it != byKind.end() && i < it->second.size() ? it->second[i] : none;
    };

    // Ellipses exact: a whole one, and a half from parameter 0 to pi.
    auto ellipses = all<hr::EllipsePrim>(one(L"ELLIPSE"));
    ASSERT_EQ(ellipses.size(), 1u);
    EXPECT_EQ(ellipses[0]->startParam, ellipses[0]->endParam);
    EXPECT_NEAR(std::hypot(ellipses[0]->v.x, ellipses[0]->v.y), 4, 1e-9);
    EXPECT_EQ(ellipses[0]->color, hr::Color::aci(1));
    auto half = all<hr::EllipsePrim>(one(L"ELLIPSE", 1));
    ASSERT_EQ(half.size(), 1u);
    EXPECT_NEAR(half[0]->endParam - half[0]->startParam, std::numbers::pi, 1e-9);

    // The spline goes through its fit points.
    auto spline = all<hr::PolylinePrim>(one(L"SPLINE"));
    ASSERT_EQ(spline.size(), 1u);
    for (hr::Point2 fit : {hr::Point2{40, 45}, {45, 55}, {50, 45}, {55, 55}, {60, 45}}) {
        double nearest = 1e9;
        for (const auto& v : spline[0]->vertices) nearest = std::min(nearest, std::hypot(v.p.x - fit.x, v.p.y - fit.y));
        EXPECT_LT(nearest, 1e-9) << fit.x << "," << fit.y;
    }
    EXPECT_GT(spline[0]->vertices.size(), 40u);

    struct Count {
        const wchar_t* kind;
        std::size_t index;
        std::size_t lines, fills, polylines, rays;
    };
    const Count counts[] = {
        {L"TRACE", 0, 0, 1, 0, 0},    {L"3DFACE", 0, 4, 0, 0, 0}, {L"POLYLINE", 0, 0, 0, 1, 0},  // the 3D polyline
        {L"POLYLINE", 1, 7, 0, 0, 0},  // polyface: a square and a triangle
        {L"MESH", 0, 12, 0, 0, 0},     // four triangles
        {L"XLINE", 0, 0, 0, 0, 1},    {L"RAY", 0, 0, 0, 0, 1},
    };
    for (const Count& c : counts) {
        const hr::Scene& s = one(c.kind, c.index);
        const std::string name(c.kind, c.kind + std::wcslen(c.kind));
        EXPECT_EQ(all<hr::LinePrim>(s).size(), c.lines) << name << c.index;
        EXPECT_EQ(all<hr::FillPrim>(s).size(), c.fills) << name << c.index;
        EXPECT_EQ(all<hr::PolylinePrim>(s).size(), c.polylines) << name << c.index;
        EXPECT_EQ(all<hr::RayPrim>(s).size(), c.rays) << name << c.index;
    }
    EXPECT_TRUE(all<hr::RayPrim>(one(L"XLINE"))[0]->bothWays);
    EXPECT_FALSE(all<hr::RayPrim>(one(L"RAY"))[0]->bothWays);
    auto polyline3d = all<hr::PolylinePrim>(one(L"POLYLINE"));
    ASSERT_EQ(polyline3d[0]->vertices.size(), 4u);
    EXPECT_EQ(polyline3d[0]->vertices[1].p, (hr::Point2{15, 35}));

    // The dimension is its block: extension and dimension lines, ticks, the measurement.
    const hr::Scene& dimension = one(L"DIMENSION");
    auto texts = all<hr::MTextPrim>(dimension);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->text, "3000");
    EXPECT_GE(all<hr::LinePrim>(dimension).size(), 3u);

    // Pattern hatches: the lines inside the boundary, not the boundary. The ANSI31 hatch
    // (a database hatch) fills 20 x 16 at 45 degrees, lines 1.5875 apart.
    const hr::Scene& ansi31 = one(L"ZcDbHatch");
    auto strokes = all<hr::LinePrim>(ansi31);
    double length = 0;
    for (const hr::LinePrim* l : strokes) {
        length += std::hypot(l->b.x - l->a.x, l->b.y - l->a.y);
        for (hr::Point2 p : {l->a, l->b}) {
            EXPECT_TRUE(p.x > 40 - 1e-6 && p.x < 60 + 1e-6 && p.y > 2 - 1e-6 && p.y < 18 + 1e-6) << p.x << "," << p.y;
        }
        EXPECT_EQ(l->color, hr::Color::aci(6));
    }
    EXPECT_NEAR(length, 20 * 16 / 1.5875, 15);
    EXPECT_TRUE(all<hr::PolylinePrim>(ansi31).empty());
    // The dashed hatch inside an ellipse (kept as read: the database has no ellipse edges).
    const hr::Scene& dashed = one(L"HATCH");
    auto dashes = all<hr::LinePrim>(dashed);
    EXPECT_GT(dashes.size(), 50u);
    for (const hr::LinePrim* l : dashes) {
        const double x = (l->a.x - 80) / 15, y = (l->a.y - 10) / 7.5;
        EXPECT_LE(x * x + y * y, 1 + 1e-6);
    }
}

TEST(GraphicsTest, APlanOfEveryKindLooksAsItsReference) {
    auto db = open(dataFile("entities.dxf"));
    hr::RenderOptions options;
    options.width = 400;
    options.height = 300;
    auto image = hr::renderImage(host::db::blockScene(db->modelSpaceId()), options);
    ASSERT_TRUE(image);
    const std::string written = outputDir() + "/entities.png";
    ASSERT_EQ(hr::writePng(written, *image), hr::Status::Ok);
    const std::string referencePath = dataFile("entities_reference.png");
    auto reference = picture_test::reference(referencePath, *image);
    ASSERT_TRUE(reference) << "no reference picture " << referencePath;
    EXPECT_LE(picture_test::differentShare(*image, *reference), 0.01) << "see " << written;
}

TEST(GraphicsTest, NestedAndCyclicBlocksOfAFileAreDrawnOnceAndReported) {
    // A chain of 40 blocks, each a unit line and a reference of the one before; blocks
    // CYCLE_A (a circle) and CYCLE_B (a line) refer to each other.
    auto db = open(dataFile("nesting.dxf"));
    std::vector<std::wstring> problems;
    hr::Scene scene = host::db::blockScene(db->modelSpaceId(), &problems);
    EXPECT_EQ(all<hr::LinePrim>(scene).size(), 41u);
    EXPECT_EQ(all<hr::CirclePrim>(scene).size(), 1u);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], L"block \"CYCLE_A\" contains a reference to itself: drawn once");
}

TEST(GraphicsTest, RealDrawingsShowTheirCurvesAndPatterns) {
    const std::string root = "/usr/share/librecad/library/";
    if (!std::filesystem::exists(root)) GTEST_SKIP() << "librecad-data is not installed (" << root << ")";
    struct Case {
        const char* file;
        std::size_t ellipses, minPolylineVertices, minHatchStrokes;
    };
    const Case cases[] = {
        {"kinetics/kin39.dxf", 0, 100, 0},                  // two splines
        {"plan/architect/Bathroom-toilet-V.dxf", 2, 0, 0},  // elliptical bowl and seat
        {"misc/a3.dxf", 0, 0, 200},                         // ANSI31 hatched arrow heads, edges in any direction
    };
    for (const Case& c : cases) {
        auto db = open(root + c.file);
        hr::Scene scene = host::db::blockScene(db->modelSpaceId());
        std::size_t vertices = 0;
        for (const auto* p : all<hr::PolylinePrim>(scene)) vertices += p->vertices.size();
        EXPECT_GE(all<hr::EllipsePrim>(scene).size(), c.ellipses) << c.file;
        EXPECT_GE(vertices, c.minPolylineVertices) << c.file;
        hr::Scene hatches;
        auto* model = ZcDbBlockTableRecord::cast(host::db::peekObject(db->modelSpaceId()));
        for (ZcDbObjectId id : model->entityIds())
            if (auto* h = ZcDbHatch::cast(host::db::peekObject(id))) host::db::appendEntity(hatches, h);
        EXPECT_GE(all<hr::LinePrim>(hatches).size(), c.minHatchStrokes) << c.file;
        const std::string name = std::filesystem::path(c.file).stem().string();
        EXPECT_EQ(hr::renderPng(scene, outputDir() + "/" + name + ".png"), hr::Status::Ok);
    }
}

}  // namespace
