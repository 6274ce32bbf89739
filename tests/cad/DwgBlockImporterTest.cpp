// Tests of DwgBlockImporter: reuse of defined blocks, the file and folder forms of the
// path, the attribute-definition flags and the base point of the imported block.
#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "CadTestSupport.h"
#include "cad/ZWAttribute.h"
#include "cad/ZWBlockDef.h"
#include "cad/BlockInserter.h"
#include "cad/ZWBlockIns.h"
#include "cad/Blocks.h"
#include "cad/DwgBlockImporter.h"
#include "host/db/Database.h"
#include "platform/Paths.h"
#include "TempDrive.h"

namespace {

using cadtest::CadTest;
using cadtest::withObject;

// Exercises DwgBlockImporter, which brings a named block into the working drawing from a drawing
// file. A block already defined under the name, or under the file's title, is used as it is and
// nothing is read. A path ending in a backslash is a folder whose file is named after the block. A
// missing file or folder gives the file-not-found status, and an unreadable file gives the host's
// status. Each test runs import and checks the importer's public fields (blockName, path, status,
// sourceDatabase, targetDatabase) together with the drawing's block count. The fixture copies the
// sample Sign.dwg into a temporary Lib folder as Exit.dwg for the folder cases.
class CadDwgBlockImporterTest : public CadTest {
protected:
    void SetUp() override {
        CadTest::SetUp();
        folder_.folder("Lib");
        // The library file is a copy of the sample, so a folder import of Exit reads the same
        // content as Sign.dwg.
        std::filesystem::copy_file(std::filesystem::path(TAVRIX_CAD_DATA_DIR) / "Sign.dwg", folder_.at("Lib/Exit.dwg"));
    }

    /// The Windows path of a path below the temporary folder.
    CString pathOf(const std::string& relative) const { return CString(folder_.windowsPath(relative).c_str()); }
    // The trailing backslash marks the path as a folder; the importer then adds the block name and
    // .dwg to it.
    CString libraryFolder() const { return pathOf("Lib") + L"\\"; }

    int blockCount() {
        CStringArray names;
        // The status is ignored, and the layout records are counted too, which is harmless because
        // tests compare only before and after counts.
        drawingBlockNames(names, false);
        return static_cast<int>(names.GetSize());
    }

    /// The flag bits (1 invisible, 2 constant, 4 verifiable, 8 preset, 16 lock position) of
    /// the block's attribute definition tag.
    int flagsOf(const wchar_t* block, const wchar_t* tag) {
        // Stays -1 when no attribute definition has the tag, a value no combination of the flag
        // bits can give.
        int flags = -1;
        for (const ZcDbObjectId& id : ZWBlockDef(block).attributeDefinitions())
            withObject<ZcDbAttributeDefinition>(id, [&](ZcDbAttributeDefinition& definition) {
                if (std::wstring(definition.tagConst()) == tag)
                    flags = (definition.isInvisible() ? 1 : 0) | (definition.isConstant() ? 2 : 0) |
                            (definition.isVerifiable() ? 4 : 0) | (definition.isPreset() ? 8 : 0) |
                            (definition.lockPositionInBlock() ? 16 : 0);
            });
        return flags;
    }

    tavrix::test::TempDrive folder_{0};
};

TEST_F(CadDwgBlockImporterTest, ExistingBlockIsUsedAndNothingIsRead) {
    // The existing block holds one line, unlike the file, so a replacement would show; EXIT
    // matching the requested Exit shows that the name lookup ignores case.
    ZcDbObjectId block = defineBlock(L"EXIT", {new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0))});
    DwgBlockImporter importer(cadtest::dataFile("Sign.dwg"), L"Exit");
    EXPECT_EQ(importer.import(), 0);
    EXPECT_EQ(importer.sourceDatabase, nullptr);
    // No file is opened, and status reads 374 even though import returned 0.
    EXPECT_EQ(importer.status, 374);
    EXPECT_EQ(importer.blockName, L"Exit");
    // The block still holds its single line, so its definition was not replaced.
    EXPECT_EQ(entitiesOf(block).length(), 1);
}

