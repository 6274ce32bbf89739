// Reading a DXF buffer or file into a Document.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "host/dxf/Document.h"
#include "host/dxf/Status.h"

namespace host::dxf {

enum class ReadMode {
  /// For files we wrote: the first problem of any kind fails the read.
  Strict,
  /// For the world's files: repairable problems (a bad value, a missing ENDSEC, a wrong
  /// count) are recorded in Document::problems and reading goes on.
  Checked,
};

/// Takes the entities of the ENTITIES section as they are read, so that a reader of a big
/// drawing never holds them all at once.
class EntitySink {
public:
  virtual ~EntitySink() = default;
  /// The first ENTITIES section begins; `doc` holds what was read before it (in a file in
  /// the usual order: the header, classes, tables and blocks). False stops the read.
  virtual bool begin(Document& doc) = 0;
  /// One whole entity of the section (an INSERT with its ATTRIBs and SEQEND, ...), in file
  /// order. False stops the read.
  virtual bool take(Entity&& entity) = 0;
};

struct ReadOptions {
  ReadMode mode = ReadMode::Checked;
  std::size_t maxFileSize = std::size_t(1) << 30;  ///< larger files are rejected
  std::size_t maxProblems = 1000;                  ///< further problems are only counted
  /// Told how far reading is (0..100) now and then; for a progress line on big files.
  std::function<void(int percent)> progress{};
  /// Told now and then a position in the buffer before which reading needs nothing more
  /// (`FileView::release`); not told when the text is read from a converted copy.
  std::function<void(const char* position)> passed{};
  /// When set, the entities of the ENTITIES section go to it and Document::entities stays
  /// empty. A read the sink stopped fails with the message "stopped by the reader".
  EntitySink* sink = nullptr;
};

/// Reads ASCII DXF R12 to R2018 from `buffer`. Fails (never throws) on input that is not
/// DXF, binary DXF, structural damage that cannot be repaired, or any problem in Strict mode.
Expected<Document> read(std::string_view buffer, const ReadOptions& options = {});

/// The bytes of the file at `path` (a host path); an Io failure for a folder, a pipe or
/// device, or a file that cannot be read, TooLarge beyond maxSize. Never throws.
Expected<std::string> loadFile(const std::string& path, std::size_t maxSize);

/// Reads the file at `path` (a host path) with `read`.
Expected<Document> readFile(const std::string& path, const ReadOptions& options = {});

}  // namespace host::dxf
