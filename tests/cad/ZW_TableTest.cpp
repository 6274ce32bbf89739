// Tests of ZW_Table: creation, rows, columns, the title and header rows, cell texts with
// fitting, values, block cells, and tables that cannot be opened.
#include "CadTestSupport.h"
#include "cad/ZW_Table.h"

#include <zcdbtable.h>
#include <zcutads.h>

namespace {

using cadtest::CadTest;
using cadtest::withObject;

// Fixture on CadTest with two helpers that build a table column by column and read widths back
// through ZW_Table's status-returning calls.
class CadTableTest : public CadTest {
protected:
    /// A new table in model space with the given header columns: the first header goes
    /// into the column a new table has, the others into added columns.
    ZW_Table tableWith(std::initializer_list<const wchar_t*> headers) {
        ZW_Table table;
        EXPECT_EQ(table.create(), 0);
        int col = 0;
        for (const wchar_t* header : headers) {
            // A new table already has one column, so the first header is written into cell (0,0)
            // with fitting on, and each later header goes to addColumn at the next index. For
            // example, {"Block", "Name"} gives setCellText(0, 0, "Block") and then addColumn(1,
            // "Name").
            if (col == 0)
                EXPECT_EQ(table.setCellText(0, 0, header, true), 0);
            else
                EXPECT_EQ(table.addColumn(col, header), 0);
            ++col;
        }
        return table;
    }

