// FileView: read-only mapping of a drawing file, pages given back behind the reader.
#include "host/dxf/FileView.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <utility>

namespace host::dxf {

// The path is checked with `std::filesystem::status` before opening, so a missing path, a folder,
// or a FIFO or device is rejected before `::lseek` and `::mmap` are tried on something without a
// fixed size.
Expected<FileView> FileView::open(const std::string& path, std::size_t maxSize) {
  std::error_code ec;
  const auto kind = std::filesystem::status(path, ec).type();
  if (ec) return Status(ErrorCode::Io, ec.message());
  if (kind == std::filesystem::file_type::directory) return Status(ErrorCode::Io, "a folder, not a drawing file");
  if (kind != std::filesystem::file_type::regular) return Status(ErrorCode::Io, "not a regular file");
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return Status(ErrorCode::Io, std::strerror(errno));
  // Seeking to the end gives the file size; the offset is never rewound because `mmap` is given
  // offset 0 explicitly.
  const off_t size = ::lseek(fd, 0, SEEK_END);
  if (size < 0) {
    const int err = errno;
    ::close(fd);
    return Status(ErrorCode::Io, std::strerror(err));
  }
  if (static_cast<std::uintmax_t>(size) > maxSize) {
    ::close(fd);
    return Status(ErrorCode::TooLarge, "larger than " + std::to_string(maxSize) + " bytes");
  }
  FileView view;
  // An empty file is never mapped, because `mmap` with length 0 fails; the view then has a null
  // `data_` and `size_` 0.
  if (size > 0) {
    void* p = ::mmap(nullptr, static_cast<std::size_t>(size), PROT_READ, MAP_PRIVATE, fd, 0);
    if (p == MAP_FAILED) {
      const int err = errno;
      ::close(fd);
      return Status(ErrorCode::Io, std::strerror(err));
    }
    ::madvise(p, static_cast<std::size_t>(size), MADV_SEQUENTIAL);
    view.data_ = static_cast<const char*>(p);
    view.size_ = static_cast<std::size_t>(size);
  }
  ::close(fd);  // the mapping stays valid without the descriptor
  return view;
}

FileView::FileView(FileView&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      released_(std::exchange(other.released_, 0)) {}

FileView& FileView::operator=(FileView&& other) noexcept {
  if (this != &other) {
    // The current mapping is unmapped through the destructor before the other view's mapping is
    // taken over.
    this->~FileView();
    data_ = std::exchange(other.data_, nullptr);
    size_ = std::exchange(other.size_, 0);
    released_ = std::exchange(other.released_, 0);
  }
  return *this;
}

FileView::~FileView() {
  if (data_) ::munmap(const_cast<char*>(data_), size_);
}

// A position from `data_` to `data_ + size_` inclusive is accepted; null views and positions
// outside that range are ignored.
void FileView::release(const char* position) {
  if (!data_ || position < data_ || position > data_ + size_) return;
  static const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
  // This rounds down to a whole page. With 4096-byte pages and a position 10000 bytes in, `upTo`
  // is 8192, so only the first two pages can be dropped.
  const std::size_t upTo = static_cast<std::size_t>(position - data_) / page * page;
  // Releasing only moves forward, so an earlier position is a no-op. Dropped pages of this private
  // read-only mapping are read again from the file if touched later.
  if (upTo <= released_) return;
  ::madvise(const_cast<char*>(data_) + released_, upTo - released_, MADV_DONTNEED);
  released_ = upTo;
}

}  // namespace host::dxf
