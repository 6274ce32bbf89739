// The colour dialog of the editor, answered from the session's input and recorded in the
// transcript as "[ColorDialog] ..." lines.
#include <cmath>
#include <optional>
#include <string>

#include <platform/Session.h>

#include "HostSessionState.h"
#include "host/ScriptText.h"
#include "zced.h"

namespace {

// ByBlock and ByLayer sit at the two ends of the range that is accepted when meta colours are
// allowed. With allowMeta, typing 0 or 256 as a number gives the same colour as typing the name.
constexpr int kByBlock = 0;
constexpr int kByLayer = 256;

/// The colour an answer names: a whole number in range, or ByLayer/ByBlock when allowed.
std::optional<int> colorOf(const std::wstring& answer, bool allowMeta) {
    if (allowMeta && host::detail::equalsNoCase(answer, L"ByLayer"))
        return kByLayer;
    if (allowMeta && host::detail::equalsNoCase(answer, L"ByBlock"))
        return kByBlock;
    const std::optional<double> number = host::script::parseNumber(answer);
    if (!number || *number != std::floor(*number))
        return std::nullopt;
    const int lowest = allowMeta ? kByBlock : 1;
    const int highest = allowMeta ? kByLayer : 255;
    if (*number < lowest || *number > highest)
        return std::nullopt;
    return static_cast<int>(*number);
}

}  // namespace

// Each answer is read in turn until one settles the dialog. When input runs out or the answer is
// ESC, it cancels and returns false, and colorIndex stays as it was. An empty answer confirms the
// current colour. A valid colour overwrites colorIndex. Any other answer records a refusal and the
// loop reads again. currentLayerColor only appears in the opening record.
Zdesk::Boolean zcedSetColorDialog(int& colorIndex, Zdesk::Boolean allowMetaColor, int currentLayerColor) {
    platform::record(L"ColorDialog",
                     L"color=" + std::to_wstring(colorIndex) + L" layer=" + std::to_wstring(currentLayerColor));
    for (;;) {
        std::wstring line;
        if (!host::detail::readAnswer(line)) {
            platform::record(L"ColorDialog", L"Cancel");
            return false;
        }
        const std::wstring answer = host::script::trim(line);
        if (host::detail::equalsNoCase(answer, L"ESC")) {
            platform::record(L"ColorDialog", L"Cancel");
            return false;
        }
        if (answer.empty()) {
            platform::record(L"ColorDialog", L"OK color=" + std::to_wstring(colorIndex));
            return true;
        }
        if (std::optional<int> chosen = colorOf(answer, allowMetaColor)) {
            colorIndex = *chosen;
            platform::record(L"ColorDialog", L"OK color=" + std::to_wstring(colorIndex));
            return true;
        }
        platform::record(L"ColorDialog", L"refused \"" + answer + L"\": a colour index from " +
                                             (allowMetaColor ? L"0 to 256" : L"1 to 255") + L" is required");
    }
}