    double widthOf(ZW_Table& table, int col) {
        // -1 is what a caller sees when columnWidth leaves the value unset. A failing status is
        // reported by EXPECT_EQ, but the test still goes on with -1.
        double width = -1;
        EXPECT_EQ(table.columnWidth(col, width), 0);
        return width;
    }
};

TEST_F(CadTableTest, CreateMakesOneUnbrokenRowInTheCurrentSpace) {
    ZW_Table table;
    ASSERT_EQ(table.create(), 0);
    EXPECT_EQ(table.numRows(), 1);
    EXPECT_EQ(table.numColumns(), 1);  // the drawing's defaults give a new table its first column
    ASSERT_EQ(modelSpaceEntities().length(), 1);
    EXPECT_EQ(modelSpaceEntities()[0], table.id);
    // withObject opens the underlying ZcDbTable so that properties ZW_Table does not expose can be
    // checked directly.
    withObject<ZcDbTable>(table.id, [](ZcDbTable& t) {
        EXPECT_FALSE(t.isBreakEnabled());
        EXPECT_EQ(t.breakOption(), ZcDb::kTableBreakNone);
        EXPECT_EQ(t.rowHeight(0), 1.0);
    });
}

// Fitting only grows a column. The header's fitted width is the floor, a longer text widens it,
// and shorter or unfitted texts leave the widened width as it is.
TEST_F(CadTableTest, AutoFitWidensOnlyWhenTheTextNeedsMore) {
    ZW_Table table = tableWith({L"Name"});
    const double fitted = widthOf(table, 0);
    EXPECT_GT(fitted, 1.0);
    ASSERT_EQ(table.appendRow(), 0);
    ASSERT_EQ(table.setCellText(1, 0, L"A", true), 0);
    // One letter needs less room than the header "Name", so the width stays exactly at the fitted
    // value.
    EXPECT_EQ(widthOf(table, 0), fitted);
    ASSERT_EQ(table.setCellText(1, 0, L"A much longer description of a sign", true), 0);
    const double widened = widthOf(table, 0);
    EXPECT_GT(widened, fitted);
    ASSERT_EQ(table.setCellText(1, 0, L"Short again", true), 0);
    EXPECT_EQ(widthOf(table, 0), widened);
    // With fitting off, even a text longer than the column leaves the width untouched.
    ASSERT_EQ(table.setCellText(1, 0, L"Without fitting, however long this text is", false), 0);
    EXPECT_EQ(widthOf(table, 0), widened);
}

TEST_F(CadTableTest, FindColumnSearchesTheHeaderRowWithoutRegardToCase) {
    ZW_Table table = tableWith({L"Block", L"Name", L"Description", L"Quantity"});
    EXPECT_EQ(table.numRows(), 1);
    EXPECT_EQ(table.findColumn(L"quantity"), 3);
    EXPECT_EQ(table.findColumn(L"Block"), 0);
    EXPECT_EQ(table.findColumn(L"Colour"), -1);
    // A table that was only created has an empty (0,0) cell, so no header can match it.
    ZW_Table empty;
    ASSERT_EQ(empty.create(), 0);
    EXPECT_EQ(empty.findColumn(L"Block"), -1);
}

TEST_F(CadTableTest, AfterATitleHeadersGoIntoRowOne) {
    ZW_Table table = tableWith({L"Block", L"Name"});
    EXPECT_FALSE(table.hasTitleRow());
    ASSERT_EQ(table.addTitle(L"Signs"), 0);
    EXPECT_TRUE(table.hasTitleRow());
    ASSERT_EQ(table.addColumn(2, L"Quantity"), 0);
    EXPECT_EQ(table.findColumn(L"Quantity"), 2);
    withObject<ZcDbTable>(table.id, [](ZcDbTable& t) {
        // The title became row 0 and the headers moved down to row 1, so addColumn wrote
        // "Quantity" into row 1 and left the title row's cell in that column empty.
        EXPECT_EQ(t.numRows(), 2u);
        EXPECT_STREQ(t.textStringConst(0, 0), L"Signs");
        EXPECT_STREQ(t.textStringConst(1, 0), L"Block");
        EXPECT_STREQ(t.textStringConst(1, 2), L"Quantity");
        EXPECT_STREQ(t.textStringConst(0, 2), L"");
    });
}

TEST_F(CadTableTest, TitleWidensTheFirstColumnOnlyByWhatTheWholeRowLacks) {
    ZW_Table table = tableWith({L"Block", L"Name", L"Description", L"Quantity"});
    // Widening column 1 to 40 makes the row wide enough for the title, so the title adds nothing
    // to column 0.
    ASSERT_EQ(table.setColumnWidth(1, 40.0), 0);
    const double first = widthOf(table, 0);
    ASSERT_EQ(table.addTitle(L"Signs of the ground floor"), 0);
    EXPECT_EQ(widthOf(table, 0), first);

    ZW_Table narrow = tableWith({L"A", L"B"});
    const double a = widthOf(narrow, 0), b = widthOf(narrow, 1);
    ASSERT_EQ(narrow.addTitle(L"A title far wider than both columns together"), 0);
    // probe is the width fitting gives that title text on its own. The two columns of narrow must
    // add up to exactly that, with column 0 taking the whole shortfall (probe minus a minus b) and
    // column 1 keeping b.
    ZW_Table probe = tableWith({L"A title far wider than both columns together"});
    EXPECT_NEAR(widthOf(narrow, 0) + widthOf(narrow, 1), widthOf(probe, 0), 1e-9);
    EXPECT_GT(widthOf(narrow, 0), a);
    EXPECT_EQ(widthOf(narrow, 1), b);
}

TEST_F(CadTableTest, TitleOfASingleColumnTableIsMerged) {
    ZW_Table table = tableWith({L"Block"});
    ASSERT_EQ(table.addTitle(L"Signs"), 0);
    EXPECT_TRUE(table.hasTitleRow());
}

TEST_F(CadTableTest, BadColumnOrNegativeWidthGivesInvalidInputAndChangesNothing) {
    ZW_Table table = tableWith({L"Block", L"Name"});
    const double before = widthOf(table, 1);
    // Each case is rejected with status 3: a negative width, column 2 of a two-column table, and a
    // negative column.
    for (auto [col, width] : {std::pair{1, -2.0}, {2, 5.0}, {-1, 5.0}}) {
        SCOPED_TRACE(col);
        EXPECT_EQ(table.setColumnWidth(col, width), 3);
    }
    EXPECT_EQ(widthOf(table, 1), before);
    EXPECT_EQ(table.setColumnWidth(1, 30.0), 0);
    EXPECT_EQ(widthOf(table, 1), 30.0);
    double width = 0;
    // Reading a column past the last one reports the library's invalid-index status rather than 3.
    EXPECT_EQ(table.columnWidth(5, width), Zcad::eInvalidIndex);
}

TEST_F(CadTableTest, ValuesAndBlockCellsWithAttributeValues) {
    ZcDbAttributeDefinition* definition = attributeDefinition(ZcGePoint3d::kOrigin, L"CODE");
    ZcDbObjectId block = defineBlock(L"E001", {definition});
    // The block's only entity is the CODE attribute definition, and the attribute value of a block
    // cell is keyed by its id.
    ZcDbObjectId definitionId = entitiesOf(block)[0];
    ZW_Table table = tableWith({L"Block", L"Quantity"});
    ASSERT_EQ(table.appendRow(), 0);
    EXPECT_EQ(table.setCellValue(1, 1, 12), 0);
    EXPECT_EQ(table.setBlock(1, 0, L"E001"), 0);
    EXPECT_EQ(table.setAttributeValue(1, 0, definitionId, L"E001"), 0);
    // An unknown block name is refused with status 379. The checks below show the cell still
    // refers to E001 afterwards.
    EXPECT_EQ(table.setBlock(1, 0, L"Missing"), 379);
    withObject<ZcDbTable>(table.id, [&](ZcDbTable& t) {
        Zdesk::Int32 value = 0;
        EXPECT_TRUE(t.value(1, 1).get(value));
        EXPECT_EQ(value, 12);
        // An integer value also gives the cell its text form, 12 becoming "12".
        EXPECT_STREQ(t.textStringConst(1, 1), L"12");
        EXPECT_EQ(t.cellType(1, 0), ZcDb::kBlockCell);
        EXPECT_EQ(t.blockTableRecordId(1, 0), block);
        EXPECT_TRUE(t.isAutoScale(1, 0));
        ZTCHAR* text = nullptr;
        ASSERT_EQ(t.getBlockAttributeValue(1, 0, definitionId, text), Zcad::eOk);
        EXPECT_STREQ(text, L"E001");
        // getBlockAttributeValue hands back a buffer that the caller must free with zcutDelBuffer.
        zcutDelBuffer(text);
    });
}

TEST_F(CadTableTest, TablesThatCannotBeOpenedGiveTheOpenStatus) {
    ZcDbObjectId circle = append(new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1.0));
    ZW_Table notATable(circle);
    // The id names a circle, so opening it as a table fails with status 21. The id is kept, counts
    // read -1, and later writes return the same status.
    EXPECT_EQ(notATable.open(0), 21);
    EXPECT_EQ(notATable.id, circle);
    EXPECT_EQ(notATable.numRows(), -1);
    EXPECT_EQ(notATable.appendRow(), 21);

    ZW_Table erased = tableWith({L"Block"});
    erase(erased.id);
    ZW_Table none;
    // An erased table and one never created behave alike: reads give -1 or false, writes give
    // status 20 and close gives 15.
    for (ZW_Table* table : {&erased, &none}) {
        EXPECT_EQ(table->numColumns(), -1);
        EXPECT_EQ(table->findColumn(L"Block"), -1);
        EXPECT_FALSE(table->hasTitleRow());
        EXPECT_EQ(table->setCellText(0, 0, L"x", true), 20);
        EXPECT_EQ(table->addTitle(L"x"), 20);
        EXPECT_EQ(table->close(), 15);
    }
}

}  // namespace
