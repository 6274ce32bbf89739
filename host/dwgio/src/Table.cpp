// Tables in drawing files: the groups of ACAD_TABLE entities.
#include <algorithm>

#include "DwgIo.h"

namespace host::dwgio {
namespace dxf = host::dxf;
namespace {

// Converts between a table in the drawing database and the group tags that an ACAD_TABLE entity
// carries in a DXF file. tableGroups writes the tags in a fixed order: the block reference's name
// and position, then the table's size, row heights and column widths, then one run per cell with
// its span, its text or block attributes and, for numbers, a value block. parseTable reads such
// tags back. It takes the position from the AcDbBlockReference subclass and everything else from
// AcDbTable, and accepts the result only when sizes and counts agree. Both cap counts at
// kMaxCells, 2^20 = 1,048,576.
constexpr std::size_t kMaxCells = std::size_t(1) << 20;
// The longest piece of cell text in one code 3 tag; tableGroups puts what is left after the last
// full piece into the final code 1 tag.
constexpr std::size_t kChunk = 250;
const char* const kReference = "AcDbBlockReference";
const char* const kTable = "AcDbTable";
// Marker values of the code 301 and 304 tags around a cell's number; parseTable compares only the
// start marker, and any code 304 ends the block.
const char* const kValueBegin = "CELL_VALUE";
const char* const kValueEnd = "ACVALUE_END";

/// Cell texts keep line breaks as the multiline-text code \P: a DXF value is one line.
std::string oneLine(const std::wstring& text) {
    // Builds the narrowed text byte by byte: each newline becomes the two characters \P and
    // carriage returns are dropped, so "a\r\nb" becomes "a\Pb".
    std::string out;
    for (char c : narrow(text)) {
        if (c == '\n') out += "\\P";
        else if (c != '\r') out += c;
    }
    return out;
}

}  // namespace

// Rebuilds TableData from the entity's extra tags, or returns nothing when the tags describe no
// consistent table. A code's meaning depends on where it comes. Before the first code 171 it is a
// table property; after it, a property of the latest cell; and between a CELL_VALUE tag and a code
// 304, part of that cell's value. So code 140 is in turn the table's text height, a cell's height
// or a number.
std::optional<TableData> parseTable(const dxf::Entity& e) {
    TableData t;
    // -1 marks that no row or column count was read; the check at the end rejects it.
    long rows = -1, columns = -1;
    TableCellData* cell = nullptr;
    // Code 3 pieces of the current cell's text, joined in front of its code 1 tag.
    std::string chunks;
    bool inValue = false;  // between a cell's "CELL_VALUE" and "ACVALUE_END"
    for (const dxf::ExtraTag& x : e.extra) {
        const dxf::Tag& tag = x.tag;
        auto number = [&] { return tag.toDouble().value_or(0); };
        // Only the insertion point is taken from the block reference part; its other codes, such
        // as the block name, are ignored.
        if (x.subclass == kReference) {
            if (tag.code == 10) t.position.x = number();
            else if (tag.code == 20) t.position.y = number();
            else if (tag.code == 30) t.position.z = number();
            continue;
        }
        if (x.subclass != kTable) continue;
        // Code 171 opens a new cell. emplace_back can move the vector, but cell is always
        // re-pointed at the element just added, and the cap is checked before the vector grows.
        if (tag.code == 171) {
            if (t.cells.size() >= kMaxCells) return std::nullopt;
            cell = &t.cells.emplace_back();
            // The cell type defaults to 1 when the value is not an integer.
            cell->type = static_cast<int>(tag.toInt().value_or(1));
            chunks.clear();
            continue;
        }
        // Tags before the first cell are table properties.
        if (!cell) {
            switch (tag.code) {
            case 11: t.direction.x = number(); break;
            case 21: t.direction.y = number(); break;
            case 31: t.direction.z = number(); break;
            case 91: rows = static_cast<long>(tag.toInt().value_or(-1)); break;
            case 92: columns = static_cast<long>(tag.toInt().value_or(-1)); break;
            case 7: t.style = tag.value; break;
            case 140: t.textHeight = number(); break;
            case 141:
                // Each 141 and 142 tag adds one height or width; at the end their counts must
                // equal the row and column counts.
                if (t.rowHeights.size() >= kMaxCells) return std::nullopt;
                t.rowHeights.push_back(number());
                break;
            case 142:
                if (t.columnWidths.size() >= kMaxCells) return std::nullopt;
                t.columnWidths.push_back(number());
                break;
            default: break;
            }
            continue;
        }
        // The start marker is checked before inValue, so it is recognised whatever state came
        // before.
        if (tag.code == 301 && tag.value == kValueBegin) {
            inValue = true;
            continue;
        }
        if (inValue) {
            switch (tag.code) {
            case 90: cell->valueType = static_cast<int>(tag.toInt().value_or(0)); break;
            case 91: cell->longValue = tag.toInt().value_or(0); break;
            case 140: cell->doubleValue = number(); break;
            // Code 304 ends the value block; the codes 93, 94 and 302 that tableGroups writes
            // inside it fall to the default and are skipped.
            case 304: inValue = false; break;
            default: break;
            }
            continue;
        }
        switch (tag.code) {
        case 174: cell->autoFit = tag.toInt().value_or(0) != 0; break;
        // Spans are clamped to 1..2^20, so a missing, zero or negative span reads as 1.
        case 175:
            cell->spanColumns = static_cast<int>(std::clamp<std::int64_t>(tag.toInt().value_or(1), 1, 1 << 20));
            break;
        case 176:
            cell->spanRows = static_cast<int>(std::clamp<std::int64_t>(tag.toInt().value_or(1), 1, 1 << 20));
            break;
        // Text longer than one tag arrives as code 3 pieces followed by a code 1 tag; the pieces
        // are joined in order in front of the final part.
        case 3: chunks += tag.value; break;
        case 1: cell->text = chunks + tag.value; break;
        case 7: cell->style = tag.value; break;
        case 140: cell->height = number(); break;
        case 170: cell->alignment = static_cast<int>(tag.toInt().value_or(0)); break;
        case 340: cell->blockHandle = tag.value; break;
        // Each 331 tag starts an attribute with empty text; the next 300 tag fills in the text of
        // the last one, and a 300 before any 331 is ignored.
        case 331: cell->attributes.emplace_back(tag.value, std::string()); break;
        case 300:
            if (!cell->attributes.empty()) cell->attributes.back().second = tag.value;
            break;
        default: break;
        }
    }
    // True only when every value is finite and greater than zero; an empty list passes.
    auto positive = [](const std::vector<double>& v) {
        return std::all_of(v.begin(), v.end(), [](double d) { return d > 0 && std::isfinite(d); });
    };
    // Rows and columns must have been read and be positive, and their product must be within
    // kMaxCells.
    if (rows <= 0 || columns <= 0 || static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns) > kMaxCells)
        return std::nullopt;
    // The counts must match: for 2 rows and 3 columns there must be 2 row heights, 3 column widths
    // and exactly 6 cells.
    if (t.rowHeights.size() != static_cast<std::size_t>(rows) ||
        t.columnWidths.size() != static_cast<std::size_t>(columns) ||
        t.cells.size() != t.rowHeights.size() * t.columnWidths.size() || !positive(t.rowHeights) ||
        !positive(t.columnWidths))
        return std::nullopt;
    return t;
}

