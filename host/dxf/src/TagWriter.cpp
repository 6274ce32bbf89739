// TagWriter and the string, tag-list and file sinks.
#include "host/dxf/TagWriter.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>

#include "host/dxf/TagReader.h"

namespace host::dxf {

// Text can arrive cut anywhere, so it is gathered in pending_ and only whole code/value pairs are
// parsed. pending_ always starts on a pair boundary, so every second '\n' ends a pair. Example:
// "0\nLINE\n8\n" has three lines; end falls after "LINE\n" and "8\n" waits for its value line.
void TagListSink::write(std::string_view text) {
  pending_.append(text);
  // Parse complete pairs only (a pair ends with its value line).
  std::size_t end = 0, lines = 0;
  for (std::size_t i = 0; i < pending_.size(); ++i)
    if (pending_[i] == '\n' && ++lines % 2 == 0) end = i + 1;
  if (!end) return;
  // The chunk holds whole pairs only, so the reader never meets a pair cut short.
  TagReader reader(std::string_view(pending_).substr(0, end));
  TagView v;
  while (reader.next(v) != TagReader::Result::End) tags_.emplace_back(v);
  // Parsed pairs are removed; the unfinished tail is kept for the next call.
  pending_.erase(0, end);
}

// Writes go to a new temporary file beside the target, which commit renames over it, so the target
// keeps its old content until commit succeeds. When path is a symbolic link, target_ becomes the
// file it resolves to, so that file is replaced and the link stays; if realpath fails, target_
// stays path.
FileSink::FileSink(const std::string& path) : target_(path) {
  // A link is followed: the file it names is the one replaced.
  struct stat st {};
  const bool exists = ::stat(path.c_str(), &st) == 0;
  if (exists && ::lstat(path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    if (char* real = ::realpath(path.c_str(), nullptr)) {
      target_ = real;
      std::free(real);
    }
  }
  // lstat has overwritten st with the link's own mode, so st is read again from the resolved file,
  // whose permission bits are copied below.
  if (exists) (void)::stat(target_.c_str(), &st);
  // A counter shared by the whole process, together with the process id, keeps the names of
  // temporary files apart; O_EXCL plus up to 100 retries on EEXIST covers leftovers with the same
  // name.
  static std::atomic<unsigned> serial{0};
  int fd = -1, error = 0;
  // Named after the file where the name has room for it, else hidden in its folder.
  const std::size_t slash = target_.rfind('/');
  // With a file name of at most 200 characters the temporary is "<target>.~<pid>-<n>", e.g.
  // "/d/a.dxf.~123-0"; with a longer name it is the folder plus ".~<pid>-<n>", a hidden file such
  // as "/d/.~123-0". With no slash at all the stem is empty and the file goes to the working
  // folder.
  const std::string stem = target_.size() - (slash == std::string::npos ? 0 : slash + 1) <= 200
                               ? target_
                               : target_.substr(0, slash == std::string::npos ? 0 : slash + 1);
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    temporary_ = stem + ".~" + std::to_string(::getpid()) + "-" + std::to_string(serial++);
    fd = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    error = fd < 0 ? errno : 0;
    // Any error other than an existing name ends the retries.
    if (fd < 0 && error != EEXIST) break;
  }
  if (fd >= 0) {
    // The replacement takes the old file's permission bits; a brand-new file gets 0666 as reduced
    // by the umask.
    if (exists) (void)::fchmod(fd, st.st_mode & 07777);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
      error = errno;
      ::close(fd);
      std::remove(temporary_.c_str());
    }
  }
  // When the folder refuses new files but the target exists, the target is written in place
  // instead. Clearing temporary_ keeps commit from renaming and discard from deleting; "wb"
  // empties the target at once.
  if (!file_ && exists && (error == EACCES || error == EPERM || error == EROFS)) {
    temporary_.clear();
    file_ = std::fopen(target_.c_str(), "wb");
    // errno is read even on success; error is used only when file_ is still null.
    error = errno;
  }
  if (!file_) {
    temporary_.clear();
    status_ = Status(ErrorCode::Io, "cannot create " + path + ": " + std::strerror(error));
  }
}

