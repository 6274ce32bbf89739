// Tests of selectObjects, SSGet and ResBuf: the selected ids and their order, the pick
// style kept under control on every path, and the result-buffer lists a ResBuf builds.
#include "CadTestSupport.h"
#include "cad/ResBuf.h"
#include "cad/SSGet.h"

#include <zcedads.h>
#include <zcutads.h>

#include "support/ZWVariable.h"

namespace {

using cadtest::CadTest;

class CadSelectionTest : public CadTest {
protected:
    void SetUp() override {
        CadTest::SetUp();
        for (int i = 0; i < 3; ++i)
            lines.append(append(new ZcDbLine(ZcGePoint3d(i * 10, 0, 0), ZcGePoint3d(i * 10 + 5, 0, 0))));
    }
    ZcDbObjectIdArray lines;
};

/// Reads "PICKSTYLE" while the host asks for the selection: the answer source runs then.
int pickStyleDuringSelection(host::Session& session, std::initializer_list<std::wstring_view> answers,
                             ZcDbObjectIdArray& selected) {
    // Stays -1 if the host never asks for a line.
    int during = -1;
    std::vector<std::wstring> pending(answers.begin(), answers.end());
    size_t next = 0;
    // The source reads PICKSTYLE each time the host asks for an answer, so the value returned is
    // the one seen at the last request. Returning false once the answers are used up ends the
    // input.
    session.setInteractiveSource([&](std::wstring& line) {
        during = ZWVariable(L"PICKSTYLE").getInt();
        if (next == pending.size())
            return false;
        line = pending[next++];
        return true;
    });
    selected = selectObjects(0);
    // The lambda captures locals of this function by reference. Clearing the source keeps later
    // prompts from calling it after those locals are gone.
    session.setInteractiveSource(nullptr);
    return during;
}

TEST_F(CadSelectionTest, PickStyleIsZeroWhileSelectingAndRestoredAfterEveryOutcome) {
    struct Case {
        std::initializer_list<std::wstring_view> answers;
        int count;
    };
    // "ALL" then Enter selects all three lines, and "ALL" then "ESC" cancels and selects nothing.
    // A lone Enter selects nothing. An empty list makes the source refuse at once, yet it has
    // still read PICKSTYLE by then.
    const Case cases[] = {{{L"ALL", L""}, 3}, {{L"ALL", L"ESC"}, 0}, {{L""}, 0}, {{}, 0}};
    for (const Case& c : cases) {
        // Each case starts from 3, so the check after the call shows the value was restored rather
        // than left at 0.
        ASSERT_TRUE(setIntVar(L"PICKSTYLE", 3));
        ZcDbObjectIdArray selected;
        EXPECT_EQ(pickStyleDuringSelection(*session, c.answers, selected), 0);
        EXPECT_EQ(selected.length(), c.count);
        // The grow length is expected to be 8 on every outcome, the empty ones included.
        EXPECT_EQ(selected.growLength(), 8);
        EXPECT_EQ(ZWVariable(L"PICKSTYLE").getInt(), 3);
    }
}

TEST_F(CadSelectionTest, SelectedIdsFollowThePickingOrder) {
    session->feed({L"22,0", L"2,0", L"12,0", L""});
    ZcDbObjectIdArray selected = selectObjects(0);
    ASSERT_EQ(selected.length(), 3);
    EXPECT_EQ(selected[0], lines[2]);
    EXPECT_EQ(selected[1], lines[0]);
    EXPECT_EQ(selected[2], lines[1]);
    // The first pick is echoed after the prompt and followed by the running count.
    EXPECT_NE(takeTranscript().find(L"Select objects: 22,0\n1 found"), std::wstring::npos);
}

TEST_F(CadSelectionTest, CollectTakesThePickPointAndModesGiveTheirTexts) {
    // Mode 5 has no mode text (see the table below), so zcedSSGet gets a null mode and reads the
    // feed as an interactive pick.
    SSGet selection(5);
    session->feed({L"12,0", L""});
    zds_name set;
    ASSERT_EQ(zcedSSGet(selection.modeText(), nullptr, nullptr, nullptr, set), RTNORM);
    // A result of 0 means collect filled ids and took the point of the pick, which was 12,0.
    EXPECT_EQ(selection.collect(set), 0);
    zcedSSFree(set);
    EXPECT_EQ(selection.ids.length(), 1);
    EXPECT_EQ(selection.pickPoint[0], 12.0);
    EXPECT_EQ(selection.collect(set), 3);  // a freed set has no member 0

    // Modes 0, 5 and 9 give no text; every other listed mode maps to one host mode string.
    const struct {
        int mode;
        const wchar_t* text;
    } modes[] = {{1, L"X"}, {2, L"I"},    {3, L"C"},    {4, L":S"},  {6, L"L"},
                 {7, L"W"}, {0, nullptr}, {5, nullptr}, {9, nullptr}};
    for (const auto& m : modes) {
        SSGet other(m.mode);
        // A null text is mapped to "(none)" on both sides because std::wstring cannot be built
        // from a null pointer.
        EXPECT_EQ(std::wstring(other.modeText() ? other.modeText() : L"(none)"),
                  std::wstring(m.text ? m.text : L"(none)"));
    }
}

std::vector<std::pair<int, std::wstring>> itemsOf(const resbuf* rb) {
    std::vector<std::pair<int, std::wstring>> out;
    // Only types -4, 0 and RTSTR hold a string in the union, so only those are read as rstring;
    // every other item gets an empty text.
    for (; rb; rb = rb->rbnext)
        out.emplace_back(rb->restype, rb->restype == -4 || rb->restype == 0 || rb->restype == RTSTR
                                          ? std::wstring(rb->resval.rstring)
                                          : std::wstring());
    return out;
}

TEST_F(CadSelectionTest, ResBufBuildsFilterGroupsAndValues) {
    {
        ResBuf empty;
        // A ResBuf with nothing appended gives a null list.
        EXPECT_EQ(empty.get(), nullptr);
    }
    ResBuf filter;
    filter.beginOr();
    filter.appendText(0, L"INSERT");
    filter.endOr();
    // The group markers are -4 items whose texts are "<OR" and "OR>", around the filtered value.
    const std::vector<std::pair<int, std::wstring>> expected = {{-4, L"<OR"}, {0, L"INSERT"}, {-4, L"OR>"}};
    EXPECT_EQ(itemsOf(filter.get()), expected);
    // The list works as a selection filter: no line is a block reference.
    zds_name set;
    // RTERROR here means the filter matched no entity: only lines exist.
    EXPECT_EQ(zcedSSGet(L"X", nullptr, nullptr, filter.get(), set), RTERROR);

    ResBuf values;
    values.beginAnd();
    values.beginNot();
    values.appendString(L"text");
    values.appendReal(2.5);
    // 70000 does not fit in a short; the test expects the stored value to equal 70000 cast to
    // short, so the value is narrowed, not clamped.
    values.appendShort(70000);
    values.appendPoint(1, 2, 3);
    values.appendEntityName(lines[1]);
    values.endNot();
    values.endAnd();
    // This is appended after both groups are closed, so it becomes the last item, held as tail.
    values.appendSelectionSet(lines);
    const resbuf* rb = values.get();
    std::vector<int> types;
    for (const resbuf* it = rb; it; it = it->rbnext)
        types.push_back(it->restype);
    // There are two opening markers, five values, two closing markers and then the selection set.
    EXPECT_EQ(types, (std::vector<int>{-4, -4, RTSTR, RTREAL, RTSHORT, RTPOINT, RTENAME, -4, -4, RTPICKS}));
    EXPECT_EQ(values.tail->restype, RTPICKS);
    // Four steps from the head reach the fifth item, the RTSHORT.
    EXPECT_EQ(rb->rbnext->rbnext->rbnext->rbnext->resval.rint, static_cast<short>(70000));
    ZcDbObjectId named;
    // Six steps reach the RTENAME item, and its name converts back to the id of the middle line.
    EXPECT_EQ(zcdbGetObjectId(named, rb->rbnext->rbnext->rbnext->rbnext->rbnext->rbnext->resval.rlname), Zcad::eOk);
    EXPECT_EQ(named, lines[1]);
    Zdesk::Int32 length = 0;
    // The RTPICKS item holds a real selection set of all three lines.
    EXPECT_EQ(zcedSSLength(values.tail->resval.rlname, &length), RTNORM);
    EXPECT_EQ(length, 3);
    zcedSSFree(values.tail->resval.rlname);
}

}  // namespace
