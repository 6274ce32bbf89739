// Completing a document for writing: standard records, block records, handles, owners.
#include <charconv>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "Prepare.h"
#include "StandardObjects.h"
#include "SubclassMarkers.h"
#include "host/dxf/Writer.h"

namespace host::dxf {

namespace {

using detail::addRequiredClasses;
using detail::addStandardObjects;
using detail::StreamedEntities;

template <class F>
void forEachEntity(EntityList& list, F&& f) {
  for (Entity& e : list) {
    f(e);
    for (Entity& c : e.children) f(c);
  }
}

template <class F>
void forAllEntities(Document& d, F&& f) {
  forEachEntity(d.entities, f);
  for (Block& b : d.blocks) forEachEntity(b.entities, f);
}

/// The handle slots of an entity, in writing order.
template <class F>
void forEntityHandles(Entity& e, F&& f) {
  f(e.handle);
  for (Entity& c : e.children) f(c.handle);
  if (e.seqend) f(e.seqend->handle);
}

/// Every handle slot of the document, in writing order; `streamed` is told how many slots
/// the source's entities take where they are written.
template <class F, class G>
void forEachHandle(Document& d, const StreamedEntities* s, F&& f, G&& streamed) {
  Tables& t = d.tables;
  auto table = [&](auto& tab) {
    f(tab.handle);
    for (auto& r : tab.records) f(r.handle);
  };
  table(t.vports), table(t.linetypes), table(t.layers), table(t.styles), table(t.views);
  table(t.ucs), table(t.appids), table(t.dimstyles), table(t.blockRecords);
  for (RawTable& r : t.unknown) table(r.table);
  auto entities = [&](EntityList& list) {
    for (Entity& e : list) forEntityHandles(e, f);
  };
  for (std::size_t i = 0; i < d.blocks.size(); ++i) {
    Block& b = d.blocks[i];
    f(b.begin.handle);
    entities(b.entities);
    if (s) streamed(s->blockSlots[i]);
    f(b.end.handle);
  }
  entities(d.entities);
  if (s) streamed(s->modelSlots);
  for (RawObject& o : d.objects) {
    auto it = std::find_if(o.tags.begin(), o.tags.end(), [](const Tag& tag) { return tag.code == 5; });
    if (it == o.tags.end()) it = o.tags.insert(o.tags.begin(), Tag(5, ""));
    f(it->value);
  }
}

bool parseHandle(const std::string& s, std::uint64_t& v) {
  if (!isHandle(s)) return false;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 16);
  return ec == std::errc() && p == s.data() + s.size() && v != 0;
}

std::string hex(std::uint64_t v) {
  char buf[20];
  auto [p, ec] = std::to_chars(buf, buf + sizeof buf, v, 16);
  std::string s(buf, p);
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

void ensureLinetypes(Document& d) {
  auto& lts = d.tables.linetypes.records;
  const char* names[] = {"ByBlock", "ByLayer", "Continuous"};
  for (int i = 2; i >= 0; --i) {
    if (d.tables.linetypes.find(names[i])) continue;
    Linetype lt;
    lt.name = names[i];
    if (i == 2) lt.description = "Solid line";
    lts.insert(lts.begin(), std::move(lt));
  }
}

std::string_view recordMarker(std::string_view type) {
  if (type == "VPORT") return "AcDbViewportTableRecord";
  if (type == "VIEW") return "AcDbViewTableRecord";
  if (type == "UCS") return "AcDbUCSTableRecord";
  if (type == "DIMSTYLE") return "AcDbDimStyleTableRecord";
  return {};
}

/// Records read from R12 have no subclass marker: give them theirs.
void addRecordMarkers(Table<RawRecord>& table) {
  for (RawRecord& r : table.records) {
    bool marked = std::any_of(r.extra.begin(), r.extra.end(), [](const ExtraTag& x) { return x.tag.code == 100; });
    std::string_view marker = recordMarker(r.type);
    if (marked || marker.empty()) continue;
    for (ExtraTag& x : r.extra) x.subclass = std::string(marker);
    r.extra.insert(r.extra.begin(), {std::string(marker), Tag(100, std::string(marker))});
  }
}

void ensureStandardRecords(Document& d) {
  Document fresh = newDocument();
  ensureLinetypes(d);
  if (!d.tables.layers.find("0"))
    d.tables.layers.records.insert(d.tables.layers.records.begin(), *fresh.tables.layers.find("0"));
  if (!d.tables.styles.find("Standard")) d.addTextStyle("Standard");
  if (!d.tables.appids.find("ACAD"))
    d.tables.appids.records.insert(d.tables.appids.records.begin(), *fresh.tables.appids.find("ACAD"));
  if (!d.tables.dimstyles.find("Standard"))
    d.tables.dimstyles.records.push_back(*fresh.tables.dimstyles.find("Standard"));
  if (d.tables.vports.records.empty()) d.tables.vports.records.push_back(fresh.tables.vports.records.front());
  auto& dh = d.tables.dimstyles.headExtra;
  if (std::none_of(dh.begin(), dh.end(), [](const Tag& t) { return t.code == 100; }))
    dh.insert(dh.begin(), Tag(100, "AcDbDimStyleTable"));
  addRecordMarkers(d.tables.vports);
  addRecordMarkers(d.tables.views);
  addRecordMarkers(d.tables.ucs);
  addRecordMarkers(d.tables.dimstyles);

  renameR12Spaces(d);
  for (const char* space : {"*Paper_Space", "*Model_Space"}) {
    if (!d.findBlock(space)) {
      Block b;
      b.def.name = space;
      d.blocks.insert(d.blocks.begin(), std::move(b));
    }
  }
  // Every block has a record and every record a block.
  std::unordered_set<std::string> blocks, records;  // by nameKey: linear in the number of blocks
  for (const Block& b : d.blocks) blocks.insert(nameKey(b.name()));
  for (const BlockRecord& r : d.tables.blockRecords.records) records.insert(nameKey(r.name));
  for (const Block& b : d.blocks)
    if (records.insert(nameKey(b.name())).second) d.tables.blockRecords.records.emplace_back().name = b.name();
  for (std::size_t i = 0; i < d.tables.blockRecords.records.size(); ++i) {
    const std::string name = d.tables.blockRecords.records[i].name;
    if (blocks.insert(nameKey(name)).second) d.blocks.emplace_back().def.name = name;
  }
  // Model and paper space records first, as AutoCAD writes them.
  auto& recs = d.tables.blockRecords.records;
  std::stable_partition(recs.begin(), recs.end(), [](const BlockRecord& r) {
    return sameName(r.name, "*Model_Space") || sameName(r.name, "*Paper_Space");
  });
}

/// Names in the order they were first met.
class OrderedNames {
public:
  void add(const std::string& name) {
    if (!name.empty() && seen_.insert(name).second) list_.push_back(name);
  }
  const std::vector<std::string>& list() const { return list_; }

private:
  std::vector<std::string> list_;
  std::unordered_set<std::string> seen_;
};

/// The layers, linetypes, text styles and applications that entities and records use.
struct UsedNames {
  OrderedNames layers, linetypes, styles, apps;

  void add(const UsedNames& o) {
    for (const std::string& n : o.layers.list()) layers.add(n);
    for (const std::string& n : o.linetypes.list()) linetypes.add(n);
    for (const std::string& n : o.styles.list()) styles.add(n);
    for (const std::string& n : o.apps.list()) apps.add(n);
  }
};

// A reference to a name no record can have (kept from a damaged file) falls back to the
// default, so that the file written never holds a record that cannot be read. `used`
// (when given) notes the names referenced.
void fixReferences(EntityBase& e, UsedNames* used) {
  if (!validRecordName(e.layer)) e.layer = "0";
  if (!e.linetype.empty() && !validRecordName(e.linetype)) e.linetype.clear();
  std::erase_if(e.xdata, [](const XData& x) { return !validRecordName(x.app); });
  if (!used) return;
  used->layers.add(e.layer);
  if (!sameName(e.linetype, "ByLayer") && !sameName(e.linetype, "ByBlock")) used->linetypes.add(e.linetype);
  for (const XData& x : e.xdata) used->apps.add(x.app);
}

void fixStyle(std::string& name, UsedNames* used) {
  if (!name.empty() && !validRecordName(name)) name = "Standard";
  if (used) used->styles.add(name);
}

/// `fixReferences` of an entity with its children and SEQEND.
void fixEntityReferences(Entity& entity, UsedNames* used) {
  auto one = [used](Entity& e) {
    fixReferences(e, used);
    if (auto* t = e.get<Text>()) fixStyle(t->style, used);
    if (auto* t = e.get<MText>()) fixStyle(t->style, used);
    if (auto* t = e.get<Attrib>()) fixStyle(t->style, used);
    if (e.seqend) fixReferences(*e.seqend, used);
  };
  one(entity);
  for (Entity& c : entity.children) one(c);
}

/// Layers, linetypes, text styles and applications that entities use but the tables lack;
/// `used` holds what the entities use, model space first.
void addReferencedRecords(Document& d, UsedNames& used) {
  for (Block& b : d.blocks) fixReferences(b.begin, &used);
  auto records = [&](auto& tab) {
    for (auto& r : tab.records)
      for (const XData& x : r.xdata) used.apps.add(x.app);
  };
  records(d.tables.layers), records(d.tables.linetypes), records(d.tables.styles), records(d.tables.blockRecords);
  records(d.tables.dimstyles), records(d.tables.appids);
  for (Layer& l : d.tables.layers.records) {
    if (!l.linetype.empty() && !validRecordName(l.linetype)) l.linetype = "Continuous";
    used.linetypes.add(l.linetype);
  }
  for (const std::string& n : used.layers.list()) d.addLayer(n);
  for (const std::string& n : used.linetypes.list())
    if (!d.tables.linetypes.find(n)) d.tables.linetypes.records.emplace_back().name = n;
  for (const std::string& n : used.styles.list()) d.addTextStyle(n);
  for (const std::string& n : used.apps.list()) d.addAppId(n);
}

/// Entities followed by others (ATTRIBs, VERTEXes) end with a SEQEND; entities kept from
/// R12 files get the subclass markers of R2010.
void shapeEntity(Entity& e) {
  if (!e.children.empty() && !e.seqend) {
    e.seqend.emplace();
    e.seqend->layer = e.layer;
  }
  detail::addSubclassMarkers(e);
  for (Entity& c : e.children) detail::addSubclassMarkers(c, &e);
}

/// The first walk over the entities, in writing order (blocks, then the ENTITIES section):
/// fixes and notes the record references of every entity, and shapes those of the source
/// and notes their handles, types and attribute definitions. Returns the names used, those
/// of the ENTITIES section first.
UsedNames learnEntities(Document& d, StreamedEntities* s) {
  UsedNames model, blocks;
  auto streamed = [s](UsedNames& used, bool* hasAttdef) {
    return [s, &used, hasAttdef](Entity& e) {
      fixEntityReferences(e, &used);
      shapeEntity(e);
      forEntityHandles(e, [s](std::string& h) {
        std::uint64_t v;
        s->handles.push_back(parseHandle(h, v) ? v : 0);
      });
      s->types.insert(e.type);
      if (hasAttdef && e.type == "ATTDEF") *hasAttdef = true;
    };
  };
  if (s) {
    s->blockSlots.assign(d.blocks.size(), 0);
    s->blockHasAttdef.assign(d.blocks.size(), false);
  }
  for (std::size_t i = 0; i < d.blocks.size(); ++i) {
    for (Entity& e : d.blocks[i].entities) fixEntityReferences(e, &blocks);
    if (!s) continue;
    const std::size_t before = s->handles.size();
    bool hasAttdef = false;
    s->source.blockEntities(d.blocks[i], streamed(blocks, &hasAttdef));
    s->blockSlots[i] = s->handles.size() - before;
    s->blockHasAttdef[i] = hasAttdef;
  }
  for (Entity& e : d.entities) fixEntityReferences(e, &model);
  if (s) {
    const std::size_t before = s->handles.size();
    s->source.modelEntities(streamed(model, nullptr));
    s->modelSlots = s->handles.size() - before;
  }
  model.add(blocks);
  return model;
}

void shapeEntities(Document& d) {
  for (Entity& e : d.entities) shapeEntity(e);
  for (Block& b : d.blocks)
    for (Entity& e : b.entities) shapeEntity(e);
}

/// Gives every handle slot a handle: a slot without a valid one, or with one an earlier
/// slot has, gets a new one above all others, in writing order.
void assignHandles(Document& d, StreamedEntities* s, std::uint64_t& next) {
  std::vector<std::uint64_t> values;  // 0: none yet
  std::size_t k = 0;
  forEachHandle(
      d, s,
      [&](std::string& h) {
        std::uint64_t v;
        values.push_back(parseHandle(h, v) ? v : 0);
      },
      [&](std::size_t n) {
        values.insert(values.end(), s->handles.begin() + k, s->handles.begin() + k + n);
        k += n;
      });
  {
    std::vector<std::pair<std::uint64_t, std::size_t>> byValue;  // sorted: the first slot of a value comes first
    byValue.reserve(values.size());
    for (std::size_t i = 0; i < values.size(); ++i)
      if (values[i]) byValue.emplace_back(values[i], i);
    std::sort(byValue.begin(), byValue.end());
    for (std::size_t j = 1; j < byValue.size(); ++j)
      if (byValue[j].first == byValue[j - 1].first) values[byValue[j].second] = 0;
  }
  next = *std::max_element(values.begin(), values.end()) + 1;
  for (std::uint64_t& v : values)
    if (!v) v = next++;
  std::size_t i = 0;
  k = 0;
  forEachHandle(
      d, s, [&](std::string& h) { h = hex(values[i++]); },
      [&](std::size_t n) {
        std::copy(values.begin() + i, values.begin() + i + n, s->handles.begin() + k);
        i += n;
        k += n;
      });
}

/// Sets the owner of an entity (its block record, or paper space), of its children and of
/// its SEQEND (the entity).
void ownEntity(Entity& e, const std::string& owner, const std::string* paper) {
  e.owner = (paper && e.paperSpace) ? *paper : owner;
  for (Entity& c : e.children) c.owner = e.handle;
  if (e.seqend) e.seqend->owner = e.handle;
  if (auto* i = e.get<Insert>()) i->attribsFollow = e.children.empty() ? 0 : 1;
}

void setOwners(Document& d, const StreamedEntities* s) {
  Tables& t = d.tables;
  auto own = [](auto& tab) {
    for (auto& r : tab.records) r.owner = tab.handle;
  };
  own(t.vports), own(t.linetypes), own(t.layers), own(t.styles), own(t.views);
  own(t.ucs), own(t.appids), own(t.dimstyles), own(t.blockRecords);
  for (RawTable& r : t.unknown) own(r.table);

  std::unordered_map<std::string, const BlockRecord*> recordOf;  // by nameKey: linear in the number of blocks
  for (const BlockRecord& r : t.blockRecords.records) recordOf.emplace(nameKey(r.name), &r);
  for (std::size_t i = 0; i < d.blocks.size(); ++i) {
    Block& b = d.blocks[i];
    const BlockRecord* r = recordOf.at(nameKey(b.name()));
    b.begin.owner = b.end.owner = r->handle;
    for (Entity& e : b.entities) ownEntity(e, r->handle, nullptr);
    if (std::any_of(b.entities.begin(), b.entities.end(), [](const Entity& e) { return e.type == "ATTDEF"; }) ||
        (s && s->blockHasAttdef[i]))
      b.def.flags |= 2;
  }
  const BlockRecord* ms = t.blockRecords.find("*Model_Space");
  const BlockRecord* ps = t.blockRecords.find("*Paper_Space");
  for (Entity& e : d.entities) ownEntity(e, ms->handle, &ps->handle);
  if (Block* b = d.findBlock("*Paper_Space")) b->begin.paperSpace = b->end.paperSpace = 1;
}

/// ACAD_TABLE keeps its groups raw; its modelled fields are written back into them.
/// Without a record handle of its own the table names the record of its graphical block.
void syncTable(const Document& d, Entity& e) {
  auto* t = e.get<AcadTable>();
  if (!t) return;
  std::string handle = t->blockRecordHandle;
  if (handle.empty())
    if (const BlockRecord* r = d.tables.blockRecords.find(t->blockName)) handle = r->handle;
  for (ExtraTag& x : e.extra) {
    if (x.subclass == "AcDbTable" && x.tag.code == 343) {
      if (!handle.empty()) x.tag.value = handle;
      break;
    }
  }
}

/// A dimension style that names its text style, arrow blocks or linetypes where their
/// handles belong (as some programs write them) gets the handles of the records of those
/// names; an empty reference (the default) is left out. A name no record has is kept.
void resolveDimstyleReferences(Document& d) {
  auto handles = [](const auto& table) {
    std::unordered_map<std::string, std::string> byName;
    for (const auto& r : table.records) byName.emplace(nameKey(r.name), r.handle);
    return byName;
  };
  std::unordered_map<std::string, std::string> styles, blocks, linetypes;
  bool built = false;
  for (RawRecord& r : d.tables.dimstyles.records) {
    std::erase_if(r.extra, [&](ExtraTag& x) {
      const int code = x.tag.code;
      if (code < 340 || code > 347 || isHandle(x.tag.value)) return false;
      if (x.tag.value.empty()) return true;
      if (!built) {
        styles = handles(d.tables.styles), blocks = handles(d.tables.blockRecords),
        linetypes = handles(d.tables.linetypes);
        built = true;
      }
      const auto& names = code == 340 ? styles : code <= 344 ? blocks : linetypes;
      if (auto it = names.find(nameKey(x.tag.value)); it != names.end()) x.tag.value = it->second;
      return false;
    });
  }
}

void completeHeader(Document& d, std::uint64_t next) {
  Header& h = d.header;
  h.erase("$ACADVER");
  h.vars.insert(h.vars.begin(), {"$ACADVER", {Tag(1, "AC1024")}});
  if (!h.find("$DWGCODEPAGE")) h.setText("$DWGCODEPAGE", 3, "ANSI_1252");
  h.setText("$HANDSEED", 5, hex(next));
}

}  // namespace

void detail::StreamedEntities::complete(const Document& d, Entity& e, const std::string& owner,
                                        const std::string* paper) {
  fixEntityReferences(e, nullptr);
  shapeEntity(e);
  forEntityHandles(e, [this](std::string& h) {
    if (written < handles.size()) h = hex(handles[written]);
    else consistent = false;
    ++written;
  });
  ownEntity(e, owner, paper);
  syncTable(d, e);
  for (Entity& c : e.children) syncTable(d, c);
}

void detail::prepare(Document& d, StreamedEntities* s) {
  ensureStandardRecords(d);
  UsedNames used = learnEntities(d, s);
  addReferencedRecords(d, used);
  shapeEntities(d);
  std::uint64_t next = 1;
  assignHandles(d, s, next);
  addStandardObjects(d, [&] { return hex(next++); });
  setOwners(d, s);
  resolveDimstyleReferences(d);
  forAllEntities(d, [&d](Entity& e) { syncTable(d, e); });
  addRequiredClasses(d, s ? s->types : std::set<std::string>());
  completeHeader(d, next);
}

Document prepareForWrite(const Document& doc) {
  Document d = doc;
  prepareInPlace(d);
  return d;
}

void prepareInPlace(Document& d) { detail::prepare(d, nullptr); }

}  // namespace host::dxf
