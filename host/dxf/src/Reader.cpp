// Reader: sections, tables, blocks and entity sequences of a DXF buffer.
#include "host/dxf/Reader.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "Codec.h"
#include "RecordStream.h"
#include "Transcode.h"
#include "host/dxf/TagReader.h"

namespace host::dxf {

namespace detail {
// Called by closeParent on each POLYLINE once its VERTEX children and SEQEND are all read.
bool convertPolyline(Entity& e);
}

namespace {

using namespace detail;

// Walks the records of the RecordStream once, sending each SECTION to its reader, which fills
// doc_. Problems go to log_. ENTITIES may be handed to the sink as each entity becomes whole, so
// doc_.entities need not hold the whole section.
class DocumentReader {
public:
  // When the text was transcoded, record positions point into the converted copy rather than into
  // the caller's buffer, so the passed callback is only set for unconverted input.
  DocumentReader(std::string_view buffer, Document& doc, ProblemLog& log, const ReadOptions& options, bool converted)
      : doc_(doc), log_(log), in_(buffer, log), sink_(options.sink) {
    if (options.progress) in_.setProgress(options.progress, buffer.size());
    if (options.passed && !converted) in_.setPassed(options.passed);
  }

  void run();

private:
  // The declared count starts at -1 (none announced) for every record.
  ReadContext context(std::string_view handle = {}) { return ReadContext{log_, handle, -1}; }
  // Group 5 is the usual handle; DIMSTYLE records pass 105.
  std::string_view handleOf(int code = 5) const { return in_.first(code); }
  // Reports at the line of the current record's 0 group, with that record's handle.
  void problem(std::string message) { log_.add(in_.head().line, handleOf(), std::move(message)); }
  /// Advances inside a section; false at ENDSEC or at the start of something that ends it.
  bool nextInSection(std::string_view section);

  void readHeader();
  void readClasses();
  void readTables();
  void readBlocks();
  void readEntities();
  void readObjects();
  void readThumbnail();
  void readUnknown(std::string name);
  template <class R>
  void readTable(Table<R>& table, std::string_view type);

  /// Entity sequence assembly: INSERT + ATTRIB... + SEQEND, POLYLINE + VERTEX... + SEQEND.
  void addEntity(EntityList& list);
  void closeParent(EntityList& list, bool complain);
  /// Gives the sink the entities of the ENTITIES section that are whole (all but an open
  /// INSERT or POLYLINE, which may still get children).
  void passOn();

