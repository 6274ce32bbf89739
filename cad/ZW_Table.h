// ZW_Table: a table entity of the drawing with row, column and cell operations, including
// widening a column to fit a text.
#pragma once

#include <afxstr.h>
#include <zcdbmain.h>

#include "cad/Entity.h"

class ZcDbTable;

/// A table by its id. Every operation opens the table itself (for read or write), does its
/// work and closes it again; a table that cannot be opened gives that open status (20 for a
/// missing or erased table, 21 for another kind of object), and the counts give -1.
/// Rows and columns count from 0; when cell (0, 0) is merged, row 0 is the title row and
/// row 1 the header row, otherwise row 0 is the header row.
class ZW_Table : public Entity {
public:
    ZW_Table() = default;
    explicit ZW_Table(const ZcDbObjectId& objectId) : Entity(objectId) {}
    ~ZW_Table() override;

    /// Opens the id as an entity in mode 0 or 1 without the validity tests of Entity::open:
    /// 20 when it does not open, 21 (closed again, id kept) when it is not a table.
    int open(int mode) override;
    /// Closes the open table, recording the result in entityStatus: 15 when none is open.
    int close();

    /// Creates an empty table of one row (height 1.0), without breaking, in the block table
    /// record spaceId (the current space when null), and takes its id. The append status
    /// when that fails (the table is deleted), otherwise 0.
    int create(ZcDbObjectId spaceId = nullObjectId);

    int numRows();
    int numColumns();
    /// out := the width of column col; 24 for a column that does not exist.
    int columnWidth(int col, double& out);
    /// 3 (nothing changed) for a bad column or a negative width.
    int setColumnWidth(int col, double width);
    /// Inserts count columns of width 1.0 before col (col = numColumns appends).
    int insertColumns(int col, int count);
    /// Inserts one column before col with header in the header row (widened to fit).
    int addColumn(int col, const CString& header);
    /// Appends one row of height 1.0.
    int appendRow();
    /// Inserts a title row at the top: its cells merged across all columns, title in it
    /// (widening column 0 to fit). 24 when the columns cannot be counted.
    int addTitle(const CString& title);
    bool hasTitleRow();
    /// The first column whose header equals header (case-insensitive, locale collation),
    /// or -1.
    int findColumn(const CString& header);
    /// Sets the cell's text; with autoFit the column is widened (never narrowed) to the
    /// text's width plus twice its height.
    int setCellText(int row, int col, const CString& text, bool autoFit);
    /// Puts an integer value into the cell.
    int setCellValue(int row, int col, int value);
    /// Makes the cell show the block definition blockName of the working drawing, fitted
    /// to the cell: 379 when no such block is defined.
    int setBlock(int row, int col, const CString& blockName);
    /// Sets the value shown for one attribute definition of the cell's block.
    int setAttributeValue(int row, int col, const ZcDbObjectId& attributeDefinitionId, const CString& text);

    ZcDbTable* table = nullptr;

private:
    /// The header row: 1 with a title row, else 0.
    int headerRow() { return hasTitleRow() ? 1 : 0; }
    /// The text width of text in the open table's cell style, plus twice the text height.
    double neededWidth(int row, int col, const CString& text) const;
};
