// Writer: emits the sections of a prepared document as DXF R2010.
#include "host/dxf/Writer.h"

#include <algorithm>

#include "Codec.h"
#include "Prepare.h"

namespace host::dxf {

namespace {

using namespace detail;
using detail::StreamedEntities;

// Every section opens with 0/SECTION and 2/<name> and closes with 0/ENDSEC.
void section(TagWriter& w, const char* name) {
  w.write(0, "SECTION");
  w.write(2, name);
}
void endSection(TagWriter& w) { w.write(0, "ENDSEC"); }

// Writes 0/TABLE, its name and handle, the head's 102 "{...}" groups, owner 330 "0", the subclass
// marker, 70 with the record count, the rest of the head, then each record. Example: head [102
// "{ACAD_XDICTIONARY", 360 "A", 102 "}", 71 "1"] puts the first three tags before 330 and 71 after
// 70. A group with no "}" takes the rest of the head before the owner.
template <class R>
void writeTable(TagWriter& w, std::string_view name, const Table<R>& t) {
  w.write(0, "TABLE");
  w.write(2, name);
  w.write(5, t.handle);
  // 102 groups of the head come before its owner, the rest after the count.
  std::size_t i = 0;
  while (i < t.headExtra.size() && t.headExtra[i].code == 102 && t.headExtra[i].value.starts_with("{")) {
    for (; i < t.headExtra.size(); ++i) {
      w.write(t.headExtra[i]);
      if (t.headExtra[i].code == 102 && t.headExtra[i].value == "}") {
        ++i;
        break;
      }
    }
  }
  w.write(330, "0");
  w.write(100, "AcDbSymbolTable");
  w.write(70, static_cast<int>(t.records.size()));
  for (; i < t.headExtra.size(); ++i) w.write(t.headExtra[i]);
  for (const R& r : t.records) writeRecord(r, w);
  w.write(0, "ENDTAB");
}

void writeRaw(TagWriter& w, const RawObject& o) {
  w.write(0, o.type);
  w.write(o.tags);
}

// Sections go out in a fixed order: HEADER, CLASSES, TABLES, BLOCKS, ENTITIES, OBJECTS, the kept
// unknown sections, the thumbnail, then EOF. With a streamed source, each block and the entity
// section write their stored entities first, then those pulled from the source, each completed
// against the document before it is written.
void emit(const Document& d, TagWriter& w, StreamedEntities* streamed) {
  section(w, "HEADER");
  for (const HeaderVar& v : d.header.vars) {
    w.write(9, v.name);
    w.write(v.values);
  }
  endSection(w);

  section(w, "CLASSES");
  for (const RawObject& c : d.classes) writeRaw(w, c);
  endSection(w);

  const Tables& t = d.tables;
  section(w, "TABLES");
  writeTable(w, "VPORT", t.vports);
  writeTable(w, "LTYPE", t.linetypes);
  writeTable(w, "LAYER", t.layers);
  writeTable(w, "STYLE", t.styles);
  writeTable(w, "VIEW", t.views);
  writeTable(w, "UCS", t.ucs);
  writeTable(w, "APPID", t.appids);
  writeTable(w, "DIMSTYLE", t.dimstyles);
  writeTable(w, "BLOCK_RECORD", t.blockRecords);
  for (const RawTable& r : t.unknown) writeTable(w, r.name, r.table);
  endSection(w);

  section(w, "BLOCKS");
  for (const Block& b : d.blocks) {
    writeBlockBegin(b, w);
    for (const Entity& e : b.entities) writeEntity(e, w);
    if (streamed)
      streamed->source.blockEntities(b, [&](Entity& e) {
        // Entities streamed into a block take the block's owner handle and no paper handle.
        streamed->complete(d, e, b.begin.owner, nullptr);
        writeEntity(e, w);
      });
    writeBlockEnd(b, w);
  }
  endSection(w);

  section(w, "ENTITIES");
  for (const Entity& e : d.entities) writeEntity(e, w);
  if (streamed) {
    // Both records must exist here: find's result is used without a check.
    const std::string& model = t.blockRecords.find("*Model_Space")->handle;
    const std::string& paper = t.blockRecords.find("*Paper_Space")->handle;
    streamed->source.modelEntities([&](Entity& e) {
      streamed->complete(d, e, model, &paper);
      writeEntity(e, w);
    });
  }
  endSection(w);

  section(w, "OBJECTS");
  for (const RawObject& o : d.objects) writeRaw(w, o);
  endSection(w);

  for (const RawSection& s : d.unknownSections) {
    // A kept section under the name of one the writer makes (a damaged duplicate) would be
    // read as that section next time: it is left out.
    static const char* const kWritten[] = {"HEADER",   "CLASSES", "TABLES",        "BLOCKS",
                                           "ENTITIES", "OBJECTS", "THUMBNAILIMAGE"};
    // (The name is written up to a NUL that damage may have put into it.)
    const std::string_view name(s.name.c_str());
    // E.g. a name "HEADER" followed by a NUL and more bytes compares as "HEADER" and is skipped.
    if (std::find(std::begin(kWritten), std::end(kWritten), name) != std::end(kWritten)) continue;
    section(w, s.name.c_str());
    w.write(s.tags);
    endSection(w);
  }

  if (!d.thumbnail.empty()) {
    section(w, "THUMBNAILIMAGE");
    // The thumbnail's byte count goes in 90, then its bytes as 310 lines of hex.
    w.write(90, static_cast<std::int64_t>(d.thumbnail.size()));
    w.writeBinary(310, d.thumbnail);
    endSection(w);
  }
  w.write(0, "EOF");
}

}  // namespace

// The doc is changed in place by prepareInPlace. The inner scope ends the TagWriter before
// sink.status() is read, so its end of life comes before the status check.
Status write(Document&& doc, TagSink& sink) {
  prepareInPlace(doc);
  {
    TagWriter w(sink);
    emit(doc, w, nullptr);
  }
  return sink.status();
}

Status write(Document&& doc, EntitySource& source, TagSink& sink) {
  StreamedEntities streamed(source);
  detail::prepare(doc, &streamed);
  {
    TagWriter w(sink);
    emit(doc, w, &streamed);
  }
  // A mismatch between the prepared and the written entities gives a Structure error even when the
  // sink itself succeeded.
  if (!streamed.matched()) return Status(ErrorCode::Structure, "the entities changed while they were written");
  return sink.status();
}

Status write(const Document& doc, TagSink& sink) { return write(Document(doc), sink); }

// On failure the status is returned and the partly written text is dropped.
Expected<std::string> writeString(const Document& doc) {
  StringSink sink;
  Status s = write(doc, sink);
  if (!s) return s;
  return sink.take();
}

// A sink that could not create its file fails before the document is prepared. commit runs only
// after a successful write; otherwise the sink's destructor removes its temporary, leaving the
// target unchanged.
Status writeFile(Document&& doc, const std::string& path) {
  FileSink sink(path);
  if (!sink.status()) return sink.status();
  Status s = write(std::move(doc), sink);
  return s ? sink.commit() : s;
}

Status writeFile(Document&& doc, EntitySource& source, const std::string& path) {
  FileSink sink(path);
  if (!sink.status()) return sink.status();
  Status s = write(std::move(doc), source, sink);
  return s ? sink.commit() : s;
}

Status writeFile(const Document& doc, const std::string& path) { return writeFile(Document(doc), path); }

}  // namespace host::dxf
