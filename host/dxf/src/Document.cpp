// Document: header accessors, lookups, the builders of a new drawing.
#include "host/dxf/Document.h"

#include <cctype>
#include <unordered_set>
#include <utility>

namespace host::dxf {

// Compares byte by byte through std::tolower, so only single-byte case differences fold. The cast
// to unsigned char keeps bytes above 0x7F out of tolower's negative-argument range. Because
// lengths are checked first, "Layer" against "LAYER1" fails without a scan.
bool sameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
  return true;
}

// Folds case the same way sameName compares, so any two names sameName calls equal get the same
// key. The sets in completeStandardRecords depend on that agreement.
std::string nameKey(std::string_view name) {
  std::string key(name);
  for (char& c : key) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

// The match is exact and case-sensitive, unlike the block lookups, and the first variable with the
// name wins.
const HeaderVar* Header::find(std::string_view name) const {
  for (const HeaderVar& v : vars)
    if (v.name == name) return &v;
  return nullptr;
}

// An existing variable is overwritten in place and keeps its position in vars; only a new name is
// appended at the end.
void Header::set(std::string_view name, std::vector<Tag> values) {
  for (HeaderVar& v : vars)
    if (v.name == name) {
      v.values = std::move(values);
      return;
    }
  vars.push_back({std::string(name), std::move(values)});
}

// Removes every variable with that name, not just the first.
void Header::erase(std::string_view name) {
  std::erase_if(vars, [&](const HeaderVar& v) { return v.name == name; });
}

// Only the first value tag counts. A variable that is present but has no values reads as absent,
// like a missing one.
std::optional<std::string> Header::text(std::string_view name) const {
  const HeaderVar* v = find(name);
  if (!v || v->values.empty()) return std::nullopt;
  return v->values.front().value;
}

std::optional<double> Header::real(std::string_view name) const {
  const HeaderVar* v = find(name);
  if (!v || v->values.empty()) return std::nullopt;
  return v->values.front().toDouble();
}

std::optional<std::int64_t> Header::integer(std::string_view name) const {
  const HeaderVar* v = find(name);
  if (!v || v->values.empty()) return std::nullopt;
  return v->values.front().toInt();
}

// Collects codes 10, 20 and 30 into x, y and z in any order. Any value that does not parse as a
// number fails the whole point, and without a code 10 there is no point at all. For 10 "2", 20 "3"
// the result has x 2, y 3 and z at Vec3's default.
std::optional<Vec3> Header::point(std::string_view name) const {
  const HeaderVar* v = find(name);
  if (!v) return std::nullopt;
  Vec3 p;
  bool any = false;
  for (const Tag& t : v->values) {
    auto d = t.toDouble();
    if (!d) return std::nullopt;
    if (t.code == 10) p.x = *d, any = true;
    else if (t.code == 20) p.y = *d;
    else if (t.code == 30) p.z = *d;
  }
  if (!any) return std::nullopt;
  return p;
}

// Reads the first value of $INSUNITS as an integer and narrows it to int; an absent or unparsable
// value gives nullopt.
std::optional<int> Header::insUnits() const {
  auto i = integer("$INSUNITS");
  if (!i) return std::nullopt;
  return static_cast<int>(*i);
}

std::optional<int> Header::measurement() const {
  auto i = integer("$MEASUREMENT");
  if (!i) return std::nullopt;
  return static_cast<int>(*i);
}

void Header::setText(std::string_view name, int code, std::string value) { set(name, {Tag(code, std::move(value))}); }

void Header::setInteger(std::string_view name, int code, std::int64_t value) { set(name, {makeTag(code, value)}); }

// Always writes codes 10 and 20 and adds 30 only when dims is exactly 3, so any other dims gives a
// 2D point, as $LIMMIN and $LIMMAX get in newDocument.
void Header::setPoint(std::string_view name, Vec3 p, int dims) {
  std::vector<Tag> t{makeTag(10, p.x), makeTag(20, p.y)};
  if (dims == 3) t.push_back(makeTag(30, p.z));
  set(name, std::move(t));
}

// Returns a copy of the first tag with that code, or an empty string when there is none, so a
// missing group and an empty value look the same.
std::string RawObject::first(int code) const {
  for (const Tag& t : tags)
    if (t.code == code) return t.value;
  return {};
}

const std::string* Dictionary::find(std::string_view name) const {
  for (const auto& [key, handle] : entries)
    if (key == name) return &handle;
  return nullptr;
}

// Only the two dictionary object types are accepted. Each code 3 names an entry and the next 350
// or 360 supplies its handle. A handle with no pending name is skipped, and a name followed by
// another code 3 is replaced. For 3 A, 3 B, 350 1F the only entry is B with 1F.
std::optional<Dictionary> readDictionary(const RawObject& object) {
  if (object.type != "DICTIONARY" && object.type != "ACDBDICTIONARYWDFLT") return std::nullopt;
  Dictionary d;
  d.handle = object.handle();
  const std::string* pending = nullptr;
  for (const Tag& t : object.tags) {
    if (t.code == 3) pending = &t.value;
    else if ((t.code == 350 || t.code == 360) && pending) {
      d.entries.emplace_back(*pending, t.value);
      pending = nullptr;
    }
  }
  return d;
}

Block* Document::findBlock(std::string_view name) {
  for (Block& b : blocks)
    if (sameName(b.name(), name)) return &b;
  return nullptr;
}

const Block* Document::findBlock(std::string_view name) const {
  for (const Block& b : blocks)
    if (sameName(b.name(), name)) return &b;
  return nullptr;
}

// The first object in objects is taken as the root; if it is not a dictionary type,
// readDictionary's nullopt comes back.
std::optional<Dictionary> Document::rootDictionary() const {
  if (objects.empty()) return std::nullopt;
  return readDictionary(objects.front());
}

// When the name already exists, that layer is returned unchanged and the given color and linetype
// are ignored.
Layer& Document::addLayer(std::string name, int color, std::string linetype) {
  if (Layer* l = tables.layers.find(name)) return *l;
  Layer& l = tables.layers.records.emplace_back();
  l.name = std::move(name);
  l.color = color;
  l.linetype = std::move(linetype);
  return l;
}

// An existing block is found case-insensitively and returned with its base untouched. A missing
// block record is added before def.name takes the name by move; done the other way round, the
// record would get the moved-from string.
Block& Document::addBlock(std::string name, Vec3 base) {
  if (Block* b = findBlock(name)) return *b;
  if (!tables.blockRecords.find(name)) tables.blockRecords.records.emplace_back().name = name;
  Block& b = blocks.emplace_back();
  b.def.name = std::move(name);
  b.def.base = base;
  return b;
}

TextStyle& Document::addTextStyle(std::string name, std::string font) {
  if (TextStyle* s = tables.styles.find(name)) return *s;
  TextStyle& s = tables.styles.records.emplace_back();
  s.name = std::move(name);
  s.font = std::move(font);
  return s;
}

AppId& Document::addAppId(std::string name) {
  if (AppId* a = tables.appids.find(name)) return *a;
  AppId& a = tables.appids.records.emplace_back();
  a.name = std::move(name);
  return a;
}

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx), so the 1 to 255 limit
// applies to characters, not bytes. Control bytes below 0x20 and 0x7F reject the name, and an
// empty name has zero characters and fails. "Ä" as two bytes counts as 1.
bool validRecordName(std::string_view name) {
  std::size_t characters = 0;
  for (char c : name) {
    auto u = static_cast<unsigned char>(c);
    if (u < 0x20 || u == 0x7F) return false;
    if ((u & 0xC0) != 0x80) ++characters;
  }
  return characters >= 1 && characters <= 255;
}

