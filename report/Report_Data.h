// Report_Item, Report_Data and Report_Items_Factory: the signs report's items, one per
// selected object, and their grouping by block definition with a count per group.
#pragma once

#include <afxstr.h>
#include <zcdbid.h>

#include "cad/Iterator.h"
#include "support/Arr.h"

/// A selected object and how many selected objects it stands for.
class Report_Item {
public:
    Report_Item() = default;
    explicit Report_Item(const ZcDbObjectId& objectId, int itemCount = 1) : object(objectId), count(itemCount) {}

    /// The name of the block definition the object references; empty when it is not a
    /// block reference or anything fails.
    virtual CString name() const;
    /// The alias table's description of name (the table is loaded on first use); empty when
    /// the sign has none.
    virtual CString description() const;
    /// Both objects reference the same block definition (non-blocks count as the null one).
    bool sameBlock(const Report_Item& other) const;
    /// The block definition the object references, or the null id.
    ZcDbObjectId blockDefinition() const;

    ZcDbObjectId object;
    int count = 1;
};

/// The report's rows.
class Report_Data {
public:
    virtual void add(const Report_Item& item);
    /// One item per block definition in the order of its first object, that object kept,
    /// count the number of items of the definition; all non-block objects form one group.
    /// Each item's definition is taken once, so the cost grows with n log g, not n × g.
    Report_Data groupByBlock() const;

    Arr<Report_Item> items;
};

/// The items of a selection, one per selected object in selection order, and a cursor
/// over them.
class Report_Items_Factory : public Iterator {
public:
    /// Takes the selection over (the list is consumed).
    explicit Report_Items_Factory(ZcDbObjectIdArray selection);
    ~Report_Items_Factory() override;

    bool isDone() override;
    virtual Report_Item current();
    virtual Report_Data allItems();

    Report_Data data;
};
