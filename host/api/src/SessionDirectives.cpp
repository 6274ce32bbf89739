// The host directives of the session language (".name args"): one table of name, usage and
// handler, which the session runs and `cadhost --help` lists.
#include <algorithm>
#include <array>
#include <optional>

#include "SessionImpl.h"
#include "host/ScriptText.h"
#include "host/SysVars.h"
#include "host/Ucs.h"
#include "host/db/Listing.h"

namespace host::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;

// The rest of the line arrives already trimmed, so surrounding blanks are not echoed.
bool echo(const DirectiveCall& call) {
    writeOutput(L"\n" + call.rest);
    return true;
}

bool ucs(const DirectiveCall& call) {
    auto [mode, args] = script::splitFirst(call.rest);
    const std::wstring m = toUpper(mode);
    if (m == L"WORLD" && args.empty()) {
        setCurrentUcs(Ucs::world());
        return true;
    }
    if (m == L"ORIGIN") {
        auto [pointText, angleText] = script::splitFirst(args);
        const std::optional<script::Point> origin = script::parseCoordinates(pointText);
        const std::optional<double> degrees =
            angleText.empty() ? std::optional<double>(0.0) : script::parseNumber(angleText);
        if (origin && degrees) {
            setCurrentUcs(Ucs::rotated(origin->data(), *degrees * kPi / 180.0));
            return true;
        }
    }
    call.session.fail(L".ucs: expected \"origin x,y[,z] [degrees]\" or \"world\"");
    return false;
}

// setFromText fills why on each of its failures, so an empty why means the name itself was
// missing. An example message is ".setvar FOO: Unknown variable name.".
bool setvar(const DirectiveCall& call) {
    auto [var, value] = script::splitFirst(call.rest);
    std::wstring why;
    if (var.empty() || !sysVars().setFromText(var, value, &why)) {
        call.session.fail(L".setvar " + toUpper(var) + L": " + (why.empty() ? L"missing name" : why));
        return false;
    }
    return true;
}

// The name is matched case-insensitively because SysVars uppercases it for lookup.
bool getvar(const DirectiveCall& call) {
    if (!sysVars().exists(call.rest)) {
        call.session.fail(L".getvar " + toUpper(call.rest) + L": Unknown variable name.");
        return false;
    }
    writeOutput(L"\n" + toUpper(call.rest) + L" = " + sysVars().formatValue(call.rest));
    return true;
}

// An empty layout name stands for model space. A session without a layout handler fails with "not
// available yet" instead of switching.
bool switchSpace(const DirectiveCall& call, const std::wstring& layout) {
    Session::Impl& s = call.session;
    if (!s.layoutHandler) {
        s.fail(L"." + toUpper(call.word) + L": not available yet");
        return false;
    }
    if (!s.layoutHandler(layout)) {
        s.fail(L"." + call.word + L" " + layout + L": cannot switch to that space");
        return false;
    }
    return true;
}

bool layout(const DirectiveCall& call) {
    if (call.rest.empty()) {
        call.session.fail(L".layout: expected a layout name");
        return false;
    }
    return switchSpace(call, call.rest);
}

bool model(const DirectiveCall& call) { return switchSpace(call, L""); }

// The counter is optional, as with the layout handler.
bool opencount(const DirectiveCall& call) {
    if (!call.session.openCounter) {
        call.session.fail(L"." + call.word + L": not available yet");
        return false;
    }
    writeOutput(L"\nOpen objects: " + std::to_wstring(call.session.openCounter()));
    return true;
}

// The action is fixed per table entry at compile time, so one template serves open, save, svg and
// pdf.
template <Session::FileAction action>
bool file(const DirectiveCall& call) {
    if (call.rest.empty()) {
        call.session.fail(L"." + call.word + L": expected a file name");
        return false;
    }
    return call.session.owner->fileAction(action, call.rest);
}

/// ".png FILE [WIDTH]": a last word of digits is the picture's width in pixels; the height
/// follows the shown area.
bool png(const DirectiveCall& call) {
    // Only a last word made wholly of digits is taken as the width. ".png a b.png 1024" gives file
    // "a b.png" and width 1024. ".png out 0" fails the range check.
    std::wstring file = call.rest;
    int width = 0;
    const size_t blank = file.find_last_of(L" \t");
    if (blank != std::wstring::npos && blank + 1 < file.size() &&
        file.find_first_not_of(L"0123456789", blank + 1) == std::wstring::npos) {
        const std::optional<double> value = script::parseNumber(file.substr(blank + 1));
        if (!value || *value < 1 || *value > 16384) {
            call.session.fail(L".png: the width must be 1 to 16384 pixels");
            return false;
        }
        width = static_cast<int>(*value);
        file = script::trim(std::wstring_view(file).substr(0, blank));
    }
    if (file.empty()) {
        call.session.fail(L"." + call.word + L": expected a file name");
        return false;
    }
    // The width applies to this one export and is put back to 0, the value used when no width is
    // given, so later pictures are not affected.
    exportSettings().pngWidth = width;
    const bool ok = call.session.owner->fileAction(Session::FileAction::Png, file);
    exportSettings().pngWidth = 0;
    return ok;
}

