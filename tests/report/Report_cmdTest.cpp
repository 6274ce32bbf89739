// The command "TavrixReport" as the host runs it: the built plug-in and its language pack
// are loaded from an installation on drive C:, the user's answers come from the session,
// and the table it writes is read back from the drawing.
#include "CadTestSupport.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <zcedads.h>
#include <zcutads.h>

#include "cad/BlockInserter.h"
#include "cad/DwgBlockImporter.h"
#include "cad/ZW_Table.h"
#include "host/Ucs.h"
#include "platform/Paths.h"
#include "platform/Registry.h"
#include "platform/Session.h"
#include "support/ZWVariable.h"
#include "TempDrive.h"

namespace {

using cadtest::CadTest;
using cadtest::withObject;
namespace fs = std::filesystem;

/// One data row as the table shows it.
struct Row {
    std::wstring block;  ///< the block shown in column 0, empty for none
    std::wstring name, description;
    // -1 is the marker for a cell that holds no whole number.
    int quantity = -1;  ///< -1 when the cell holds no whole number
    bool operator==(const Row&) const = default;
};

// Google Test calls PrintTo to show a Row in failure messages, with the wide strings turned into
// UTF-8.
void PrintTo(const Row& row, std::ostream* os) {
    *os << platform::toUtf8(row.block) << " | " << platform::toUtf8(row.name) << " | "
        << platform::toUtf8(row.description) << " | " << row.quantity;
}

class ReportCommandTest : public CadTest {
protected:
    void SetUp() override {
        CadTest::SetUp();
        // The signs folder exists but is empty, so only a test that writes Alias.csv gets
        // descriptions.
        drive.folder("P/Templates/Signs");
        // The built plug-in and its language pack are copied into C:\P, the folder the registry
        // names below.
        fs::copy_file(fs::path(TAVRIX_INSTALL_DIR) / "Tavrix.zrx", drive.at("P/Tavrix.zrx"));
        fs::copy_file(fs::path(TAVRIX_INSTALL_DIR) / "TavrixLP.dll", drive.at("P/TavrixLP.dll"));
        // The hive gives the installation folder as Path=C:\P under the product key, and the
        // plug-in finds its Templates\Signs folder from it.
        drive.write("registry.hive", "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORANT\\Tavrix\\2023]\nPath=C:\\P\n");
        ASSERT_TRUE(platform::setRegistryFile(drive.at("registry.hive").string()));
        ASSERT_TRUE(session->loadModule(L"C:\\P\\Tavrix.zrx"));
        // The attribute definition must be the second entity of SIGN_A, because codeId takes
        // entity 1 of that block.
        code = attributeDefinition(ZcGePoint3d(0, -1.5, 0), L"CODE", L"?", 0.5);
        signA = defineBlock(L"SIGN_A", {new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1), code});
        signB = defineBlock(L"SIGN_B", {new ZcDbLine(ZcGePoint3d(-1, -1, 0), ZcGePoint3d(1, 1, 0))});
        // The transcript is cleared so that the output of loading and defining blocks does not
        // show up in a test's transcript.
        session->clearTranscript();
    }
    void TearDown() override {
        session->unloadAll();
        CadTest::TearDown();
    }

    /// Places one object per letter along the X axis: A or B a reference of that sign
    /// (A with its attribute "CODE" = "A" and its index), L a line, O a circle.
    void place(const std::string& kinds) {
        for (char kind : kinds) {
            // x is a member and is never reset, so a later place call goes on along the axis. In
            // "BAA" the references sit at 10, 20 and 30, and the two A references get "A2" and
            // "A3".
            x += 10;
            const ZcGePoint3d at(x, 0, 0);
            if (kind == 'A' || kind == 'B') {
                auto* ref = new ZcDbBlockReference(at, kind == 'A' ? signA : signB);
                ZcDbObjectId id = append(ref);
                if (kind == 'A')
                    addAttribute(id, L"A" + std::to_wstring(static_cast<int>(x / 10)));
            } else if (kind == 'L') {
                append(new ZcDbLine(at, ZcGePoint3d(x + 2, 0, 0)));
            } else {
                append(new ZcDbCircle(at, ZcGeVector3d::kZAxis, 1));
            }
        }
    }
    // The new attribute takes its settings from the CODE definition, placed by the reference's
    // transform. appendAttribute hands it to the reference, and both are then closed.
    void addAttribute(ZcDbObjectId referenceId, const std::wstring& value) {
        ZcDbBlockReference* ref = nullptr;
        ASSERT_EQ(zcdbOpenObject(ref, referenceId, ZcDb::kForWrite), Zcad::eOk);
        auto* attribute = new ZcDbAttribute;
        ZcDbAttributeDefinition* def = nullptr;
        ASSERT_EQ(zcdbOpenObject(def, codeId(), ZcDb::kForRead), Zcad::eOk);
        attribute->setAttributeFromBlock(def, ref->blockTransform());
        def->close();
        attribute->setTextString(value.c_str());
        ref->appendAttribute(attribute);
        attribute->close();
        ref->close();
    }
    ZcDbObjectId codeId() {
        ZcDbObjectIdArray ids = entitiesOf(signA);
        return ids[1];
    }

