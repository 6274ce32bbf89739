// How the entities the model keeps as read are drawn: each kind from its file form, a
// plan of all of them against its reference picture, nesting and cycles of a file's
// blocks, and real drawings of other programs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iostream>
#include <map>
#include <memory>
#include <string>

#include "PictureCompare.h"
#include "host/db/Database.h"
#include "host/db/EntityGraphics.h"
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

/// The scenes of model space's entities, by kind (a kept entity by its file type).
std::map<std::wstring, std::vector<hr::Scene>> scenesByKind(ZcDbDatabase& db) {
    std::map<std::wstring, std::vector<hr::Scene>> byKind;
    auto* model = ZcDbBlockTableRecord::cast(host::db::peekObject(db.modelSpaceId()));
    for (ZcDbObjectId id : model->entityIds()) {
        auto* e = ZcDbEntity::cast(host::db::peekObject(id));
        const auto* kept = host::db::UnknownEntity::cast(e);
        hr::Scene scene;
        host::db::appendEntity(scene, e);
        byKind[kept ? kept->typeName() : e->isA()->name()].push_back(std::move(scene));
    }
    return byKind;
}

TEST(GraphicsTest, EachKindIsDrawnFromItsFileForm) {
    auto db = open(dataFile("entities.dxf"));
    const auto byKind = scenesByKind(*db);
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

namespace {

std::vector<std::string> textsOf(const hr::Scene& scene) {
    std::vector<std::string> out;
    for (const auto* t : all<hr::MTextPrim>(scene)) out.push_back(t->text);
    for (const auto* t : all<hr::TextPrim>(scene)) out.push_back(t->text);
    return out;
}

/// Renders `scene` into a picture of `width` x `height`, writes it to the test output as
/// `name`.png and compares it with data/`name`_reference.png.
void expectLooksAsItsReference(const hr::Scene& scene, const std::string& name, int width, int height) {
    hr::RenderOptions options;
    options.width = width;
    options.height = height;
    auto image = hr::renderImage(scene, options);
    ASSERT_TRUE(image);
    const std::string written = outputDir() + "/" + name + ".png";
    ASSERT_EQ(hr::writePng(written, *image), hr::Status::Ok);
    const std::string referencePath = dataFile(name + "_reference.png");
    auto reference = picture_test::reference(referencePath, *image);
    ASSERT_TRUE(reference) << "no reference picture " << referencePath;
    EXPECT_LE(picture_test::differentShare(*image, *reference), 0.01) << "see " << written;
}

std::vector<double> patternOf(const hr::Dashes& d) { return d ? *d.pattern : std::vector<double>{}; }

TEST(GraphicsTest, LinetypesComeFromTheEntityItsLayerOrItsReference) {
    // LTSCALE 2; DASHED 0.5/-0.25, DOT 0/-0.25, DASHDOT 0.5/-0.25/0/-0.25; layer HIDDEN
    // (colour 5) is DASHED, RED (colour 1) DASHDOT, GREEN (3) continuous.
    auto db = open(dataFile("linetypes.dxf"));
    const hr::Scene scene = host::db::blockScene(db->modelSpaceId());
    const std::vector<double> dashed{0.5, -0.25}, dot{0, -0.25}, dashDot{0.5, -0.25, 0, -0.25}, solid;
    auto lineAt = [&](double y) -> const hr::LinePrim* {
        for (const auto* l : all<hr::LinePrim>(scene))
            if (l->a == (hr::Point2{0, y})) return l;
        return nullptr;
    };
    struct LineCase {
        double y;
        std::vector<double> pattern;
        double scale;
        hr::Color color;
    };
    const LineCase lines[] = {
        {0, dashed, 2, hr::Color::aci(7)},  // its own linetype at LTSCALE
        {1, dot, 4, hr::Color::aci(7)},     // times its own linetype scale
        {2, dashed, 2, hr::Color::aci(5)},  // by layer
        {3, dashed, 2, hr::Color::aci(7)},  // shorter than its pattern: the painter draws it solid
    };
    for (const LineCase& c : lines) {
        const hr::LinePrim* l = lineAt(c.y);
        ASSERT_TRUE(l) << c.y;
        EXPECT_EQ(patternOf(l->dashes), c.pattern) << c.y;
        EXPECT_DOUBLE_EQ(l->dashes.scale, c.scale) << c.y;
        EXPECT_EQ(l->color, c.color) << c.y;
    }
    ASSERT_EQ(all<hr::EllipsePrim>(scene).size(), 1u);  // a kept entity takes its linetype too
    EXPECT_EQ(patternOf(all<hr::EllipsePrim>(scene)[0]->dashes), dashed);
    EXPECT_EQ(patternOf(all<hr::ArcPrim>(scene)[0]->dashes), dashed);

    // Polylines: the spline's curve and the polyline with linetype generation run their
    // pattern on over the vertices; the other polyline starts it at each vertex.
    std::map<std::string, const hr::PolylinePrim*> polylines;
    for (const auto* p : all<hr::PolylinePrim>(scene)) {
        const hr::Point2 first = p->vertices.front().p;
        if (first == (hr::Point2{30, 0})) polylines["spline"] = p;
        if (first == (hr::Point2{0, 6})) polylines["per vertex"] = p;
        if (first == (hr::Point2{0, 8})) polylines["generated"] = p;
    }
    ASSERT_EQ(polylines.size(), 3u);
    EXPECT_TRUE(polylines["spline"]->continuousPattern);
    EXPECT_FALSE(polylines["per vertex"]->continuousPattern);
    EXPECT_TRUE(polylines["generated"]->continuousPattern);
    EXPECT_EQ(patternOf(polylines["generated"]->dashes), dashed);

    // Block SIGN: a square on layer 0 by layer, a diagonal by block, a circle on GREEN;
    // OUTER holds SIGN by block. Layer-0 entities take the reference's layer (colour,
    // linetype, a layer that is off), by-block ones the reference's colour and linetype,
    // nested; a reference on a frozen layer hides all.
    struct RefCase {
        double x;  ///< where the reference is
        bool square;
        hr::Color squareColor;
        std::vector<double> squarePattern;
        bool diagonal;
        hr::Color diagonalColor;
        std::vector<double> diagonalPattern;
        bool circle;
    };
    const RefCase refs[] = {
        {12, true, hr::Color::aci(1), dashDot, true, hr::Color::aci(6), dashed, true},  // on RED, colour 6, DASHED
        {18, true, hr::Color::aci(5), dashed, true, hr::Color::aci(2), dot, true},      // OUTER on HIDDEN, 2, DOT
        {24, false, {}, solid, false, {}, solid, true},                                 // on a layer that is off
        {30, false, {}, solid, false, {}, solid, false},                                // on a frozen layer
    };
    for (const RefCase& c : refs) {
        const hr::PolylinePrim* square = nullptr;
        const hr::LinePrim* diagonal = nullptr;
        bool circle = false;
        for (const auto* p : all<hr::PolylinePrim>(scene))
            if (p->closed && p->vertices.front().p == (hr::Point2{c.x, 6})) square = p;
        for (const auto* l : all<hr::LinePrim>(scene))
            if (l->a == (hr::Point2{c.x, 6})) diagonal = l;
        for (const auto* k : all<hr::CirclePrim>(scene))
            circle = circle || (k->center == (hr::Point2{c.x + 2, 8}) && k->color == hr::Color::aci(3) && !k->dashes);
        EXPECT_EQ(circle, c.circle) << c.x;
        ASSERT_EQ(square != nullptr, c.square) << c.x;
        ASSERT_EQ(diagonal != nullptr, c.diagonal) << c.x;
        if (!c.square) continue;
        EXPECT_EQ(square->color, c.squareColor) << c.x;
        EXPECT_EQ(patternOf(square->dashes), c.squarePattern) << c.x;
        EXPECT_EQ(diagonal->color, c.diagonalColor) << c.x;
        EXPECT_EQ(patternOf(diagonal->dashes), c.diagonalPattern) << c.x;
    }
    expectLooksAsItsReference(scene, "linetypes", 400, 300);
}

TEST(GraphicsTest, AnnotationsAreDrawnFromTheirDefinitions) {
    // Dimensions without their blocks (style Standard: text and arrows 2.5), a tolerance
    // frame, a multiline, a multileader with text, an image and a wipeout over a red line.
    auto db = open(dataFile("annotations.dxf"));
    auto byKind = scenesByKind(*db);
    const auto& dimensions = byKind[L"DIMENSION"];
    ASSERT_EQ(dimensions.size(), 6u);
    struct DimCase {
        const char* text;
        std::size_t lines, arrows;
    };
    const DimCase dims[] = {
        {"30", 3, 2},   // horizontal: two extension lines and the dimension line
        {"25", 3, 2},   // aligned
        {"20", 3, 2},   // vertical
        {"R10", 1, 1},  // radius: centre to curve, one arrow
        {"\xE2\x8C\x80"
         "20",
         1, 2},                // diameter across
        {"45\xC2\xB0", 0, 2},  // angular: an arc between lines that reach past it
    };
    for (std::size_t i = 0; i < std::size(dims); ++i) {
        EXPECT_EQ(textsOf(dimensions[i]), std::vector<std::string>{dims[i].text}) << i;
        EXPECT_EQ(all<hr::LinePrim>(dimensions[i]).size(), dims[i].lines) << i;
        EXPECT_EQ(all<hr::FillPrim>(dimensions[i]).size(), dims[i].arrows) << i;
    }
    ASSERT_EQ(all<hr::ArcPrim>(dimensions[5]).size(), 1u);
    EXPECT_NEAR(all<hr::ArcPrim>(dimensions[5])[0]->radius, std::hypot(20, 10), 1e-9);
    // The horizontal one: its dimension line at y = 10 from 0 to 30, the measurement above it.
    auto line = all<hr::LinePrim>(dimensions[0])[2];
    EXPECT_EQ(line->a, (hr::Point2{0, 10}));
    EXPECT_EQ(line->b, (hr::Point2{30, 10}));
    EXPECT_GT(all<hr::MTextPrim>(dimensions[0])[0]->location.y, 10);

    // Tolerance: three boxes (10 edges) around the position sign, "Ø0.1" and the datum.
    const hr::Scene& tolerance = byKind[L"TOLERANCE"].at(0);
    EXPECT_EQ(textsOf(tolerance), (std::vector<std::string>{"\xE2\x8A\x95",
                                                            "\xC3\x98"
                                                            "0.1",
                                                            "A"}));
    EXPECT_EQ(all<hr::LinePrim>(tolerance).size(), 10u);
    // Multiline of the standard style at scale 2: two elements 2 apart.
    auto elements = all<hr::PolylinePrim>(byKind[L"MLINE"].at(0));
    ASSERT_EQ(elements.size(), 2u);
    EXPECT_NEAR(std::fabs(elements[0]->vertices[0].p.y - elements[1]->vertices[0].p.y), 2, 1e-9);
    // Multileader: leader line, landing, arrow, text.
    const hr::Scene& leader = byKind[L"MULTILEADER"].at(0);
    EXPECT_EQ(textsOf(leader), std::vector<std::string>{"EXIT"});
    EXPECT_EQ(all<hr::FillPrim>(leader).size(), 1u);
    EXPECT_EQ(all<hr::PolylinePrim>(leader).size(), 1u);
    // Image: its frame, 16 x 8 from (80, -80).
    auto frame = all<hr::PolylinePrim>(byKind[L"IMAGE"].at(0));
    ASSERT_EQ(frame.size(), 1u);
    hr::Extents box;
    for (const auto& v : frame[0]->vertices) box.add(v.p);
    EXPECT_NEAR(box.minX, 80, 1e-9);
    EXPECT_NEAR(box.maxX, 96, 1e-9);
    EXPECT_NEAR(box.minY, -80, 1e-9);
    EXPECT_NEAR(box.maxY, -72, 1e-9);
    // Wipeout: its area in the background colour, over the red line drawn before it.
    const hr::Scene plan = host::db::blockScene(db->modelSpaceId());
    hr::RenderOptions options;
    options.width = 300;
    options.height = 80;
    hr::Extents view;
    view.add({80, -104});
    view.add({110, -96});
    options.view = view;
    auto image = hr::renderImage(plan, options);
    ASSERT_TRUE(image);
    auto redAt = [&](int x) {
        for (int y = 0; y < image->height; ++y)
            if (image->pixels[(static_cast<std::size_t>(y) * image->width + x) * image->channels] > 128) return true;
        return false;
    };
    EXPECT_TRUE(redAt(50));    // x = 85
    EXPECT_FALSE(redAt(150));  // x = 95, under the wipeout
    EXPECT_TRUE(redAt(250));   // x = 105
    expectLooksAsItsReference(plan, "annotations", 400, 300);
}

}  // namespace

namespace {

TEST(GraphicsTest, KeptEntitiesAreMadeWhenDrawnAndCopiesOutliveTheirFile) {
    // Nothing is held per kept entity: each drawing makes its graphics anew.
    auto source = open(dataFile("entities.dxf"));
    auto* model = ZcDbBlockTableRecord::cast(host::db::peekObject(source->modelSpaceId()));
    const host::db::UnknownEntity* dimension = nullptr;
    for (ZcDbObjectId id : model->entityIds())
        if (auto* kept = host::db::UnknownEntity::cast(host::db::peekObject(id));
            kept && kept->typeName() == L"DIMENSION")
            dimension = kept;
    ASSERT_TRUE(dimension);
    auto first = dimension->graphics(), second = dimension->graphics();
    ASSERT_TRUE(first && second);
    EXPECT_NE(first.get(), second.get());
    ASSERT_EQ(first->blocks.size(), 1u);

    // Inserted into another drawing, the dimension draws its block there and the ellipses
    // their curves, also once the drawing they came from is gone.
    ZcDbDatabase target(true, true);
    ZcDbObjectId block;
    ASSERT_EQ(target.insert(block, L"PLAN", source.get()), Zcad::eOk);
    source.reset();
    const hr::Scene scene = host::db::blockScene(block);
    std::vector<std::string> texts;
    for (const auto* t : all<hr::MTextPrim>(scene)) texts.push_back(t->text);
    EXPECT_NE(std::find(texts.begin(), texts.end(), "3000"), texts.end());
    EXPECT_EQ(all<hr::EllipsePrim>(scene).size(), 2u);
}

}  // namespace