// A sink that is never committed removes its temporary file; an in-place target stays as far as it
// was written.
FileSink::~FileSink() { discard(); }

void FileSink::write(std::string_view text) {
  // After the first failure further writes are skipped, so status_ keeps the first error.
  if (!file_ || !status_) return;
  if (std::fwrite(text.data(), 1, text.size(), file_) != text.size())
    status_ = Status(ErrorCode::Io, std::string("write failed: ") + std::strerror(errno));
}

// Closes the file and, only if everything succeeded so far, renames the temporary over the target;
// on any failure the temporary is removed. A second call finds file_ null and just returns
// status_.
Status FileSink::commit() {
  if (!file_) return status_;
  if (std::fclose(file_) != 0 && status_)
    status_ = Status(ErrorCode::Io, std::string("close failed: ") + std::strerror(errno));
  file_ = nullptr;
  if (status_ && !temporary_.empty() && std::rename(temporary_.c_str(), target_.c_str()) != 0)
    status_ = Status(ErrorCode::Io, "cannot replace " + target_ + ": " + std::strerror(errno));
  if (!status_ && !temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
  return status_;
}

void FileSink::discard() {
  if (file_) std::fclose(file_);
  file_ = nullptr;
  if (!temporary_.empty()) std::remove(temporary_.c_str());
  temporary_.clear();
}

void TagWriter::flushIfLarge() {
  // Text is collected until 65536 bytes are buffered, then handed to the sink in one write.
  if (buf_.size() >= 1 << 16) flush();
}

void TagWriter::flush() {
  if (!buf_.empty()) {
    sink_.write(buf_);
    buf_.clear();
  }
}

namespace {
// Right-aligns the code in three columns: 8 gives "  8", -1 gives " -1", 100 gives "100", and 1001
// stays "1001".
void appendCode(std::string& buf, int code) {
  char tmp[16];
  auto [p, ec] = std::to_chars(tmp, tmp + sizeof tmp, code);
  std::size_t n = static_cast<std::size_t>(p - tmp);
  if (n < 3) buf.append(3 - n, ' ');
  buf.append(tmp, n);
  buf += '\n';
}
}  // namespace

void TagWriter::write(int code, std::string_view value) {
  appendCode(buf_, code);
  // A line end inside a value would break the pairing of lines: cut it off there.
  std::size_t cut = value.find_first_of("\r\n");
  buf_.append(value.substr(0, cut));
  buf_ += '\n';
  flushIfLarge();
}

void TagWriter::write(int code, std::int64_t value) {
  // 24 characters hold any int64, the longest being 20 characters for the most negative value.
  char tmp[24];
  auto [p, ec] = std::to_chars(tmp, tmp + sizeof tmp, value);
  write(code, std::string_view(tmp, static_cast<std::size_t>(p - tmp)));
}

// The coordinates go out as three tags whose codes are 10 apart: code 10 writes 10, 20 and, only
// when dims is 3, 30.
void TagWriter::writePoint(int code, double x, double y, double z, int dims) {
  write(code, x);
  write(code + 10, y);
  if (dims == 3) write(code + 20, z);
}

// Each line holds at most 127 bytes as hex: 300 bytes give lines of 127, 127 and 46 bytes, and an
// empty span writes no line.
void TagWriter::writeBinary(int code, std::span<const std::uint8_t> bytes) {
  for (std::size_t i = 0; i < bytes.size(); i += 127) {
    std::size_t n = std::min<std::size_t>(127, bytes.size() - i);
    write(code, std::string_view(hexBytes(bytes.data() + i, n)));
  }
}

}  // namespace host::dxf