    /// Runs the command with the answers; the transcript it leaves.
    std::wstring report(std::initializer_list<std::wstring_view> answers) {
        // The answers are queued first and the transcript cleared, so the returned text covers
        // only this run of the command.
        session->feed(answers);
        session->clearTranscript();
        EXPECT_TRUE(session->runCommand(L"TavrixReport"));
        // No answers left over means the command asked exactly as many questions as it was given
        // answers.
        EXPECT_EQ(session->pendingInput(), 0u);
        return session->transcript();
    }

    /// The tables of model space.
    std::vector<ZcDbObjectId> tables() {
        std::vector<ZcDbObjectId> out;
        ZcDbObjectIdArray all = modelSpaceEntities();
        for (int i = 0; i < all.length(); ++i)
            if (all[i].objectClass() == ZcDbTable::desc())
                out.push_back(all[i]);
        return out;
    }

    /// The data rows of the one table (below its header row).
    std::vector<Row> rows(ZcDbObjectId table) {
        std::vector<Row> out;
        withObject<ZcDbTable>(table, [&](ZcDbTable& t) {
            // The columns are the picture, Name, Description and Quantity. Row 0 is the header,
            // and the header of the picture column is not checked.
            EXPECT_EQ(t.numColumns(), 4u);
            EXPECT_STREQ(t.textStringConst(0, 1), L"Name");
            EXPECT_STREQ(t.textStringConst(0, 2), L"Description");
            EXPECT_STREQ(t.textStringConst(0, 3), L"Quantity");
            for (Zdesk::UInt32 r = 1; r < t.numRows(); ++r) {
                Row row;
                // Only a block cell yields a block name; any other cell leaves the field empty.
                if (t.cellType(r, 0) == ZcDb::kBlockCell) {
                    withObject<ZcDbBlockTableRecord>(t.blockTableRecordId(r, 0),
                                                     [&](ZcDbBlockTableRecord& b) { row.block = b.getNameConst(); });
                    EXPECT_TRUE(t.isAutoScale(r, 0));
                }
                row.name = t.textStringConst(r, 1);
                row.description = t.textStringConst(r, 2);
                Zdesk::Int32 n = 0;
                // The quantity is kept only when the cell holds a long integer, so text or an
                // empty cell leaves -1.
                if (t.value(r, 3).dataType() == ZcValue::kLong && t.value(r, 3).get(n))
                    row.quantity = n;
                out.push_back(row);
            }
        });
        return out;
    }

    ZcGePoint3d position(ZcDbObjectId table) {
        ZcGePoint3d at;
        withObject<ZcDbTable>(table, [&](ZcDbTable& t) { at = t.position(); });
        return at;
    }

    tavrix::test::TempDrive drive;
    ZcDbAttributeDefinition* code = nullptr;
    ZcDbObjectId signA, signB;
    double x = 0;
};

