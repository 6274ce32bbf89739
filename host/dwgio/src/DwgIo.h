// Drawing-file adapter internals: DXF document <-> drawing database.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/db/Database.h"
#include "host/db/EntityGraphics.h"
#include "host/dxf/Document.h"
#include "host/dxf/Reader.h"
#include "host/dxf/Status.h"
#include "host/render/Hatch.h"
#include "zcdbhatch.h"
#include "zcdbtable.h"

namespace host::dwgio {

/// A hatch as the file had it (edge boundaries, pattern lines, seeds) and in the form the
/// writer gives the database's hatch just after reading: while the hatch still writes to
/// that form, the file's own data is written back. Kept only for hatches whose two forms
/// differ.
struct KeptHatch {
    host::dxf::Hatch original;
    host::dxf::Hatch asRead;
};

/// What a read keeps beside the database: the sections and objects the model does not
/// hold, and the entities whose type data the model keeps only as an UnknownEntity.
struct KeptFile {
    host::dxf::Document doc;                                 ///< entities and modelled records removed
    std::map<std::uint64_t, host::dxf::Entity> rawEntities;  ///< by handle
    std::map<std::uint64_t, std::string> layoutOfBlock;      ///< block record handle -> layout handle
    std::map<std::uint64_t, std::vector<host::dxf::LinetypeElement>> linetypePatterns;  ///< by handle
    std::map<std::uint64_t, KeptHatch> hatches;                                         ///< by handle
    std::map<std::uint64_t, host::dxf::Leader> leaders;  ///< as the file had them, by handle
    /// The BLOCK and ENDBLK entities of each block definition (their extended and
    /// application data), by block record handle.
    std::map<std::uint64_t, std::pair<host::dxf::EntityBase, host::dxf::EntityBase>> blockEnds;
};

// Dimension-variable overrides of an entity (a leader's arrow size, scale and arrow block)
// live in its ACAD extended data: 1000 "DSTYLE", 1002 "{", pairs of a 1070 variable code
// and its value, 1002 "}".
constexpr int kDimasz = 41;
constexpr int kDimscale = 40;
constexpr int kDimldrblk = 341;

/// The value of one override; nothing when the entity has none.
std::optional<host::dxf::Tag> dimOverride(const host::dxf::EntityBase& e, int variable);
/// Sets (a value) or removes (nothing) one override. A value equal to the stored one, as a
/// number or a handle, leaves the stored text as it was, so that round trips keep the file.
void setDimOverride(host::dxf::EntityBase& e, int variable, const std::optional<host::dxf::Tag>& value);

// Encoding of file data that has no place in the model, inside unmodelledGroups:
// a subclass marker (the groups that follow belong to it), application data groups,
// the true colour, and the BLOCK/ENDBLK handles of a block record.
constexpr int kSubclassMark = -100;
constexpr int kAppDataBase = -100000;  ///< appData tag code c stored as kAppDataBase - c
constexpr int kTrueColor = -420;
constexpr int kBlockBeginHandle = -5;
constexpr int kBlockEndHandle = -6;
constexpr int kBlockBeginLayer = -8;
constexpr int kBlockFlags = -70;
constexpr int kBlockDescription = -4;
constexpr int kBlockXrefPath = -1;

std::wstring widen(const std::string& s);
std::string narrow(const std::wstring& s);
std::uint64_t parseHandle(const std::string& hex);
std::string handleText(std::uint64_t h);

/// The groups of an ACAD_TABLE as the codec writes and reads them (subclasses
/// AcDbBlockReference and AcDbTable): the graphical block and position, the direction, the
/// table's text style and height, row heights and column widths, then per cell, row by row,
/// 171 type, 173 merged, 174 fit, 175/176 the columns/rows a merged range spans (at its
/// top-left cell), the text (3 chunks then 1) with 7 style, 140 height and 170 alignment, or
/// 340 the block with 179 its attribute values (331 definition, 300 text).
struct TableCellData {
    int type = 1;
    bool autoFit = false;
    int spanColumns = 1, spanRows = 1;
    std::string text, style, blockHandle;
    double height = 0;
    int alignment = 0;
    std::vector<std::pair<std::string, std::string>> attributes;  ///< definition handle, text
    /// A number the cell holds as a value (its CELL_VALUE block): 1 a long, 2 a double,
    /// 0 none (the cell holds its text only).
    int valueType = 0;
    std::int64_t longValue = 0;
    double doubleValue = 0;
};
struct TableData {
    host::dxf::Vec3 position, direction{1, 0, 0};
    std::string style;
    double textHeight = 0;
    std::vector<double> rowHeights, columnWidths;
    std::vector<TableCellData> cells;  ///< rows x columns, row by row
};

/// The table an ACAD_TABLE's groups describe; nothing when they do not add up (counts,
/// sizes, a table of more than 2^20 cells), so that the entity is kept as it was read.
std::optional<TableData> parseTable(const host::dxf::Entity& e);

/// The ACAD_TABLE groups of a table whose graphical block is blockName. handleOf gives an
/// object's handle (empty for none), nameOf a record's name.
std::vector<host::dxf::ExtraTag> tableGroups(const ZcDbTable& table, const std::string& blockName,
                                             const std::function<std::string(ZcDbObjectId)>& handleOf,
                                             const std::function<std::string(ZcDbObjectId)>& nameOf);

/// A database hatch in the file's form: polyline boundaries with bulges.
host::dxf::Hatch hatchData(const ZcDbHatch& hatch);

/// Turns round the line edges of a hatch boundary that other programs write in any
/// direction, so that each starts where the one before it ends.
void orderLineEdges(std::vector<host::dxf::HatchEdge>& edges);

/// The line families of a hatch pattern from the file's groups (53 angle in degrees, 43/44
/// base point, 45/46 offset, 49 dashes), as the file stores them: scaled and turned.
std::vector<host::render::PatternLine> patternLines(const std::vector<host::dxf::Tag>& tags);

/// What drawing a kept entity looks up: block records by name and by handle, objects of the
/// file by handle, and the file's dimension styles and header (when there is a document).
struct GraphicsLookup {
    std::function<ZcDbObjectId(const std::string&)> blockNamed, blockWithHandle;
    std::function<const host::dxf::RawObject*(const std::string&)> objectWithHandle;
    const host::dxf::Document* doc = nullptr;
};

/// How an entity the model keeps only as it was read looks (empty for kinds that are not
/// drawn).
host::db::EntityGraphics entityGraphics(const host::dxf::Entity& e, const GraphicsLookup& lookup);

/// Makes the graphics of the kept entities of `db` when they are drawn, from the groups
/// `kept` holds of them (nothing once that is gone).
std::shared_ptr<const host::db::GraphicsMaker> keptGraphicsMaker(std::weak_ptr<const KeptFile> kept, ZcDbDatabase& db);

Zcad::ErrorStatus readDocument(ZcDbDatabase& db, host::dxf::Document doc);

/// Fills an empty database while the codec reads the file: the tables and blocks when the
/// entities begin, then each entity as it is read (the codec's document never holds them
/// all), then what the end of the file gives. Give sink() to the codec's read, then the
/// document it returns to finish().
class StreamingRead {
public:
    explicit StreamingRead(ZcDbDatabase& db);
    ~StreamingRead();
    StreamingRead(const StreamingRead&) = delete;
    StreamingRead& operator=(const StreamingRead&) = delete;

    host::dxf::EntitySink& sink();
    /// Why the database stopped the read (the codec's read then fails); eOk when it did not.
    Zcad::ErrorStatus error() const;
    /// Completes the database from the document of a successful read.
    Zcad::ErrorStatus finish(ZcDbDatabase& db, host::dxf::Document doc);
    /// After the read or finish(): the file has tables or blocks after its entities, or the
    /// objects after them hold handles given to entities that had none; the database is
    /// then not complete, and the file must be read again with readDocument.
    bool needsWholeRead() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

/// Writes the database to the file at `path` with `thumbnail` as its preview, the entities
/// made in the file's form one at a time as they are written; `progress` (when set) is told
/// the percentage done as it grows.
host::dxf::Status writeDatabase(const ZcDbDatabase& db, std::vector<std::uint8_t> thumbnail, const std::string& path,
                                const std::function<void(int)>& progress);

}  // namespace host::dwgio
