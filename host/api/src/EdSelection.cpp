// Selection sets of the host's editor: interactive and programmatic selection answered from
// the session's input, selection filters, set membership, transformation and dragging.
#include <algorithm>
#include <cmath>
#include <cwctype>
#include <map>
#include <optional>
#include <string>
#include <unordered_set>
#include <vector>

#include "DbInternal.h"
#include "HostSessionState.h"
#include "host/DragPreview.h"
#include "host/Resbuf.h"
#include "host/db/Scene.h"
#include "host/render/Transform.h"
#include "host/Ucs.h"
#include "zcdbheaders.h"
#include "zcedads.h"
#include "zcutads.h"

namespace {

using host::detail::PromptReply;

/// The first word of a set's name; entity names carry a database serial there, which
/// never reaches this value.
constexpr Zdesk::LongPtr kSetTag = 0x55535345;  // "ESSU"
// newSet refuses once this many sets are live, and zcedSSFree releases a slot.
constexpr size_t kMaxSets = 128;

/// How a member came into its set (the codes of zcedSSNameX).
enum class Method { Other = 0, Pick = 1, Window = 2, Crossing = 3 };

struct Member {
    ZcDbObjectId id;
    Method method = Method::Other;
    ZcGePoint3d pick;        ///< world coordinates, for Pick
    ZcGePoint3d corners[2];  ///< world coordinates, for Window and Crossing
};

/// The members in order, and their ids for the membership test (sets hold thousands).
struct SelectionSet {
    std::vector<Member> members;
    std::unordered_set<ZcDbObjectId> ids;

