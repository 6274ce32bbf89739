// KWordSelector: a question for a point or one of several keywords.
#pragma once

#include <afxstr.h>

#include "support/UI_StringArray.h"
#include "tools/ZWUserInput.h"

/// Asks for a point or a keyword: "\n" + prompt + "[Kw1/Kw2]:".
class KWordSelector : public ZWUserInput {
public:
    explicit KWordSelector(const CString& text) : ZWUserInput(text) {}

    /// "\n" + prompt, then "[" + the keywords joined with "/" + "]" when there are any.
    CString promptText() const override;
    void addKeyword(const CString& text) { keywords.Add(text); }
    /// The position of the first keyword equal to text (case-sensitive), or -1.
    int indexOfKeyword(const CString& text) const;
    /// Asks once. 5002 (RTNORM turned into a point result) with point in world coordinates;
    /// -5005 with keyword set; -5004 without asking when there are no keywords; otherwise
    /// the host's result (5000 Enter, -5002 cancelled).
    int get();

    wchar_t keywordBuffer[100] = {};
    UI_StringArray keywords;
    CString keyword;
};