// Produces the ACAD_TABLE groups for a table in the order parseTable expects. handleOf turns an
// object id into its handle text and nameOf turns one into a record name; an empty name means no
// style tag is written.
std::vector<dxf::ExtraTag> tableGroups(const ZcDbTable& table, const std::string& blockName,
                                       const std::function<std::string(ZcDbObjectId)>& handleOf,
                                       const std::function<std::string(ZcDbObjectId)>& nameOf) {
    std::vector<dxf::ExtraTag> out;
    auto add = [&](const char* subclass, dxf::Tag tag) { out.push_back(dxf::ExtraTag{subclass, std::move(tag)}); };
    // Writes a point as three tags: the x code and the codes 10 and 20 above it, e.g. 11, 21 and
    // 31 for the direction.
    auto point = [&](const char* subclass, int code, double x, double y, double z) {
        add(subclass, dxf::makeTag(code, x));
        add(subclass, dxf::makeTag(code + 10, y));
        add(subclass, dxf::makeTag(code + 20, z));
    };
    add(kReference, dxf::Tag(100, kReference));
    add(kReference, dxf::Tag(2, blockName));
    ZcGePoint3d at = table.position();
    point(kReference, 10, at.x, at.y, at.z);
    add(kTable, dxf::Tag(100, kTable));
    add(kTable, dxf::makeTag(280, 0));
    add(kTable, dxf::Tag(343, ""));  // the graphical block's record, filled in when written
    ZcGeVector3d dir = table.direction();
    point(kTable, 11, dir.x, dir.y, dir.z);
    add(kTable, dxf::makeTag(90, 22));
    add(kTable, dxf::makeTag(91, static_cast<int>(table.numRows())));
    add(kTable, dxf::makeTag(92, static_cast<int>(table.numColumns())));
    if (std::string style = nameOf(table.textStyle()); !style.empty()) add(kTable, dxf::Tag(7, style));
    add(kTable, dxf::makeTag(140, table.defaultTextHeight()));
    // One 141 tag per row and one 142 tag per column, in index order, so that parseTable can check
    // their counts.
    for (Zdesk::UInt32 r = 0; r < table.numRows(); ++r) add(kTable, dxf::makeTag(141, table.rowHeight(r)));
    for (Zdesk::UInt32 c = 0; c < table.numColumns(); ++c) add(kTable, dxf::makeTag(142, table.columnWidth(c)));
    // Cells go row by row; each run starts with the 171 tag that parseTable uses to open a cell.
    for (Zdesk::UInt32 r = 0; r < table.numRows(); ++r)
        for (Zdesk::UInt32 c = 0; c < table.numColumns(); ++c) {
            const ZcDbTable::Cell* cell = table.cellAt(r, c);
            if (!cell) continue;
            Zdesk::UInt32 r0 = r, r1 = r, c0 = c, c1 = c;
            // isMergedCell fills in the merged range; r0..r1 and c0..c1 start at this cell, so an
            // unmerged cell reports itself.
            bool merged = table.isMergedCell(r, c, &r0, &r1, &c0, &c1);
            bool topLeft = merged && r0 == r && c0 == c;
            add(kTable, dxf::makeTag(171, static_cast<int>(cell->type)));
            add(kTable, dxf::makeTag(172, 0));
            add(kTable, dxf::makeTag(173, merged ? 1 : 0));
            add(kTable, dxf::makeTag(174, cell->autoScale ? 1 : 0));
            // Only the top-left cell of a merge carries its span. For a merge over rows 0..1 and
            // columns 0..2, cell (0,0) gets 175 = 3 and 176 = 2, and each other cell of the merge
            // gets 1 and 1 with 173 = 1.
            add(kTable, dxf::makeTag(175, topLeft ? static_cast<int>(c1 - c0 + 1) : 1));
            add(kTable, dxf::makeTag(176, topLeft ? static_cast<int>(r1 - r0 + 1) : 1));
            // This 91 tag is outside a value block, so parseTable ignores it for a cell.
            add(kTable, dxf::makeTag(91, 0));
            add(kTable, dxf::makeTag(178, 0));
            add(kTable, dxf::makeTag(145, 0.0));
            // Block cells write their block handle and attribute texts instead of text and a
            // value, so the loop moves on to the next cell here.
            if (cell->type == ZcDb::kBlockCell) {
                add(kTable, dxf::Tag(340, handleOf(cell->block)));
                add(kTable, dxf::makeTag(144, 1.0));
                add(kTable, dxf::makeTag(179, static_cast<int>(cell->attributeValues.size())));
                for (const auto& [definition, text] : cell->attributeValues) {
                    add(kTable, dxf::Tag(331, handleOf(definition)));
                    add(kTable, dxf::Tag(300, oneLine(text)));
                }
                continue;
            }
            std::string text = oneLine(cell->text);
            std::size_t pos = 0;
            // Text over 250 bytes is cut into code 3 pieces, with the rest in the code 1 tag; 600
            // bytes of ASCII give pieces of 250 and 250 and a final 100.
            while (text.size() - pos > kChunk) {
                std::size_t length = kChunk;  // chunks end between UTF-8 sequences
                while (length > 1 && (static_cast<unsigned char>(text[pos + length]) & 0xC0) == 0x80) --length;
                add(kTable, dxf::Tag(3, text.substr(pos, length)));
                pos += length;
            }
            add(kTable, dxf::Tag(1, text.substr(pos)));
            if (std::string style = nameOf(cell->textStyle); !style.empty()) add(kTable, dxf::Tag(7, style));
            if (cell->textHeight > 0) add(kTable, dxf::makeTag(140, cell->textHeight));
            add(kTable, dxf::makeTag(170, static_cast<int>(cell->alignment)));
            // Numbers keep their type: a value block holds the number beside its text.
            Zdesk::Int32 whole = 0;
            double real = 0;
            // Only a long or a double value that get reads back is written as a number; other
            // values keep just the cell's text.
            const bool isLong = cell->value.dataType() == ZcValue::kLong && cell->value.get(whole);
            const bool isDouble = cell->value.dataType() == ZcValue::kDouble && cell->value.get(real);
            if (isLong || isDouble) {
                add(kTable, dxf::Tag(301, kValueBegin));
                add(kTable, dxf::makeTag(93, 0));
                // Value type 1 goes with a 91 integer and type 2 with a 140 real, which parseTable
                // reads back into longValue or doubleValue.
                add(kTable, dxf::makeTag(90, isLong ? 1 : 2));
                if (isLong) add(kTable, dxf::makeTag(91, static_cast<int>(whole)));
                else add(kTable, dxf::makeTag(140, real));
                add(kTable, dxf::makeTag(94, 0));
                add(kTable, dxf::Tag(302, oneLine(cell->value.format())));
                add(kTable, dxf::Tag(304, kValueEnd));
            }
        }
    return out;
}

}  // namespace host::dwgio
