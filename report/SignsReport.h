// SignsReport and ZWTableSignsReport: the report writer's steps, and the writer that puts
// the grouped signs into a table entity (picture, name, description, quantity).
#pragma once

#include <afxstr.h>

#include "cad/Drawable.h"
#include "cad/ZW_Table.h"
#include "report/Report_Data.h"

/// A report writer: build runs begin, the rows of the grouped data and end, each step
/// stopping the build with its non-zero status. Derived writers say how a row is written.
class SignsReport {
public:
    virtual void setData(const Report_Data& newData);
    /// begin, writeRows, end (the first non-zero status is returned), then finish; 0.
    virtual int build();
    virtual void setTitle(const CString& newTitle);
    virtual int begin();
    /// Groups the data by block and writes one row per group (stops at a failed row).
    virtual int writeRows();
    virtual int end();
    virtual void beforeRows(int rowCount);
    virtual void afterRow(int rowIndex);
    virtual void finish();
    virtual int writeRow(const Report_Item& item) = 0;

    Report_Data data;
    CString title;

protected:
    // A writer is destroyed as what it is (a table writer through its Drawable part).
    ~SignsReport() = default;
};

/// Writes the report as a table in the current space, at the world origin: column 0 the
/// sign's picture (its block with the attribute values of the group's first reference),
/// then the columns "Name", "Description" and "Quantity" (texts of the language pack).
class ZWTableSignsReport : public SignsReport, public Drawable {
public:
    ~ZWTableSignsReport() override;

    /// Creates the table and its columns; column 0 is three times a new column's width.
    int begin() override;
    /// Adds the title row when a title was set.
    int end() override;
    int writeRow(const Report_Item& item) override;
    /// The columns found again by their header texts; -1 when no header matches.
    virtual int quantityColumn();
    virtual int nameColumn();
    virtual int descriptionColumn();

    /// Runs build.
    int draw() override;

    int lastStatus = 0;
    ZW_Table table;
};
