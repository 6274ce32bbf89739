// ZW_Table: table entities created, counted, sized and filled cell by cell.
#include "cad/ZW_Table.h"

#include <zcdbtable.h>

#include <memory>

#include "cad/ZWBlockDef.h"
#include "cad/ZWDrawer.h"

namespace {

constexpr double kNewRowHeight = 1.0;
constexpr double kNewColumnWidth = 1.0;
constexpr int kNoTableOpen = 15;  ///< close() without an open table

}  // namespace

ZW_Table::~ZW_Table() = default;

// Any table still open is closed first, so each wrapper holds at most one open table.
int ZW_Table::open(int mode) {
    if (entity != nullptr)
        close();
    ZcDbEntity* opened = openEntity(mode);
    if (opened == nullptr)
        return CadStatus::kNoEntity;
    // An entity of another class is closed again and neither pointer is set.
    if (!opened->isA()->isDerivedFrom(ZcDbTable::desc())) {
        opened->close();
        return CadStatus::kWrongClass;
    }
    entity = opened;
    table = ZcDbTable::cast(opened);
    return CadStatus::kOk;
}

int ZW_Table::close() {
    // Returns 15 without touching entityStatus when nothing is open; otherwise entityStatus keeps
    // the close result.
    if (table == nullptr)
        return kNoTableOpen;
    entityStatus = table->close();
    table = nullptr;
    entity = nullptr;
    return entityStatus;
}

int ZW_Table::create(ZcDbObjectId spaceId) {
    auto created = std::make_unique<ZcDbTable>();
    if (int result = ZWDrawer::AddToCurrentSpace(created.get(), spaceId); result != 0) {
        // Appended or not, a failed append leaves the table ours only when it is not
        // resident; a resident one belongs to the drawing.
        if (created->isDatabaseResident())
            created.release()->close();
        return result;
    }
    ZcDbTable* resident = created.release();
    // The table is set up only after it is database-resident; each setup result lands in
    // entityStatus, overwriting the one before, and the result is kOk once the append succeeded.
    // One row of height 1 is inserted at index 0.
    resident->setDatabaseDefaults();
    entityStatus = resident->enableBreak(false);
    entityStatus = resident->setBreakOption(ZcDb::kTableBreakNone);
    entityStatus = resident->insertRows(0, kNewRowHeight);
    id = resident->objectId();
    entityStatus = resident->close();
    return CadStatus::kOk;
}

int ZW_Table::numRows() {
    // -1 stands for a table that cannot be opened, distinct from an empty one.
    if (open(ZcDb::kForRead) != 0)
        return -1;
    const int rows = static_cast<int>(table->numRows());
    close();
    return rows;
}

int ZW_Table::numColumns() {
    if (open(ZcDb::kForRead) != 0)
        return -1;
    const int cols = static_cast<int>(table->numColumns());
    close();
    return cols;
}

int ZW_Table::columnWidth(int col, double& out) {
    if (int result = open(ZcDb::kForRead); result != 0)
        return result;
    // out is left unchanged for a column outside 0..numColumns-1; eInvalidIndex is then returned
    // even when the close succeeded.
    const bool exists = col >= 0 && col < static_cast<int>(table->numColumns());
    if (exists)
        out = table->columnWidth(static_cast<Zdesk::UInt32>(col));
    const int closed = close();
    return exists ? closed : Zcad::eInvalidIndex;
}

int ZW_Table::setColumnWidth(int col, double width) {
    // numColumns opens and closes the table itself before it is opened here for write; a negative
    // width or a column outside the range is refused with eInvalidInput.
    if (col < 0 || col >= numColumns() || width < 0.0)
        return Zcad::eInvalidInput;
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    const int set = table->setColumnWidth(static_cast<Zdesk::UInt32>(col), width);
    close();
    return set != Zcad::eOk ? set : CadStatus::kOk;
}

int ZW_Table::insertColumns(int col, int count) {
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    // A refused insertion (a bad index or count) is reported, not hidden behind the close.
    int inserted = Zcad::eInvalidIndex;
    // Negative values would wrap to huge unsigned numbers, so they are caught here and give
    // eInvalidIndex.
    if (col >= 0 && count >= 0)
        inserted =
            table->insertColumns(static_cast<Zdesk::UInt32>(col), kNewColumnWidth, static_cast<Zdesk::UInt32>(count));
    const int closed = close();
    return inserted != Zcad::eOk ? inserted : closed;
}

int ZW_Table::addColumn(int col, const CString& header) {
    // The header text goes into headerRow() with auto-fit, so the new column of width 1 widens to
    // fit its header.
    if (int result = insertColumns(col, 1); result != 0)
        return result;
    return setCellText(headerRow(), col, header, true);
}

int ZW_Table::appendRow() {
    // A new row of height 1 goes at index rows, after the current last row; when the count cannot
    // be read, the result of opening for write is returned. An insertion failure outranks the
    // close result.
    const int rows = numRows();
    if (rows < 0)
        return open(ZcDb::kForWrite);
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    const int inserted = table->insertRows(static_cast<Zdesk::UInt32>(rows), kNewRowHeight);
    const int closed = close();
    return inserted != Zcad::eOk ? inserted : closed;
}

