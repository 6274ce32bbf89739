// Tests of Blocks, drawingBlockNames and removeUnavailable.
#include <filesystem>
#include <fstream>

#include "CadTestSupport.h"
#include "TempDrive.h"
#include "cad/Blocks.h"
#include "platform/Paths.h"

namespace {

using cadtest::CadTest;

using CadBlocksTest = CadTest;

// Checks that block listing walks the block table in order, skips erased or unopenable records and
// fails without a working drawing, and that removeUnavailable keeps only names that match a block,
// a file or a folder. Each test builds its blocks with the fixture's defineBlock on the working
// drawing. namesOf copies a CStringArray into a std::vector so a whole list can be compared in one
// EXPECT_EQ.
std::vector<std::wstring> namesOf(const CStringArray& list) {
    std::vector<std::wstring> names;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        names.emplace_back(list.GetAt(i).GetString());
    return names;
}

TEST_F(CadBlocksTest, ListsBlocksInTableOrderWithOrWithoutLayouts) {
    defineBlock(L"Exit", {});
    defineBlock(L"Fire", {});
    CStringArray all;
    EXPECT_EQ(Blocks(db).blockNames(all, false), 0);
    // With false the two layout records *Model_Space and *Paper_Space come first, then the user
    // blocks in table order.
    EXPECT_EQ(namesOf(all), (std::vector<std::wstring>{L"*Model_Space", L"*Paper_Space", L"Exit", L"Fire"}));

    CStringArray signs;
    signs.Add(L"kept");
    // With true the layout records are left out, and names are appended after what the array
    // already held, so "kept" stays first.
    EXPECT_EQ(drawingBlockNames(signs, true), 0);
    EXPECT_EQ(namesOf(signs), (std::vector<std::wstring>{L"kept", L"Exit", L"Fire"}));
}

TEST_F(CadBlocksTest, SkipsErasedAndUnopenableRecords) {
    ZcDbObjectId gone = defineBlock(L"Gone", {});
    ZcDbObjectId held = defineBlock(L"Held", {});
    defineBlock(L"Last", {});
    erase(gone);
    ZcDbObject* writer = nullptr;
    // While Held is open for write, the listing cannot open that record and skips it, as it skips
    // the erased Gone, so only Last remains.
    ASSERT_EQ(zcdbOpenObject(writer, held, ZcDb::kForWrite), Zcad::eOk);
    CStringArray names;
    EXPECT_EQ(drawingBlockNames(names, true), 0);
    EXPECT_EQ(namesOf(names), (std::vector<std::wstring>{L"Last"}));
    // The writer is closed only after the check, so the record stays unopenable during the
    // listing; the strict drawing needs it closed before the test ends.
    writer->close();
}

TEST_F(CadBlocksTest, WithoutADatabaseNothingIsListed) {
    CStringArray names;
    EXPECT_EQ(Blocks(nullptr).blockNames(names, false), 221);
    // Clearing the working drawing makes drawingBlockNames see no database; the drawing is put
    // back before the size check.
    zcdbHostApplicationServices()->setWorkingDatabase(nullptr);
    EXPECT_EQ(drawingBlockNames(names, false), 221);
    zcdbHostApplicationServices()->setWorkingDatabase(db);
    EXPECT_EQ(names.GetSize(), 0);
}

TEST_F(CadBlocksTest, RemoveUnavailableKeepsBlocksFilesAndFolders) {
    tavrix::test::TempDrive folder(0);
    folder.write("Sign.dwg", "0\nEOF\n");
    std::wstring file = folder.windowsPath("Sign.dwg");
    std::wstring dir = platform::toWindowsPath(folder.root().string());
    defineBlock(L"Exit", {});

    CStringArray list;
    // EXIT matches the block Exit despite its case, file is an existing drawing and dir the
    // temporary folder; each goneN is removed, including two in a row at the start and in the
    // middle, and the rest keep their order.
    for (const wchar_t* entry : {L"gone1", L"gone2", L"EXIT", file.c_str(), L"gone3", L"gone4", dir.c_str(), L"gone5"})
        list.Add(entry);
    removeUnavailable(list);
    EXPECT_EQ(namesOf(list), (std::vector<std::wstring>{L"EXIT", file, dir}));
}

}  // namespace
