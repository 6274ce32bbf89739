// The report's grouping done the plain way: every item compared with every group found so
// far, both objects opened for each comparison. The reference for the grouping's result in
// tests and the baseline of its benchmark.
#pragma once

#include "report/Report_Data.h"

inline Report_Data groupOneByOne(const Report_Data& source) {
    Report_Data result;
    for (const Report_Item& item : source.items) {
        bool found = false;
        for (Report_Item& group : result.items) {
            if (group.sameBlock(item)) {
                ++group.count;
                found = true;
                break;
            }
        }
        if (!found)
            result.items.add(item);
    }
    return result;
}
