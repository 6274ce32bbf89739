// Pictures of the working drawing for the session's ".png", ".svg" and ".pdf" (cadhost
// --png/--svg): the current space drawn by the renderer.
#include <platform/Paths.h>
#include <platform/Ui.h>

#include <algorithm>
#include <cmath>

#include "HostSessionState.h"
#include "host/db/Scene.h"
#include "host/render/DialogPicture.h"
#include "host/render/Render.h"
#include "zcdbapserv.h"
#include "zcutads.h"

namespace host::detail {

namespace {

namespace hr = host::render;

enum class Kind { Png, Svg, Pdf };

// A3 landscape in points, with a 10 mm margin: what goes on the wall.
constexpr int kA3Width = 1191;
constexpr int kA3Height = 842;
constexpr double kPaperMargin = 28.35;
constexpr double kPlotterHairline = 0.7;  // 0.25 mm

bool exportCurrentSpace(Kind kind, const std::wstring& path) {
    ZcDbDatabase* db = zcdbHostApplicationServices()->workingDatabase();
    if (!db)
        return false;
    const std::string file = platform::toUnixPath(path);
    if (file.empty())
        return false;
    std::vector<std::wstring> problems;
    hr::Scene scene = host::db::blockScene(db->currentSpaceId(), &problems);
    for (const std::wstring& problem : problems)
        zcutPrintf(L"%ls", (L"\n** " + path + L": " + problem).c_str());
    hr::RenderOptions options;
    const ExportSettings& settings = exportSettings();
    if (settings.windowSet) {
        hr::Extents view;
        view.add({settings.window[0], settings.window[1]});
        view.add({settings.window[2], settings.window[3]});
        options.view = view;
    }
    switch (kind) {
    case Kind::Png:
        if (settings.pngWidth > 0) {
            // The height follows the shown area, so that the plan fills the picture.
            const hr::Extents shown = options.view ? *options.view : hr::sceneExtents(scene);
            const double aspect = shown.valid && shown.width() > 0 ? shown.height() / shown.width() : 0.75;
            options.width = settings.pngWidth;
            options.height =
                std::max(1, static_cast<int>(std::lround(settings.pngWidth * std::clamp(aspect, 0.05, 20.0))));
        }
        return hr::renderPng(scene, file, options) == hr::Status::Ok;
    case Kind::Svg:
        return hr::renderSvg(scene, file, options) == hr::Status::Ok;
    case Kind::Pdf:
        // Paper: white, colour 7 printed black (the palette resolves it against the
        // background), widths as drawn, hairlines as a plotter's thinnest pen.
        scene.background = {255, 255, 255};
        options.width = kA3Width;
        options.height = kA3Height;
        options.margin = kPaperMargin;
        options.hairline = kPlotterHairline;
        return hr::renderPdf(scene, file, options) == hr::Status::Ok;
    }
    return false;
}

}  // namespace

ExportSettings& exportSettings() {
    static ExportSettings settings;
    return settings;
}

void installExportHooks(Session& session) {
    exportSettings() = ExportSettings{};
    session.setFileHandler(Session::FileAction::Png,
                           [](const std::wstring& path) { return exportCurrentSpace(Kind::Png, path); });
    session.setFileHandler(Session::FileAction::Svg,
                           [](const std::wstring& path) { return exportCurrentSpace(Kind::Svg, path); });
    session.setFileHandler(Session::FileAction::Pdf,
                           [](const std::wstring& path) { return exportCurrentSpace(Kind::Pdf, path); });
    // A dialog's "snapshot FILE.png".
    platform::ui::setSnapshotWriter([](HWND dialog, const std::wstring& path) {
        const std::string file = platform::toUnixPath(path);
        return !file.empty() && host::render::renderDialogPng(dialog, file) == host::render::Status::Ok;
    });
}

}  // namespace host::detail