/// ".zoom extents" or ".zoom window x1,y1 x2,y2": what the pictures show.
bool zoom(const DirectiveCall& call) {
    auto [mode, args] = script::splitFirst(call.rest);
    const std::wstring m = toUpper(mode);
    ExportSettings& settings = exportSettings();
    // "E" and "W" are accepted as short forms. Extents mode only clears windowSet and leaves the
    // old window values in place.
    if ((m == L"EXTENTS" || m == L"E") && args.empty()) {
        settings.windowSet = false;
        return true;
    }
    if (m == L"WINDOW" || m == L"W") {
        auto [first, second] = script::splitFirst(args);
        const std::optional<script::Point> a = script::parseCoordinates(first);
        const std::optional<script::Point> b = script::parseCoordinates(second);
        // The two corners must differ in both x and y so the window has area. They are stored as
        // min x, min y, max x, max y: "10,20 0,5" gives {0,5,10,20}.
        if (a && b && (*a)[0] != (*b)[0] && (*a)[1] != (*b)[1]) {
            settings.windowSet = true;
            settings.window[0] = std::min((*a)[0], (*b)[0]);
            settings.window[1] = std::min((*a)[1], (*b)[1]);
            settings.window[2] = std::max((*a)[0], (*b)[0]);
            settings.window[3] = std::max((*a)[1], (*b)[1]);
            return true;
        }
    }
    call.session.fail(L".zoom: expected \"extents\" or \"window x1,y1 x2,y2\"");
    return false;
}

bool list(const DirectiveCall&) {
    for (const std::wstring& entry : host::db::entityListing())
        writeOutput(L"\n" + entry);
    return true;
}

bool newDrawing(const DirectiveCall& call) {
    call.session.owner->newDrawing();
    return true;
}

// The rest of the line is passed as typed, and the owner's result becomes the directive's result.
bool load(const DirectiveCall& call) { return call.session.owner->loadModule(call.rest); }

bool unload(const DirectiveCall& call) { return call.session.owner->unloadModule(call.rest); }

// Only a phantom entry is recorded; no library is loaded.
bool listed(const DirectiveCall& call) {
    call.session.owner->addLoadedName(call.rest);
    return true;
}

// Appended without a duplicate check.
bool support(const DirectiveCall& call) {
    records().supportPaths.push_back(call.rest);
    return true;
}

using Action = Session::FileAction;

// The entries are listed in the order --help prints them. "count" and "opencount" share a handler,
// which is why its messages use call.word to show the name actually typed.
constexpr Directive kDirectives[] = {
    {L"echo", L".echo TEXT", L"print TEXT on the command line", echo},
    {L"ucs", L".ucs origin x,y[,z] [degrees]", L"set the UCS (origin, rotation about Z); \".ucs world\" resets it",
     ucs},
    {L"setvar", L".setvar NAME VALUE", L"set a system variable (numbers and points as at a prompt)", setvar},
    {L"getvar", L".getvar NAME", L"print \"NAME = value\"", getvar},
    {L"layout", L".layout NAME", L"switch to a paper-space layout", layout},
    {L"model", L".model", L"switch back to model space", model},
    {L"count", L".count", L"print \"Open objects: N\" (database objects currently open)", opencount},
    {L"opencount", L".opencount", L"the same as .count", opencount},
    {L"list", L".list", L"print the entities of model space, one a line with their main properties", list},
    {L"open", L".open FILE", L"open a drawing in place of the current one", file<Action::Open>},
    {L"save", L".save FILE", L"save the drawing", file<Action::Save>},
    {L"png", L".png FILE [WIDTH]", L"a picture of the current space (800 x 600, or WIDTH pixels wide)", png},
    {L"svg", L".svg FILE", L"the current space as SVG", file<Action::Svg>},
    {L"pdf", L".pdf FILE", L"the current space on an A3 landscape sheet: white paper, colour 7 printed black",
     file<Action::Pdf>},
    {L"zoom", L".zoom extents / window x1,y1 x2,y2",
     L"what .png, .svg and .pdf show: the drawing's extents (default) or a window", zoom},
    {L"new", L".new", L"start an empty metric drawing", newDrawing},
    {L"load", L".load PATH", L"load an application module", load},
    {L"unload", L".unload NAME", L"unload a module", unload},
    {L"listed", L".listed NAME", L"let the host list NAME as a loaded module (nothing is loaded)", listed},
    {L"support", L".support DIR", L"add a folder to the file search path", support},
};

}  // namespace

// A view over the static array, valid for the whole run.
std::span<const Directive> directiveTable() { return kDirectives; }

}  // namespace host::detail