TEST_F(CadDwgBlockImporterTest, FileTitleNamingAnExistingBlockGivesThatBlocksName) {
    // SIGN matches the title of Sign.dwg, so the importer takes that block's name in place of
    // Wanted and reads nothing.
    defineBlock(L"SIGN", {});
    int before = blockCount();
    DwgBlockImporter importer(cadtest::dataFile("Sign.dwg"), L"Wanted");
    EXPECT_EQ(importer.import(), 0);
    EXPECT_EQ(importer.blockName, L"SIGN");
    EXPECT_EQ(importer.sourceDatabase, nullptr);
    EXPECT_EQ(blockCount(), before);
}

TEST_F(CadDwgBlockImporterTest, MissingFileOrFolderEntryGivesFileNotFoundAndCreatesNothing) {
    int before = blockCount();
    DwgBlockImporter missingFile(pathOf("Lib/None.dwg"), L"None");
    EXPECT_EQ(missingFile.import(), 76);
    DwgBlockImporter missingInFolder(libraryFolder(), L"None");
    EXPECT_EQ(missingInFolder.import(), 76);
    // path is rewritten to the folder plus the block name and .dwg even when that file does not
    // exist.
    EXPECT_EQ(missingInFolder.path, libraryFolder() + L"None.dwg");
    // A folder that does not exist fails the same way as a missing file in an existing folder.
    DwgBlockImporter missingFolder(pathOf("Nowhere") + L"\\", L"Exit");
    EXPECT_EQ(missingFolder.import(), 76);
    EXPECT_EQ(blockCount(), before);
    EXPECT_EQ(missingFile.sourceDatabase, nullptr);
}

TEST_F(CadDwgBlockImporterTest, EmptyBlockNameNamesTheBlockAfterTheFile) {
    DwgBlockImporter importer(cadtest::dataFile("Sign.dwg"), L"");
    ASSERT_EQ(importer.import(), 0) << zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(importer.status));
    EXPECT_EQ(importer.blockName, L"Sign");
    ZWBlockDef block(L"Sign");
    ASSERT_TRUE(block.isBlockDefinition());
    // The new block holds the sample's five entities.
    EXPECT_EQ(block.entityIds().length(), 5);
    // After a real read, the source database and its model space id stay set, and the target is
    // the working drawing.
    EXPECT_NE(importer.sourceDatabase, nullptr);
    EXPECT_FALSE(importer.sourceModelSpaceId.isNull());
    EXPECT_EQ(importer.targetDatabase, db);
}

TEST_F(CadDwgBlockImporterTest, FolderPathReadsTheFileNamedAfterTheBlock) {
    DwgBlockImporter importer(libraryFolder(), L"Exit");
    ASSERT_EQ(importer.import(), 0);
    EXPECT_EQ(importer.path, libraryFolder() + L"Exit.dwg");
    EXPECT_TRUE(ZWBlockDef(L"Exit").isBlockDefinition());
}

TEST_F(CadDwgBlockImporterTest, ImportedBlockHasItsBaseAtTheOrigin) {
    // The sign file declares its insertion base at (5, 5, 0).
    DwgBlockImporter importer(cadtest::dataFile("Sign.dwg"), L"Placed");
    ASSERT_EQ(importer.import(), 0);
    withObject<ZcDbBlockTableRecord>(ZWBlockDef(L"Placed").id, [](ZcDbBlockTableRecord& record) {
        // The file's own base point is not carried over; the new record's origin is the world
        // origin.
        EXPECT_EQ(record.origin(), ZcGePoint3d(0, 0, 0));
    });
}

TEST_F(CadDwgBlockImporterTest, AttributeDefinitionFlagsComeFromTheFile) {
    DwgBlockImporter importer(cadtest::dataFile("Sign.dwg"), L"Flags");
    ASSERT_EQ(importer.import(), 0);
    // NAME is invisible and preset (1 | 8 = 9), DESC is verifiable (4) and FIXED is constant (2).
    EXPECT_EQ(flagsOf(L"Flags", L"NAME"), 1 | 8);
    EXPECT_EQ(flagsOf(L"Flags", L"DESC"), 4);
    EXPECT_EQ(flagsOf(L"Flags", L"FIXED"), 2);
    // openObjectCount on the retained source database shows that the import closed every object it
    // opened there.
    EXPECT_EQ(host::db::openObjectCount(importer.sourceDatabase), 0);
}

