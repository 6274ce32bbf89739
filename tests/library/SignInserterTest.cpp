// Tests of SignInserter: one import per series, the scale of the references, the block's
// name and its extended data.
#include <filesystem>

#include <zcdbheaders.h>
#include <zcutads.h>

#include "LibraryTestSupport.h"
#include "cad/Blocks.h"
#include "cad/ZWBlockDef.h"
#include "library/SignInserter.h"

namespace {

using cadtest::withObject;

class SignInserterTest : public librarytest::LibraryTest {
protected:
    void SetUp() override {
        LibraryTest::SetUp();
        // Both remembered scales start at 1.0 in every test, so the default case expects the BHP
        // scale 1.0 and the scale test starts from known values.
        rememberedGlobalScale() = 1.0;
        rememberedLocalScale() = 1.0;
        drive.folder("Lib");
        // The library file is a copy of the Sign.dwg test drawing, reached by the tests as
        // C:\Lib\EXIT.dwg; overwrite_existing keeps the copy from failing when the file is already
        // there.
        std::filesystem::copy_file(std::filesystem::path(TAVRIX_CAD_DATA_DIR) / "Sign.dwg", drive.at("Lib/EXIT.dwg"),
                                   std::filesystem::copy_options::overwrite_existing);
    }

    /// Runs one series on the answers to the point prompts.
    int insert(std::initializer_list<std::wstring_view> answers, const wchar_t* path = L"C:\\Lib\\EXIT.dwg",
               const wchar_t* name = L"") {
        // The answers are read in order by the point prompts; a series ends on "ESC" or on an
        // empty answer, and the call's status is returned unchanged.
        session->feed(answers);
        SignInserter inserter;
        return inserter.insertRepeatedly(path, name);
    }

    /// The block references of model space.
    std::vector<ZcDbObjectId> references() {
        std::vector<ZcDbObjectId> found;
        for (const ZcDbObjectId& id : modelSpaceEntities()) {
            ZcDbEntity* entity = nullptr;
            // An entity that cannot be opened is skipped rather than failing the helper.
            if (zcdbOpenObject(entity, id, ZcDb::kForRead) != Zcad::eOk)
                continue;
            if (ZcDbBlockReference::cast(entity))
                found.push_back(id);
            entity->close();
        }
        return found;
    }

    std::wstring blockOf(const ZcDbObjectId& reference) {
        return std::wstring(ZWBlockDef(reference).name().GetString());
    }

    /// The extended data "BHP" of the block named name: the local scale, or -1 without it.
    double bhpScale(const wchar_t* name) {
        // -1 stays when the block has no BHP data, or when that data is not an application name
        // (1001) followed by a real (1040).
        double scale = -1;
        withObject<ZcDbBlockTableRecord>(ZWBlockDef(name).id, [&](ZcDbBlockTableRecord& record) {
            resbuf* data = record.xData(L"BHP");
            if (data && data->restype == 1001 && data->rbnext && data->rbnext->restype == 1040)
                scale = data->rbnext->resval.rreal;
            zcutRelRb(data);
        });
        return scale;
    }

