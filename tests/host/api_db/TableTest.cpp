// Tables: rows and columns, merged ranges, cell texts and values, block cells.
#include "StrictDatabaseTest.h"
#include "zcutads.h"

namespace {

class DbTableTest : public StrictDatabaseTest {};

TEST_F(DbTableTest, RowsColumnsAndMergedTitle) {
    ZcDbTable table;
    // One row of height 1, then three columns of width 1 each.
    ASSERT_EQ(Zcad::eOk, table.insertRows(0, 1.0));
    ASSERT_EQ(Zcad::eOk, table.insertColumns(0, 1.0, 3));
    EXPECT_EQ(1u, table.numRows());
    EXPECT_EQ(3u, table.numColumns());
    // Valid column indices are 0 to 2, so 3 is out of range. A negative width is refused as input.
    EXPECT_EQ(Zcad::eInvalidIndex, table.setColumnWidth(3, 5.0));
    EXPECT_EQ(Zcad::eInvalidInput, table.setColumnWidth(0, -1.0));
    // The widths become 1, 1 and 5, which is where the total width of 7 below comes from.
    ASSERT_EQ(Zcad::eOk, table.setColumnWidth(2, 5.0));

    // A title row: insert a row at 0 and merge it over all columns.
    ASSERT_EQ(Zcad::eOk, table.insertRows(0, 1.0));
    // Arguments are row range then column range: row 0, columns 0 to 2. Any cell of the range
    // reports as merged.
    ASSERT_EQ(Zcad::eOk, table.mergeCells(0, 0, 0, 2));
    EXPECT_TRUE(table.isMergedCell(0, 0));
    EXPECT_TRUE(table.isMergedCell(0, 2));
    EXPECT_FALSE(table.isMergedCell(1, 0));
    // Rows 0 to 1 of column 1 would take in cell (0,1), which the title already covers.
    EXPECT_EQ(Zcad::eInvalidInput, table.mergeCells(0, 1, 1, 1));  // overlaps the title

    ASSERT_EQ(Zcad::eOk, table.setTextString(1, 2, L"Qty"));
    ZTCHAR* text = table.textString(1, 2);
    EXPECT_STREQ(L"Qty", text);
    zcutDelBuffer(text);
    // The integer value is formatted to the cell text "12".
    ASSERT_EQ(Zcad::eOk, table.setValue(1, 0, ZcValue(Zdesk::Int32(12))));
    EXPECT_STREQ(L"12", table.textStringConst(1, 0));
    // A row index past the table gives nullptr instead of a buffer.
    EXPECT_EQ(nullptr, table.textString(5, 0));

    // Rows inserted above shift the merged range.
    ASSERT_EQ(Zcad::eOk, table.insertRows(0, 2.0));
    EXPECT_FALSE(table.isMergedCell(0, 0));
    EXPECT_TRUE(table.isMergedCell(1, 1));
    EXPECT_DOUBLE_EQ(4.0, table.height());
    EXPECT_DOUBLE_EQ(7.0, table.width());
    ZcDbExtents box;
    // The position is the top left corner. With width 7 and height 4, the extents run from (10,6)
    // to (17,10).
    table.setPosition({10, 10, 0});
    ASSERT_EQ(Zcad::eOk, table.getGeomExtents(box));
    EXPECT_TRUE(box.minPoint().isEqualTo({10, 6, 0}));
    EXPECT_TRUE(box.maxPoint().isEqualTo({17, 10, 0}));
}

// setDatabaseDefaults gives a table with rows but no columns one column of width 1. A second call
// leaves existing columns alone.
TEST_F(DbTableTest, DrawingDefaultsGiveANewTableItsFirstColumn) {
    ZcDbTable table;
    ASSERT_EQ(Zcad::eOk, table.insertRows(0, 1.0));
    table.setDatabaseDefaults(db());
    EXPECT_EQ(1u, table.numColumns());
    EXPECT_EQ(1.0, table.columnWidth(0));
    EXPECT_EQ(Zcad::eOk, table.setTextString(0, 0, L"cell"));
    table.setDatabaseDefaults(db());  // a table with columns keeps them
    EXPECT_EQ(1u, table.numColumns());
}

TEST_F(DbTableTest, BlockCellsWithAttributeValues) {
    ZcDbObjectId block = addBlock(db(), L"Sign");
    // def belongs to block "Sign". elsewhere is appended to model space, so it is not one of the
    // block's attributes.
    ZcDbObjectId def = append(new ZcDbAttributeDefinition({0, 0, 0}, L"", L"NAME", L""), db(), block);
    ZcDbObjectId elsewhere = append(new ZcDbAttributeDefinition({0, 0, 0}, L"", L"X", L""));
    append(new ZcDbCircle({0, 0, 0}, ZcGeVector3d::kZAxis, 1), db(), block);

    ZcDbTable table;
    table.setSize(2, 2);
    // Before the cell holds a block, attribute values do not apply to it.
    EXPECT_EQ(Zcad::eNotApplicable, table.setBlockAttributeValue(0, 0, def, L"Exit"));
    // The last argument true turns on auto scale for the cell, as the next check shows.
    ASSERT_EQ(Zcad::eOk, table.setBlockTableRecordId(0, 0, block, true));
    EXPECT_EQ(ZcDb::kBlockCell, table.cellType(0, 0));
    EXPECT_TRUE(table.isAutoScale(0, 0));
    ASSERT_EQ(Zcad::eOk, table.setBlockAttributeValue(0, 0, def, L"Exit"));
    // An attribute definition from outside the cell's block is not found.
    EXPECT_EQ(Zcad::eKeyNotFound, table.setBlockAttributeValue(0, 0, elsewhere, L"No"));
    ZTCHAR* value = nullptr;
    ASSERT_EQ(Zcad::eOk, table.getBlockAttributeValue(0, 0, def, value));
    EXPECT_STREQ(L"Exit", value);
    zcutDelBuffer(value);

    // Exploded, the block cell is a reference scaled into its cell, with the attribute's
    // value as a text placed by the same scaling.
    ZcDbVoidPtrArray parts;
    // explode returns new entities that the caller owns; all of them are deleted at the end.
    ASSERT_EQ(Zcad::eOk, table.explode(parts));
    int references = 0;
    double scale = 0;
    std::vector<const ZcDbText*> values;
    for (void* p : parts) {
        auto* e = static_cast<ZcDbEntity*>(p);
        if (auto* ref = ZcDbBlockReference::cast(e)) {
            ++references;
            scale = ref->scaleFactors().sx;
        } else if (auto* text = ZcDbText::cast(e)) {
            values.push_back(text);
        }
    }
    EXPECT_EQ(1, references);
    // The factor is below 1, so the block is drawn smaller than its own size to fit the cell.
    EXPECT_LT(scale, 1.0);
    // Exactly one text comes out, carrying the attribute value set above.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_STREQ(values[0]->textStringConst(), L"Exit");
    for (void* p : parts)
        delete static_cast<ZcDbEntity*>(p);
}

}  // namespace