  Document& doc_;
  ProblemLog& log_;
  RecordStream in_;
  EntitySink* sink_;
  bool parentOpen_ = false, sinkBegun_ = false;
};

// On SECTION or EOF the record is held, so run's loop reads it again and starts the next section
// or stops, instead of losing it.
bool DocumentReader::nextInSection(std::string_view section) {
  if (!in_.next()) {
    log_.add(in_.line(), {}, "section " + std::string(section) + " is not closed (end of file)", ErrorCode::Truncated);
    return false;
  }
  if (in_.is("ENDSEC")) return false;
  if (in_.is("SECTION") || in_.is("EOF")) {
    problem("section " + std::string(section) + " is not closed before " + std::string(in_.head().value));
    in_.hold();
    return false;
  }
  return true;
}

// The first record must be a SECTION, or the read fails as NotDxf. It is held so the loop below
// reads it as an ordinary section start. Reading stops at the first EOF record, and nothing after
// it is read.
void DocumentReader::run() {
  if (!in_.next()) {
    if (!log_.failed()) log_.fail(Status(ErrorCode::NotDxf, "no DXF data", in_.line()));
    return;
  }
  if (!in_.is("SECTION")) {
    log_.fail(Status(ErrorCode::NotDxf, "the file does not start with a SECTION", in_.head().line));
    return;
  }
  in_.hold();
  bool sawEof = false;
  while (in_.next()) {
    if (in_.is("EOF")) {
      sawEof = true;
      break;
    }
    if (!in_.is("SECTION")) {
      problem("record " + std::string(in_.head().value) + " outside any section skipped");
      continue;
    }
    // The section name is the record's first group 2; unrecognised names are kept raw by
    // readUnknown.
    std::string name(in_.first(2));
    if (name == "HEADER") readHeader();
    else if (name == "CLASSES") readClasses();
    else if (name == "TABLES") readTables();
    else if (name == "BLOCKS") readBlocks();
    else if (name == "ENTITIES") readEntities();
    else if (name == "OBJECTS") readObjects();
    else if (name == "THUMBNAILIMAGE") readThumbnail();
    else readUnknown(name);
  }
  // A missing EOF is only a repairable Truncated problem, and is not added once the read has
  // already failed.
  if (!sawEof && !log_.failed()) log_.add(in_.line(), {}, "missing EOF", ErrorCode::Truncated);
}

// The SECTION record carries the whole header: its first group 2 is the section name. Each group 9
// starts a variable, and every later group up to the next 9 is one of its values. Groups before
// the first 9 are reported. Any further records before ENDSEC are reported and skipped.
void DocumentReader::readHeader() {
  HeaderVar* var = nullptr;
  bool skippedName = false;
  for (const TagView& t : in_.tags()) {
    if (t.code == 2 && !skippedName) {
      skippedName = true;
      continue;
    }
    if (t.code == 9) {
      var = &doc_.header.vars.emplace_back();
      var->name = std::string(t.value);
    } else if (var) {
      var->values.emplace_back(t);
    } else {
      log_.add(t.line, {}, "header group " + std::to_string(t.code) + " without a variable name");
    }
  }
  while (nextInSection("HEADER")) problem("record " + std::string(in_.head().value) + " in HEADER skipped");
}

// Each record before ENDSEC is kept raw, as its type plus all its groups.
void DocumentReader::readClasses() {
  while (nextInSection("CLASSES")) {
    RawObject& c = doc_.classes.emplace_back();
    c.type = std::string(in_.head().value);
    for (const TagView& t : in_.tags()) c.tags.emplace_back(t);
  }
}

// Removes the standard groups of a TABLE head and keeps the rest: the first 2 (name), the first 5
// (into handle, if still empty), every 330, the first AcDbSymbolTable marker and the first 70
// (count). For example, 2 LAYER, 5 2, 330 0, 100 AcDbSymbolTable, 70 3, 1001 APP gives handle "2"
// and keeps only the 1001 group.
std::vector<Tag> headExtra(const std::vector<TagView>& tags, std::string& handle) {
  std::vector<Tag> extra;
  bool name = false, count = false, marker = false;
  for (const TagView& t : tags) {
    if (t.code == 2 && !name) name = true;
    else if (t.code == 5 && handle.empty()) handle = std::string(t.value);
    else if (t.code == 330) continue;
    else if (t.code == 100 && t.value == "AcDbSymbolTable" && !marker) marker = true;
    else if (t.code == 70 && !count) count = true;
    else extra.emplace_back(t);
  }
  return extra;
}

// Only the first TABLE head seen for a table is stored. A repeated table appends its records to
// the same list. A record of the wrong type is reported but still read into this table.
template <class R>
void DocumentReader::readTable(Table<R>& table, std::string_view type) {
  std::string handle;
  std::vector<Tag> extra = headExtra(in_.tags(), handle);
  if (table.handle.empty()) {
    table.handle = handle;
    table.headExtra = std::move(extra);
  }
  for (;;) {
    if (!in_.next()) {
      log_.add(in_.line(), {}, "table " + std::string(type) + " is not closed (end of file)", ErrorCode::Truncated);
      return;
    }
    if (in_.is("ENDTAB")) return;
    // These records end a table without ENDTAB. They are held so readTables or run handles them
    // next.
    if (in_.is("TABLE") || in_.is("ENDSEC") || in_.is("SECTION") || in_.is("EOF")) {
      problem("table " + std::string(type) + " is not closed");
      in_.hold();
      return;
    }
    if (in_.head().value != type) {
      problem("record " + std::string(in_.head().value) + " in table " + std::string(type));
    }
    R& r = table.records.emplace_back();
    if constexpr (std::is_same_v<R, RawRecord>) r.type = std::string(in_.head().value);
    // For DIMSTYLE records the handle used in problem reports is group 105.
    auto ctx = context(handleOf(type == "DIMSTYLE" ? 105 : 5));
    readRecord(std::span(in_.tags()), r, ctx);
  }
}

void DocumentReader::readTables() {
  Tables& t = doc_.tables;
  while (nextInSection("TABLES")) {
    if (!in_.is("TABLE")) {
      problem("record " + std::string(in_.head().value) + " outside a table skipped");
      continue;
    }
    std::string name(in_.first(2));
    if (name == "VPORT") readTable(t.vports, name);
    else if (name == "LTYPE") readTable(t.linetypes, name);
    else if (name == "LAYER") readTable(t.layers, name);
    else if (name == "STYLE") readTable(t.styles, name);
    else if (name == "VIEW") readTable(t.views, name);
    else if (name == "UCS") readTable(t.ucs, name);
    else if (name == "APPID") readTable(t.appids, name);
    else if (name == "DIMSTYLE") readTable(t.dimstyles, name);
    else if (name == "BLOCK_RECORD") readTable(t.blockRecords, name);
    else {
      RawTable& raw = t.unknown.emplace_back();
      raw.name = name;
      readTable(raw.table, name);
    }
  }
}

// A SEQEND is expected for a POLYLINE, for any parent that got children, and for an INSERT
// announcing attributes. complain is false when a SEQEND did the closing. The POLYLINE is
// converted only here, once all its vertices are known.
void DocumentReader::closeParent(EntityList& list, bool complain) {
  if (!parentOpen_) return;
  parentOpen_ = false;
  Entity& p = list.back();
  bool wantsSeqend = p.type == "POLYLINE" || !p.children.empty() || (p.get<Insert>() && p.get<Insert>()->attribsFollow);
  if (complain && wantsSeqend && !p.seqend) problem(p.type + " without SEQEND");
  if (p.type == "POLYLINE") convertPolyline(p);
}

// ATTRIB joins an open INSERT and VERTEX joins an open POLYLINE. SEQEND closes the open parent,
// and any other entity closes it with a complaint. For example, INSERT (attributes announced),
// ATTRIB, LINE gives the INSERT one child, reports "INSERT without SEQEND" and adds LINE. An
// ATTRIB, VERTEX or SEQEND with no parent open is reported and kept as a top-level entity.
void DocumentReader::addEntity(EntityList& list) {
  std::string_view type = in_.head().value;
  auto ctx = context(handleOf());
  auto tags = std::span(in_.tags());
  if (parentOpen_) {
    Entity& p = list.back();
    bool child = (type == "ATTRIB" && p.type == "INSERT") || (type == "VERTEX" && p.type == "POLYLINE");
    if (child) {
      Entity& c = p.children.emplace_back();
      c.type = std::string(type);
      readEntity(tags, c, ctx);
      return;
    }
    if (type == "SEQEND") {
      p.seqend.emplace();
      readEntityBase(tags, *p.seqend, ctx, emptySchema());
      closeParent(list, false);
      return;
    }
    closeParent(list, true);
  }
  if (type == "ATTRIB" || type == "VERTEX" || type == "SEQEND")
    problem(std::string(type) + " without its INSERT or POLYLINE kept as it is");
  Entity& e = list.emplace_back();
  e.type = std::string(type);
  readEntity(tags, e, ctx);
  // Only the entity just added can be open; it stays last in the list until closed.
  parentOpen_ = type == "INSERT" || type == "POLYLINE";
}

void DocumentReader::readBlocks() {
  Block* block = nullptr;
  while (nextInSection("BLOCKS")) {
    // A BLOCK arriving while another is open closes the earlier one with a problem. The pointer is
    // taken only after its own emplace_back.
    if (in_.is("BLOCK")) {
      if (block) {
        closeParent(block->entities, true);
        problem("block " + block->name() + " is not closed by ENDBLK");
      }
      block = &doc_.blocks.emplace_back();
      auto ctx = context(handleOf());
      readBlockBegin(std::span(in_.tags()), *block, ctx);
    } else if (in_.is("ENDBLK")) {
      if (!block) {
        problem("ENDBLK without BLOCK");
        continue;
      }
      closeParent(block->entities, true);
      auto ctx = context(handleOf());
      readBlockEnd(std::span(in_.tags()), *block, ctx);
      block = nullptr;
    } else if (!block) {
      problem("entity " + std::string(in_.head().value) + " outside a block skipped");
    } else {
      addEntity(block->entities);
    }
  }
  if (block) {
    closeParent(block->entities, true);
    problem("block " + block->name() + " is not closed by ENDBLK");
  }
}

// The sink is begun once, even if several ENTITIES sections appear. A false return from begin or
// take fails the read, which ends the loop.
void DocumentReader::readEntities() {
  if (sink_ && !sinkBegun_) {
    sinkBegun_ = true;
    if (!sink_->begin(doc_)) log_.fail(Status(ErrorCode::Structure, "stopped by the reader", in_.head().line));
  }
  while (!log_.failed() && nextInSection("ENTITIES")) {
    addEntity(doc_.entities);
    passOn();
  }
  // Closes a parent left open at the section's end, then hands it on as well.
  closeParent(doc_.entities, true);
  passOn();
}

// While a parent is open the last entity stays in the list, since it may still get children. Each
// entity is moved to the sink and then popped. After a failure the remaining entities stay in
// doc_.entities.
void DocumentReader::passOn() {
  if (!sink_) return;
  EntityList& list = doc_.entities;
  while (list.size() > (parentOpen_ ? 1u : 0u) && !log_.failed()) {
    if (!sink_->take(std::move(list.front())))
      log_.fail(Status(ErrorCode::Structure, "stopped by the reader", in_.head().line));
    list.pop_front();
  }
}

void DocumentReader::readObjects() {
  while (nextInSection("OBJECTS")) {
    RawObject& o = doc_.objects.emplace_back();
    o.type = std::string(in_.head().value);
    for (const TagView& t : in_.tags()) o.tags.emplace_back(t);
  }
}

// Group 90 announces the byte count and each 310 adds hex bytes. The total is compared with the
// announcement only when one was given.
void DocumentReader::readThumbnail() {
  std::int64_t size = -1;
  for (const TagView& t : in_.tags()) {
    if (t.code == 90) size = t.integer;
    else if (t.code == 310 && !appendHexBytes(t.value, doc_.thumbnail))
      log_.add(t.line, {}, "bad thumbnail data", ErrorCode::InvalidValue);
  }
  if (size >= 0 && static_cast<std::size_t>(size) != doc_.thumbnail.size())
    problem("thumbnail announces " + std::to_string(size) + " bytes but has " + std::to_string(doc_.thumbnail.size()));
  while (nextInSection("THUMBNAILIMAGE")) problem("record in THUMBNAILIMAGE skipped");
}

// The SECTION record's groups are kept without its first group 2, since name already holds it.
// Every later record is kept whole, starting with its 0 group.
void DocumentReader::readUnknown(std::string name) {
  RawSection& s = doc_.unknownSections.emplace_back();
  s.name = std::move(name);
  bool skippedName = false;
  auto keep = [&](bool head) {
    if (head) s.tags.emplace_back(in_.head());
    for (const TagView& t : in_.tags()) {
      if (!head && !skippedName && t.code == 2) {
        skippedName = true;
        continue;
      }
      s.tags.emplace_back(t);
    }
  };
  keep(false);
  while (nextInSection(s.name)) keep(true);
}

}  // namespace

Expected<Document> read(std::string_view buffer, const ReadOptions& options) {
  if (buffer.size() > options.maxFileSize)
    return Status(ErrorCode::TooLarge, "the file is larger than " + std::to_string(options.maxFileSize) + " bytes");
  if (isBinaryDxf(buffer)) return Status(ErrorCode::BinaryDxf, "binary DXF is not supported");
  if (buffer.substr(0, 3) == "\xEF\xBB\xBF") buffer.remove_prefix(3);
  std::string converted;
  std::string codepageNote = detail::transcodeIfNeeded(buffer, converted);
  if (!converted.empty()) buffer = converted;

  Document doc;
  ProblemLog log(doc, options.mode == ReadMode::Strict, options.maxProblems);
  if (!codepageNote.empty()) log.add(0, {}, codepageNote);
  DocumentReader(buffer, doc, log, options, !converted.empty()).run();
  // Problems that the log repaired stay in doc.problems; only a failure replaces the document.
  if (log.failed()) return log.failure();
  return doc;
}

// Only regular files are read, and whole. The size comes from opening at the end (ate) and reading
// tellg, and is checked against maxSize before any bytes are allocated.
Expected<std::string> loadFile(const std::string& path, std::size_t maxSize) {
  std::error_code ec;
  const auto kind = std::filesystem::status(path, ec).type();
  if (ec) return Status(ErrorCode::Io, ec.message());
  if (kind == std::filesystem::file_type::directory) return Status(ErrorCode::Io, "a folder, not a drawing file");
  // A pipe, socket or device has no size to read up to (and a pipe would wait for a writer).
  if (kind != std::filesystem::file_type::regular) return Status(ErrorCode::Io, "not a regular file");
  // errno is cleared so that a failed open reports only its own cause.
  errno = 0;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  if (!in) return Status(ErrorCode::Io, errno ? std::strerror(errno) : "cannot be read");
  std::streamoff size = in.tellg();
  if (size < 0) return Status(ErrorCode::Io, "cannot be read");
  if (static_cast<std::uintmax_t>(size) > maxSize)
    return Status(ErrorCode::TooLarge, "larger than " + std::to_string(maxSize) + " bytes");
  std::string data(static_cast<std::size_t>(size), '\0');
  in.seekg(0);
  if (!in.read(data.data(), size)) return Status(ErrorCode::Io, "cannot be read");
  return data;
}

Expected<Document> readFile(const std::string& path, const ReadOptions& options) {
  auto data = loadFile(path, options.maxFileSize);
  if (!data) return data.status();
  return read(*data, options);
}

}  // namespace host::dxf
