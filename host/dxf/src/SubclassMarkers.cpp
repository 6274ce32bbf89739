// Entities kept whole from files without subclass markers (R12) get the subclass markers
// and group layout of the version written.
#include "SubclassMarkers.h"

#include <algorithm>
#include <array>

namespace host::dxf::detail {

namespace {

struct Part {
  std::string_view marker;
  std::vector<int> codes;  ///< group codes the part takes (points by their x code)
};

/// Groups of the common entity subclass that the entity schema does not model.
bool isEntityCode(int code) {
  static constexpr std::array kCodes{6,   8,   48,  60,  62,  67,  92,  160, 284, 310,
                                     347, 348, 370, 380, 390, 410, 420, 430, 440};
  return std::find(kCodes.begin(), kCodes.end(), code) != kCodes.end();
}

/// The x code of a point component (20..26, 30..36, 220, 230), the code itself otherwise.
int pointCode(int code) {
  if (code >= 20 && code <= 26) return code - 10;
  if (code >= 30 && code <= 36) return code - 20;
  if (code == 220 || code == 230) return 210;
  return code;
}

/// First value of group `code` among the entity's kept groups, as an integer.
int intGroup(const Entity& e, int code) {
  for (const ExtraTag& x : e.extra)
    if (x.tag.code == code) return static_cast<int>(x.tag.toInt().value_or(0));
  return 0;
}

std::vector<Part> dimensionParts(int type) {
  std::vector<Part> parts{
      {"AcDbDimension", {280, 2, 3, 10, 11, 12, 70, 71, 72, 41, 42, 73, 74, 75, 1, 52, 53, 51, 210}}};
  switch (type & 15) {
    case 0:
      parts.push_back({"AcDbAlignedDimension", {13, 14, 50}}), parts.push_back({"AcDbRotatedDimension", {}});
      break;
    case 1: parts.push_back({"AcDbAlignedDimension", {13, 14, 50}}); break;
    case 2: parts.push_back({"AcDb2LineAngularDimension", {13, 14, 15, 16}}); break;
    case 3: parts.push_back({"AcDbDiametricDimension", {15, 40}}); break;
    case 4: parts.push_back({"AcDbRadialDimension", {15, 40}}); break;
    case 5: parts.push_back({"AcDb3PointAngularDimension", {13, 14, 15}}); break;
    case 6: parts.push_back({"AcDbOrdinateDimension", {13, 14}}); break;
    default: break;
  }
  return parts;
}

std::string_view polylineMarker(int flags) {
  if (flags & 8) return "AcDb3dPolyline";
  if (flags & 16) return "AcDbPolygonMesh";
  if (flags & 64) return "AcDbPolyFaceMesh";
  return "AcDb2dPolyline";
}

std::string_view vertexMarker(int polylineFlags, int vertexFlags) {
  if (polylineFlags & 64 || (vertexFlags & 128)) return vertexFlags & 64 ? "AcDbPolyFaceMeshVertex" : "AcDbFaceRecord";
  if (polylineFlags & 8 || vertexFlags & 32) return "AcDb3dPolylineVertex";
  if (polylineFlags & 16 || vertexFlags & 64) return "AcDbPolygonMeshVertex";
  return "AcDb2dVertex";
}

/// The subclasses of an entity of `e.type` in the order they are written; empty for types
/// that are modelled or that keep their groups as read.
std::vector<Part> partsOf(const Entity& e, const Entity* parent) {
  const std::string& t = e.type;
  if (t == "DIMENSION") return dimensionParts(intGroup(e, 70));
  if (t == "3DFACE") return {{"AcDbFace", {10, 11, 12, 13, 70}}};
  if (t == "TRACE") return {{"AcDbTrace", {10, 11, 12, 13, 39, 210}}};
  if (t == "SHAPE") return {{"AcDbShape", {39, 10, 40, 2, 50, 41, 51, 210}}};
  if (t == "POLYLINE") return {{polylineMarker(intGroup(e, 70)), {66, 10, 39, 70, 40, 41, 71, 72, 73, 74, 75, 210}}};
  if (t == "VERTEX") {
    const int parentFlags = parent && parent->type == "POLYLINE" ? intGroup(*parent, 70) : 0;
    return {{"AcDbVertex", {}},
            {vertexMarker(parentFlags, intGroup(e, 70)), {10, 40, 41, 42, 50, 70, 71, 72, 73, 74, 91}}};
  }
  return {};
}

}  // namespace

bool addSubclassMarkers(Entity& e, const Entity* parent) {
  if (!std::holds_alternative<RawEntity>(e.data)) return false;
  // Only groups read without a marker (or under the common one, as files written without
  // the markers are read back) are placed; a record with its own markers stays as it is.
  for (const ExtraTag& x : e.extra)
    if (x.tag.code == 100 || (!x.subclass.empty() && x.subclass != "AcDbEntity")) return false;
  std::vector<Part> parts = partsOf(e, parent);
  if (parts.empty()) return false;

  std::vector<ExtraTag> common;
  std::vector<std::vector<ExtraTag>> placed(parts.size());
  for (ExtraTag& x : e.extra) {
    if (isEntityCode(x.tag.code)) {
      common.push_back({"AcDbEntity", std::move(x.tag)});
      continue;
    }
    const int code = pointCode(x.tag.code);
    std::size_t k = 0;
    while (k < parts.size() && std::find(parts[k].codes.begin(), parts[k].codes.end(), code) == parts[k].codes.end())
      ++k;
    // A group no subclass names stays with the entity's own data, after what is known.
    if (k == parts.size()) k = parts.size() - 1;
    placed[k].push_back({std::string(parts[k].marker), std::move(x.tag)});
  }
  e.extra = std::move(common);
  for (std::size_t k = 0; k < parts.size(); ++k) {
    const std::string marker(parts[k].marker);
    e.extra.push_back({marker, Tag(100, marker)});
    for (ExtraTag& x : placed[k]) e.extra.push_back(std::move(x));
  }
  return true;
}

}  // namespace host::dxf::detail
