// DistSelector: a distance, a pair of points, or Enter for the default.
#include "tools/DistSelector.h"

#include <zcedads.h>

int DistSelector::get() {
    CString shown;
    shown.Format(L"%s:<%f>", static_cast<const wchar_t*>(prompt), defaultValue);
    prompt = shown;
    // Sizes and widths cannot be negative: the host refuses such an answer and asks again.
    zcedInitGet(RSG_NONEG, nullptr);
    status = zcedGetDist(nullptr, prompt, &value);
    if (status == RTNONE) {
        value = defaultValue;
        status = RTNORM;
    }
    return status;
}
