// The colour dialog of the editor, answered from the session's input and recorded in the
// transcript as "[ColorDialog] ..." lines.
#include <cwchar>
#include <cwctype>
#include <optional>
#include <string>

#include <platform/Session.h>

#include "HostSessionState.h"
#include "zced.h"

namespace {

constexpr int kByBlock = 0;
constexpr int kByLayer = 256;

std::wstring trimmed(const std::wstring& text) {
    size_t start = 0;
    size_t end = text.size();
    while (start < end && std::iswspace(text[start]))
        ++start;
    while (end > start && std::iswspace(text[end - 1]))
        --end;
    return text.substr(start, end - start);
}

/// The colour an answer names: a whole number in range, or ByLayer/ByBlock when allowed.
std::optional<int> colorOf(const std::wstring& answer, bool allowMeta) {
    if (allowMeta && host::detail::equalsNoCase(answer, L"ByLayer"))
        return kByLayer;
    if (allowMeta && host::detail::equalsNoCase(answer, L"ByBlock"))
        return kByBlock;
    if (answer.empty() || answer.size() > 3)
        return std::nullopt;
    int value = 0;
    for (wchar_t c : answer) {
        if (!std::iswdigit(c))
            return std::nullopt;
        value = value * 10 + (c - L'0');
    }
    const int lowest = allowMeta ? kByBlock : 1;
    const int highest = allowMeta ? kByLayer : 255;
    if (value < lowest || value > highest)
        return std::nullopt;
    return value;
}

}  // namespace

Zdesk::Boolean zcedSetColorDialog(int& colorIndex, Zdesk::Boolean allowMetaColor, int currentLayerColor) {
    platform::record(L"ColorDialog", L"color=" + std::to_wstring(colorIndex) +
                                         L" layer=" + std::to_wstring(currentLayerColor));
    for (;;) {
        std::wstring line;
        if (!host::detail::readAnswer(line)) {
            platform::record(L"ColorDialog", L"Cancel");
            return false;
        }
        const std::wstring answer = trimmed(line);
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