    bool contains(ZcDbObjectId id) const { return ids.count(id) != 0; }
    /// Appends the member unless its object is in the set already; whether it was added.
    bool add(const Member& member) {
        if (!ids.insert(member.id).second)
            return false;
        members.push_back(member);
        return true;
    }
    bool remove(ZcDbObjectId id) {
        if (ids.erase(id) == 0)
            return false;
        // The scan is linear. It removes exactly one member, because add never admits a second one
        // with the same id.
        std::erase_if(members, [&](const Member& m) { return m.id == id; });
        return true;
    }
    size_t size() const { return members.size(); }
    bool empty() const { return members.empty(); }
};

// Serials only grow and are never reused. A freed name therefore can never find a later set.
// previous holds plain ids, so it survives zcedSSFree.
struct Sets {
    std::map<Zdesk::LongPtr, SelectionSet> live;
    Zdesk::LongPtr nextSerial = 1;
    std::vector<ZcDbObjectId> previous;  ///< the last selection zcedSSGet handed out
};

Sets& sets() {
    static Sets instance;
    return instance;
}

// The tag and a live serial are both required. An entity name fails the tag test.
SelectionSet* findSet(const zds_name ss) {
    if (!ss || ss[0] != kSetTag)
        return nullptr;
    auto it = sets().live.find(ss[1]);
    return it == sets().live.end() ? nullptr : &it->second;
}

/// A new empty set named in ss; false when the host holds the most sets it can.
bool newSet(zds_name ss, SelectionSet members = {}) {
    Sets& s = sets();
    if (s.live.size() >= kMaxSets)
        return false;
    const Zdesk::LongPtr serial = s.nextSerial++;
    s.live.emplace(serial, std::move(members));
    ss[0] = kSetTag;
    ss[1] = serial;
    return true;
}

// ---- What can be selected ---------------------------------------------------------------

ZcDbDatabase* workingDb() { return zcdbHostApplicationServices()->workingDatabase(); }

// A layer that cannot be read counts as not frozen.
bool onFrozenLayer(const ZcDbEntity* e) {
    auto* layer = host::db::peek<ZcDbLayerTableRecord>(e->layerId());
    return layer && layer->isFrozen();
}

/// The selectable entities of a space, in the drawing's order.
void appendSpace(ZcDbObjectId space, std::vector<ZcDbObjectId>& out) {
    // Erased entities and entities on frozen layers are skipped. Nothing else about the layer is
    // tested.
    auto* record = host::db::peek<ZcDbBlockTableRecord>(space);
    if (!record)
        return;
    for (const ZcDbObjectId& id : record->entityIds()) {
        auto* e = host::db::peek<ZcDbEntity>(id);
        if (e && !e->isErased() && !onFrozenLayer(e))
            out.push_back(id);
    }
}

std::vector<ZcDbObjectId> currentSpaceEntities() {
    std::vector<ZcDbObjectId> out;
    if (ZcDbDatabase* db = workingDb())
        appendSpace(db->currentSpaceId(), out);
    return out;
}

/// Model space, then the layouts' spaces: what "X" looks at.
std::vector<ZcDbObjectId> drawingEntities() {
    std::vector<ZcDbObjectId> out;
    ZcDbDatabase* db = workingDb();
    if (!db)
        return out;
    appendSpace(db->modelSpaceId(), out);
    if (auto* table = host::db::peek<ZcDbSymbolTable>(db->blockTableId()))
        for (const ZcDbObjectId& id : host::db::TableAccess::records(table)) {
            auto* record = host::db::peek<ZcDbBlockTableRecord>(id);
            if (record && record->isLayout() && id != db->modelSpaceId())
                appendSpace(id, out);
        }
    return out;
}

// An entity without geometric extents is never found by a window, crossing or pick.
std::optional<ZcDbExtents> extentsOf(ZcDbObjectId id) {
    auto* e = host::db::peek<ZcDbEntity>(id);
    ZcDbExtents box;
    if (!e || e->getGeomExtents(box) != Zcad::eOk)
        return std::nullopt;
    return box;
}

struct Box {
    double x0, y0, x1, y1;
};

/// The world rectangle that two user-coordinate corners span on the plan view.
Box windowOf(const double a[3], const double b[3], ZcGePoint3d corners[2]) {
    const host::Ucs ucs = host::currentUcs();
    double wa[3], wb[3];
    ucs.toWorld(a, wa);
    ucs.toWorld(b, wb);
    corners[0] = ZcGePoint3d(wa[0], wa[1], wa[2]);
    corners[1] = ZcGePoint3d(wb[0], wb[1], wb[2]);
    return {std::min(wa[0], wb[0]), std::min(wa[1], wb[1]), std::max(wa[0], wb[0]), std::max(wa[1], wb[1])};
}

/// Window: the extents lie inside the rectangle. Crossing: they inside or overlap it.
std::vector<Member> selectInBox(const double a[3], const double b[3], Method method) {
    std::vector<Member> found;
    ZcGePoint3d corners[2];
    const Box w = windowOf(a, b, corners);
    for (const ZcDbObjectId& id : currentSpaceEntities()) {
        auto box = extentsOf(id);
        if (!box)
            continue;
        const ZcGePoint3d lo = box->minPoint(), hi = box->maxPoint();
        // Example: window (0,0)-(10,10) and extents (2,2)-(12,4) give inside false and overlaps
        // true, so only a crossing selects the entity.
        const bool inside = lo.x >= w.x0 && hi.x <= w.x1 && lo.y >= w.y0 && hi.y <= w.y1;
        const bool overlaps = lo.x <= w.x1 && hi.x >= w.x0 && lo.y <= w.y1 && hi.y >= w.y0;
        if (method == Method::Window ? inside : overlaps)
            found.push_back({id, method, ZcGePoint3d(), {corners[0], corners[1]}});
    }
    return found;
}

/// The object under a picked point (user coordinates): of the entities whose extents hold
/// the point, the one with the smallest extents (a sign rather than the room around it);
/// the later one in the drawing on a tie.
std::vector<Member> selectAtPoint(const double p[3]) {
    double w[3];
    host::currentUcs().toWorld(p, w);
    // The tolerance grows with the coordinates. At x = 5000 it is 0.005.
    const double tolerance = 1e-6 * std::max({1.0, std::fabs(w[0]), std::fabs(w[1])});
    std::optional<ZcDbObjectId> best;
    double bestArea = 0.0;
    for (const ZcDbObjectId& id : currentSpaceEntities()) {
        auto box = extentsOf(id);
        if (!box)
            continue;
        const ZcGePoint3d lo = box->minPoint(), hi = box->maxPoint();
        if (w[0] < lo.x - tolerance || w[0] > hi.x + tolerance || w[1] < lo.y - tolerance || w[1] > hi.y + tolerance)
            continue;
        const double area = (hi.x - lo.x) * (hi.y - lo.y);
        // The <= lets the later entity win a tie. A box with no area, such as that of a horizontal
        // line, beats any box around it.
        if (!best || area <= bestArea) {
            best = id;
            bestArea = area;
        }
    }
    if (!best)
        return {};
    return {Member{*best, Method::Pick, ZcGePoint3d(w[0], w[1], w[2]), {}}};
}

// The last selectable entity of the current space, in drawing order.
std::vector<Member> selectLast() {
    const std::vector<ZcDbObjectId> all = currentSpaceEntities();
    if (all.empty())
        return {};
    return {Member{all.back(), Method::Other, ZcGePoint3d(), {}}};
}

// Erased entities are dropped, which matters for previous, since its ids may have been erased
// since.
std::vector<Member> asMembers(const std::vector<ZcDbObjectId>& ids) {
    std::vector<Member> out;
    for (const ZcDbObjectId& id : ids)
        if (auto* e = host::db::peek<ZcDbEntity>(id); e && !e->isErased())
            out.push_back({id, Method::Other, ZcGePoint3d(), {}});
    return out;
}

// ---- Filters ----------------------------------------------------------------------------

/// The drawing-file type name of an entity, as group 0 of a filter names it.
std::wstring typeName(const ZcDbEntity* e) {
    // Classes missing from this table give an empty name, which only patterns that match an empty
    // text, such as "*", accept.
    static const std::map<std::wstring, std::wstring> names = {{L"ZcDbTable", L"ACAD_TABLE"},
                                                               {L"ZcDbBlockReference", L"INSERT"},
                                                               {L"ZcDbLine", L"LINE"},
                                                               {L"ZcDbCircle", L"CIRCLE"},
                                                               {L"ZcDbArc", L"ARC"},
                                                               {L"ZcDbPolyline", L"LWPOLYLINE"},
                                                               {L"ZcDbText", L"TEXT"},
                                                               {L"ZcDbMText", L"MTEXT"},
                                                               {L"ZcDbAttributeDefinition", L"ATTDEF"},
                                                               {L"ZcDbAttribute", L"ATTRIB"},
                                                               {L"ZcDbLeader", L"LEADER"},
                                                               {L"ZcDbHatch", L"HATCH"},
                                                               {L"ZcDbSolid", L"SOLID"},
                                                               {L"ZcDbPoint", L"POINT"}};
    // Unknown entities report their own type name, in upper case.
    if (auto* unknown = host::db::UnknownEntity::cast(const_cast<ZcDbEntity*>(e)))
        return host::db::upper(unknown->typeName());
    auto it = names.find(e->isA()->name());
    return it == names.end() ? std::wstring() : it->second;
}

/// Wildcard match without regard to case: "*" any run, "?" one character, "#" a digit,
/// "@" a letter, "," between alternatives, "`" quotes the next character.
bool wildMatch(std::wstring_view text, std::wstring_view pattern) {
    // Alternatives are split at commas. The scan skips over the character after a backquote, so
    // "A`,B" is a single alternative. An empty alternative matches only an empty text.
    size_t start = 0;
    for (;;) {
        size_t end = start;
        while (end < pattern.size() && pattern[end] != L',') {
            if (pattern[end] == L'`' && end + 1 < pattern.size())
                ++end;
            ++end;
        }
        const std::wstring_view one = pattern.substr(start, end - start);
        // Backtracking match of one alternative.
        size_t t = 0, p = 0, starP = std::wstring_view::npos, starT = 0;
        bool ok = true;
        while (t < text.size()) {
            if (p < one.size() && one[p] == L'*') {
                starP = p++;
                starT = t;
                continue;
            }
            bool step = false;
            if (p < one.size()) {
                wchar_t c = one[p];
                size_t width = 1;
                if (c == L'`' && p + 1 < one.size()) {
                    c = one[p + 1];
                    width = 2;
                    step = std::towupper(c) == std::towupper(text[t]);
                } else if (c == L'?') {
                    step = true;
                } else if (c == L'#') {
                    step = std::iswdigit(text[t]) != 0;
                } else if (c == L'@') {
                    step = std::iswalpha(text[t]) != 0;
                } else {
                    step = std::towupper(c) == std::towupper(text[t]);
                }
                if (step) {
                    p += width;
                    ++t;
                    continue;
                }
            }
            if (starP == std::wstring_view::npos) {
                ok = false;
                break;
            }
            p = starP + 1;
            t = ++starT;
        }
        // Stars left at the end of the pattern match the empty remainder.
        while (ok && p < one.size() && one[p] == L'*')
            ++p;
        if (ok && p == one.size())
            return true;
        if (end >= pattern.size())
            return false;
        start = end + 1;
    }
}

/// A filter as a tree: leaves test one group, nodes combine their children.
struct FilterNode {
    // A default node is And, so the root requires every top-level condition.
    enum class Kind { Leaf, And, Or, Not } kind = Kind::And;
    int code = 0;
    std::wstring pattern;
    std::vector<FilterNode> children;
};

/// Reads a filter list; nullopt for a list the host cannot read (an unknown group, an
/// unbalanced operator).
std::optional<FilterNode> parseFilter(const resbuf* rb) {
    // stack[0] is the implicit root And. An opener pushes a node, and a closer must match the kind
    // on top. Example: "<OR", 8 "A*", 8 "B*", "OR>" leaves the root with one Or child holding two
    // layer leaves. NOT must hold exactly one child.
    std::vector<FilterNode> stack(1);
    for (; rb && rb->restype != RTNONE; rb = rb->rbnext) {
        if (rb->restype == -4) {
            const std::wstring op = host::db::upper(host::db::safeText(rb->resval.rstring));
            if (op == L"<AND" || op == L"<OR" || op == L"<NOT") {
                FilterNode node;
                node.kind = op == L"<AND"  ? FilterNode::Kind::And
                            : op == L"<OR" ? FilterNode::Kind::Or
                                           : FilterNode::Kind::Not;
                stack.push_back(std::move(node));
                continue;
            }
            const FilterNode::Kind closing = op == L"AND>"   ? FilterNode::Kind::And
                                             : op == L"OR>"  ? FilterNode::Kind::Or
                                             : op == L"NOT>" ? FilterNode::Kind::Not
                                                             : FilterNode::Kind::Leaf;
            if (closing == FilterNode::Kind::Leaf || stack.size() < 2 || stack.back().kind != closing)
                return std::nullopt;
            if (closing == FilterNode::Kind::Not && stack.back().children.size() != 1)
                return std::nullopt;
            FilterNode done = std::move(stack.back());
            stack.pop_back();
            stack.back().children.push_back(std::move(done));
            continue;
        }
        // RTDXF0 stands for group 0. Only the groups 0 (type), 2 (block name) and 8 (layer) are
        // accepted.
        const int code = rb->restype == RTDXF0 ? 0 : rb->restype;
        if (code != 0 && code != 2 && code != 8)
            return std::nullopt;
        FilterNode leaf;
        leaf.kind = FilterNode::Kind::Leaf;
        leaf.code = code;
        leaf.pattern = host::db::safeText(rb->resval.rstring);
        stack.back().children.push_back(std::move(leaf));
    }
    if (stack.size() != 1)
        return std::nullopt;
    return std::move(stack.front());
}

std::wstring recordName(ZcDbObjectId id) {
    auto* record = host::db::peek<ZcDbSymbolTableRecord>(id);
    return record ? std::wstring(record->getNameConst()) : std::wstring();
}

// Group 2 tests only block references, through the name of their block record. Any other entity
// fails it. An empty And is true and an empty Or is false.
bool matches(const FilterNode& node, const ZcDbEntity* e) {
    switch (node.kind) {
    case FilterNode::Kind::Leaf:
        if (node.code == 0)
            return wildMatch(typeName(e), node.pattern);
        if (node.code == 8)
            return wildMatch(recordName(e->layerId()), node.pattern);
        if (auto* ref = ZcDbBlockReference::cast(const_cast<ZcDbEntity*>(e)))
            return wildMatch(recordName(ref->blockTableRecord()), node.pattern);
        return false;
    case FilterNode::Kind::And:
        return std::all_of(node.children.begin(), node.children.end(),
                           [&](const FilterNode& c) { return matches(c, e); });
    case FilterNode::Kind::Or:
        return std::any_of(node.children.begin(), node.children.end(),
                           [&](const FilterNode& c) { return matches(c, e); });
    case FilterNode::Kind::Not:
        // The parser guarantees exactly one child under Not.
        return !matches(node.children.front(), e);
    }
    return false;
}

// ---- The interactive selection ----------------------------------------------------------

const wchar_t* const kSelectPrompt = L"\nSelect objects: ";

std::vector<std::wstring> words(const std::wstring& text) {
    std::vector<std::wstring> out;
    size_t i = 0;
    while (i < text.size()) {
        while (i < text.size() && std::iswspace(text[i]))
            ++i;
        size_t start = i;
        while (i < text.size() && !std::iswspace(text[i]))
            ++i;
        if (i > start)
            out.push_back(text.substr(start, i - start));
    }
    return out;
}

/// A corner given with the answer, or asked for. Cancel ends the selection.
PromptReply corner(const std::vector<std::wstring>& parts, size_t index, const wchar_t* prompt, double out[3]) {
    if (index < parts.size()) {
        if (host::detail::parseUserPoint(parts[index], out))
            return PromptReply::Text;
        host::detail::complain(L"Invalid point.");
        return PromptReply::Enter;
    }
    for (;;) {
        std::wstring answer;
        PromptReply reply = host::detail::askLine(prompt, answer);
        if (reply != PromptReply::Text)
            return reply;
        if (host::detail::parseUserPoint(answer, out))
            return PromptReply::Text;
        host::detail::complain(L"Invalid point.");
    }
}

enum class Step { Selected, Invalid, Cancel };

/// One answer of the interactive selection: the members it names (before the filter).
Step selectionStep(const std::wstring& answer, std::vector<Member>& found) {
    // The first word picks the option, in any case. "W 0,0 10,10" gives its corners inline, while
    // "W" alone asks for both. ALL looks only at the current space, unlike mode X.
    const std::vector<std::wstring> parts = words(answer);
    const std::wstring keyword = host::db::upper(parts.front());
    if (keyword == L"ALL") {
        found = asMembers(currentSpaceEntities());
    } else if (keyword == L"L" || keyword == L"LAST") {
        found = selectLast();
    } else if (keyword == L"P" || keyword == L"PREVIOUS") {
        found = asMembers(sets().previous);
    } else if (keyword == L"W" || keyword == L"WINDOW" || keyword == L"C" || keyword == L"CROSSING") {
        double a[3], b[3];
        const PromptReply first = corner(parts, 1, L"\nSpecify first corner: ", a);
        if (first == PromptReply::Cancel)
            return Step::Cancel;
        if (first == PromptReply::Enter)
            return Step::Invalid;
        const PromptReply second = corner(parts, 2, L"\nSpecify opposite corner: ", b);
        if (second == PromptReply::Cancel)
            return Step::Cancel;
        if (second == PromptReply::Enter)
            return Step::Invalid;
        found = selectInBox(a, b, keyword[0] == L'W' ? Method::Window : Method::Crossing);
    } else {
        double p[3];
        // A picked point must be a single word, so "1, 2" splits into two words and is refused.
        if (parts.size() != 1 || !host::detail::parseUserPoint(answer, p)) {
            host::detail::complain(L"*Invalid selection*");
            host::detail::complain(L"Expects a point or Window/Last/Crossing/ALL/Previous");
            return Step::Invalid;
        }
        found = selectAtPoint(p);
    }
    return Step::Selected;
}

/// Adds what a step found; prints "N found" with the duplicates and the running total.
void addFound(SelectionSet& set, std::vector<Member>& found, const FilterNode* filter) {
    // The filter runs before counting, so N counts only matching members, duplicates included.
    // Example: a set holding 3, and a step finding 2 of which 1 is present, prints "2 found (1
    // duplicate), 4 total".
    if (filter)
        std::erase_if(found, [&](const Member& m) {
            auto* e = host::db::peek<ZcDbEntity>(m.id);
            return !e || !matches(*filter, e);
        });
    const bool hadMembers = !set.empty();
    size_t duplicates = 0;
    for (const Member& m : found)
        if (!set.add(m))
            ++duplicates;
    std::wstring line = L"\n" + std::to_wstring(found.size()) + L" found";
    if (duplicates > 0)
        line += L" (" + std::to_wstring(duplicates) + (duplicates == 1 ? L" duplicate)" : L" duplicates)");
    if (hadMembers)
        line += L", " + std::to_wstring(set.size()) + L" total";
    host::detail::writeOutput(line);
}

/// The ordinary interactive selection; single stops after the first step that selected
/// something. RTNORM, RTCAN.
int interactiveSelection(SelectionSet& set, const FilterNode* filter, bool single) {
    for (;;) {
        std::wstring answer;
        switch (host::detail::askLine(kSelectPrompt, answer)) {
        case PromptReply::Cancel:
            return RTCAN;
        case PromptReply::Enter:
            return RTNORM;
        case PromptReply::Text:
            break;
        }
        std::vector<Member> found;
        switch (selectionStep(answer, found)) {
        case Step::Cancel:
            return RTCAN;
        case Step::Invalid:
            continue;
        case Step::Selected:
            addFound(set, found, filter);
            if (single && !set.empty())
                return RTNORM;
            break;
        }
    }
}

// Links item after tail and moves tail onto it. Returning the item lets callers fill in its value.
resbuf* append(resbuf*& tail, resbuf* item) {
    tail->rbnext = item;
    tail = item;
    return item;
}

// Appends one point descriptor: a list of 0 and the world point.
void appendPointDescriptor(resbuf*& tail, const ZcGePoint3d& p) {
    append(tail, zcutNewRb(RTLB));
    append(tail, zcutNewRb(RTSHORT))->resval.rint = 0;
    resbuf* point = append(tail, zcutNewRb(RT3DPOINT));
    point->resval.rpoint[X] = p.x;
    point->resval.rpoint[Y] = p.y;
    point->resval.rpoint[Z] = p.z;
    append(tail, zcutNewRb(RTLE));
}

}  // namespace