TEST_F(ReportCommandTest, CountsSignsByKindInTheOrderOfTheirFirstReference) {
    struct Case {
        std::string kinds;
        std::vector<Row> rows;
    };
    const Case cases[] = {
        {"AAABB", {{L"SIGN_A", L"SIGN_A", L"", 3}, {L"SIGN_B", L"SIGN_B", L"", 2}}},
        {"AAAAABBAAA", {{L"SIGN_A", L"SIGN_A", L"", 8}, {L"SIGN_B", L"SIGN_B", L"", 2}}},
        {"LLOAAA", {{L"", L"", L"", 3}, {L"SIGN_A", L"SIGN_A", L"", 3}}},
    };
    for (const Case& c : cases) {
        // Everything in model space, the last case's table included, is erased, so each case
        // starts from its own objects alone.
        const ZcDbObjectIdArray old = modelSpaceEntities();
        for (int i = 0; i < old.length(); ++i)
            erase(old[i]);
        place(c.kinds);
        // "ALL" selects everything, the first blank line ends the selection and the second accepts
        // the default place for the table.
        const std::wstring transcript = report({L"ALL", L"", L""});
        const std::wstring tail = L"\nSelect objects: \nSpecify position";
        // The transcript must end with the selection prompt followed by the position prompt.
        EXPECT_EQ(transcript.substr(transcript.size() - tail.size()), tail) << c.kinds;
        ASSERT_EQ(tables().size(), 1u) << c.kinds;
        EXPECT_EQ(rows(tables()[0]), c.rows) << c.kinds;
    }
}

TEST_F(ReportCommandTest, PictureShowsTheFirstReferencesAttributeValues) {
    place("BAA");
    report({L"ALL", L"", L""});
    ASSERT_EQ(tables().size(), 1u);
    withObject<ZcDbTable>(tables()[0], [&](ZcDbTable& t) {
        ZTCHAR* value = nullptr;
        // Row 2 is SIGN_A, because the B reference came first. Its picture shows "A2", the value
        // of the first A reference and not of the second.
        ASSERT_EQ(t.getBlockAttributeValue(2, 0, codeId(), value), Zcad::eOk);
        EXPECT_STREQ(value, L"A2");
        // The value comes back in a buffer the caller must free.
        zcutDelBuffer(value);
    });
}

TEST_F(ReportCommandTest, PlacementAnswersLeaveOrMoveTheWholeTable) {
    struct Case {
        std::wstring_view answer;
        bool rotatedUcs;
        ZcGePoint3d expected;
    };
    // With this origin and a quarter turn, user x runs along world y and user y along world -x.
    const double origin[3] = {100, 0, 0};
    const Case cases[] = {
        {L"", false, ZcGePoint3d::kOrigin},
        {L"ESC", false, ZcGePoint3d::kOrigin},
        {L"40,30", false, ZcGePoint3d(40, 30, 0)},
        // User x along world y, user y along world -x: user (40,30) is world (70,40).
        {L"40,30", true, ZcGePoint3d(70, 40, 0)},
    };
    place("AB");
    for (const Case& c : cases) {
        for (ZcDbObjectId id : tables())
            erase(id);
        // The current UCS is set before each run and set back to world at the end, so later tests
        // start from world coordinates.
        host::setCurrentUcs(c.rotatedUcs ? host::Ucs::rotated(origin, M_PI / 2) : host::Ucs::world());
        report({L"ALL", L"", c.answer});
        ASSERT_EQ(tables().size(), 1u);
        const ZcGePoint3d at = position(tables()[0]);
        EXPECT_NEAR(at.x, c.expected.x, 1e-9) << platform::toUtf8(std::wstring(c.answer));
        EXPECT_NEAR(at.y, c.expected.y, 1e-9) << platform::toUtf8(std::wstring(c.answer));
        EXPECT_EQ(rows(tables()[0]).size(), 2u);  // complete whatever the answer
    }
    host::setCurrentUcs(host::Ucs::world());
}

TEST_F(ReportCommandTest, EmptyOrCancelledSelectionWritesAndPrintsNothing) {
    place("AB");
    // A blank answer ends an empty selection and writes nothing; ESC adds "*Cancel*" to the
    // transcript.
    for (std::wstring_view answer : {L"", L"ESC"}) {
        const std::wstring expected =
            L"\nCommand: TavrixReport\nSelect objects: " + std::wstring(answer == L"" ? L"" : L"*Cancel*");
        EXPECT_EQ(report({answer}), expected);
        EXPECT_TRUE(tables().empty());
    }
}

