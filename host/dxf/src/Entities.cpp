// Entity helpers: construction with defaults, xdata lookup, DIMSTYLE overrides, multiline attributes.
#include "host/dxf/Entities.h"

#include <algorithm>

namespace host::dxf {

// Returns the first xdata group whose app name matches exactly, or nullptr when there is none.
const XData* ObjectBase::findXData(std::string_view app) const {
  for (const XData& x : xdata)
    if (x.app == app) return &x;
  return nullptr;
}

// Gets or creates: an existing group is returned, otherwise an empty one is appended with the app
// set. Repeated calls never add a second group for the same app.
XData& ObjectBase::xdataFor(std::string_view app) {
  for (XData& x : xdata)
    if (x.app == app) return x;
  XData& x = xdata.emplace_back();
  x.app = std::string(app);
  return x;
}

// Each make* builder sets only the values it takes; every other field keeps its type's default
// before makeEntity tags it with the type name.
Entity makeLine(Vec3 start, Vec3 end) { return makeEntity("LINE", Line{0, start, end, kZAxis}); }

Entity makeCircle(Vec3 center, double radius) {
  Circle c;
  c.center = center;
  c.radius = radius;
  return makeEntity("CIRCLE", c);
}

Entity makeArc(Vec3 center, double radius, double startAngle, double endAngle) {
  Arc a;
  a.center = center;
  a.radius = radius;
  a.startAngle = startAngle;
  a.endAngle = endAngle;
  return makeEntity("ARC", a);
}

Entity makeText(Vec3 position, double height, std::string value) {
  Text t;
  t.position = position;
  t.height = height;
  t.value = std::move(value);
  return makeEntity("TEXT", std::move(t));
}

Entity makeMText(Vec3 position, double height, std::string contents) {
  MText t;
  t.position = position;
  t.height = height;
  t.contents = std::move(contents);
  return makeEntity("MTEXT", std::move(t));
}

// The closed state goes through setClosed rather than a direct field write.
Entity makeLwPolyline(std::vector<LwVertex> vertices, bool closed) {
  LwPolyline p;
  p.vertices = std::move(vertices);
  p.setClosed(closed);
  return makeEntity("LWPOLYLINE", std::move(p));
}

Entity makeInsert(std::string block, Vec3 position) {
  Insert i;
  i.name = std::move(block);
  i.position = position;
  return makeEntity("INSERT", std::move(i));
}

// ATTDEF and ATTRIB share Attrib. The definition keeps its default text in value and also sets
// prompt, which makeAttrib leaves empty.
Entity makeAttdef(std::string tag, std::string prompt, std::string defaultValue, Vec3 position, double height) {
  Attrib a;
  a.tag = std::move(tag);
  a.prompt = std::move(prompt);
  a.value = std::move(defaultValue);
  a.position = position;
  a.height = height;
  return makeEntity("ATTDEF", std::move(a));
}

Entity makeAttrib(std::string tag, std::string value, Vec3 position, double height) {
  Attrib a;
  a.tag = std::move(tag);
  a.value = std::move(value);
  a.position = position;
  a.height = height;
  return makeEntity("ATTRIB", std::move(a));
}

// Joins codes 3 and 1 in tag order. setMultilineContents writes the full code 3 chunks before the
// final code 1, so this rebuilds the original string.
std::string Attrib::multilineContents() const {
  std::string s;
  for (const Tag& t : embeddedMText)
    if (t.code == 3 || t.code == 1) s += t.value;
  return s;
}

void Attrib::setMultilineContents(const std::string& contents, bool definition) {
  // A fresh embedded block is seeded from the attribute's current position, height and style;
  // later changes to those fields do not update it.
  if (embeddedMText.empty()) {
    embeddedMText = {makeTag(10, position.x), makeTag(20, position.y), makeTag(30, position.z), makeTag(40, height),
                     makeTag(41, 0.0),        makeTag(46, 0.0),        makeTag(71, 1),          makeTag(72, 5),
                     makeTag(7, style),       makeTag(73, 1),          makeTag(44, 1.0)};
  }
  // Replace the text groups where they stood (after 72), in chunks of 250 bytes.
  auto pos =
      std::find_if(embeddedMText.begin(), embeddedMText.end(), [](const Tag& t) { return t.code == 1 || t.code == 3; });
  // New text goes where the first old text tag stood. With no text tag, it goes right after the
  // code 72 tag, or at the end when there is no 72.
  std::size_t at = pos - embeddedMText.begin();
  if (pos == embeddedMText.end()) {
    auto after = std::find_if(embeddedMText.begin(), embeddedMText.end(), [](const Tag& t) { return t.code == 72; });
    at = after == embeddedMText.end() ? embeddedMText.size() : (after - embeddedMText.begin()) + 1;
  }
  std::erase_if(embeddedMText, [](const Tag& t) { return t.code == 1 || t.code == 3; });
  std::vector<Tag> chunks;
  std::string_view rest(contents);
  // Only text longer than 250 bytes is split, so exactly 250 bytes stays one code 1 tag. 600 ASCII
  // bytes become 3:250, 3:250, 1:100. A cut that would land inside a UTF-8 sequence backs up to
  // its lead byte. Empty contents give one empty code 1.
  while (rest.size() > 250) {
    std::size_t n = 250;
    while (n > 1 && (static_cast<unsigned char>(rest[n]) & 0xC0) == 0x80) --n;
    chunks.emplace_back(3, std::string(rest.substr(0, n)));
    rest.remove_prefix(n);
  }
  chunks.emplace_back(1, std::string(rest));
  // Tags before at are never text tags, so the erase does not shift it; the clamp keeps the insert
  // in range when at ends up past the shortened end.
  at = std::min(at, embeddedMText.size());
  embeddedMText.insert(embeddedMText.begin() + static_cast<std::ptrdiff_t>(at), chunks.begin(), chunks.end());
  // Sets the multiline marker, with one value for a definition and another for an attribute.
  attributeType = definition ? 4 : 2;
}

namespace {

/// Range [begin, end) of the tags inside ACAD's DSTYLE { ... } group, or nothing.
bool dstyleRange(const XData& x, std::size_t& begin, std::size_t& end) {
  // Only the first DSTYLE followed by { is used; if it has no closing }, the result is failure and
  // no later group is tried. For 1000 DSTYLE, 1002 {, 1070 40, 1040 2.5, 1002 } the range is begin
  // 2, end 4.
  for (std::size_t i = 0; i + 1 < x.tags.size(); ++i) {
    if (x.tags[i].code == 1000 && x.tags[i].value == "DSTYLE" && x.tags[i + 1].code == 1002 &&
        x.tags[i + 1].value == "{") {
      begin = i + 2;
      for (end = begin; end < x.tags.size(); ++end)
        if (x.tags[end].code == 1002 && x.tags[end].value == "}") return true;
      return false;
    }
  }
  return false;
}

}  // namespace

// Inside the braces, tags come in pairs: a 1070 naming the variable, then its value. Stepping by
// two while i + 1 < e keeps the value inside the braces. With the range above, dimvar 40 returns
// the 1040 2.5 tag.
std::optional<Tag> dimstyleOverride(const EntityBase& entity, int dimvar) {
  const XData* x = entity.findXData("ACAD");
  std::size_t b, e;
  if (!x || !dstyleRange(*x, b, e)) return std::nullopt;
  for (std::size_t i = b; i + 1 < e; i += 2)
    if (x->tags[i].code == 1070 && x->tags[i].toInt() == dimvar) return x->tags[i + 1];
  return std::nullopt;
}

// With no group, an empty DSTYLE { } is appended at the end of the ACAD xdata, and b and e both
// index the }. The search then finds nothing and the new pair lands just before the }. Otherwise
// an existing pair gets its value replaced, or a new pair is inserted before the }.
void setDimstyleOverride(EntityBase& entity, int dimvar, const Tag& value) {
  XData& x = entity.xdataFor("ACAD");
  std::size_t b, e;
  if (!dstyleRange(x, b, e)) {
    x.tags.emplace_back(1000, "DSTYLE");
    x.tags.emplace_back(1002, "{");
    x.tags.emplace_back(1002, "}");
    b = e = x.tags.size() - 1;
  }
  for (std::size_t i = b; i + 1 < e; i += 2)
    if (x.tags[i].code == 1070 && x.tags[i].toInt() == dimvar) {
      x.tags[i + 1] = value;
      return;
    }
  x.tags.insert(x.tags.begin() + static_cast<std::ptrdiff_t>(e), {makeTag(1070, dimvar), value});
}

}  // namespace host::dxf