// A filter that cannot be read fails before anything is asked. Empty mode or ":S" selects
// interactively. "X", "L", "P", "I", "W" and "C" select from code, with pt1 and pt2 as
// user-coordinate corners for W and C. An empty result gives RTERROR without naming a set or
// touching previous. The ids are copied before the set is moved away, so previous changes only
// when a set was created.
int zcedSSGet(const ZTCHAR* mode, const void* pt1, const void* pt2, const resbuf* filter, zds_name ss) {
    if (!ss)
        return RTERROR;
    std::optional<FilterNode> parsed;
    if (filter) {
        parsed = parseFilter(filter);
        if (!parsed)
            return RTERROR;
    }
    const FilterNode* f = parsed ? &*parsed : nullptr;
    const std::wstring m = host::db::upper(host::db::safeText(mode));
    SelectionSet set;
    if (m.empty() || m == L":S") {
        if (interactiveSelection(set, f, m == L":S") == RTCAN)
            return RTCAN;
    } else {
        std::vector<Member> found;
        if (m == L"X") {
            found = asMembers(drawingEntities());
        } else if (m == L"L") {
            found = selectLast();
        } else if (m == L"P") {
            found = asMembers(sets().previous);
        } else if (m == L"I") {
            // Nothing is ever selected before a command on this host.
        } else if (m == L"W" || m == L"C") {
            if (!pt1 || !pt2)
                return RTERROR;
            found = selectInBox(static_cast<const double*>(pt1), static_cast<const double*>(pt2),
                                m == L"W" ? Method::Window : Method::Crossing);
        } else {
            return RTERROR;
        }
        for (const Member& member : found)
            if (!f || matches(*f, host::db::peek<ZcDbEntity>(member.id)))
                set.add(member);
    }
    if (set.empty())
        return RTERROR;
    std::vector<ZcDbObjectId> ids;
    for (const Member& member : set.members)
        ids.push_back(member.id);
    if (!newSet(ss, std::move(set)))
        return RTERROR;
    sets().previous = std::move(ids);
    return RTNORM;
}

