// The host directives of the session language (".name args"): one table of name, usage and
// handler, which the session runs and `cadhost --help` lists.
#include <array>
#include <optional>

#include "SessionImpl.h"
#include "host/ScriptText.h"
#include "host/SysVars.h"
#include "host/Ucs.h"

namespace host::detail {

namespace {

constexpr double kPi = 3.14159265358979323846;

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

bool setvar(const DirectiveCall& call) {
    auto [var, value] = script::splitFirst(call.rest);
    std::wstring why;
    if (var.empty() || !sysVars().setFromText(var, value, &why)) {
        call.session.fail(L".setvar " + toUpper(var) + L": " + (why.empty() ? L"missing name" : why));
        return false;
    }
    return true;
}

bool getvar(const DirectiveCall& call) {
    if (!sysVars().exists(call.rest)) {
        call.session.fail(L".getvar " + toUpper(call.rest) + L": Unknown variable name.");
        return false;
    }
    writeOutput(L"\n" + toUpper(call.rest) + L" = " + sysVars().formatValue(call.rest));
    return true;
}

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

bool opencount(const DirectiveCall& call) {
    if (!call.session.openCounter) {
        call.session.fail(L".opencount: not available yet");
        return false;
    }
    writeOutput(L"\nOpen objects: " + std::to_wstring(call.session.openCounter()));
    return true;
}

template <Session::FileAction action>
bool file(const DirectiveCall& call) {
    if (call.rest.empty()) {
        call.session.fail(L"." + call.word + L": expected a file name");
        return false;
    }
    return call.session.owner->fileAction(action, call.rest);
}

bool newDrawing(const DirectiveCall& call) {
    call.session.owner->newDrawing();
    return true;
}

bool load(const DirectiveCall& call) { return call.session.owner->loadModule(call.rest); }

bool unload(const DirectiveCall& call) { return call.session.owner->unloadModule(call.rest); }

bool listed(const DirectiveCall& call) {
    call.session.owner->addLoadedName(call.rest);
    return true;
}

bool support(const DirectiveCall& call) {
    records().supportPaths.push_back(call.rest);
    return true;
}

using Action = Session::FileAction;

constexpr Directive kDirectives[] = {
    {L"echo", L".echo TEXT", L"print TEXT on the command line", echo},
    {L"ucs", L".ucs origin x,y[,z] [degrees]",
     L"set the UCS (origin, rotation about Z); \".ucs world\" resets it", ucs},
    {L"setvar", L".setvar NAME VALUE", L"set a system variable (numbers and points as at a prompt)",
     setvar},
    {L"getvar", L".getvar NAME", L"print \"NAME = value\"", getvar},
    {L"layout", L".layout NAME", L"switch to a paper-space layout", layout},
    {L"model", L".model", L"switch back to model space", model},
    {L"opencount", L".opencount", L"print \"Open objects: N\" (database objects currently open)",
     opencount},
    {L"open", L".open FILE", L"open a drawing in place of the current one", file<Action::Open>},
    {L"save", L".save FILE", L"save the drawing", file<Action::Save>},
    {L"png", L".png FILE", L"a picture of the current space", file<Action::Png>},
    {L"svg", L".svg FILE", L"the current space as SVG", file<Action::Svg>},
    {L"new", L".new", L"start an empty metric drawing", newDrawing},
    {L"load", L".load PATH", L"load an application module", load},
    {L"unload", L".unload NAME", L"unload a module", unload},
    {L"listed", L".listed NAME", L"let the host list NAME as a loaded module (nothing is loaded)",
     listed},
    {L"support", L".support DIR", L"add a folder to the file search path", support},
};

}  // namespace

std::span<const Directive> directiveTable() { return kDirectives; }

}  // namespace host::detail
