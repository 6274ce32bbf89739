// The blocks a walk through nested block references is inside of.
#pragma once

#include <unordered_map>

#include "zcdbid.h"

namespace host::db {

/// The blocks on the path of a walk through nested references, outermost first. A block
/// that is on the path already refers to itself (directly or through others) and is not
/// entered again, so that a walk of a cycle ends.
class BlockPath {
public:
    /// Puts block on the path; false when it is on it already.
    bool enter(ZcDbObjectId block) {
        bool& onPath = onPath_[block];
        if (onPath)
            return false;
        onPath = true;
        return true;
    }
    void leave(ZcDbObjectId block) { onPath_[block] = false; }

private:
    std::unordered_map<ZcDbObjectId, bool> onPath_;  // entries stay: no allocation per reference
};

}  // namespace host::db