// Only the live set is dropped. previous keeps its ids.
int zcedSSFree(const zds_name ss) {
    if (!findSet(ss))
        return RTERROR;
    sets().live.erase(ss[1]);
    return RTNORM;
}

int zcedSSLength(const zds_name ss, Zdesk::Int32* length) {
    const SelectionSet* set = findSet(ss);
    if (!set || !length)
        return RTERROR;
    *length = static_cast<Zdesk::Int32>(set->size());
    return RTNORM;
}

// i indexes members in the order they were added, starting at 0.
int zcedSSName(const zds_name ss, Zdesk::Int32 i, zds_name entity) {
    const SelectionSet* set = findSet(ss);
    if (!set || !entity || i < 0 || static_cast<size_t>(i) >= set->size())
        return RTERROR;
    zds_name name;
    if (zcdbGetZdsName(name, set->members[static_cast<size_t>(i)].id) != Zcad::eOk)
        return RTERROR;
    entity[0] = name[0];
    entity[1] = name[1];
    return RTNORM;
}

// The list shapes are as follows. Other gives (0 ename). Pick gives (1 ename 0 (0 point)). Window
// and Crossing give (2|3 ename 0 -1) followed by (-1 and four corner descriptors). The chain is
// built with zcutNewRb and handed to the caller through rbpp.
int zcedSSNameX(resbuf** rbpp, const zds_name ss, Zdesk::Int32 i, int /*flags*/) {
    const SelectionSet* set = findSet(ss);
    if (!rbpp || !set || i < 0 || static_cast<size_t>(i) >= set->size())
        return RTERROR;
    const Member& member = set->members[static_cast<size_t>(i)];
    resbuf* head = zcutNewRb(RTLB);
    resbuf* tail = head;
    append(tail, zcutNewRb(RTSHORT))->resval.rint = static_cast<short>(member.method);
    resbuf* name = append(tail, zcutNewRb(RTENAME));
    zcdbGetZdsName(name->resval.rlname, member.id);
    switch (member.method) {
    case Method::Pick:
        append(tail, zcutNewRb(RTSHORT))->resval.rint = 0;
        appendPointDescriptor(tail, member.pick);
        append(tail, zcutNewRb(RTLE));
        break;
    case Method::Window:
    case Method::Crossing: {
        append(tail, zcutNewRb(RTSHORT))->resval.rint = 0;
        append(tail, zcutNewRb(RTSHORT))->resval.rint = -1;
        append(tail, zcutNewRb(RTLE));
        append(tail, zcutNewRb(RTLB));
        append(tail, zcutNewRb(RTSHORT))->resval.rint = -1;
        const ZcGePoint3d& a = member.corners[0];
        const ZcGePoint3d& b = member.corners[1];
        // The four corners go around the rectangle at the first corner's Z: a, then (b.x, a.y),
        // then b, then (a.x, b.y).
        for (const ZcGePoint3d& p : {a, ZcGePoint3d(b.x, a.y, a.z), b, ZcGePoint3d(a.x, b.y, a.z)})
            appendPointDescriptor(tail, p);
        append(tail, zcutNewRb(RTLE));
        break;
    }
    case Method::Other:
        append(tail, zcutNewRb(RTLE));
        break;
    }
    *rbpp = head;
    return RTNORM;
}