TEST_F(CadDwgBlockImporterTest, ImportedSignIsInsertedWithItsNonConstantAttributes) {
    DwgBlockImporter importer(libraryFolder(), L"Exit");
    ASSERT_EQ(importer.import(), 0);
    BlockInserter inserter;
    ASSERT_EQ(inserter.insert(importer.blockName, ZcGePoint3d(100, 0, 0), 2.0, 0.0), 0);
    ZcDbObjectIdArray attributes = ZWBlockIns(inserter.reference->objectId()).attributes();
    // Only two references are made: FIXED is constant and gets none.
    ASSERT_EQ(attributes.length(), 2);
    EXPECT_EQ(ZWAttributeReference(attributes[0]).textString(), L"Exit");
    EXPECT_EQ(ZWAttributeReference(attributes[1]).textString(), L"Emergency exit");
    withObject<ZcDbAttribute>(attributes[0], [](ZcDbAttribute& name) {
        EXPECT_TRUE(name.isInvisible());
        // Definition at (1, 2) in a block based at the origin, scaled by 2 from (100, 0).
        EXPECT_NEAR(name.position().x, 102.0, 1e-9);
        // x = 100 + 2 * 1 = 102 and y = 0 + 2 * 2 = 4.
        EXPECT_NEAR(name.position().y, 4.0, 1e-9);
    });
}

TEST_F(CadDwgBlockImporterTest, UnreadableFileGivesTheHostsStatusAndNoBlock) {
    // A binary drawing, which the codec does not read.
    folder_.write("Lib/Broken.dwg", std::string("AC1032\0\0\0\0\0\x01\x02\xff", 14));
    int before = blockCount();
    DwgBlockImporter importer(pathOf("Lib/Broken.dwg"), L"Broken");
    int result = importer.import();
    EXPECT_NE(result, 0);
    // import returns the same value it stores in status.
    EXPECT_EQ(result, importer.status);
    EXPECT_EQ(blockCount(), before);
}

TEST_F(CadDwgBlockImporterTest, TagSearchReportsEntitiesThatFailToOpenAndGoesOn) {
    ZcDbObjectId held = defineBlock(L"Sign", {new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 0, 0))});
    ZcDbObjectId line = entitiesOf(held)[0];
    ZcDbBlockTableRecord* record = nullptr;
    ASSERT_EQ(zcdbOpenObject(record, held, ZcDb::kForWrite), Zcad::eOk);
    ZcDbObjectId other, wanted;
    ZcDbAttributeDefinition* first = attributeDefinition(ZcGePoint3d(0, 0, 0), L"OTHER");
    ZcDbAttributeDefinition* second = attributeDefinition(ZcGePoint3d(0, 0, 0), L"Name");
    record->appendZcDbEntity(other, first);
    record->appendZcDbEntity(wanted, second);
    first->close();
    second->close();
    record->close();

    ZcDbEntity* writer = nullptr;
    // Holding the line open for write makes the search's open of it fail; the failure is written
    // to the command line and the search carries on to the attribute definitions.
    ASSERT_EQ(zcdbOpenZcDbEntity(writer, line, ZcDb::kForWrite), Zcad::eOk);
    takeTranscript();
    // An empty path is enough here, because findAttributeDefinition looks only in the block Sign,
    // which is already defined.
    DwgBlockImporter importer(L"", L"Sign");
    ZcDbAttributeDefinition* found = nullptr;
    // NAME finds the tag Name, so the tag match ignores case; OTHER is passed over.
    EXPECT_EQ(importer.findAttributeDefinition(L"NAME", found), 0);
    ASSERT_NE(found, nullptr);
    EXPECT_EQ(found->objectId(), wanted);
    // The found definition comes back open for write, and the caller must close it.
    EXPECT_TRUE(found->isWriteEnabled());
    found->close();
    writer->close();
    // Exactly one report is written, for the held line, with the host's status name.
    EXPECT_EQ(takeTranscript(), L"\n es: eWasOpenForWrite\n");

    // An absent tag returns 0 with found set to null; only a missing block gives a non-zero
    // return.
    EXPECT_EQ(importer.findAttributeDefinition(L"MISSING", found), 0);
    EXPECT_EQ(found, nullptr);
    DwgBlockImporter noBlock(L"", L"NoSuchBlock");
    EXPECT_NE(noBlock.findAttributeDefinition(L"NAME", found), 0);
    EXPECT_EQ(found, nullptr);
}

}  // namespace
