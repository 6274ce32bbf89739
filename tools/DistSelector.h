// DistSelector: a question for a distance with a shown default.
#pragma once

#include "tools/ZWUserInput.h"

/// Asks once for a distance: prompt + ":<default>" with six decimals. The prompt is
/// replaced by the shown text, so one selector serves for one question.
class DistSelector : public ZWUserInput {
public:
    explicit DistSelector(const CString& text) : ZWUserInput(text) {}

    /// 5100 with value set (Enter gives defaultValue); otherwise the host's result. The
    /// distance may not be negative: the host says so and asks again.
    int get();
};
