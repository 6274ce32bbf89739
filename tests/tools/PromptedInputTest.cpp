// Tests of the prompted-input classes: KWordSelector (a point or a keyword), DistSelector (a
// distance with a default) and the colour picker, answered as a user at the host would.
#include "CadTestSupport.h"
#include "support/UI_ColorPicker.h"
#include "tools/DistSelector.h"
#include "tools/KWordSelector.h"

#include <zcedads.h>

#include "host/Ucs.h"

namespace {

using cadtest::CadTest;

class PromptedInputTest : public CadTest {
protected:
    // Size is keyword 0 and Color keyword 1, in the order they are added.
    KWordSelector startSelector() {
        KWordSelector selector(L"\nSpecify start point or one of options");
        selector.addKeyword(L"Size");
        selector.addKeyword(L"Color");
        return selector;
    }
};

// Without keywords, get returns -5004 before prompting: nothing is printed and the fed answer
// stays queued.
TEST_F(PromptedInputTest, SelectorWithoutKeywordsFailsWithoutAsking) {
    session->feed({L"1,1"});
    KWordSelector selector(L"\nPick");
    EXPECT_EQ(selector.get(), -5004);
    EXPECT_EQ(takeTranscript(), L"");
    EXPECT_EQ(session->pendingInput(), 1u);
}

// Color, color, COL and c all make get return -5005, with keyword set to the declared spelling
// "Color". indexOfKeyword itself compares exactly, so "color" gives -1.
TEST_F(PromptedInputTest, KeywordsMatchInAnyCaseAndByTheirAbbreviation) {
    for (const wchar_t* answer : {L"Color", L"color", L"COL", L"c"}) {
        SCOPED_TRACE(testing::Message() << answer);
        session->feed({answer});
        KWordSelector selector = startSelector();
        EXPECT_EQ(selector.get(), -5005);
        EXPECT_EQ(selector.keyword, L"Color");
        EXPECT_EQ(selector.indexOfKeyword(selector.keyword), 1);
    }
    EXPECT_EQ(startSelector().indexOfKeyword(L"color"), -1);
}

TEST_F(PromptedInputTest, PromptShowsTheKeywordsAndABadAnswerIsAskedAgain) {
    // "north" is neither a point nor a keyword, so the message is printed. The prompt, with
    // "[Size/Color]:" appended, is shown again before 3,4 is taken.
    session->feed({L"north", L"3,4"});
    KWordSelector selector = startSelector();
    EXPECT_EQ(selector.get(), 5002);
    EXPECT_EQ(selector.point, ZcGePoint3d(3, 4, 0));
    EXPECT_EQ(takeTranscript(),
              L"\n\nSpecify start point or one of options[Size/Color]:north"
              L"\nPoint or option keyword required."
              L"\n\nSpecify start point or one of options[Size/Color]:3,4");
}

// UCS (10,0) under the pi/2 rotation about (100,0,0) comes back as world (100,10).
TEST_F(PromptedInputTest, PickedPointIsInWorldCoordinatesUnderARotatedUcs) {
    const double origin[3] = {100, 0, 0};
    ASSERT_TRUE(host::setCurrentUcs(host::Ucs::rotated(origin, 1.5707963267948966)));
    session->feed({L"10,0"});
    KWordSelector selector = startSelector();
    EXPECT_EQ(selector.get(), 5002);
    EXPECT_NEAR(selector.point.x, 100, 1e-9);
    EXPECT_NEAR(selector.point.y, 10, 1e-9);
}

TEST_F(PromptedInputTest, EnterAndEscapeComeBackAsTheHostGivesThem) {
    // Enter gives 5000 and Escape gives -5002; a third get with nothing queued also gives -5002.
    session->feed({L"", L"ESC"});
    KWordSelector selector = startSelector();
    EXPECT_EQ(selector.get(), 5000);
    EXPECT_EQ(selector.get(), -5002);
    EXPECT_EQ(selector.get(), -5002);  // input ran out
}

TEST_F(PromptedInputTest, DistanceAnswers) {
    struct Case {
        std::vector<std::wstring_view> answers;
        int result;
        double value;
        const wchar_t* transcript;
    };
    // The default <0.000000> is shown with each prompt. Two points give the distance between them,
    // so (0,0) to (3,4) gives 5. The answers -5 and "wide" are refused, each with its own message,
    // and the prompt is asked again.
    const Case cases[] = {
        {{L""}, 5100, 0.0, L"\nSpecify width:<0.000000>"},
        {{L"25"}, 5100, 25.0, L"\nSpecify width:<0.000000>25"},
        {{L"0,0", L"3,4"}, 5100, 5.0, L"\nSpecify width:<0.000000>0,0\nSpecify second point: 3,4"},
        {{L"-5", L"wide", L"2.5"},
         5100,
         2.5,
         L"\nSpecify width:<0.000000>-5\nValue must be positive."
         L"\nSpecify width:<0.000000>wide\nRequires numeric distance or second point."
         L"\nSpecify width:<0.000000>2.5"},
        {{L"ESC"}, -5002, 0.0, L"\nSpecify width:<0.000000>*Cancel*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.transcript);
        // Each answer is queued by its own feed call.
        for (std::wstring_view answer : c.answers)
            session->feed({answer});
        DistSelector width(L"\nSpecify width");
        EXPECT_EQ(width.get(), c.result);
        EXPECT_EQ(width.value, c.value);
        EXPECT_EQ(takeTranscript(), c.transcript);
    }
}

TEST_F(PromptedInputTest, ColourPickerAnswers) {
    struct Case {
        int stored;
        std::vector<std::wstring_view> answers;
        int picked;
    };
    // Escape, no input and Enter each keep the stored 104, while a stored -3 with Escape gives 0.
    // The answers 300, red, 0 and 256 are refused until 9 is given. In every case colorIndex must
    // keep the stored value.
    const Case cases[] = {
        {104, {L"1"}, 1},  {104, {L"ESC"}, 104}, {104, {}, 104},
        {104, {L""}, 104}, {-3, {L"ESC"}, 0},    {7, {L"300", L"red", L"0", L"256", L"9"}, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picked);
        for (std::wstring_view answer : c.answers)
            session->feed({answer});
        UI_ColorPicker picker{c.stored};
        EXPECT_EQ(picker.pickColorIndex(), c.picked);
        EXPECT_EQ(picker.colorIndex, c.stored);
        // Every fed answer must be used up, so a refused answer leads to another prompt rather
        // than ending the pick.
        EXPECT_EQ(session->pendingInput(), 0u);
    }
    // Drops the earlier cases' output before the transcript check.
    takeTranscript();
    session->feed({L"abc", L"3"});
    EXPECT_EQ(UI_ColorPicker{5}.pickColorIndex(), 3);
    // The dialog's log gives the starting colour, the refusal of abc with its reason, and the
    // accepted 3.
    EXPECT_EQ(takeTranscript(),
              L"[ColorDialog] color=5 layer=5\n"
              L"[ColorDialog] refused \"abc\": a colour index from 1 to 255 is required\n"
              L"[ColorDialog] OK color=3\n");
}

}  // namespace
