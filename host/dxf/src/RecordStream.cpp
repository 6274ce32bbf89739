// RecordStream: tag errors become problems (checked) or the failure (strict).
#include "RecordStream.h"

namespace host::dxf::detail {

bool RecordStream::nextTag(TagView& t) {
  while (!ended_ && !log_.failed()) {
    switch (reader_.next(t)) {
      case TagReader::Result::Tag: return true;
      case TagReader::Result::End: ended_ = true; return false;
      case TagReader::Result::BadCode: defer(reader_.error()); break;
      case TagReader::Result::BadValue:
        // A name where a handle belongs is kept as text: R12 DIMSTYLE records use group 5 for
        // an arrow block name, so group 5 is judged by the record reader, which knows the record.
        if (valueType(t.code) == ValueType::Handle) {
          if (t.code != 5) defer(reader_.error());
          return true;
        }
        defer(reader_.error());
        break;
      case TagReader::Result::Truncated:
        defer(reader_.error());
        ended_ = true;
        return false;
    }
  }
  return false;
}

void RecordStream::defer(const Status& problem) {
  // A record of endless bad lines is reported without its handle rather than held.
  constexpr std::size_t kMaxHeld = 256;
  if (deferred_.size() < kMaxHeld) deferred_.push_back(problem);
  else log_.add(problem);
}

void RecordStream::reportDeferred(bool inRecord) {
  if (deferred_.empty()) return;
  std::string_view handle;
  if (inRecord && head_.value != "SECTION") {
    handle = first(5);
    if (!isHandle(handle)) handle = first(105);
  }
  for (const Status& s : deferred_) log_.add(s, handle);
  deferred_.clear();
}

bool RecordStream::next() {
  if (held_) {
    held_ = false;
    return true;
  }
  if (progress_ && total_ > 0 && ++records_ % 4096 == 0) {
    const int percent = static_cast<int>(reader_.position() * 100 / total_);
    if (percent != reported_) progress_(reported_ = percent);
  }
  if (log_.failed()) return false;
  TagView t;
  if (!havePending_) {
    // Before the first record: comments are fine, anything else is reported and skipped.
    for (;;) {
      const bool more = nextTag(t);
      reportDeferred(false);
      if (!more) return false;
      if (t.code == 0) break;
      if (t.code != 999) log_.add(t.line, {}, "group " + std::to_string(t.code) + " outside any record");
    }
    pending_ = t;
    havePending_ = true;
  }
  head_ = pending_;
  tags_.clear();
  havePending_ = false;
  if (passed_ && ++passedCount_ % 1024 == 0) passed_(head_.value.data());
  while (nextTag(t)) {
    if (t.code == 0) {
      pending_ = t;
      havePending_ = true;
      break;
    }
    if (t.code != 999) tags_.push_back(t);
  }
  // Problems of the tags are reported once the record is whole, with its handle.
  reportDeferred(true);
  started_ = true;
  return !log_.failed();
}

std::string_view RecordStream::first(int code) const {
  for (const TagView& t : tags_)
    if (t.code == code) return t.value;
  return {};
}

}  // namespace host::dxf::detail
