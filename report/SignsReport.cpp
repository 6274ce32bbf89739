// SignsReport and ZWTableSignsReport.
#include "report/SignsReport.h"

#include "cad/ZWAttribute.h"
#include "cad/ZWBlockIns.h"
#include "frame/LanguagePack.h"

namespace {

// Language-pack string ids of the three headers. begin uses them to label the columns, and
// nameColumn and the other lookups use them to find those columns again by their text.
const UINT kNameHeader = 62102;
const UINT kDescriptionHeader = 62103;
const UINT kQuantityHeader = 62104;

/// The picture column is three new columns wide.
const double kPictureColumnFactor = 3.0;

}  // namespace

void SignsReport::setData(const Report_Data& newData)
{
    data = newData;
}

int SignsReport::build()
{
    // Each step's non-zero status ends the build at once, so finish runs only when all three steps
    // succeed.
    if (int status = begin(); status != 0)
        return status;
    if (int status = writeRows(); status != 0)
        return status;
    if (int status = end(); status != 0)
        return status;
    finish();
    return 0;
}

void SignsReport::setTitle(const CString& newTitle)
{
    title = newTitle;
}

int SignsReport::begin()
{
    return 0;
}

int SignsReport::writeRows()
{
    // Rows come from the grouped copy, so each block definition gets one row, and data itself
    // stays ungrouped.
    const Report_Data groups = data.groupByBlock();
    // beforeRows gets the group count, and afterRow is called only after a row was written
    // successfully, with that row's index.
    beforeRows(groups.items.size());
    for (int i = 0; i < groups.items.size(); ++i) {
        if (int status = writeRow(groups.items[i]); status != 0)
            return status;
        afterRow(i);
    }
    return 0;
}

int SignsReport::end()
{
    return 0;
}

// The base hooks do nothing; derived writers override the ones they need.
void SignsReport::beforeRows(int)
{
}

void SignsReport::afterRow(int)
{
}

void SignsReport::finish()
{
}

ZWTableSignsReport::~ZWTableSignsReport() = default;

int ZWTableSignsReport::draw()
{
    return build();
}

int ZWTableSignsReport::begin()
{
    // Every status is kept in lastStatus as well as returned, so it can still be read after draw
    // returns.
    lastStatus = table.create(nullObjectId);
    if (lastStatus != 0)
        return lastStatus;
    // The table's id is recorded right after creation, so it is listed even when a later step
    // fails.
    ids.append(table.id);
    double width = 0.0;
    // The width of the existing column 0 is read and tripled: 20 becomes 60.
    lastStatus = table.columnWidth(0, width);
    if (lastStatus != 0)
        return lastStatus;
    lastStatus = table.setColumnWidth(0, kPictureColumnFactor * width);
    if (lastStatus != 0)
        return lastStatus;
    const UINT headers[] = {kNameHeader, kDescriptionHeader, kQuantityHeader};
    // The headers go into columns 1 to 3, after the picture column.
    for (int i = 0; i < 3; ++i) {
        lastStatus = table.addColumn(i + 1, loadLangString(headers[i]));
        if (lastStatus != 0)
            return lastStatus;
    }
    return 0;
}

int ZWTableSignsReport::writeRow(const Report_Item& item)
{
    lastStatus = table.appendRow();
    if (lastStatus != 0)
        return lastStatus;
    // appendRow adds at the end, so the new row is the last one.
    const int row = table.numRows() - 1;

    ZWBlockIns reference(item.object);
    // Only a block reference gets a picture; any other object still gets its name, description and
    // quantity.
    if (reference.isBlockReference()) {
        lastStatus = table.setBlock(row, 0, item.name());
        if (lastStatus != 0)
            return lastStatus;
        const ZcDbObjectIdArray attributes = reference.attributes();
        for (int i = 0; i < attributes.length(); ++i) {
            ZWAttributeReference attribute(attributes[i]);
            // An attribute whose definition left the block has no place in the picture;
            // it must not cost the whole report.
            const ZcDbObjectId definition = attribute.findDefinition();
            // An attribute with no definition is skipped instead of ending the report.
            if (definition.isNull())
                continue;
            lastStatus = table.setAttributeValue(row, 0, definition, attribute.textString());
            if (lastStatus != 0)
                return lastStatus;
        }
    }

    // The three cells are chained: the first non-zero status stops the rest and is returned.
    lastStatus = table.setCellText(row, nameColumn(), item.name(), true);
    if (lastStatus == 0)
        lastStatus = table.setCellText(row, descriptionColumn(), item.description(), true);
    if (lastStatus == 0)
        lastStatus = table.setCellValue(row, quantityColumn(), item.count);
    return lastStatus;
}

int ZWTableSignsReport::end()
{
    // Without a title, no title row is added.
    if (title.IsEmpty())
        return 0;
    lastStatus = table.addTitle(title);
    return lastStatus;
}

int ZWTableSignsReport::quantityColumn()
{
    return table.findColumn(loadLangString(kQuantityHeader));
}

int ZWTableSignsReport::nameColumn()
{
    return table.findColumn(loadLangString(kNameHeader));
}

int ZWTableSignsReport::descriptionColumn()
{
    return table.findColumn(loadLangString(kDescriptionHeader));
}