// Skips a pair when a block or record already carries the star name, so renaming never creates a
// second *Model_Space or *Paper_Space.
void renameR12Spaces(Document& doc) {
  for (auto [r12, name] : {std::pair{"$MODEL_SPACE", "*Model_Space"}, std::pair{"$PAPER_SPACE", "*Paper_Space"}}) {
    if (doc.findBlock(name) || doc.tables.blockRecords.find(name)) continue;
    if (Block* b = doc.findBlock(r12)) b->def.name = name;
    if (BlockRecord* r = doc.tables.blockRecords.find(r12)) r->name = name;
  }
}

void completeStandardRecords(Document& doc) {
  // Renaming runs first so the block merge below sees R12 space blocks under their star names and
  // does not add second copies from the standard document.
  renameR12Spaces(doc);
  const Document standard = newDocument();
  // Adds each standard record whose folded name is missing, and existing records keep their
  // settings. The set also grows as records are added, so a name repeated in from is added once.
  auto merge = [](auto& into, const auto& from) {
    std::unordered_set<std::string> have;
    for (const auto& r : into.records) have.insert(nameKey(r.name));
    for (const auto& r : from.records)
      if (have.insert(nameKey(r.name)).second) into.records.push_back(r);
  };
  merge(doc.tables.linetypes, standard.tables.linetypes);
  merge(doc.tables.layers, standard.tables.layers);
  merge(doc.tables.styles, standard.tables.styles);
  merge(doc.tables.appids, standard.tables.appids);

  // Standard blocks missing from doc are copied in first, so the record pass below also covers
  // them.
  std::unordered_set<std::string> blocks, records;
  for (const Block& b : doc.blocks) blocks.insert(nameKey(b.name()));
  for (const BlockRecord& r : doc.tables.blockRecords.records) records.insert(nameKey(r.name));
  for (const Block& b : standard.blocks)
    if (blocks.insert(nameKey(b.name())).second) doc.blocks.push_back(b);
  // Block definitions without a record (R12) get one.
  for (const Block& b : doc.blocks)
    if (records.insert(nameKey(b.name())).second) doc.tables.blockRecords.records.emplace_back().name = b.name();

  // Layers only named by entities.
  std::unordered_set<std::string> layers;
  // Each layer name that entities use but the table lacks gets a bare record, once per folded
  // name; empty layer names are ignored.
  for (const Layer& l : doc.tables.layers.records) layers.insert(nameKey(l.name));
  auto addLayer = [&](const Entity& e) {
    if (!e.layer.empty() && layers.insert(nameKey(e.layer)).second)
      doc.tables.layers.records.emplace_back().name = e.layer;
  };
  // Walks each entity and its direct children, one level deep, for model space and for every
  // block.
  auto addLayers = [&](const EntityList& list) {
    for (const Entity& e : list) {
      addLayer(e);
      for (const Entity& c : e.children) addLayer(c);
    }
  };
  addLayers(doc.entities);
  for (const Block& b : doc.blocks) addLayers(b.entities);
}

