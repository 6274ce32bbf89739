// A database fixture for nested blocks: references, lines, and nesting that multiplies.
#pragma once

#include <string>
#include <vector>

#include "StrictDatabaseTest.h"

class NestedBlocksTest : public StrictDatabaseTest {
protected:
    ZcDbObjectId reference(ZcDbObjectId block, ZcDbObjectId space, double x, double y) {
        return append(new ZcDbBlockReference(ZcGePoint3d(x, y, 0), block), db(), space);
    }
    ZcDbObjectId line(ZcDbObjectId space, double x0, double y0, double x1, double y1) {
        return append(new ZcDbLine(ZcGePoint3d(x0, y0, 0), ZcGePoint3d(x1, y1, 0)), db(), space);
    }
    /// LINK0 to LINK(depth-1): each holds a line from (0, 0) to (1, rise) and, but for the
    /// first, a reference of the one before at (1, 0) (their ids go to refs), so the
    /// innermost line ends at x = depth. The last block's id.
    ZcDbObjectId chain(int depth, double rise = 0, std::vector<ZcDbObjectId>* refs = nullptr) {
        ZcDbObjectId previous;
        for (int i = 0; i < depth; ++i) {
            ZcDbObjectId block = addBlock(db(), (L"LINK" + std::to_wstring(i)).c_str());
            line(block, 0, 0, 1, rise);
            if (!previous.isNull()) {
                ZcDbObjectId ref = reference(previous, block, 1, 0);
                if (refs)
                    refs->push_back(ref);
            }
            previous = block;
        }
        return previous;
    }
    /// LEVEL0 holds a unit line along x; each further level refers to the one below twice,
    /// at (0, 0) and (0, 1): 2^levels copies of the line in all. The top level's id.
    ZcDbObjectId doublingLevels(int levels) {
        ZcDbObjectId previous = addBlock(db(), L"LEVEL0");
        line(previous, 0, 0, 1, 0);
        for (int i = 1; i <= levels; ++i) {
            ZcDbObjectId block = addBlock(db(), (L"LEVEL" + std::to_wstring(i)).c_str());
            reference(previous, block, 0, 0);
            reference(previous, block, 0, 1);
            previous = block;
        }
        return previous;
    }
};
