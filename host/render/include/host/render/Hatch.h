// Pattern fills: the lines of a hatch pattern cut to the hatch's boundary.
#pragma once

#include <cstddef>
#include <vector>

#include "host/render/Scene.h"

namespace host::render {

/// One line family of a hatch pattern, in the hatch's plane: lines at `angle` (radians)
/// through `base`, each next one moved by `offset`. `dashes` repeat along each line from the
/// family's base: a positive length is drawn, a negative one is a gap, zero is a dot; no
/// dashes is a continuous line.
struct PatternLine {
  double angle = 0;
  Point2 base, offset;
  std::vector<double> dashes;
};

/// The strokes of `pattern` inside `loops` (bulges as in FillPrim), by the even-odd rule, as
/// lines of `color` appended to `out`. False, with nothing appended, when a value is not
/// finite, a family's lines do not advance, or the pattern is too dense for a picture (more
/// than `maxStrokes` strokes); callers then draw the boundary alone.
bool patternStrokes(const std::vector<FillPrim::Loop>& loops,
                    const std::vector<PatternLine>& pattern, Color color,
                    std::vector<LinePrim>& out, std::size_t maxStrokes = 200000);

}  // namespace host::render
