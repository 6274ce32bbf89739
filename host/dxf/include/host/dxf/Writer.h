// Writing a Document as DXF R2010 (AC1024).
#pragma once

#include <functional>
#include <string>

#include "host/dxf/Document.h"
#include "host/dxf/Status.h"
#include "host/dxf/TagWriter.h"

namespace host::dxf {

/// Writes `doc` as DXF R2010: allocates handles where missing or duplicated ($HANDSEED above
/// all), sets owners from the structure, adds what R2010 needs and the document lacks
/// (standard table records, *Model_Space/*Paper_Space, block records, layers and
/// applications referenced by entities, the root dictionary with groups and layouts), and
/// writes every group that is not modelled back as read. The document is not changed.
Status write(const Document& doc, TagSink& sink);

/// `write` of a document that is not needed afterwards: it is completed in place instead
/// of in a copy, so that writing a big drawing needs no second copy of it.
Status write(Document&& doc, TagSink& sink);

/// Entities that the writer takes one at a time, as it writes them, instead of from the
/// document, so that a big drawing is never held whole in the file's form. The writer walks
/// them twice (first to learn the records, handles and classes they need, then to write
/// them): each walk must give the same entities in the same order.
class EntitySource {
public:
  using Take = std::function<void(Entity&)>;
  virtual ~EntitySource() = default;
  /// Gives `take` each entity of the block definition `block` that follows those the
  /// document holds for it; `take` may change the entity.
  virtual void blockEntities(const Block& block, const Take& take) = 0;
  /// The same for the ENTITIES section (model space, then paper space with paperSpace = 1).
  virtual void modelEntities(const Take& take) = 0;
};

/// `write` of a document whose entities come (after those it holds) from `source`.
/// Fails when the second walk of the source does not give what the first gave.
Status write(Document&& doc, EntitySource& source, TagSink& sink);

/// `write` into a string.
Expected<std::string> writeString(const Document& doc);

/// `write` into a file at `path`. The text goes to a temporary file beside it, which
/// replaces `path` only once it is whole: a failed write leaves what `path` held.
Status writeFile(const Document& doc, const std::string& path);
Status writeFile(Document&& doc, const std::string& path);
Status writeFile(Document&& doc, EntitySource& source, const std::string& path);

/// The document as `write` completes it (handles, owners, standard objects), for callers
/// that need the handles the writer will use.
Document prepareForWrite(const Document& doc);
/// `prepareForWrite` on the document itself.
void prepareInPlace(Document& doc);

}  // namespace host::dxf
