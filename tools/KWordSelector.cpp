// KWordSelector: a point or one of the offered keywords.
#include "tools/KWordSelector.h"

#include <zcedads.h>

#include "cad/Point.h"

namespace {

// Puts separator only between neighbours, so {"Size","Color"} with "/" gives "Size/Color", and an
// empty array gives an empty string.
CString joined(const UI_StringArray& items, const wchar_t* separator) {
    CString text;
    for (INT_PTR i = 0; i < items.GetSize(); ++i) {
        if (i > 0)
            text += separator;
        text += items[i];
    }
    return text;
}

}  // namespace

CString KWordSelector::promptText() const {
    CString text = ZWUserInput::promptText();
    if (keywords.GetSize() > 0)
        text += L"[" + joined(keywords, L"/") + L"]";
    return text;
}

int KWordSelector::indexOfKeyword(const CString& text) const {
    for (INT_PTR i = 0; i < keywords.GetSize(); ++i)
        if (keywords[i] == text)
            return static_cast<int>(i);
    return -1;
}

int KWordSelector::get() {
    // The host takes the keywords separated by spaces here, while the prompt shows them joined
    // with "/"; they are registered right before zcedGetPoint so a typed keyword comes back as
    // RTKWORD.
    zcedInitGet(0, joined(keywords, L" "));
    if (keywords.GetSize() == 0)
        return RTFAIL;
    zds_point picked = {0.0, 0.0, 0.0};
    status = zcedGetPoint(nullptr, promptText() + L":", picked);
    if (status == RTKWORD) {
        // The buffer length is passed in wide characters, not bytes.
        zcedGetInput(keywordBuffer, sizeof keywordBuffer / sizeof keywordBuffer[0]);
        keyword = keywordBuffer;
        return RTKWORD;
    }
    if (status == RTNORM) {
        // RTNORM is turned into RTPOINT so callers can tell a picked point from other normal
        // results.
        status = RTPOINT;
        point = toWcs(ZcGePoint3d(picked[0], picked[1], picked[2]));
        return RTPOINT;
    }
    return status;
}
