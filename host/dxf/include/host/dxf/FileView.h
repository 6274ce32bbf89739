// FileView: a drawing file's bytes mapped read-only, given back page by page as they are read.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "host/dxf/Status.h"

namespace host::dxf {

/// The bytes of a file mapped into memory instead of copied. Reading a big drawing through
/// it (`ReadOptions::passed`) gives back the pages the reader has passed, so the file's
/// bytes and the document read from them are never resident whole at the same time.
class FileView {
public:
  /// Maps the file at `path` (a host path); the same failures as `loadFile`.
  static Expected<FileView> open(const std::string& path, std::size_t maxSize);

  FileView() = default;
  FileView(FileView&& other) noexcept;
  FileView& operator=(FileView&& other) noexcept;
  FileView(const FileView&) = delete;
  FileView& operator=(const FileView&) = delete;
  ~FileView();

  std::string_view bytes() const { return {data_, size_}; }
  /// Gives back the whole pages before `position` (a pointer into `bytes`): they are read
  /// again from the file should anything look at them later.
  void release(const char* position);

private:
  const char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t released_ = 0;
};

}  // namespace host::dxf
