// Drawing a block record as primitives: nesting of any depth without the call stack,
// blocks that contain themselves drawn once and reported, multiplying nesting bounded.
#include "NestedBlocksTest.h"
#include "host/db/Scene.h"
#include "host/render/Render.h"

namespace {

namespace hr = host::render;

class DbSceneTest : public NestedBlocksTest {
protected:
    static std::size_t countOf(const hr::Scene& scene, std::size_t kind) {
        std::size_t n = 0;
        for (const hr::Primitive& p : scene.items)
            n += p.index() == kind ? 1 : 0;
        return n;
    }
};

TEST_F(DbSceneTest, ChainOfTenThousandNestedBlocksIsDrawnToTheInnermost) {
    // Block i holds a unit line and a reference of block i-1 one unit further on, so the
    // innermost line ends at x = N.
    constexpr int kDepth = 10000;
    reference(chain(kDepth), db()->modelSpaceId(), 0, 0);
    std::vector<std::wstring> problems;
    hr::Scene scene = host::db::blockScene(db()->modelSpaceId(), &problems);
    EXPECT_EQ(countOf(scene, 0), static_cast<std::size_t>(kDepth));
    hr::Extents e = hr::sceneExtents(scene);
    EXPECT_DOUBLE_EQ(e.maxX, kDepth);
    EXPECT_TRUE(problems.empty());
}

TEST_F(DbSceneTest, BlocksThatContainThemselvesAreDrawnOnceAndReported) {
    ZcDbObjectId a = addBlock(db(), L"A"), b = addBlock(db(), L"B"), self = addBlock(db(), L"SELF");
    append(new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1), db(), a);
    reference(b, a, 3, 0);
    line(b, 0, -1, 0, 1);
    reference(a, b, 3, 0);
    line(self, 0, 0, 1, 1);
    reference(self, self, 0, 0);
    ZcDbObjectId model = db()->modelSpaceId();
    reference(a, model, 0, 0);
    reference(a, model, 0, 10);  // a second use is drawn again, and not reported again
    reference(self, model, 20, 0);
    std::vector<std::wstring> problems;
    hr::Scene scene = host::db::blockScene(model, &problems);
    EXPECT_EQ(countOf(scene, 2), 2u);  // circles: once per reference of A
    EXPECT_EQ(countOf(scene, 0), 3u);  // B's line twice, SELF's once
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], L"block \"A\" contains a reference to itself: drawn once");
    EXPECT_EQ(problems[1], L"block \"SELF\" contains a reference to itself: drawn once");
}

TEST_F(DbSceneTest, NestingThatMultipliesStopsWithAReport) {
    // Each level refers to the next one twice: 2^30 references in all, of a unit line.
    reference(doublingLevels(30), db()->modelSpaceId(), 0, 0);
    struct Case {
        host::db::SceneLimits limits;
        std::size_t lines;
        const wchar_t* report;
    };
    const Case cases[] = {
        {{100000, 1000000}, 0, L"more than 100000 entities to draw"},
        {{1000000, 5000}, 5000, L"more than 5000 shapes"},
    };
    for (const Case& c : cases) {
        std::vector<std::wstring> problems;
        hr::Scene scene = host::db::blockScene(db()->modelSpaceId(), &problems, c.limits);
        if (c.lines)
            EXPECT_EQ(countOf(scene, 0), c.lines);
        else
            EXPECT_GT(countOf(scene, 0), 1000u);
        ASSERT_EQ(problems.size(), 1u);
        EXPECT_EQ(problems[0],
                  std::wstring(L"the picture is incomplete: the drawing's nested blocks make ") + c.report);
    }
}

}  // namespace
