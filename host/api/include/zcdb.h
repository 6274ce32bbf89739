// Enumerations of the drawing database (namespace ZcDb).
#pragma once

#include "zcbase.h"

namespace ZcDb {
enum OpenMode { kForRead = 0, kForWrite = 1, kForNotify = 2 };

// kVisible is 0, so a zero or value-initialised Visibility means visible rather than invisible.
enum Visibility { kInvisible = 1, kVisible = 0 };

enum SaveType { kDwg = 0, kDxf = 1 };

/// Line weights in hundredths of a millimetre; negative values are the special ones.
// clang-format off
enum LineWeight {
    // Each name's digits are its value in hundredths of a millimetre: kLnWt025 is 25, a quarter of
    // a millimetre.
    kLnWt000 = 0, kLnWt005 = 5, kLnWt009 = 9, kLnWt013 = 13, kLnWt015 = 15, kLnWt018 = 18,
    kLnWt020 = 20, kLnWt025 = 25, kLnWt030 = 30, kLnWt035 = 35, kLnWt040 = 40, kLnWt050 = 50,
    kLnWt053 = 53, kLnWt060 = 60, kLnWt070 = 70, kLnWt080 = 80, kLnWt090 = 90, kLnWt100 = 100,
    kLnWt106 = 106, kLnWt120 = 120, kLnWt140 = 140, kLnWt158 = 158, kLnWt200 = 200,
    kLnWt211 = 211,
    // The negative values name no width of their own; they take the weight from the layer, the
    // block or the default.
    kLnWtByLayer = -1, kLnWtByBlock = -2, kLnWtByLwDefault = -3
};
// clang-format on

enum TextHorzMode { kTextLeft = 0, kTextCenter = 1, kTextRight = 2, kTextAlign = 3, kTextMid = 4, kTextFit = 5 };
enum TextVertMode { kTextBase = 0, kTextBottom = 1, kTextVertMid = 2, kTextTop = 3 };

enum Poly2dType { kSimplePoly = 0 };

enum DwgVersion { kDHL_CURRENT = 0, kDHL_1024 = 27, kDHL_1027 = 31, kDHL_1032 = 33 };

enum CellType { kUnknownCell = 0, kTextCell = 1, kBlockCell = 2, kMultipleContentCell = 3 };
// kHeaderRow is 4, not 3, so each row value is a distinct bit.
enum RowType { kUnknownRow = 0, kDataRow = 1, kTitleRow = 2, kHeaderRow = 4 };
// clang-format off
enum CellAlignment {
    // Values run row by row from 1: row r and column c (both counted from 0) give 3r + c + 1, so
    // kMiddleCenter is 3·1 + 1 + 1 = 5.
    kTopLeft = 1, kTopCenter = 2, kTopRight = 3, kMiddleLeft = 4, kMiddleCenter = 5,
    kMiddleRight = 6, kBottomLeft = 7, kBottomCenter = 8, kBottomRight = 9
};
enum CellContentLayout { kCellContentLayoutFlow = 1 };
enum TableBreakOption {
    // Each option is a distinct bit, so options can be or-ed together; kTableBreakNone (0) sets
    // none.
    kTableBreakNone = 0, kTableBreakEnableBreaking = 1, kTableBreakRepeatTopLabels = 2,
    kTableBreakRepeatBottomLabels = 4, kTableBreakAllowManualPositions = 8,
    kTableBreakAllowManualHeights = 16
};
// clang-format on
enum FlowDirection { kTtoB = 0, kBtoT = 1 };
}  // namespace ZcDb
