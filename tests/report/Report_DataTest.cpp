// Tests of the report's items: one per selected object, grouped by block definition in the
// order of first appearance, with names and descriptions of the signs.
#include "CadTestSupport.h"
#include "LiteralGrouping.h"
#include "report/Report_Data.h"
#include "report/SignNamesAliases.h"
#include "TempDrive.h"

#include <random>

namespace {

using cadtest::CadTest;

class ReportDataTest : public CadTest {
protected:
    // The alias table is static, so it is unloaded in SetUp and in TearDown to keep descriptions
    // from leaking between tests.
    void SetUp() override {
        CadTest::SetUp();
        SignNamesAliases::unload();
        // SIGN_A and SIGN_B are both circles and differ only in radius, so grouping must tell
        // blocks apart by their definition, not by their geometry.
        signA = defineBlock(L"SIGN_A", {new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1)});
        signB = defineBlock(L"SIGN_B", {new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 2)});
        signC = defineBlock(L"SIGN_C", {new ZcDbLine(ZcGePoint3d::kOrigin, ZcGePoint3d(1, 1, 0))});
    }
    void TearDown() override {
        SignNamesAliases::unload();
        CadTest::TearDown();
    }

    /// One object per letter: A, B, C a reference of that sign, L a line, O a circle.
    ZcDbObjectIdArray place(const std::string& kinds) {
        ZcDbObjectIdArray ids(0, 8);
        double x = 0;
        for (char kind : kinds) {
            // x grows before each object, so the first object sits at x = 10 and no two overlap.
            x += 10;
            ZcDbEntity* e = nullptr;
            switch (kind) {
            case 'A':
                e = new ZcDbBlockReference(ZcGePoint3d(x, 0, 0), signA);
                break;
            case 'B':
                e = new ZcDbBlockReference(ZcGePoint3d(x, 0, 0), signB);
                break;
            case 'C':
                e = new ZcDbBlockReference(ZcGePoint3d(x, 0, 0), signC);
                break;
            case 'L':
                e = new ZcDbLine(ZcGePoint3d(x, 0, 0), ZcGePoint3d(x + 1, 0, 0));
                break;
            // Any letter other than A, B, C and L, 'O' included, places a circle.
            default:
                e = new ZcDbCircle(ZcGePoint3d(x, 0, 0), ZcGeVector3d::kZAxis, 1);
                break;
            }
            ids.append(append(e));
        }
        return ids;
    }

    /// "NAME count" of each group.
    static std::vector<std::wstring> summary(const Report_Data& data) {
        std::vector<std::wstring> out;
        for (const Report_Item& item : data.items)
            out.push_back(std::wstring(item.name().GetString()) + L" " + std::to_wstring(item.count));
        return out;
    }

    ZcDbObjectId signA, signB, signC;
};

// Each group keeps the object of its first item. In "AAAAABBAAA" SIGN_B first appears at index 5,
// so the second group's object is ids[5]. In "LLOAAA" the two lines and the circle form one
// unnamed group of 3, ahead of SIGN_A.
TEST_F(ReportDataTest, GroupsComeInTheOrderOfTheirFirstObjects) {
    struct Case {
        std::string kinds;
        std::vector<std::wstring> groups;
        int firstObjectOfSecondGroup;  // index in kinds
    };
    const Case cases[] = {
        {"AAABB", {L"SIGN_A 3", L"SIGN_B 2"}, 3},
        {"AAAAABBAAA", {L"SIGN_A 8", L"SIGN_B 2"}, 5},
        {"LLOAAA", {L" 3", L"SIGN_A 3"}, 3},  // non-blocks form one group, first
        {"BACBOA", {L"SIGN_B 2", L"SIGN_A 2", L"SIGN_C 1", L" 1"}, 1},
    };
    for (const Case& c : cases) {
        ZcDbObjectIdArray ids = place(c.kinds);
        Report_Items_Factory factory(ids);
        // The factory gives one item per id with count 1, and groupByBlock merges them into one
        // item per block definition.
        Report_Data grouped = factory.allItems().groupByBlock();
        EXPECT_EQ(summary(grouped), c.groups) << c.kinds;
        EXPECT_EQ(grouped.items[0].object, ids[0]);
        EXPECT_EQ(grouped.items[1].object, ids[c.firstObjectOfSecondGroup]);
    }
    // Grouping nothing gives no groups.
    EXPECT_EQ(Report_Data().groupByBlock().items.size(), 0);
}

TEST_F(ReportDataTest, FactoryHandsOutOneItemPerSelectedObject) {
    ZcDbObjectIdArray ids = place("ALB");
    Report_Items_Factory factory(ids);
    std::vector<ZcDbObjectId> seen;
    // reset must come first. The loop then reads current until isDone, and each item holds one
    // object in selection order.
    for (factory.reset(); !factory.isDone(); factory.next()) {
        EXPECT_EQ(factory.current().count, 1);
        seen.push_back(factory.current().object);
    }
    EXPECT_EQ(seen, (std::vector<ZcDbObjectId>{ids[0], ids[1], ids[2]}));
}

TEST_F(ReportDataTest, DescriptionsComeFromTheAliasTableAndAreEmptyWithoutOne) {
    tavrix::test::TempDrive drive;
    // The second key is lower case, so SIGN_B finds no row.
    drive.write("Signs/Alias.csv", "SIGN_A;Emergency exit\r\nsign_b;lower case key\r\n");
    SignNamesAliases::load(L"C:\\Signs\\Alias.csv");
    ZcDbObjectIdArray ids = place("ABL");
    EXPECT_EQ(Report_Item(ids[0]).description(), CString(L"Emergency exit"));
    EXPECT_EQ(Report_Item(ids[1]).description(), CString());  // the lookup is case-sensitive
    // The line is not a block reference, so both its name and its description are empty.
    EXPECT_EQ(Report_Item(ids[2]).name(), CString());
    EXPECT_EQ(Report_Item(ids[2]).description(), CString());
}

TEST_F(ReportDataTest, GroupingEqualsTheOneByOneComparisonOnRandomSelections) {
    // The fixed seed repeats the same 50 selections on every run.
    std::mt19937 random(12);
    ZcDbObjectIdArray pool = place("AAAABBBBCCCCLLOO");
    for (int round = 0; round < 50; ++round) {
        Report_Data data;
        // Sizes run from 0 to 39, so empty selections are compared too.
        const int size = static_cast<int>(random() % 40);
        for (int i = 0; i < size; ++i)
            data.add(Report_Item(pool[static_cast<int>(random() % pool.length())]));
        const Report_Data fast = data.groupByBlock();
        const Report_Data literal = groupOneByOne(data);
        // ASSERT ends the test before the loop below could index past the shorter result.
        ASSERT_EQ(fast.items.size(), literal.items.size()) << round;
        for (int g = 0; g < fast.items.size(); ++g) {
            EXPECT_EQ(fast.items[g].object, literal.items[g].object) << round;
            EXPECT_EQ(fast.items[g].count, literal.items[g].count) << round;
        }
    }
}

}  // namespace
