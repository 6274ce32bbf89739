// Blanks around and between the words of a typed text: trimming and splitting off the first
// word, by one rule (iswspace) for the session's prompts and the dialogs' action scripts.
#pragma once

#include <cwctype>
#include <string>
#include <string_view>
#include <utility>

namespace platform::text {

inline bool isBlank(wchar_t c) { return std::iswspace(static_cast<wint_t>(c)) != 0; }

/// The text without leading and trailing blanks.
inline std::wstring trim(std::wstring_view text) {
    size_t start = 0, end = text.size();
    while (start < end && isBlank(text[start]))
        ++start;
    while (end > start && isBlank(text[end - 1]))
        --end;
    return std::wstring(text.substr(start, end - start));
}

/// Splits "word rest" at the first blank; both parts trimmed.
inline std::pair<std::wstring, std::wstring> splitFirst(std::wstring_view text) {
    const std::wstring t = trim(text);
    size_t blank = 0;
    while (blank < t.size() && !isBlank(t[blank]))
        ++blank;
    return {t.substr(0, blank), trim(std::wstring_view(t).substr(blank))};
}

}  // namespace platform::text