    int blockCount() {
        CStringArray names;
        drawingBlockNames(names, false);
        return static_cast<int>(names.GetSize());
    }
};

TEST_F(SignInserterTest, ThreePointsGiveThreeReferencesOfOneImportedBlock) {
    // Counting before the series lets the test demand exactly one new definition, whatever the
    // drawing held already.
    const int before = blockCount();
    EXPECT_EQ(insert({L"0,0", L"20,0", L"40,0", L"ESC"}), 0);
    const std::vector<ZcDbObjectId> placed = references();
    ASSERT_EQ(placed.size(), 3u);
    for (const ZcDbObjectId& id : placed)
        EXPECT_EQ(blockOf(id), L"EXIT");
    // Three references but one new definition: the file is imported once per series, not once per
    // point.
    EXPECT_EQ(blockCount(), before + 1);
    EXPECT_EQ(bhpScale(L"EXIT"), 1.0);
    withObject<ZcDbBlockTableRecord>(
        ZWBlockDef(L"EXIT").id, [](ZcDbBlockTableRecord& record) { EXPECT_EQ(record.origin(), ZcGePoint3d::kOrigin); });
}

// Global 2.0 times local 0.5 gives 1.0, so the references carry unit scale factors, while the
// block's BHP data keeps the local 0.5 on its own.
TEST_F(SignInserterTest, ReferencesTakeLocalTimesGlobalScaleAndNoRotation) {
    rememberedGlobalScale() = 2.0;
    rememberedLocalScale() = 0.5;
    // An empty answer ends the series like "ESC"; two points give two references.
    EXPECT_EQ(insert({L"0,0", L"5,5", L""}), 0);
    ASSERT_EQ(references().size(), 2u);
    for (const ZcDbObjectId& id : references())
        withObject<ZcDbBlockReference>(id, [](ZcDbBlockReference& reference) {
            EXPECT_EQ(reference.scaleFactors(), ZcGeScale3d(1.0, 1.0, 1.0));
            EXPECT_EQ(reference.rotation(), 0.0);
        });
    EXPECT_EQ(bhpScale(L"EXIT"), 0.5);
}

TEST_F(SignInserterTest, ReferencesCarryTheBlocksAttributes) {
    EXPECT_EQ(insert({L"0,0", L"ESC"}), 0);
    ASSERT_EQ(references().size(), 1u);
    int attributes = 0;
    withObject<ZcDbBlockReference>(references()[0], [&](ZcDbBlockReference& reference) {
        // The caller owns the iterator and deletes it after counting.
        ZcDbObjectIterator* it = reference.attributeIterator();
        for (; !it->done(); it->step())
            ++attributes;
        delete it;
    });
    EXPECT_GT(attributes, 0);
}

// One naming case: the blocks defined before the series, the path and new name given to the
// inserter, the expected status, and what must be placed or gone afterwards.
struct NamingCase {
    const char* what;
    std::vector<const wchar_t*> before;  // blocks defined before the series
    const wchar_t* path;
    const wchar_t* name;
    int status;
    const wchar_t* placed;  // block of the one reference, or null when none is placed
    double bhp;             // extended data of the placed block (-1: none)
    const wchar_t* gone;    // a block name no longer defined afterwards, or null
};

// Names the case in ctest's listing by its label rather than its bytes.
[[maybe_unused]] void PrintTo(const NamingCase& c, std::ostream* out) { *out << c.what; }

class SignInserterNamingTest : public SignInserterTest, public ::testing::WithParamInterface<NamingCase> {};

TEST_P(SignInserterNamingTest, BlockNameAndWhatIsRead) {
    const NamingCase& c = GetParam();
    for (const wchar_t* name : c.before)
        block(name);
    // Clears the transcript so that only this series' output is searched below.
    takeTranscript();
    EXPECT_EQ(insert({L"1,1", L"ESC"}, c.path, c.name), c.status);
    const std::vector<ZcDbObjectId> placed = references();
    if (c.placed) {
        ASSERT_EQ(placed.size(), 1u);
        EXPECT_EQ(blockOf(placed[0]), c.placed);
        EXPECT_EQ(bhpScale(c.placed), c.bhp);
    } else {
        EXPECT_TRUE(placed.empty());
        // With no reference placed, the inserter's report must appear in the transcript,
        // recognised by the text " es: ".
        EXPECT_NE(takeTranscript().find(L" es: "), std::wstring::npos);
    }
    if (c.gone) {
        // A renamed block must no longer exist under its old name.
        EXPECT_FALSE(ZWBlockDef(c.gone).isBlockDefinition());
    }
}

// For example, with EXIT already defined and the new name X, EXIT is renamed to X and gets BHP
// 1.0. With X already defined, X is placed as it is and keeps no BHP data. A bare block name
// without a new name, or a missing file, gives status 379 and no reference.
INSTANTIATE_TEST_SUITE_P(
    Cases, SignInserterNamingTest,
    ::testing::Values(
        NamingCase{"ExistingNewNameIsPlacedAsItIs", {L"X"}, L"C:\\Lib\\EXIT.dwg", L"X", 0, L"X", -1, nullptr},
        NamingCase{"BlockOfTheFileTitleIsRenamed", {L"EXIT"}, L"C:\\Lib\\EXIT.dwg", L"X", 0, L"X", 1.0, L"EXIT"},
        NamingCase{"NewBlockTakesTheNewName", {}, L"C:\\Lib\\EXIT.dwg", L"Y", 0, L"Y", 1.0, L"EXIT"},
        NamingCase{"DrawingBlockWithoutNewNameNamesNoFile", {L"EXIT"}, L"EXIT", L"", 379, nullptr, -1, nullptr},
        NamingCase{"DrawingBlockUnderItsOwnNameIsPlaced", {L"EXIT"}, L"EXIT", L"EXIT", 0, L"EXIT", -1, nullptr},
        NamingCase{"MissingFilePlacesNothing", {}, L"C:\\Lib\\NONE.dwg", L"", 379, nullptr, -1, nullptr}),
    [](const ::testing::TestParamInfo<NamingCase>& info) { return std::string(info.param.what); });

// Escaping at the first prompt fails the series, places nothing and adds no block definition, so
// the file is not read before a point is given.
TEST_F(SignInserterTest, NoPointPlacesNothingAndReadsNothing) {
    const int before = blockCount();
    EXPECT_NE(insert({L"ESC"}), 0);
    EXPECT_TRUE(references().empty());
    EXPECT_EQ(blockCount(), before);
}

}  // namespace
