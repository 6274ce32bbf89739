// Completing a document whose entities come from a source, for the writer (internal).
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "host/dxf/Writer.h"

namespace host::dxf::detail {

/// What completing a document learnt of the entities its source gives (their handles, the
/// blocks that get attribute definitions, their types), and where the writing walk is.
struct StreamedEntities {
  explicit StreamedEntities(EntitySource& s) : source(s) {}

  EntitySource& source;
  std::vector<std::uint64_t> handles;   ///< every handle slot of the source's entities, in writing order
  std::vector<std::size_t> blockSlots;  ///< of those, how many each block of the document has
  std::size_t modelSlots = 0;           ///< and how many the ENTITIES section has
  std::vector<bool> blockHasAttdef;     ///< by block of the document
  std::set<std::string> types;          ///< entity types the source gives
  std::size_t written = 0;              ///< handle slots the writing walk has used
  bool consistent = true;               ///< whether the writing walk gave what the first gave

  /// Completes one entity of the writing walk as the document's own were completed
  /// (record references, SEQEND, subclass markers, handles, owners); `owner` is the handle
  /// of its block record, `paper` that of paper space in the ENTITIES section.
  void complete(const Document& d, Entity& e, const std::string& owner, const std::string* paper);
  /// Whether the writing walk gave exactly the entities of the first walk.
  bool matched() const { return consistent && written == handles.size(); }
};

/// `prepareInPlace`, taking in the entities of `streamed` (none when null): walks them once.
void prepare(Document& d, StreamedEntities* streamed);

}  // namespace host::dxf::detail
