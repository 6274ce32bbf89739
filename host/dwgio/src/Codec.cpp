// The drawing-file codec of the host: DXF content under the drawing's file name.
#include <optional>

#include "DwgIo.h"
#include "host/db/Codec.h"
#include "host/db/Scene.h"
#include "host/dxf/FileView.h"
#include "host/dxf/Reader.h"
#include "host/dxf/Writer.h"
#include "host/render/Render.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "zcdbheaders.h"
#include "zcutads.h"

namespace host::dwgio {
namespace {

Zcad::ErrorStatus readWhole(ZcDbDatabase& db, const std::wstring& path);

/// Files from this size on report their progress (a line on the user's terminal).
constexpr std::size_t kProgressFrom = 4u << 20;

std::wstring fileName(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

/// Fails with the codec's reason, which the host shows beside the path.
Zcad::ErrorStatus fail(Zcad::ErrorStatus es, const std::string& reason) {
    host::db::setDrawingFileError(widen(reason));
    return es;
}

/// What the checked read repaired (a value that is not a number, a wrong count, a code
/// page it could not read), as an audit says it: one line each, the first few of them.
void reportRepairs(const std::wstring& path, const std::vector<host::dxf::Problem>& problems, std::size_t dropped) {
    constexpr std::size_t kShown = 10;
    for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) {
        const host::dxf::Problem& p = problems[i];
        std::string where = p.line ? "line " + std::to_string(p.line) : std::string();
        if (!p.handle.empty()) where += (where.empty() ? "" : ", ") + std::string("handle ") + p.handle;
        const std::wstring line =
            L"\n** " + path + L": " + widen(where.empty() ? "" : where + ": ") + widen(p.message) + L" (repaired)";
        zcutPrintf(L"%ls", line.c_str());
    }
    if (std::size_t more = problems.size() + dropped; more > kShown)
        zcutPrintf(L"%ls",
                   (L"\n** " + path + L": " + std::to_wstring(more - kShown) + L" more problems repaired").c_str());
}

/// Set while a file is read again whole (see readDrawing).
thread_local bool readingWhole = false;

Zcad::ErrorStatus readDrawing(ZcDbDatabase& db, const std::wstring& path) {
    std::string file = platform::toUnixPath(path);
    if (file.empty()) return fail(Zcad::eFileNotFound, "not a valid file name");
    // Mapped, not copied: the pages read are given back as reading goes on.
    auto view = host::dxf::FileView::open(file, host::dxf::ReadOptions{}.maxFileSize);
    if (!view)
        return fail(view.status().code() == host::dxf::ErrorCode::Io ? Zcad::eFileNotFound : Zcad::eBadDxfFile,
                    view.status().toString());
    const std::string_view bytes = view->bytes();
    // A drawing cut short would otherwise be repaired into a smaller one without notice:
    // the file must end with its EOF group.
    const std::size_t end = bytes.find_last_not_of(" \t\r\n\x1a");
    const bool endsWithEof = end != std::string_view::npos && end >= 2 && bytes.compare(end - 2, 3, "EOF") == 0;
    host::dxf::ReadOptions options;
    options.passed = [&v = *view](const char* position) { v.release(position); };
    const bool big = bytes.size() >= kProgressFrom;
    if (big) {
        const std::wstring what = L"Reading " + fileName(path);
        options.progress = [what](int percent) { platform::progress(what, percent); };
    }
    // Entities go into the database as they are read, so that the codec's document never
    // holds them all beside it.
    std::optional<StreamingRead> stream;
    if (!readingWhole) {
        stream.emplace(db);
        options.sink = &stream->sink();
    }
    auto doc = host::dxf::read(bytes, options);
    if (big) platform::progress(L"", -1);
    *view = host::dxf::FileView();
    if (stream && stream->needsWholeRead()) return readWhole(db, path);
    if (stream && stream->error() != Zcad::eOk) return stream->error();
    if (!endsWithEof)
        return fail(Zcad::eBadDxfFile, bytes.empty() ? "the file is empty"
                                       : !doc        ? doc.status().toString()
                                                     : "the file ends before its EOF group: it was cut short");
    if (!doc) return fail(Zcad::eBadDxfFile, doc.status().toString());
    const std::vector<host::dxf::Problem> problems = std::move(doc->problems);
    const std::size_t dropped = doc->problemsDropped;
    Zcad::ErrorStatus es = stream ? stream->finish(db, std::move(*doc)) : readDocument(db, std::move(*doc));
    if (es != Zcad::eOk) return es;
    if (stream && stream->needsWholeRead()) return readWhole(db, path);
    host::db::setOriginalFileName(&db, path);
    reportRepairs(path, problems, dropped);
    return es;
}

/// Reads the file again into a cleared database, the whole document first: for files whose
/// sections are in an order that the entities cannot be taken over as they are read.
Zcad::ErrorStatus readWhole(ZcDbDatabase& db, const std::wstring& path) {
    readingWhole = true;
    Zcad::ErrorStatus es = db.readDwgFile(path.c_str());
    readingWhole = false;
    return es;
}

/// The thumbnail of the model space, made from its picture in parts so that a big drawing's
/// picture is never held whole: a first walk finds the picture's extents (a small drawing
/// is drawn from what that walk kept), a second draws it.
std::vector<std::uint8_t> drawingThumbnail(ZcDbObjectId modelSpace) {
    namespace hr = host::render;
    constexpr std::size_t kPart = 4096, kKept = 16384;
    hr::Extents world;
    hr::Scene kept;
    bool whole = true;
    host::db::blockSceneInParts(modelSpace, kPart, [&](hr::Scene& part) {
        world.merge(hr::sceneExtents(part));
        if (!whole) return;
        if (kept.items.size() + part.items.size() > kKept) {
            whole = false;
            kept = hr::Scene();
            return;
        }
        kept.items.insert(kept.items.end(), std::make_move_iterator(part.items.begin()),
                          std::make_move_iterator(part.items.end()));
    });
    if (whole) return hr::makeThumbnail(kept);
    hr::ThumbnailPainter painter(world, kept.background);
    host::db::blockSceneInParts(modelSpace, kPart, [&painter](hr::Scene& part) { painter.draw(part); });
    return painter.finish();
}

Zcad::ErrorStatus writeDrawing(ZcDbDatabase& db, const std::wstring& path) {
    std::string file = platform::toUnixPath(path);
    if (file.empty()) return fail(Zcad::eFileNotFound, "not a valid file name");
    const std::wstring what = L"Writing " + fileName(path);
    platform::progress(what, 0);
    host::dxf::Status st = writeDatabase(db, drawingThumbnail(db.modelSpaceId()), file,
                                         [&what](int percent) { platform::progress(what, percent); });
    platform::progress(what, -1);
    if (!st)
        return fail(st.code() == host::dxf::ErrorCode::Io ? Zcad::eFileNotFound : Zcad::eBadDxfFile, st.toString());
    return Zcad::eOk;
}

bool readThumbnail(const std::wstring& path, std::vector<unsigned char>& dib) {
    std::string file = platform::toUnixPath(path);
    if (file.empty()) return false;
    auto doc = host::dxf::readFile(file);
    if (!doc || doc->thumbnail.empty()) return false;
    const auto& bytes = doc->thumbnail;
    std::size_t skip = bytes.size() > 14 && bytes[0] == 'B' && bytes[1] == 'M' ? 14 : 0;
    dib.assign(bytes.begin() + static_cast<std::ptrdiff_t>(skip), bytes.end());
    return true;
}

const bool registered = [] {
    host::db::setDrawingCodec({readDrawing, writeDrawing, readThumbnail});
    return true;
}();

}  // namespace
}  // namespace host::dwgio