// A null ss makes a new set, which is empty when entity is null as well. Otherwise the entity
// joins the named set, a duplicate is left out while still returning RTNORM, and result names the
// same set.
int zcedSSAdd(const zds_name entity, const zds_name ss, zds_name result) {
    if (!result)
        return RTERROR;
    ZcDbObjectId id;
    if (entity && zcdbGetObjectId(id, entity) != Zcad::eOk)
        return RTERROR;
    if (!ss) {
        SelectionSet members;
        if (entity)
            members.add({id, Method::Other, ZcGePoint3d(), {}});
        return newSet(result, std::move(members)) ? RTNORM : RTERROR;
    }
    SelectionSet* set = findSet(ss);
    if (!set)
        return RTERROR;
    if (entity)
        set->add({id, Method::Other, ZcGePoint3d(), {}});
    result[0] = ss[0];
    result[1] = ss[1];
    return RTNORM;
}

// RTERROR also when the entity is not in the set.
int zcedSSDel(const zds_name entity, const zds_name ss) {
    SelectionSet* set = findSet(ss);
    ZcDbObjectId id;
    if (!set || !entity || zcdbGetObjectId(id, entity) != Zcad::eOk)
        return RTERROR;
    return set->remove(id) ? RTNORM : RTERROR;
}

int zcedXformSS(const zds_name ss, zds_matrix matrix) {
    const SelectionSet* set = findSet(ss);
    if (!set || !matrix)
        return RTERROR;
    ZcGeMatrix3d m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m.entry[r][c] = matrix[r][c];
    // The lengths of the first three columns are the scale factors along X, Y and Z. A scale of 2
    // on every axis passes, while 2 on X and 1 on Y, or a zero scale, is refused before any entity
    // changes. A failure on a later member leaves the earlier members transformed.
    const double sx = ZcGeVector3d(m.entry[0][0], m.entry[1][0], m.entry[2][0]).length();
    const double sy = ZcGeVector3d(m.entry[0][1], m.entry[1][1], m.entry[2][1]).length();
    const double sz = ZcGeVector3d(m.entry[0][2], m.entry[1][2], m.entry[2][2]).length();
    const double tolerance = 1e-9 * std::max({1.0, sx, sy, sz});
    if (std::fabs(sx - sy) > tolerance || std::fabs(sx - sz) > tolerance || sx == 0.0)
        return RTERROR;
    for (const Member& member : set->members) {
        ZcDbEntity* e = nullptr;
        if (zcdbOpenObject(e, member.id, ZcDb::kForWrite) != Zcad::eOk)
            return RTERROR;
        const Zcad::ErrorStatus es = e->transformBy(m);
        e->close();
        if (es != Zcad::eOk)
            return RTERROR;
    }
    return RTNORM;
}