// Builds the header, tables and both space blocks of an empty drawing. completeStandardRecords
// also uses it as its source of standard records, so whatever is added here is merged into every
// completed document.
Document newDocument() {
  Document doc;
  Header& h = doc.header;
  h.setText("$ACADVER", 1, "AC1024");
  h.setText("$DWGCODEPAGE", 3, "ANSI_1252");
  h.setInsBase({});
  // Each axis gets a minimum of 1e20 and a maximum of -1e20, so the minimum starts above the
  // maximum.
  h.setExtents({1e20, 1e20, 1e20}, {-1e20, -1e20, -1e20});
  h.setPoint("$LIMMIN", {0, 0, 0}, 2);
  h.setPoint("$LIMMAX", {420, 297, 0}, 2);
  h.setText("$CLAYER", 8, "0");
  h.setText("$CELTYPE", 6, "ByLayer");
  h.setText("$TEXTSTYLE", 7, "Standard");
  h.setText("$DIMSTYLE", 2, "Standard");
  h.setInteger("$INSUNITS", 70, 4);
  h.setInteger("$MEASUREMENT", 70, 1);
  h.setText("$HANDSEED", 5, "1");

  // Linetypes are emplaced without a lookup because the table starts empty here; only Continuous
  // gets a description.
  for (const char* name : {"ByBlock", "ByLayer", "Continuous"}) {
    Linetype& lt = doc.tables.linetypes.records.emplace_back();
    lt.name = name;
    if (lt.name == "Continuous") lt.description = "Solid line";
  }
  doc.addLayer("0");
  doc.addTextStyle("Standard");
  doc.addAppId("ACAD");

  // VPORT and DIMSTYLE have no typed record, so their groups are kept as raw tags, each paired
  // with the subclass marker it is written under.
  RawRecord& vp = doc.tables.vports.records.emplace_back();
  vp.type = "VPORT";
  vp.name = "*Active";
  const char* marker = "AcDbViewportTableRecord";
  vp.extra = {{marker, Tag(100, marker)},   {marker, Tag(2, "*Active")},  {marker, makeTag(70, 0)},
              {marker, makeTag(10, 0.0)},   {marker, makeTag(20, 0.0)},   {marker, makeTag(11, 1.0)},
              {marker, makeTag(21, 1.0)},   {marker, makeTag(12, 210.0)}, {marker, makeTag(22, 148.5)},
              {marker, makeTag(40, 297.0)}, {marker, makeTag(41, 1.414)}, {marker, makeTag(42, 50.0)}};

  RawRecord& ds = doc.tables.dimstyles.records.emplace_back();
  ds.type = "DIMSTYLE";
  ds.name = "Standard";
  const char* dm = "AcDbDimStyleTableRecord";
  ds.extra = {{dm, Tag(100, dm)},      {dm, Tag(2, "Standard")}, {dm, makeTag(70, 0)},      {dm, makeTag(40, 1.0)},
              {dm, makeTag(41, 2.5)},  {dm, makeTag(42, 0.625)}, {dm, makeTag(43, 3.75)},   {dm, makeTag(44, 1.25)},
              {dm, makeTag(140, 2.5)}, {dm, makeTag(141, 2.5)},  {dm, makeTag(147, 0.625)}, {dm, makeTag(77, 1)},
              {dm, makeTag(271, 2)},   {dm, makeTag(272, 2)}};
  // headExtra carries the table-level subclass marker for the DIMSTYLE table itself.
  doc.tables.dimstyles.headExtra = {Tag(100, "AcDbDimStyleTable")};

  // addBlock also adds the matching block records, so each space gets both a block and a record.
  doc.addBlock("*Model_Space");
  doc.addBlock("*Paper_Space");
  return doc;
}

}  // namespace host::dxf
