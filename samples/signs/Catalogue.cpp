// The sample sign library: the ISO 7010 signs drawn as pictograms on a 10 x 10 sheet.
#include "Catalogue.h"

#include <cmath>
#include <utility>

namespace samples {

// The one revision value every sign shares: drawSign writes it as each sign's constant REV
// attribute, so all signs carry the same revision.
const wchar_t* const kRevision = L"A";

// Maps each family to its folder name; writeLibrary in Main.cpp creates these folders under
// Templates/Signs.
const char* familyFolder(Family family) {
    switch (family) {
    case Family::SafeCondition: return "Safe condition";
    case Family::FireEquipment: return "Fire equipment";
    case Family::Mandatory: return "Mandatory";
    case Family::Prohibition: return "Prohibition";
    case Family::Warning: return "Warning";
    }
    // Reached only for a value that matches none of the five enumerators.
    return "";
}

namespace {

// ---- Shared figures ----------------------------------------------------------------------

/// A standing person: head, body, arms and legs, height about 4.6 from the feet.
void person(Canvas& c, P feet, double scale, int color) {
    // Figure coordinates are given in unscaled units above the feet. For example, with feet {4.0,
    // 3.4} and scale 0.75, the head centre at(0, 4.1) lands on {4.0, 6.475}.
    auto at = [&](double x, double y) { return P{feet.x + x * scale, feet.y + y * scale}; };
    // The limb width grows with the figure, and the trunk below is drawn 1.4 times as wide as the
    // limbs.
    double w = 0.45 * scale;
    // The head's top reaches 4.1 + 0.45 = 4.55 units, which is where the figure's stated height of
    // about 4.6 comes from.
    c.fillCircle(at(0, 4.1), 0.45 * scale, color);
    c.stroke({at(0, 3.4), at(0, 1.7)}, w * 1.4, color);
    c.stroke({at(-0.9, 1.8), at(0, 3.2), at(0.9, 1.8)}, w, color);
    // Both legs run from the hip at 1.7 to y = 0, so the feet rest exactly on the given point.
    c.stroke({at(-0.5, 0), at(0, 1.7), at(0.5, 0)}, w, color);
}

/// A running person heading left, as on exit signs.
void runner(Canvas& c, int color) {
    // Unlike person, the runner uses fixed sheet coordinates with no scale. exitRight reuses it
    // through Canvas mirroring rather than through parameters.
    c.fillCircle({3.3, 7.7}, 0.62, color);
    c.stroke({{3.0, 7.0}, {2.5, 5.0}}, 0.8, color);
    c.stroke({{3.1, 6.6}, {4.1, 5.9}, {4.8, 6.3}}, 0.45, color);
    c.stroke({{2.9, 6.6}, {1.9, 6.2}, {1.3, 5.4}}, 0.45, color);
    c.stroke({{2.5, 5.0}, {3.6, 3.9}, {3.3, 2.5}}, 0.5, color);
    c.stroke({{2.5, 5.0}, {1.6, 3.9}, {0.7, 3.7}}, 0.5, color);
}

/// An arrow along the bottom, pointing left.
void arrowLeft(Canvas& c, double y, int color) {
    // The shaft starts at 2.4, just inside the head's base at 2.6, so the two shapes overlap and
    // no gap shows; the tip lies further left at 1.0.
    c.stroke({{2.4, y}, {8.8, y}}, 0.7, color);
    c.fill({{1.0, y}, {2.6, y + 1.0}, {2.6, y - 1.0}}, color);
}

/// A stroke from `from` with an arrowhead at `to`.
void arrow(Canvas& c, P from, P to, double width, double head, int color) {
    // The direction is normalised to a unit vector so that head is a length in drawing units. For
    // example, from {1, 9} to {3, 7} the length is 2.83 and the unit direction is (0.707, -0.707).
    double dx = to.x - from.x, dy = to.y - from.y, length = std::hypot(dx, dy);
    dx /= length;
    dy /= length;
    // The shaft stops at the head's base, one head length before the tip. In the example above,
    // with head 1.0, the base is {2.29, 7.71}, so the wide stroke does not blunt the point.
    P base{to.x - dx * head, to.y - dy * head};
    c.stroke({from, base}, width, color);
    // The head's two back corners sit 0.6 head lengths to either side of the base, along the
    // perpendicular (-dy, dx), so the head is 1.2 head lengths wide.
    c.fill({to,
            {base.x - dy * head * 0.6, base.y + dx * head * 0.6},
            {base.x + dy * head * 0.6, base.y - dx * head * 0.6}},
           color);
}

// The cross is two overlapping rectangles, each 2 × arm long and thickness wide, centred on the
// same point.
void cross(Canvas& c, P centre, double arm, double thickness, int color) {
    c.fillRect({centre.x - thickness / 2, centre.y - arm}, {centre.x + thickness / 2, centre.y + arm}, color);
    c.fillRect({centre.x - arm, centre.y - thickness / 2}, {centre.x + arm, centre.y + thickness / 2}, color);
}

/// A telephone handset.
void handset(Canvas& c, P at, double s, int color) {
    // The single bulge curves the one segment between earpiece and mouthpiece. Under mirror()
    // Canvas::bulge negates it, so the curve still bends the matching way.
    c.stroke({{at.x, at.y}, {at.x + 2.6 * s, at.y + 2.6 * s}}, 0.7 * s, color, false, {-0.6});
    // The two discs are drawn after the curved grip and centred on its end points, which covers
    // the stroke's square ends.
    c.fillCircle({at.x, at.y}, 0.85 * s, color);
    c.fillCircle({at.x + 2.6 * s, at.y + 2.6 * s}, 0.85 * s, color);
}

/// A flame.
void flame(Canvas& c, P base, double s, int color) {
    // The closed triangle has three segments: base, right side to the tip, and tip back to the
    // left corner. Each segment gets its own bulge, so every side bows outward into a flame
    // outline.
    c.fill({{base.x - 1.2 * s, base.y}, {base.x + 1.2 * s, base.y}, {base.x, base.y + 3.2 * s}}, color,
           {0.6, 0.35, 0.35});
}

/// A fire extinguisher.
void extinguisher(Canvas& c, P base, double s, int color) {
    // Four corners with bulge 1.0 on the third segment, the top edge from right to left: a bulge
    // of 1 is a half circle, giving the body a rounded top.
    c.fill({{base.x - 0.9 * s, base.y},
            {base.x + 0.9 * s, base.y},
            {base.x + 0.9 * s, base.y + 3.6 * s},
            {base.x - 0.9 * s, base.y + 3.6 * s}},
           color, {0, 0, 1.0, 0});
    c.stroke({{base.x, base.y + 4.4 * s}, {base.x + 0.8 * s, base.y + 4.6 * s}, {base.x + 1.5 * s, base.y + 3.0 * s}},
             0.3 * s, color);
    // The neck rectangle spans 4.0 to 4.7, bridging the body's dome and the hose stroke that
    // starts at 4.4.
    c.fillRect({base.x - 0.25 * s, base.y + 4.0 * s}, {base.x + 0.25 * s, base.y + 4.7 * s}, color);
}

/// A cigarette with its smoke.
void cigarette(Canvas& c, int color) {
    c.fillRect({2.3, 4.4}, {6.6, 5.2}, color);
    // The short tip is separated from the body by a 0.2 gap.
    c.fillRect({6.8, 4.4}, {7.5, 5.2}, color);
    // Bulges of opposite sign on the two smoke segments bend them opposite ways, making an
    // S-shaped wisp.
    c.stroke({{7.2, 5.6}, {7.0, 6.4}, {7.4, 7.2}}, 0.2, color, false, {0.4, -0.4});
}

// ---- Family backgrounds ------------------------------------------------------------------

void squareBackground(Canvas& c, int color) {
    // The full 10 × 10 sheet is filled in the family colour; then a thin white closed border is
    // inset by 0.25 on every side.
    c.fillRect({0, 0}, {10, 10}, color);
    c.stroke({{0.25, 0.25}, {9.75, 0.25}, {9.75, 9.75}, {0.25, 9.75}}, 0.1, kWhite, true);
}

// A radius of 4.9 leaves a 0.1 margin inside the 10 × 10 sheet.
void mandatoryBackground(Canvas& c) { c.fillCircle({5, 5}, 4.9, kBlue); }

void prohibitionRing(Canvas& c) {
    // The white disc is drawn first so the pictogram sits on white inside the red ring, which is
    // 4.9 − 4.05 = 0.85 wide.
    c.fillCircle({5, 5}, 4.9, kWhite);
    c.fillRing({5, 5}, 4.9, 4.05, kRed);
}

// The bar has the ring's width, 0.85. Its ends lie sqrt(2.87² + 2.87²) ≈ 4.06 from the centre, on
// the ring's inner edge, so the bar joins the ring exactly.
void prohibitionBar(Canvas& c) { c.stroke({{2.13, 7.87}, {7.87, 2.13}}, 0.85, kRed); }

void warningBackground(Canvas& c) {
    // Three nested triangles are drawn in order, each covering the middle of the previous one: a
    // white outer edge, a black border and the yellow field.
    c.fill({{0.0, 0.67}, {10.0, 0.67}, {5.0, 9.33}}, kWhite);
    c.fill({{0.45, 0.93}, {9.55, 0.93}, {5.0, 8.81}}, kBlack);
    c.fill({{1.25, 1.4}, {8.75, 1.4}, {5.0, 7.9}}, kYellow);
}

// ---- Safe condition ----------------------------------------------------------------------

void exitLeft(Canvas& c) {
    // The door frame stands on the right, and the running figure heads left, away from it.
    c.stroke({{5.6, 2.3}, {9.0, 2.3}, {9.0, 8.8}, {5.6, 8.8}}, 0.35, kWhite, true);
    runner(c, kWhite);
    c.stroke({{6.0, 2.6}, {6.0, 8.5}}, 0.3, kWhite);
    // The arrow sits at y = 1.3, under the frame, whose bottom edge is at 2.3.
    arrowLeft(c, 1.3, kWhite);
}

void exitRight(Canvas& c) {
    // The left-hand sign is mirrored about the default axis x = 5. Mirroring must be switched off
    // again before returning, or the attributes drawSign adds afterwards would be placed mirrored
    // too.
    c.mirror(true);
    exitLeft(c);
    c.mirror(false);
}

// Arms of 3.2 make the cross span 1.8 to 8.2 both ways.
void firstAid(Canvas& c) { cross(c, {5, 5}, 3.2, 2.0, kWhite); }

void emergencyTelephone(Canvas& c) {
    handset(c, {2.0, 2.4}, 1.3, kWhite);
    cross(c, {7.3, 7.3}, 1.3, 0.8, kWhite);
}

void assemblyPoint(Canvas& c) {
    // Four arrows run from the corners inward, each stopping 1.0 short of the group in the middle.
    for (auto [from, to] : {std::pair{P{1.0, 9.0}, P{3.0, 7.0}}, std::pair{P{9.0, 9.0}, P{7.0, 7.0}},
                            std::pair{P{1.0, 1.0}, P{3.0, 3.0}}, std::pair{P{9.0, 1.0}, P{7.0, 3.0}}})
        arrow(c, from, to, 0.45, 1.0, kWhite);
    // The middle figure is larger, and all three share a ground line at y = 3.4.
    person(c, {4.0, 3.4}, 0.75, kWhite);
    person(c, {5.0, 3.4}, 0.85, kWhite);
    person(c, {6.0, 3.4}, 0.75, kWhite);
}

void doctor(Canvas& c) {
    cross(c, {6.8, 6.8}, 1.6, 1.0, kWhite);
    person(c, {3.3, 1.5}, 1.3, kWhite);
}

void defibrillator(Canvas& c) {
    c.fillCircle({3.6, 6.0}, 1.65, kWhite);  // a heart: two lobes and a point
    c.fillCircle({6.4, 6.0}, 1.65, kWhite);
    // The point's top corners at x 2.05 and 7.95 meet the lobes' outer sides (3.6 − 1.55, 6.4 +
    // 1.55), so the heart outline has no notch.
    c.fill({{2.05, 5.45}, {7.95, 5.45}, {5.0, 1.9}}, kWhite);
    // The trace is drawn in the background green over the white heart, so it reads as a cut-out
    // line.
    c.stroke({{3.2, 5.2}, {4.3, 5.2}, {5.0, 6.4}, {5.4, 3.8}, {6.0, 5.2}, {7.0, 5.2}}, 0.35, kGreen);
    cross(c, {8.2, 8.4}, 0.9, 0.5, kWhite);
}

void eyewash(Canvas& c) {
    // Two points give a closed shape of just two segments, and both are bulged arcs, which makes a
    // lens-shaped eye.
    c.fill({{2.0, 4.0}, {8.0, 4.0}}, kWhite, {0.55, 0.55});
    // The green pupil matches the background and reads as a hole in the white eye.
    c.fillCircle({5, 4}, 0.9, kGreen);
    for (double x : {3.5, 5.0, 6.5}) c.stroke({{x, 6.5}, {x, 8.4}}, 0.35, kWhite);
}

void safetyShower(Canvas& c) {
    c.fill({{3.6, 8.6}, {6.4, 8.6}, {5.0, 7.4}}, kWhite);
    for (double x : {4.2, 5.0, 5.8}) c.stroke({{x, 7.0}, {x, 6.0}}, 0.25, kWhite);
    person(c, {5.0, 0.8}, 1.0, kWhite);
}

void stretcher(Canvas& c) {
    c.fillRect({1.2, 4.2}, {8.8, 4.9}, kWhite);
    // Both legs hang 1.0 below the stretcher bed, from its lower edge at 4.2.
    for (double x : {2.0, 8.0}) c.stroke({{x, 4.2}, {x, 3.2}}, 0.35, kWhite);
    cross(c, {5, 7.2}, 1.2, 0.7, kWhite);
}

void escapeLadder(Canvas& c) {
    c.stroke({{3.2, 1.0}, {3.2, 9.0}}, 0.4, kWhite);
    c.stroke({{6.8, 1.0}, {6.8, 9.0}}, 0.4, kWhite);
    // Rungs start at 2.0 and repeat every 1.4 while still below the rails' top end at 9.0.
    for (double y = 2.0; y < 9.0; y += 1.4) c.stroke({{3.2, y}, {6.8, y}}, 0.3, kWhite);
}

void directionArrow(Canvas& c) {
    // The shaft ends at 6.8, beyond the head's base at 6.2, so the two overlap; the tip is at 8.6.
    c.stroke({{2.0, 5.0}, {6.8, 5.0}}, 1.4, kWhite);
    c.fill({{8.6, 5.0}, {6.2, 7.4}, {6.2, 2.6}}, kWhite);
}

// ---- Fire equipment ----------------------------------------------------------------------

void fireExtinguisher(Canvas& c) {
    // The fire-equipment figures reuse the shared shapes, with a small flame near a corner for the
    // fire meaning.
    extinguisher(c, {4.0, 1.4}, 1.4, kWhite);
    flame(c, {8.0, 6.0}, 0.8, kWhite);
}

void fireHoseReel(Canvas& c) {
    // Two concentric rings form the reel, and the stroke from its right edge at x 7.2 is the hose.
    c.fillRing({4.2, 5.0}, 3.0, 2.2, kWhite);
    c.fillRing({4.2, 5.0}, 1.4, 0.8, kWhite);
    c.stroke({{7.0, 5.0}, {8.6, 2.0}}, 0.5, kWhite);
    flame(c, {8.0, 6.4}, 0.7, kWhite);
}

void fireLadder(Canvas& c) {
    // The ladder pictogram is reused as it is, with only a flame added over it.
    escapeLadder(c);
    flame(c, {8.4, 7.2}, 0.5, kWhite);
}

void firefightingEquipment(Canvas& c) {
    extinguisher(c, {2.6, 1.4}, 1.0, kWhite);
    // The ring is drawn beside the smaller extinguisher.
    c.fillRing({6.6, 4.0}, 2.2, 1.5, kWhite);
    flame(c, {7.6, 7.0}, 0.7, kWhite);
}

void fireAlarmCallPoint(Canvas& c) {
    // A closed square frame holds the central push button.
    c.stroke({{2.0, 2.0}, {8.0, 2.0}, {8.0, 8.0}, {2.0, 8.0}}, 0.4, kWhite, true);
    c.fillCircle({5.0, 5.0}, 1.4, kWhite);
    c.stroke({{3.0, 6.8}, {4.0, 6.0}}, 0.3, kWhite);
    flame(c, {7.0, 6.2}, 0.45, kWhite);
}

void fireTelephone(Canvas& c) {
    // The handset matches emergencyTelephone's exactly; only the symbol beside it differs.
    handset(c, {2.0, 2.4}, 1.3, kWhite);
    flame(c, {7.3, 6.0}, 0.8, kWhite);
}

// ---- Mandatory ---------------------------------------------------------------------------

void generalMandatory(Canvas& c) {
    // The exclamation mark's bar runs from 4.2 to 7.8, and its dot sits below at 2.9, leaving a
    // gap of 0.7.
    c.stroke({{5, 4.2}, {5, 7.8}}, 1.0, kWhite);
    c.fillCircle({5, 2.9}, 0.6, kWhite);
}

void referToManual(Canvas& c) {
    // Two quadrilaterals form two pages that meet at the spine near x 5.1.
    c.fill({{2.2, 3.0}, {5.0, 3.6}, {5.0, 7.6}, {2.2, 7.0}}, kWhite);
    c.fill({{5.2, 3.6}, {7.8, 3.0}, {7.8, 7.0}, {5.2, 7.6}}, kWhite);
    c.fillCircle({5.1, 8.5}, 0.5, kWhite);
}

void earProtection(Canvas& c) {
    // The bulge of -1.0 makes the one segment a half circle from 3.0 to 7.0: a band arching over
    // the two ear cups.
    c.stroke({{3.0, 4.8}, {7.0, 4.8}}, 0.45, kWhite, false, {-1.0});
    c.fillRect({2.4, 3.0}, {3.6, 5.0}, kWhite);
    c.fillRect({6.4, 3.0}, {7.6, 5.0}, kWhite);
}

void eyeProtection(Canvas& c) {
    // Two rings for the lenses, joined by a short bridge stroke between them.
    c.fillRing({3.5, 5.0}, 1.4, 0.9, kWhite);
    c.fillRing({6.5, 5.0}, 1.4, 0.9, kWhite);
    c.stroke({{4.9, 5.2}, {5.1, 5.2}}, 0.4, kWhite);
}

void safetyFootwear(Canvas& c) {
    // One six-point polygon gives the boot's whole outline.
    c.fill({{3.0, 2.6}, {8.0, 2.6}, {8.0, 3.8}, {5.6, 4.6}, {5.0, 7.4}, {3.0, 7.4}}, kWhite);
}

void protectiveGloves(Canvas& c) {
    c.fill({{3.4, 2.2}, {6.4, 2.2}, {6.4, 5.6}, {3.4, 5.6}}, kWhite);
    // Four finger strokes rise from just inside the palm's top edge, at 5.4 below 5.6, so they
    // join it without a gap.
    for (double x : {3.7, 4.5, 5.3, 6.1}) c.stroke({{x, 5.4}, {x, 7.6}}, 0.55, kWhite);
    c.stroke({{3.4, 4.4}, {2.4, 5.8}}, 0.55, kWhite);
}

void headProtection(Canvas& c) {
    // The first segment is bulged into a half circle and the closing segment stays straight, which
    // gives the helmet's dome.
    c.fill({{2.4, 4.4}, {7.6, 4.4}}, kWhite, {-1.0, 0});
    c.fillRect({1.8, 3.8}, {8.2, 4.4}, kWhite);
}

// ---- Prohibition -------------------------------------------------------------------------

void generalProhibition(Canvas&) {}

// Prohibition pictograms are black on the white disc; drawSign lays the red bar over them
// afterwards.
void noSmoking(Canvas& c) { cigarette(c, kBlack); }

void noOpenFlame(Canvas& c) {
    flame(c, {5.0, 4.2}, 1.0, kBlack);
    // The stem fills from 2.2 up to the flame's base at 4.2.
    c.fillRect({4.6, 2.2}, {5.4, 4.2}, kBlack);
}

void noThoroughfare(Canvas& c) { person(c, {5.0, 2.2}, 1.2, kBlack); }

void notDrinkingWater(Canvas& c) {
    // A cup that narrows toward its foot, with a stroke above it for the stream.
    c.fill({{3.4, 6.6}, {6.6, 6.6}, {6.0, 3.0}, {4.0, 3.0}}, kBlack);
    c.stroke({{5.0, 8.4}, {5.0, 7.2}}, 0.3, kBlack);
}

void doNotTouch(Canvas& c) {
    c.fill({{3.6, 2.4}, {6.4, 2.4}, {6.4, 5.8}, {3.6, 5.8}}, kBlack);
    c.stroke({{5.6, 5.6}, {5.6, 8.0}}, 0.6, kBlack);
}

void noWaterExtinguishing(Canvas& c) {
    // Only the closing segment, from the last point back to the first, gets a bulge, so the
    // droplet's base is rounded.
    c.fill({{3.6, 4.6}, {5.4, 7.6}, {7.2, 4.6}}, kBlack, {0, 0, 0.9});
    c.fillRect({2.2, 2.6}, {7.8, 3.2}, kBlack);
}

void noMobilePhones(Canvas& c) {
    c.fillRect({3.9, 2.4}, {6.1, 7.6}, kBlack);
    // The white screen is drawn after the black body and lies on top of it.
    c.fillRect({4.3, 3.6}, {5.7, 7.0}, kWhite);
}

void noLiftInFire(Canvas& c) {
    // The lift car is a closed outline with an up-pointing triangle above a flame.
    c.stroke({{3.2, 2.2}, {6.8, 2.2}, {6.8, 7.8}, {3.2, 7.8}}, 0.35, kBlack, true);
    c.fill({{4.2, 6.2}, {5.8, 6.2}, {5.0, 7.2}}, kBlack);
    flame(c, {5.0, 3.0}, 0.7, kBlack);
}

// ---- Warning -----------------------------------------------------------------------------

void generalWarning(Canvas& c) {
    // A shorter black exclamation mark than the mandatory one, placed low to fit the triangle.
    c.stroke({{5, 4.4}, {5, 6.9}}, 0.8, kBlack);
    c.fillCircle({5, 3.3}, 0.45, kBlack);
}

void explosive(Canvas& c) {
    c.fillCircle({5.0, 3.6}, 1.2, kBlack);
    // Three spark strokes radiate up and out from around the sphere.
    for (auto [a, b] : {std::pair{P{5.0, 5.2}, P{5.0, 6.6}}, std::pair{P{3.5, 4.6}, P{2.7, 5.6}},
                        std::pair{P{6.5, 4.6}, P{7.3, 5.6}}})
        c.stroke({a, b}, 0.35, kBlack);
}

void radioactive(Canvas& c) {
    c.fillCircle({5.0, 4.2}, 0.4, kBlack);
    // Three blades, 120 degrees apart, each spanning 60 degrees between radii 0.8 and 2.0 around
    // {5.0, 4.2}.
    for (double angle : {90.0, 210.0, 330.0}) {
        // Converts degrees to radians for std::cos and std::sin.
        double k = 3.14159265358979 / 180.0;
        P a{5.0 + 0.8 * std::cos((angle - 30) * k), 4.2 + 0.8 * std::sin((angle - 30) * k)};
        P b{5.0 + 2.0 * std::cos((angle - 30) * k), 4.2 + 2.0 * std::sin((angle - 30) * k)};
        P d{5.0 + 2.0 * std::cos((angle + 30) * k), 4.2 + 2.0 * std::sin((angle + 30) * k)};
        P e{5.0 + 0.8 * std::cos((angle + 30) * k), 4.2 + 0.8 * std::sin((angle + 30) * k)};
        // The points run inner, outer, outer, inner. A bulge of 0.27 ≈ tan(60°/4) makes the outer
        // edge b to d follow the circle of radius 2.0, and the inner edge e to a gets -0.27
        // because it is traversed in the opposite direction.
        c.fill({a, b, d, e}, kBlack, {0, 0.27, 0, -0.27});
    }
}

void laserBeam(Canvas& c) {
    c.fillCircle({3.6, 4.0}, 0.6, kBlack);
    c.stroke({{4.4, 4.0}, {7.4, 4.0}}, 0.3, kBlack);
    // For y = 4.8 the stroke runs from 5.6 down to 4.8, and for y = 3.2 from 2.4 up to 3.2. These
    // are rays above and below the source.
    for (double y : {4.8, 3.2}) c.stroke({{3.6, 4.0 + (y - 4.0) * 2.0}, {3.6, y}}, 0.2, kBlack);
}

void dropFall(Canvas& c) {
    person(c, {4.0, 4.0}, 0.6, kBlack);
    // A small figure stands on a ledge whose edge drops away at x 5.4.
    c.stroke({{2.4, 3.4}, {5.4, 3.4}, {5.4, 2.2}}, 0.35, kBlack);
}

void slipperySurface(Canvas& c) {
    person(c, {5.0, 2.6}, 0.75, kBlack);
    c.stroke({{2.6, 2.2}, {7.4, 2.2}}, 0.3, kBlack);
}

void electricity(Canvas& c) {
    // One polygon gives the lightning bolt, zigzagging from the top at 5.6, 7.2 to the point at
    // 4.4, 2.2.
    c.fill({{5.6, 7.2}, {3.8, 4.6}, {5.2, 4.6}, {4.4, 2.2}, {6.4, 5.2}, {5.0, 5.2}}, kBlack);
}

void flammable(Canvas& c) {
    flame(c, {5.0, 2.4}, 1.0, kBlack);
    // A bar is laid under the flame's base.
    c.fillRect({3.4, 2.0}, {6.6, 2.4}, kBlack);
}

void batteryCharging(Canvas& c) {
    c.stroke({{3.4, 2.4}, {6.6, 2.4}, {6.6, 5.6}, {3.4, 5.6}}, 0.3, kBlack, true);
    // The terminal sits on top of the battery outline, at the outline's upper edge, 5.6.
    c.fillRect({4.4, 5.6}, {5.6, 6.1}, kBlack);
    c.stroke({{4.3, 4.0}, {5.7, 4.0}}, 0.3, kBlack);
}

void hotSurface(Canvas& c) {
    // Each heat wave is a single segment bulged by 0.3, drawn over a surface line at 2.6.
    for (double x : {4.0, 5.0, 6.0}) c.stroke({{x, 3.4}, {x, 6.0}}, 0.3, kBlack, false, {0.3});
    c.stroke({{2.8, 2.6}, {7.2, 2.6}}, 0.45, kBlack);
}

void respiratoryProtection(Canvas& c) {
    // This pictogram is listed in catalogue as Mandatory sign M017, so it is drawn in white for
    // the blue disc.
    c.fillCircle({5.0, 6.4}, 1.3, kWhite);
    c.fill({{3.6, 3.0}, {6.4, 3.0}, {6.0, 4.8}, {4.0, 4.8}}, kWhite);
}

}  // namespace

// Built once, on the first call, as a function-local static. The returned reference stays valid
// for the rest of the program. Signs whose fifth field is false (E005, M017, W017) get the
// thumbnail drop in writeLibrary; all others keep the default true.
const std::vector<Sign>& catalogue() {
    using F = Family;
    static const std::vector<Sign> signs = {
        {L"E001", F::SafeCondition, L"Emergency exit (left hand)", exitLeft},
        {L"E002", F::SafeCondition, L"Emergency exit (right hand)", exitRight},
        {L"E003", F::SafeCondition, L"First aid", firstAid},
        {L"E004", F::SafeCondition, L"Emergency telephone", emergencyTelephone},
        {L"E005", F::SafeCondition, L"Direction arrow \u2013 90\u00b0", directionArrow, false},
        {L"E007", F::SafeCondition, L"Evacuation assembly point", assemblyPoint},
        {L"E009", F::SafeCondition, L"Doctor", doctor},
        {L"E010", F::SafeCondition, L"Automated external heart defibrillator", defibrillator},
        {L"E011", F::SafeCondition, L"Eyewash station", eyewash},
        {L"E012", F::SafeCondition, L"Safety shower", safetyShower},
        {L"E013", F::SafeCondition, L"Stretcher", stretcher},
        {L"E016", F::SafeCondition, L"Emergency escape ladder", escapeLadder},
        {L"F001", F::FireEquipment, L"Fire extinguisher", fireExtinguisher},
        {L"F002", F::FireEquipment, L"Fire hose reel", fireHoseReel},
        {L"F003", F::FireEquipment, L"Fire ladder", fireLadder},
        {L"F004", F::FireEquipment, L"Collection of firefighting equipment", firefightingEquipment},
        {L"F005", F::FireEquipment, L"Fire alarm call point", fireAlarmCallPoint},
        {L"F006", F::FireEquipment, L"Fire emergency telephone", fireTelephone},
        {L"M001", F::Mandatory, L"General mandatory action sign", generalMandatory},
        {L"M002", F::Mandatory, L"Refer to instruction manual/booklet", referToManual},
        {L"M003", F::Mandatory, L"Wear ear protection", earProtection},
        {L"M004", F::Mandatory, L"Wear eye protection", eyeProtection},
        {L"M008", F::Mandatory, L"Wear safety footwear", safetyFootwear},
        {L"M009", F::Mandatory, L"Wear protective gloves", protectiveGloves},
        {L"M014", F::Mandatory, L"Wear head protection", headProtection},
        {L"M017", F::Mandatory, L"Wear respiratory protection", respiratoryProtection, false},
        {L"P001", F::Prohibition, L"General prohibition sign", generalProhibition},
        {L"P002", F::Prohibition, L"No smoking", noSmoking},
        {L"P003", F::Prohibition, L"No open flame; fire, open ignition source and smoking prohibited", noOpenFlame},
        {L"P004", F::Prohibition, L"No thoroughfare", noThoroughfare},
        {L"P005", F::Prohibition, L"Not drinking water", notDrinkingWater},
        {L"P010", F::Prohibition, L"Do not touch", doNotTouch},
        {L"P011", F::Prohibition, L"Do not extinguish with water", noWaterExtinguishing},
        {L"P013", F::Prohibition, L"No activated mobile phones", noMobilePhones},
        {L"P020", F::Prohibition, L"Do not use lift in the event of fire", noLiftInFire},
        {L"W001", F::Warning, L"General warning sign", generalWarning},
        {L"W002", F::Warning, L"Explosive material", explosive},
        {L"W003", F::Warning, L"Radioactive material or ionizing radiation", radioactive},
        {L"W004", F::Warning, L"Laser beam", laserBeam},
        {L"W008", F::Warning, L"Drop (fall)", dropFall},
        {L"W011", F::Warning, L"Slippery surface", slipperySurface},
        {L"W012", F::Warning, L"Electricity", electricity},
        {L"W017", F::Warning, L"Hot surface", hotSurface, false},
        {L"W021", F::Warning, L"Flammable material", flammable},
        {L"W026", F::Warning, L"Battery charging", batteryCharging},
    };
    // The order is by family and then by code within it, and writeLibrary processes signs in this
    // order.
    return signs;
}

void drawSign(Canvas& c, const Sign& sign) {
    // A family value outside the five enumerators gets no background at all.
    switch (sign.family) {
    case Family::SafeCondition: squareBackground(c, kGreen); break;
    case Family::FireEquipment: squareBackground(c, kRed); break;
    case Family::Mandatory: mandatoryBackground(c); break;
    case Family::Prohibition: prohibitionRing(c); break;
    case Family::Warning: warningBackground(c); break;
    }
    // The pictogram is drawn after the background so that it lies on top of it.
    sign.pictogram(c);
    // The bar is drawn after the pictogram so that it crosses over it.
    if (sign.family == Family::Prohibition) prohibitionBar(c);
    // The attributes are the sign's data (the report reads them), not part of its face: a
    // visible definition would show its tag on every picture of the sign drawing.
    c.attribute({0.35, 0.4}, 0.6, L"CODE", L"Sign code", sign.code, 8 | 1);
    // The width of 9.3 fits the value between x 0.35 and 9.65, so a long description is drawn
    // smaller rather than running past the sheet.
    c.attribute({0.35, 9.2}, 0.5, L"DESC", L"Description", sign.description, 1, 9.3);
    // The flags 2 | 1 make REV constant and invisible, so every insertion carries kRevision
    // without a prompt.
    c.attribute({8.6, 0.4}, 0.5, L"REV", L"Revision", kRevision, 2 | 1);
}

}  // namespace samples