TEST_F(ReportCommandTest, PickStyleIsZeroDuringTheSelectionAndRestoredAfter) {
    place("A");
    for (std::wstring_view last : {L"", L"ESC"}) {
        ASSERT_TRUE(setIntVar(L"PICKSTYLE", 3));
        int during = -1;
        std::vector<std::wstring> answers = {L"ALL", std::wstring(last), L""};
        size_t next = 0;
        // The source records PICKSTYLE while the first two answers are asked, both of them within
        // the selection. It returns false once the answers run out.
        session->setInteractiveSource([&](std::wstring& line) {
            if (next < 2)
                during = ZWVariable(L"PICKSTYLE").getInt();
            if (next == answers.size())
                return false;
            line = answers[next++];
            return true;
        });
        // With "ESC" the selection is cancelled, and PICKSTYLE must still be back at 3 afterwards.
        session->runCommand(L"TavrixReport");
        session->setInteractiveSource(nullptr);
        EXPECT_EQ(during, 0);
        EXPECT_EQ(ZWVariable(L"PICKSTYLE").getInt(), 3);
    }
}

TEST_F(ReportCommandTest, PictureColumnIsThreeNewColumnsWide) {
    ZW_Table fresh;
    // A table made here gives the default width of a new column. It is then erased, so that
    // tables() later finds only the report's table.
    ASSERT_EQ(fresh.create(nullObjectId), 0);
    double newWidth = 0;
    ASSERT_EQ(fresh.columnWidth(0, newWidth), 0);
    erase(fresh.id);
    place("A");
    report({L"ALL", L"", L""});
    ASSERT_EQ(tables().size(), 1u);
    withObject<ZcDbTable>(tables()[0], [&](ZcDbTable& t) { EXPECT_DOUBLE_EQ(t.columnWidth(0), 3.0 * newWidth); });
}

TEST_F(ReportCommandTest, DescriptionsComeFromTheLibrarysAliasFile) {
    // The third field "x" does not reach the description, SIGN_C is never placed, and SIGN_B has
    // no row, so its description stays empty.
    drive.write("P/Templates/Signs/Alias.csv", "SIGN_A;Emergency exit;x\r\nSIGN_C;Unused\r\n");
    place("BA");
    report({L"ALL", L"", L""});
    ASSERT_EQ(tables().size(), 1u);
    const std::vector<Row> expected = {{L"SIGN_B", L"SIGN_B", L"", 1}, {L"SIGN_A", L"SIGN_A", L"Emergency exit", 1}};
    EXPECT_EQ(rows(tables()[0]), expected);
}

TEST_F(ReportCommandTest, AttributeWithoutItsDefinitionDoesNotCostTheReport) {
    place("A");
    // The definition leaves the block; the reference keeps its attribute.
    erase(codeId());
    // B is placed after the erase; the A reference still carries the attribute it got earlier.
    place("B");
    report({L"ALL", L"", L""});
    ASSERT_EQ(tables().size(), 1u);
    const std::vector<Row> expected = {{L"SIGN_A", L"SIGN_A", L"", 1}, {L"SIGN_B", L"SIGN_B", L"", 1}};
    EXPECT_EQ(rows(tables()[0]), expected);
}

/// The sample installation the build writes: its library, alias file and office plan.
class SamplePlanReportTest : public CadTest {
protected:
    void SetUp() override {
        CadTest::SetUp();
        // The installation that the build wrote is used where it stands and reached through drive
        // Z:, not copied to C:.
        install = fs::path(TAVRIX_INSTALL_DIR);
        work = fs::path(TAVRIX_BUILD_DIR) / "tests" / "report" / "work";
        fs::create_directories(work);
        std::ofstream(work / "registry.hive")
            << "[HKEY_LOCAL_MACHINE\\SOFTWARE\\VORANT\\Tavrix\\2023]\nPath=" << platform::toUtf8(windows(install))
            << "\n";
        ASSERT_TRUE(platform::setRegistryFile((work / "registry.hive").string()));
        ASSERT_TRUE(session->loadModule(windows(install / "Tavrix.zrx")));
    }
    void TearDown() override {
        session->unloadAll();
        CadTest::TearDown();
    }
    // "Z:" is put before the host path, so the plug-in sees host files on drive Z: with forward
    // slashes.
    static std::wstring windows(const fs::path& path) { return platform::fromUtf8("Z:" + path.string()); }

    fs::path install, work;
};

