// RecordStream: groups tags into records (a 0 group and the groups up to the next 0).
#pragma once

#include <functional>
#include <vector>

#include "Problems.h"
#include "host/dxf/TagReader.h"

namespace host::dxf::detail {

class RecordStream {
public:
  RecordStream(std::string_view buffer, ProblemLog& log) : reader_(buffer), log_(log) {}

  /// Advances to the next record (or keeps the current one after `hold`). False at the end
  /// of the input or after a failure.
  bool next();
  /// Makes the next call of `next` return the current record again.
  void hold() { held_ = true; }

  const TagView& head() const { return head_; }
  const std::vector<TagView>& tags() const { return tags_; }
  bool is(std::string_view type) const { return head_.value == type; }
  /// Value of the record's first group `code`, empty when none.
  std::string_view first(int code) const;
  /// Line of the last tag read.
  std::uint32_t line() const { return reader_.line(); }
  /// Reports how far through the buffer reading is (0..100) as records are read.
  void setProgress(std::function<void(int)> progress, std::size_t total) {
    progress_ = std::move(progress);
    total_ = total;
  }
  /// Told now and then where the current record starts: nothing before it is needed again.
  void setPassed(std::function<void(const char*)> passed) { passed_ = std::move(passed); }

private:
  bool nextTag(TagView& t);
  /// Holds a problem of a tag until the record is whole (see reportDeferred).
  void defer(const Status& problem);
  /// Reports the problems of the tags read since the last report, with the handle of the
  /// current record when `inRecord`.
  void reportDeferred(bool inRecord);

  TagReader reader_;
  ProblemLog& log_;
  TagView head_, pending_;
  bool havePending_ = false, held_ = false, started_ = false, ended_ = false;
  std::vector<TagView> tags_;
  std::vector<Status> deferred_;
  std::function<void(int)> progress_;
  std::function<void(const char*)> passed_;
  std::size_t total_ = 0, records_ = 0, passedCount_ = 0;
  int reported_ = -1;
};

}  // namespace host::dxf::detail