int ZW_Table::addTitle(const CString& title) {
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    // The title row is inserted at index 0, pushing the existing rows down; it is then merged
    // across the columns and filled with auto-fit.
    const int inserted = table->insertRows(0, kNewRowHeight);
    if (int closed = close(); inserted != Zcad::eOk || closed != Zcad::eOk)
        return inserted != Zcad::eOk ? inserted : closed;

    const int cols = numColumns();
    if (cols == -1)
        return Zcad::eInvalidIndex;
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    // With 5 columns the merge spans columns 0..4.
    const Zdesk::UInt32 lastCol = cols <= 1 ? static_cast<Zdesk::UInt32>(cols) : static_cast<Zdesk::UInt32>(cols - 1);
    const int merged = table->mergeCells(0, 0, 0, lastCol);
    if (int closed = close(); merged != Zcad::eOk || closed != Zcad::eOk)
        return merged != Zcad::eOk ? merged : closed;
    return setCellText(0, 0, title, true);
}

bool ZW_Table::hasTitleRow() {
    if (open(ZcDb::kForRead) != 0)
        return false;
    // A merged cell at row 0, column 0 is taken as the title row that addTitle makes.
    const bool merged = table->numRows() > 0 && table->numColumns() > 0 && table->isMergedCell(0, 0);
    close();
    return merged;
}

int ZW_Table::findColumn(const CString& header) {
    const int cols = numColumns();
    if (cols <= 0)
        return -1;
    const int row = headerRow();
    if (open(ZcDb::kForRead) != 0)
        return -1;
    int found = -1;
    // The loop stops at the first column whose header-row text collates equal without regard to
    // case; cells without text are skipped.
    for (int col = 0; col < cols && found < 0; ++col) {
        const ZTCHAR* text = table->textStringConst(static_cast<Zdesk::UInt32>(row), static_cast<Zdesk::UInt32>(col));
        if (text != nullptr && CString(text).CollateNoCase(header) == 0)
            found = col;
    }
    close();
    return found;
}

// Measures text with a non-resident text entity given the cell's style and height, then adds one
// text height of margin on each side: a width of 10 at height 2.5 needs 15. 0 when no extents can
// be had. The table must be open.
double ZW_Table::neededWidth(int row, int col, const CString& text) const {
    const auto r = static_cast<Zdesk::UInt32>(row);
    const auto c = static_cast<Zdesk::UInt32>(col);
    const double height = table->textHeight(r, c);
    ZcDbText probe;
    probe.setPosition(ZcGePoint3d::kOrigin);
    probe.setTextString(text);
    probe.setTextStyle(table->textStyle(r, c));
    probe.setHeight(height);
    probe.setRotation(0.0);
    ZcDbExtents extents;
    if (probe.getGeomExtents(extents) != Zcad::eOk)
        return 0.0;
    return (extents.maxPoint().x - extents.minPoint().x) + 2.0 * height;
}

int ZW_Table::setCellText(int row, int col, const CString& text, bool autoFit) {
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    int recorded = Zcad::eInvalidIndex;
    if (row >= 0 && col >= 0)
        recorded = table->setTextString(static_cast<Zdesk::UInt32>(row), static_cast<Zdesk::UInt32>(col), text);
    if (!autoFit) {
        close();
        return CadStatus::kOk;
    }
    if (recorded == Zcad::eOk) {
        // A merged cell (the title) has the width of all its columns: the column grows only
        // by what the whole range lacks.
        const auto c = static_cast<Zdesk::UInt32>(col);
        // minCol and maxCol start at col; the call sets them to the merged range. Example: a title
        // merged over three columns of width 5 has 15 available; needing 20, column col grows by
        // 5.
        Zdesk::UInt32 minRow = 0, maxRow = 0, minCol = c, maxCol = c;
        table->isMergedCell(static_cast<Zdesk::UInt32>(row), c, &minRow, &maxRow, &minCol, &maxCol);
        double available = 0.0;
        for (Zdesk::UInt32 i = minCol; i <= maxCol; ++i)
            available += table->columnWidth(i);
        const double needed = neededWidth(row, col, text);
        if (needed > available)
            recorded = table->setColumnWidth(c, table->columnWidth(c) + needed - available);
    }
    close();
    return recorded;
}

int ZW_Table::setCellValue(int row, int col, int value) {
    // The int is stored as a 32-bit host value; negative indices skip the write.
    ZcValue cellValue;
    cellValue.set(static_cast<Zdesk::Int32>(value));
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    if (row >= 0 && col >= 0)
        table->setValue(static_cast<Zdesk::UInt32>(row), static_cast<Zdesk::UInt32>(col), cellValue);
    close();
    return CadStatus::kOk;
}

int ZW_Table::setBlock(int row, int col, const CString& blockName) {
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    // The block is looked up by name in the working database while the table is open; an unknown
    // name gives kBlockNotDefined and leaves the cell unchanged.
    const ZcDbObjectId block = ZWBlockDef(blockName).id;
    int result = CadStatus::kOk;
    if (!block.isValid())
        result = CadStatus::kBlockNotDefined;
    else if (row >= 0 && col >= 0)
        table->setBlockTableRecordId(static_cast<Zdesk::UInt32>(row), static_cast<Zdesk::UInt32>(col), block, true);
    close();
    return result;
}

int ZW_Table::setAttributeValue(int row, int col, const ZcDbObjectId& attributeDefinitionId, const CString& text) {
    if (int result = open(ZcDb::kForWrite); result != 0)
        return result;
    int set = Zcad::eInvalidIndex;
    if (row >= 0 && col >= 0)
        set = table->setBlockAttributeValue(static_cast<Zdesk::UInt32>(row), static_cast<Zdesk::UInt32>(col),
                                            attributeDefinitionId, text);
    const int closed = close();
    // A refused write, including eInvalidIndex for negative indices, outranks the close result.
    return set != Zcad::eOk ? set : closed;
}
