// Group code tables of the modelled entities and the entity record reader/writer.
#include <string>

#include "Codec.h"

namespace host::dxf::detail {

using E = Emit;

// Splits text into 250-byte code 3 groups plus one final code 1, the layout that
// Attrib::multilineContents joins back. Text of 250 bytes or less becomes a single code 1. n never
// drops below 1, so each pass consumes at least one byte and the loop ends.
void writeChunks(TagWriter& w, std::string_view text) {
  constexpr std::size_t kChunk = 250;
  while (text.size() > kChunk) {
    std::size_t n = kChunk;
    // Do not cut a UTF-8 sequence: back up over continuation bytes.
    while (n > 1 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80) --n;
    w.write(3, text.substr(0, n));
    text.remove_prefix(n);
  }
  w.write(1, text);
}

// Holds the common AcDbEntity groups. readAs, readEntityBase, writeEntity and the block readers
// and writers pair it with a type-specific schema. Like every schema here, it is a function-local
// static built on first call.
const Schema<EntityBase>& entityBaseSchema() {
  static const Schema<EntityBase> s({{"AcDbEntity",
                                      {
                                          {67, &EntityBase::paperSpace, E::NonDefault},
                                          {8, &EntityBase::layer},
                                          {6, &EntityBase::linetype, E::NonDefault},
                                          {62, &EntityBase::color, E::NonDefault},
                                          {370, &EntityBase::lineweight, E::NonDefault},
                                          {48, &EntityBase::linetypeScale, E::NonDefault},
                                          {60, &EntityBase::invisible, E::NonDefault},
                                          {420, &EntityBase::trueColor},
                                      }}});
  return s;
}

// Symbol table records get only their subclass marker, with no fields.
const Schema<ObjectBase>& symbolRecordSchema() {
  static const Schema<ObjectBase> s(std::vector<Subclass<ObjectBase>>{{"AcDbSymbolTableRecord", {}}});
  return s;
}

// Has no subclasses at all; it serves record types without a typed model, so only the base
// schema's fields are read into members.
const Schema<RawEntity>& emptySchema() {
  static const Schema<RawEntity> s(std::vector<Subclass<RawEntity>>{});
  return s;
}

namespace {

// ---- hooks for repeated groups --------------------------------------------------------

std::size_t readDeclaredCount(std::int64_t& declared, TagSpan tags, std::size_t i) {
  // Stores the announced count in ctx.declared and consumes only that tag; checkCount compares it
  // later with the vertices actually read.
  declared = tags[i].integer;
  return i + 1;
}

// Counts every code 10 from i to the end of the record as an upper bound for the reserve. Each
// code 10 opens a vertex: 20, 40, 41, 42 and 91 fill it, 30 is skipped, and any other code ends
// the run with i on that tag for the caller. For 10 1, 20 2, 42 0.5, 10 3, 20 4, 210 … two
// vertices are read and i stops at 210.
std::size_t readLwVertices(LwPolyline& p, TagSpan tags, std::size_t i, ReadContext&) {
  // One allocation for the vertices, not one per doubling.
  std::size_t points = p.vertices.size();
  for (std::size_t k = i; k < tags.size(); ++k) points += tags[k].code == 10;
  p.vertices.reserve(points);
  while (i < tags.size() && tags[i].code == 10) {
    LwVertex& v = p.vertices.emplace_back();
    v.x = tags[i].real;
    for (++i; i < tags.size(); ++i) {
      const TagView& t = tags[i];
      if (t.code == 20) v.y = t.real;
      else if (t.code == 30) continue;
      else if (t.code == 40) v.startWidth = t.real;
      else if (t.code == 41) v.endWidth = t.real;
      else if (t.code == 42) v.bulge = t.real;
      else if (t.code == 91) v.id = static_cast<int>(t.integer);
      else break;
    }
  }
  return i;
}

// The vertex id and the bulge are written only when nonzero. Both widths go out together when
// either is nonzero, so start 0.5 with end 0 still writes 41 0. Vertex z is never written.
void writeLwVertices(const LwPolyline& p, TagWriter& w) {
  for (const LwVertex& v : p.vertices) {
    w.write(10, v.x);
    w.write(20, v.y);
    if (v.id) w.write(91, v.id);
    if (v.startWidth != 0 || v.endWidth != 0) {
      w.write(40, v.startWidth);
      w.write(41, v.endWidth);
    }
    if (v.bulge != 0) w.write(42, v.bulge);
  }
}

// Groups tags like readLwVertices but keeps z: each code 10 opens a vertex, 20 and 30 fill it, and
// any other code ends the run.
std::size_t readLeaderVertices(Leader& l, TagSpan tags, std::size_t i, ReadContext&) {
  while (i < tags.size() && tags[i].code == 10) {
    Vec3& v = l.vertices.emplace_back();
    v.x = tags[i].real;
    for (++i; i < tags.size(); ++i) {
      if (tags[i].code == 20) v.y = tags[i].real;
      else if (tags[i].code == 30) v.z = tags[i].real;
      else break;
    }
  }
  return i;
}

void writeLeaderVertices(const Leader& l, TagWriter& w) {
  for (const Vec3& v : l.vertices) w.writePoint(10, v.x, v.y, v.z);
}

// Entered at the code 101 tag, which ++i skips. Collection stops at the next subclass marker (100)
// or at the start of xdata (1001). When nothing follows, one empty code 1 is stored; writeEmbedded
// writes nothing for an empty list, so without it the embedded object would vanish on write.
std::size_t readEmbedded(Attrib& a, TagSpan tags, std::size_t i, ReadContext&) {
  a.embeddedMText.clear();
  for (++i; i < tags.size() && tags[i].code != 100 && tags[i].code != 1001; ++i) a.embeddedMText.emplace_back(tags[i]);
  if (a.embeddedMText.empty()) a.embeddedMText.emplace_back(1, "");
  return i;
}

// Writes the 101 marker followed by the stored tags unchanged.
void writeEmbedded(const Attrib& a, TagWriter& w) {
  if (a.embeddedMText.empty()) return;
  w.write(101, "Embedded Object");
  w.write(a.embeddedMText);
}

// The alignment point matters only for aligned text, but one that was read is kept.
bool textAligned(const Text& t) { return t.halign != 0 || t.valign != 0 || t.alignPoint != Vec3{}; }
bool attribAligned(const Attrib& t) { return t.halign != 0 || t.valign != 0 || t.alignPoint != Vec3{}; }

// ---- tables ---------------------------------------------------------------------------

const Schema<Line>& lineSchema() {
  // Each entry binds a group code to a member, optionally with an Emit policy; groups with no
  // entry are left to readRecord and writeRecord.
  static const Schema<Line> s({{"AcDbLine",
                                {{39, &Line::thickness, E::NonDefault},
                                 {10, &Line::start},
                                 {11, &Line::end},
                                 {210, &Line::extrusion, E::NonDefault}}}});
  return s;
}

const Schema<Circle>& circleSchema() {
  static const Schema<Circle> s({{"AcDbCircle",
                                  {{39, &Circle::thickness, E::NonDefault},
                                   {10, &Circle::center},
                                   {40, &Circle::radius},
                                   {210, &Circle::extrusion, E::NonDefault}}}});
  return s;
}

const Schema<Arc>& arcSchema() {
  // ARC repeats the circle fields under AcDbCircle and adds the two angles under a second AcDbArc
  // subclass.
  static const Schema<Arc> s({{"AcDbCircle",
                               {{39, &Arc::thickness, E::NonDefault},
                                {10, &Arc::center},
                                {40, &Arc::radius},
                                {210, &Arc::extrusion, E::NonDefault}}},
                              {"AcDbArc", {{50, &Arc::startAngle}, {51, &Arc::endAngle}}}});
  return s;
}

const Schema<Point>& pointSchema() {
  static const Schema<Point> s({{"AcDbPoint",
                                 {{10, &Point::position},
                                  {39, &Point::thickness, E::NonDefault},
                                  {210, &Point::extrusion, E::NonDefault},
                                  {50, &Point::xAxisAngle, E::NonDefault}}}});
  return s;
}

// Code 90 is a hook, not a member. On read it records the declared count; on write it emits the
// real vertices.size(), so a written count always matches. The code 10 hook reads and writes all
// vertices as one run.
const Schema<LwPolyline>& lwPolylineSchema() {
  // clang-format off
  static const Schema<LwPolyline> s({{"AcDbPolyline",
                                      {{90, Hook<LwPolyline>{
                                                [](LwPolyline&, TagSpan t, std::size_t i, ReadContext& c) {
                                                  return readDeclaredCount(c.declared, t, i);
                                                },
                                                [](const LwPolyline& p, TagWriter& w) {
                                                  w.write(90, static_cast<int>(p.vertices.size()));
                                                }}},
                                       {70, &LwPolyline::flags},
                                       {43, &LwPolyline::constantWidth, E::NonDefault},
                                       {38, &LwPolyline::elevation, E::NonDefault},
                                       {39, &LwPolyline::thickness, E::NonDefault},
                                       {10, Hook<LwPolyline>{readLwVertices, writeLwVertices}},
                                       {210, &LwPolyline::extrusion, E::NonDefault}}}});
  // clang-format on
  return s;
}

const Schema<Text>& textSchema() {
  // AcDbText is listed twice because a TEXT record puts a second AcDbText marker before its
  // vertical alignment (73). The alignment point at 11 is gated by textAligned.
  static const Schema<Text> s({{"AcDbText",
                                {{39, &Text::thickness, E::NonDefault},
                                 {10, &Text::position},
                                 {40, &Text::height},
                                 {1, &Text::value},
                                 {50, &Text::rotation, E::NonDefault},
                                 {41, &Text::widthFactor, E::NonDefault},
                                 {51, &Text::oblique, E::NonDefault},
                                 {7, &Text::style},
                                 {71, &Text::generation, E::NonDefault},
                                 {72, &Text::halign, E::NonDefault},
                                 {11, &Text::alignPoint, E::Always, textAligned},
                                 {210, &Text::extrusion, E::NonDefault}}},
                               {"AcDbText", {{73, &Text::valign, E::NonDefault}}}});
  return s;
}

const Schema<MText>& mtextSchema() {
  // Contents are bound through Chunks rather than as a plain member, because MTEXT text may span
  // several 3 groups ending in a 1.
  static const Schema<MText> s({{"AcDbMText",
                                 {{10, &MText::position},
                                  {40, &MText::height},
                                  {41, &MText::width},
                                  {46, &MText::definedHeight, E::NonDefault},
                                  {71, &MText::attachment},
                                  {72, &MText::direction, E::NonDefault},
                                  {1, Chunks<MText>{&MText::contents}},
                                  {7, &MText::style},
                                  {210, &MText::extrusion, E::NonDefault},
                                  {11, &MText::xDirection, E::NonDefault},
                                  {50, &MText::rotation, E::NonDefault},
                                  {73, &MText::lineSpacingStyle, E::NonDefault},
                                  {44, &MText::lineSpacing, E::NonDefault}}}});
  return s;
}

// Holds the AcDbText part shared by ATTRIB and ATTDEF, returned by value so each schema gets its
// own copy. It matches textSchema's first subclass; 73 is absent because in attributes it holds
// fieldLength, and vertical alignment moves to 74.
std::vector<Field<Attrib>> attribTextFields() {
  return {{39, &Attrib::thickness, E::NonDefault},
          {10, &Attrib::position},
          {40, &Attrib::height},
          {1, &Attrib::value},
          {50, &Attrib::rotation, E::NonDefault},
          {41, &Attrib::widthFactor, E::NonDefault},
          {51, &Attrib::oblique, E::NonDefault},
          {7, &Attrib::style},
          {71, &Attrib::generation, E::NonDefault},
          {72, &Attrib::halign, E::NonDefault},
          {11, &Attrib::alignPoint, E::Always, attribAligned},
          {210, &Attrib::extrusion, E::NonDefault}};
}

// The trailing hook and 101 hand the embedded MText tags, introduced by code 101, to readEmbedded
// and writeEmbedded.
const Schema<Attrib>& attribSchema() {
  static const Schema<Attrib> s({{"AcDbText", attribTextFields()},
                                 {"AcDbAttribute",
                                  {{280, &Attrib::version},
                                   {2, &Attrib::tag},
                                   {70, &Attrib::flags},
                                   {73, &Attrib::fieldLength, E::NonDefault},
                                   {74, &Attrib::valign, E::NonDefault},
                                   {280, &Attrib::lockPosition, E::NonDefault},
                                   {71, &Attrib::attributeType, E::NonDefault}}}},
                                Hook<Attrib>{readEmbedded, writeEmbedded}, 101);
  return s;
}

const Schema<Attrib>& attdefSchema() {
  // Differs from attribSchema only in its subclass marker and in the prompt at code 3.
  static const Schema<Attrib> s({{"AcDbText", attribTextFields()},
                                 {"AcDbAttributeDefinition",
                                  {{280, &Attrib::version},
                                   {3, &Attrib::prompt},
                                   {2, &Attrib::tag},
                                   {70, &Attrib::flags},
                                   {73, &Attrib::fieldLength, E::NonDefault},
                                   {74, &Attrib::valign, E::NonDefault},
                                   {280, &Attrib::lockPosition, E::NonDefault},
                                   {71, &Attrib::attributeType, E::NonDefault}}}},
                                Hook<Attrib>{readEmbedded, writeEmbedded}, 101);
  return s;
}

const Schema<Insert>& insertSchema() {
  // Besides name, position, scales and rotation, this subclass carries the column and row array
  // groups 70, 71, 44 and 45.
  static const Schema<Insert> s({{"AcDbBlockReference",
                                  {{66, &Insert::attribsFollow, E::NonDefault},
                                   {2, &Insert::name},
                                   {10, &Insert::position},
                                   {41, &Insert::xScale, E::NonDefault},
                                   {42, &Insert::yScale, E::NonDefault},
                                   {43, &Insert::zScale, E::NonDefault},
                                   {50, &Insert::rotation, E::NonDefault},
                                   {70, &Insert::columns, E::NonDefault},
                                   {71, &Insert::rows, E::NonDefault},
                                   {44, &Insert::columnSpacing, E::NonDefault},
                                   {45, &Insert::rowSpacing, E::NonDefault},
                                   {210, &Insert::extrusion, E::NonDefault}},
                                  "AcDbMInsertBlock"}});
  return s;
}

// The code 76 hook works like code 90 in lwPolylineSchema: it records the announced count on read
// and writes l.vertices.size() on write, so checkCount can compare after reading.
const Schema<Leader>& leaderSchema() {
  // clang-format off
  static const Schema<Leader> s({{"AcDbLeader",
                                  {{3, &Leader::dimstyle},
                                   {71, &Leader::arrowhead},
                                   {72, &Leader::pathType},
                                   {73, &Leader::creation},
                                   {74, &Leader::hooklineDirection},
                                   {75, &Leader::hookline},
                                   {40, &Leader::textHeight, E::NonDefault},
                                   {41, &Leader::textWidth, E::NonDefault},
                                   {76, Hook<Leader>{
                                            [](Leader&, TagSpan t, std::size_t i, ReadContext& c) {
                                              return readDeclaredCount(c.declared, t, i);
                                            },
                                            [](const Leader& l, TagWriter& w) {
                                              w.write(76, static_cast<int>(l.vertices.size()));
                                            }}},
                                   {10, Hook<Leader>{readLeaderVertices, writeLeaderVertices}},
                                   {77, &Leader::colorOverride, E::NonDefault},
                                   {340, &Leader::annotation, E::NonDefault},
                                   {210, &Leader::normal, E::NonDefault},
                                   {211, &Leader::horizontalDirection, E::NonDefault},
                                   {212, &Leader::blockOffset, E::NonDefault},
                                   {213, &Leader::annotationOffset, E::NonDefault}}}});
  // clang-format on
  return s;
}

const Schema<Solid>& solidSchema() {
  // SOLID uses the AcDbTrace marker, and its four corners sit at codes 10 through 13.
  static const Schema<Solid> s({{"AcDbTrace",
                                 {{10, &Solid::corner1},
                                  {11, &Solid::corner2},
                                  {12, &Solid::corner3},
                                  {13, &Solid::corner4},
                                  {39, &Solid::thickness, E::NonDefault},
                                  {210, &Solid::extrusion, E::NonDefault}}}});
  return s;
}

const Schema<RawEntity>& endblkSchema() {
  // ENDBLK carries only its subclass marker on top of the base entity groups.
  static const Schema<RawEntity> s(std::vector<Subclass<RawEntity>>{{"AcDbBlockEnd", {}}});
  return s;
}

const Schema<BlockBegin>& blockBeginSchema() {
  // Code 3 repeats the block name. On read it is skipped, so the name comes only from code 2. On
  // write it always mirrors b.name, so the two groups never differ in output.
  static const Schema<BlockBegin> s(
      {{"AcDbBlockBegin",
        {{2, &BlockBegin::name},
         {70, &BlockBegin::flags},
         {10, &BlockBegin::base},
         {3, Hook<BlockBegin>{[](BlockBegin&, TagSpan, std::size_t i, ReadContext&) { return i + 1; },
                              [](const BlockBegin& b, TagWriter& w) { w.write(3, b.name); }}},
         {1, &BlockBegin::xrefPath},
         {4, &BlockBegin::description, E::NonDefault}}}});
  return s;
}

// ---- dispatch ---------------------------------------------------------------------------

template <class T>
void readAs(TagSpan tags, Entity& e, const Schema<T>& schema, ReadContext& ctx) {
  // T starts default-constructed, so groups absent from the record keep their defaults. Base
  // groups go into e and typed groups into data, and only afterwards is data moved into e.data,
  // replacing what it held.
  T data;
  PartState<EntityBase> base(entityBaseSchema(), e);
  PartState<T> schemaState(schema, data);
  readRecord(tags, e, base, schemaState, ctx);
  e.data = std::move(data);
}

// A mismatch is only logged, and the record stays as read; a declared value of -1 means no count
// tag was seen, so nothing is checked. Declared 4 with 3 vertices logs "LWPOLYLINE announces 4
// vertices but has 3", at the first tag's line, or 0 for an empty span.
void checkCount(const ReadContext& ctx, std::size_t actual, const Entity& e, TagSpan tags) {
  if (ctx.declared >= 0 && static_cast<std::size_t>(ctx.declared) != actual)
    ctx.log.add(tags.empty() ? 0 : tags.front().line, e.handle,
                e.type + " announces " + std::to_string(ctx.declared) + " vertices but has " + std::to_string(actual));
}

/// ACAD_TABLE keeps every group; the block name, position and block record are read from them.
void extractTable(Entity& e) {
  // The first code 2 and the first 343 win, while repeated coordinates overwrite each other so the
  // last one wins; an unparsable coordinate becomes 0. The result replaces whatever readAs left in
  // e.data.
  AcadTable t;
  for (const ExtraTag& x : e.extra) {
    if (x.subclass == "AcDbBlockReference") {
      if (x.tag.code == 2 && t.blockName.empty()) t.blockName = x.tag.value;
      else if (x.tag.code == 10) t.position.x = x.tag.toDouble().value_or(0);
      else if (x.tag.code == 20) t.position.y = x.tag.toDouble().value_or(0);
      else if (x.tag.code == 30) t.position.z = x.tag.toDouble().value_or(0);
    } else if (x.subclass == "AcDbTable" && x.tag.code == 343 && t.blockRecordHandle.empty()) {
      t.blockRecordHandle = x.tag.value;
    }
  }
  e.data = std::move(t);
}

}  // namespace

// ctx.declared is reset before every record so a count announced by an earlier entity cannot be
// checked against this one. Type names match exactly and case-sensitively. Every other type is
// read through emptySchema, so only its base groups become members.
void readEntity(TagSpan tags, Entity& e, ReadContext& ctx) {
  const std::string& t = e.type;
  ctx.declared = -1;
  if (t == "LINE") readAs(tags, e, lineSchema(), ctx);
  else if (t == "CIRCLE") readAs(tags, e, circleSchema(), ctx);
  else if (t == "ARC") readAs(tags, e, arcSchema(), ctx);
  else if (t == "POINT") readAs(tags, e, pointSchema(), ctx);
  else if (t == "LWPOLYLINE") {
    readAs(tags, e, lwPolylineSchema(), ctx);
    // get<LwPolyline>() is dereferenced at once, relying on readAs having just stored that
    // alternative.
    checkCount(ctx, e.get<LwPolyline>()->vertices.size(), e, tags);
  } else if (t == "TEXT") readAs(tags, e, textSchema(), ctx);
  else if (t == "MTEXT") readAs(tags, e, mtextSchema(), ctx);
  else if (t == "ATTRIB") readAs(tags, e, attribSchema(), ctx);
  else if (t == "ATTDEF") readAs(tags, e, attdefSchema(), ctx);
  else if (t == "INSERT") readAs(tags, e, insertSchema(), ctx);
  else if (t == "LEADER") {
    readAs(tags, e, leaderSchema(), ctx);
    checkCount(ctx, e.get<Leader>()->vertices.size(), e, tags);
  } else if (t == "SOLID") readAs(tags, e, solidSchema(), ctx);
  else if (t == "HATCH") readAs(tags, e, hatchSchema(), ctx);
  else {
    readAs(tags, e, emptySchema(), ctx);
    // Runs after readAs, reading the groups that were kept in e.extra.
    if (t == "ACAD_TABLE") extractTable(e);
  }
}

// The RawEntity part is a throwaway, so only the base fields and what readRecord keeps on e remain
// after the call.
void readEntityBase(TagSpan tags, EntityBase& e, ReadContext& ctx, const Schema<RawEntity>& schemaState) {
  RawEntity none;
  PartState<EntityBase> base(entityBaseSchema(), e);
  PartState<RawEntity> part(schemaState, none);
  readRecord(tags, e, base, part, ctx);
}

namespace {

// Indexed by the variant's alternative index, so entry k names alternative k of EntityData and the
// list must follow that order; index 0 maps to an empty name. ATTDEF has no entry here, so it can
// only come from e.type.
std::string_view defaultType(const EntityData& d) {
  static constexpr std::string_view names[] = {"",           "LINE",  "CIRCLE", "ARC",       "POINT",
                                               "LWPOLYLINE", "TEXT",  "MTEXT",  "INSERT",    "ATTRIB",
                                               "LEADER",     "SOLID", "HATCH",  "ACAD_TABLE"};
  return names[d.index()];
}

// Passes e twice, as the record and upcast to EntityBase for the base schema, next to the typed
// schema and its data.
template <class T>
void writeAs(std::string_view type, const Entity& e, const Schema<T>& s, const T& data, TagWriter& w) {
  writeRecord(type, e, entityBaseSchema(), static_cast<const EntityBase&>(e), s, data, w);
}

}  // namespace

// An explicit e.type wins over the name derived from the data. For Attrib it also picks the
// schema, so type ATTDEF writes the definition layout and any other name writes ATTRIB's.
void writeEntity(const Entity& e, TagWriter& w) {
  std::string_view type = e.type.empty() ? defaultType(e.data) : std::string_view(e.type);
  visitData(
      [&](const auto& d) {
        using T = std::decay_t<decltype(d)>;
        if constexpr (std::is_same_v<T, Line>) writeAs(type, e, lineSchema(), d, w);
        else if constexpr (std::is_same_v<T, Circle>) writeAs(type, e, circleSchema(), d, w);
        else if constexpr (std::is_same_v<T, Arc>) writeAs(type, e, arcSchema(), d, w);
        else if constexpr (std::is_same_v<T, Point>) writeAs(type, e, pointSchema(), d, w);
        else if constexpr (std::is_same_v<T, LwPolyline>) writeAs(type, e, lwPolylineSchema(), d, w);
        else if constexpr (std::is_same_v<T, Text>) writeAs(type, e, textSchema(), d, w);
        else if constexpr (std::is_same_v<T, MText>) writeAs(type, e, mtextSchema(), d, w);
        else if constexpr (std::is_same_v<T, Attrib>)
          writeAs(type, e, type == "ATTDEF" ? attdefSchema() : attribSchema(), d, w);
        else if constexpr (std::is_same_v<T, Insert>) writeAs(type, e, insertSchema(), d, w);
        else if constexpr (std::is_same_v<T, Leader>) writeAs(type, e, leaderSchema(), d, w);
        else if constexpr (std::is_same_v<T, Solid>) writeAs(type, e, solidSchema(), d, w);
        else if constexpr (std::is_same_v<T, Hatch>) writeAs(type, e, hatchSchema(), d, w);
        else writeAs(type, e, emptySchema(), RawEntity{}, w);
      },
      e.data);
  // Children follow the complete parent record, each written recursively with its own children,
  // and then the SEQEND record if one is attached.
  for (const Entity& c : e.children) writeEntity(c, w);
  if (e.seqend) writeRecord("SEQEND", *e.seqend, entityBaseSchema(), *e.seqend, emptySchema(), RawEntity{}, w);
}

// The BLOCK record's common groups land in b.begin and its block groups in b.def; writeBlockBegin
// writes the same pair back.
void readBlockBegin(TagSpan tags, Block& b, ReadContext& ctx) {
  PartState<EntityBase> base(entityBaseSchema(), b.begin);
  PartState<BlockBegin> schemaState(blockBeginSchema(), b.def);
  readRecord(tags, b.begin, base, schemaState, ctx);
}

// ENDBLK has only base groups, so it is read through readEntityBase into b.end.
void readBlockEnd(TagSpan tags, Block& b, ReadContext& ctx) { readEntityBase(tags, b.end, ctx, endblkSchema()); }

void writeBlockBegin(const Block& b, TagWriter& w) {
  writeRecord("BLOCK", b.begin, entityBaseSchema(), b.begin, blockBeginSchema(), b.def, w);
}

void writeBlockEnd(const Block& b, TagWriter& w) {
  writeRecord("ENDBLK", b.end, entityBaseSchema(), b.end, endblkSchema(), RawEntity{}, w);
}

}  // namespace host::dxf::detail