TEST_F(SamplePlanReportTest, LegendOfTheOfficePlanListsTheLibrarysDescriptions) {
    ASSERT_EQ(db->readDwgFile(windows(install / "Samples" / "Office.dwg").c_str()), Zcad::eOk);
    // Signs placed from the library as the library command places them: imported, then
    // inserted with their attributes, 300 mm wide.
    struct Placed {
        const char* file;
        const wchar_t* name;
        double x, y;
    };
    // E001 is placed three times, E003 once and F001 twice, which gives the counts 3, 1 and 2. The
    // rows follow the order of first placement: E001, E003, F001.
    const Placed placed[] = {
        {"Safe condition/E001.dwg", L"E001", 2000, 2000},   {"Safe condition/E001.dwg", L"E001", 38000, 2000},
        {"Safe condition/E003.dwg", L"E003", 20000, 10000}, {"Fire equipment/F001.dwg", L"F001", 5000, 18000},
        {"Fire equipment/F001.dwg", L"F001", 35000, 18000}, {"Safe condition/E001.dwg", L"E001", 20000, 2000},
    };
    for (const Placed& p : placed) {
        DwgBlockImporter importer(windows(install / "Templates" / "Signs" / p.file).c_str(), p.name);
        ASSERT_EQ(importer.import(), 0) << p.file;
        BlockInserter inserter;
        ASSERT_EQ(inserter.insert(p.name, ZcGePoint3d(p.x, p.y, 0), 30.0, 0.0), 0) << p.file;
    }
    std::wstring answers;  // each sign picked, Enter, the table's place
    for (const Placed& p : placed)
        answers += std::to_wstring(static_cast<int>(p.x)) + L"," + std::to_wstring(static_cast<int>(p.y)) + L"\n";
    answers += L"\n42000,20000";
    session->feed(answers);
    session->clearTranscript();
    ASSERT_TRUE(session->runCommand(L"TavrixReport"));

    ZcDbObjectIdArray all = modelSpaceEntities();
    ZcDbObjectId tableId;
    for (int i = 0; i < all.length(); ++i)
        if (all[i].objectClass() == ZcDbTable::desc())
            tableId = all[i];
    // If no table was written, the transcript is printed to show why.
    ASSERT_FALSE(tableId.isNull()) << platform::toUtf8(session->transcript());
    withObject<ZcDbTable>(tableId, [&](ZcDbTable& t) {
        // One header row plus one row for each of the three signs.
        ASSERT_EQ(t.numRows(), 4u);
        const wchar_t* expected[][3] = {{L"E001", L"Emergency exit (left hand)", L"3"},
                                        {L"E003", L"First aid", L"1"},
                                        {L"F001", L"Fire extinguisher", L"2"}};
        for (Zdesk::UInt32 r = 1; r < 4; ++r) {
            EXPECT_STREQ(t.textStringConst(r, 1), expected[r - 1][0]);
            EXPECT_STREQ(t.textStringConst(r, 2), expected[r - 1][1]);
            EXPECT_STREQ(t.textStringConst(r, 3), expected[r - 1][2]);
        }
        EXPECT_EQ(t.position(), ZcGePoint3d(42000, 20000, 0));
    });

    // The drawing saved with the report loads in ezdxf without audit errors, and its
    // picture is the plan with its legend (build/tests/report/work/report-sample.png).
    const fs::path saved = work / "report-sample.dxf";
    ASSERT_EQ(db->saveAs(windows(saved).c_str()), Zcad::eOk);
    EXPECT_TRUE(session->fileAction(host::Session::FileAction::Png, windows(work / "report-sample.png")));
    // The legend is small beside a plan drawn in millimetres: its own picture shows it
    // (build/tests/report/work/report-legend.png), everything else erased.
    for (int i = 0; i < all.length(); ++i)
        if (all[i] != tableId)
            erase(all[i]);
    EXPECT_TRUE(session->fileAction(host::Session::FileAction::Png, windows(work / "report-legend.png")));
    // The skip comes after both pictures are written, so they exist even without ezdxf.
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "ezdxf is not installed";
    // The script's exit code is the number of audit errors, plus 1 unless model space holds
    // exactly one ACAD_TABLE, so 0 means both checks passed.
    const std::string audit =
        "/usr/bin/python3 -c \"import sys, ezdxf; d=ezdxf.readfile(sys.argv[1]); a=d.audit(); "
        "[print(e.message) for e in a.errors]; "
        "sys.exit(len(a.errors) + (len(d.modelspace().query('ACAD_TABLE')) != 1))\" " +
        saved.string();
    EXPECT_EQ(std::system(audit.c_str()), 0);
}

}  // namespace
