// Report_Item, Report_Data and Report_Items_Factory.
#include "report/Report_Data.h"

#include <map>
#include <vector>

#include "cad/ZWBlockDef.h"
#include "cad/ZWBlockIns.h"
#include "report/SignNamesAliases.h"

ZcDbObjectId Report_Item::blockDefinition() const
{
    // The definition is looked up again on every call; name, sameBlock and groupByBlock each go
    // through here.
    return ZWBlockIns(object).blockDefinitionId();
}

CString Report_Item::name() const
{
    const ZcDbObjectId definition = blockDefinition();
    // A null definition gives empty text without opening any definition.
    if (definition.isNull())
        return CString();
    return ZWBlockDef(definition).name();
}

CString Report_Item::description() const
{
    SignNamesAliases aliases;
    // The class-wide table is loaded only while it is empty.
    if (!SignNamesAliases::isLoaded())
        SignNamesAliases::load();
    return aliases.description(name());
}

bool Report_Item::sameBlock(const Report_Item& other) const
{
    return blockDefinition() == other.blockDefinition();
}

void Report_Data::add(const Report_Item& item)
{
    items.add(item);
}

Report_Data Report_Data::groupByBlock() const
{
    Report_Data result;
    // Index of each definition's group in the result; the null id keys the non-blocks.
    std::map<ZcDbObjectId, int> groupOf;
    // Example: items A, B, A and a non-block object X give A with count 2, then B with 1 and X
    // with 1. A later item adds one to its group whatever its own count is.
    for (const Report_Item& item : items) {
        const ZcDbObjectId definition = item.blockDefinition();
        auto found = groupOf.find(definition);
        if (found != groupOf.end()) {
            ++result.items[found->second].count;
            continue;
        }
        // The index is recorded before the append, so it equals the new item's position.
        groupOf.emplace(definition, result.items.size());
        result.items.add(item);
    }
    return result;
}

Report_Items_Factory::Report_Items_Factory(ZcDbObjectIdArray selection)
{
    // One item per id, each with count 1.
    for (int i = 0; i < selection.length(); ++i)
        data.add(Report_Item(selection[i]));
}

Report_Items_Factory::~Report_Items_Factory() = default;

bool Report_Items_Factory::isDone()
{
    return position >= data.items.size();
}

Report_Item Report_Items_Factory::current()
{
    // No bounds check: call this only while isDone is false.
    return data.items[position];
}

Report_Data Report_Items_Factory::allItems()
{
    // A copy of the ungrouped items.
    return data;
}