namespace {

/// The drag waiting for its point, for dragPreview.
struct RunningDrag {
    // Present only while zcedDragGen waits for its point.
    std::vector<ZcDbObjectId> ids;
    int (*callback)(zds_point, zds_matrix) = nullptr;
};

std::optional<RunningDrag>& runningDrag() {
    static std::optional<RunningDrag> drag;
    return drag;
}

}  // namespace

bool host::dragRunning() { return runningDrag().has_value(); }

// The callback receives an identity matrix that it may overwrite. A result other than RTNORM
// yields an empty scene. Only the upper-left 2×2 and the X/Y translation reach Transform2D, so Z
// parts are dropped. Entities that fail to open are skipped.
host::render::Scene host::dragPreview(double x, double y) {
    host::render::Scene moved;
    const std::optional<RunningDrag>& drag = runningDrag();
    if (!drag)
        return moved;
    zds_matrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = r == c ? 1.0 : 0.0;
    zds_point point = {x, y, 0.0};
    if (drag->callback && drag->callback(point, m) != RTNORM)
        return moved;
    host::render::Scene scene;
    for (const ZcDbObjectId& id : drag->ids) {
        ZcDbEntity* entity = nullptr;
        if (zcdbOpenObject(entity, id, ZcDb::kForRead) != Zcad::eOk)
            continue;
        host::db::appendEntity(scene, entity);
        entity->close();
    }
    const host::render::Transform2D t{m[0][0], m[1][0], m[0][1], m[1][1], m[0][3], m[1][3]};
    host::render::appendTransformed(moved, scene, t);
    return moved;
}

// The drag is registered before the prompt so that previews made while zcedGetPoint waits see the
// set. Done clears it on every return. The prompt has no base, so keywords from zcedInitGet apply,
// and RTKWORD, RTNONE and RTCAN are returned unchanged.
int zcedDragGen(const zds_name ss, const ZTCHAR* prompt, int /*cursor*/, int (*callback)(zds_point, zds_matrix),
                zds_point result) {
    const SelectionSet* set = findSet(ss);
    if (!set || set->empty() || !result)
        return RTERROR;
    zds_point point;
    RunningDrag drag;
    for (const Member& member : set->members)
        drag.ids.push_back(member.id);
    drag.callback = callback;
    runningDrag() = std::move(drag);
    struct Done {
        ~Done() { runningDrag().reset(); }
    } done;
    const int rc = zcedGetPoint(nullptr, prompt, point);
    if (rc != RTNORM)
        return rc;
    // After the point is accepted, the callback runs once more with an identity matrix. No entity
    // is transformed here, and result receives only the point.
    if (callback) {
        zds_matrix matrix;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                matrix[r][c] = r == c ? 1.0 : 0.0;
        callback(point, matrix);
    }
    zds_point_set(point, result);
    return RTNORM;
}
