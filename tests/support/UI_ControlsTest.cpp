// The generic dialog controls: the check box's "+"/"-", the in-place combo's and edit's
// notices to their owner, the edit's keys, the combo's drop-down rows and the picture.
#include <afxwin.h>
#include <atlimage.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/Ui.h"
#include "support/UI_Button.h"
#include "support/UI_Combo.h"
#include "support/UI_Edit.h"
#include "support/UI_Messages.h"
#include "support/UI_Picture.h"

namespace {

/// The owner of the in-place editors: records the registered messages it gets.
class Owner : public CWnd {
public:
    // Holds one entry per notice, in the order they arrive; tests clear it between cases and
    // compare it as a whole.
    std::vector<std::wstring> log;
    LRESULT record(const wchar_t* name, WPARAM w) {
        // Appends the wParam after a space only when it is nonzero, so the edit's notices read
        // "edit kill 13" with its ID, while the check box's read just "check kill".
        log.push_back(std::wstring(name) + (w ? L" " + std::to_wstring(w) : L""));
        return 0;
    }
    LRESULT onCheckKill(WPARAM w, LPARAM) { return record(L"check kill", w); }
    LRESULT onComboKill(WPARAM w, LPARAM) { return record(L"combo kill", w); }
    LRESULT onComboEscape(WPARAM w, LPARAM) { return record(L"combo escape", w); }
    LRESULT onEditKill(WPARAM w, LPARAM) { return record(L"edit kill", w); }
    LRESULT onEditEscape(WPARAM w, LPARAM) { return record(L"edit escape", w); }
    DECLARE_MESSAGE_MAP()
};

// Gives each registered message of the controls its own handler, so the log names which notice
// arrived.
BEGIN_MESSAGE_MAP(Owner, CWnd)
    ON_REGISTERED_MESSAGE(WM_UI_Check_KILL, &Owner::onCheckKill)
    ON_REGISTERED_MESSAGE(WM_UI_COMBO_KILL_FOCUS, &Owner::onComboKill)
    ON_REGISTERED_MESSAGE(WM_UI_COMBO_VK_ESCAPE, &Owner::onComboEscape)
    ON_REGISTERED_MESSAGE(WM_UI_EDIT_KILL_FOCUS, &Owner::onEditKill)
    ON_REGISTERED_MESSAGE(WM_UI_EDIT_VK_ESCAPE, &Owner::onEditEscape)
END_MESSAGE_MAP()

class UI_ControlsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A visible popup window with no parent; every control below is created as its child, so
        // this window's handlers receive their notices.
        ASSERT_TRUE(owner.CreateEx(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, CRect(0, 0, 300, 200), nullptr, 0));
        // A second focusable child, ID 99, placed at y 150 below the test controls, so focusing or
        // clicking it takes the focus away from them.
        ASSERT_TRUE(elsewhere.Create(L"", WS_CHILD | WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, CRect(0, 150, 50, 170),
                                     &owner, 99));
    }
    /// A key as the user presses it where the focus is: through the message loop's filter.
    static void press(UINT key) {
        // GetFocus is read again for each message, so both the press and the release go to
        // whichever window holds the focus.
        platform::ui::deliverInput(MSG{GetFocus(), WM_KEYDOWN, key, 1, 0, {0, 0}});
        // The key-up lParam has a repeat count of 1 with the previous-state and transition bits
        // set, which is how Win32 describes a release.
        platform::ui::deliverInput(MSG{GetFocus(), WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u), 0, {0, 0}});
    }
    Owner owner;
    CButton elsewhere;
};

// A text of exactly "+" checks the box. Any other text, including "", "++" and "yes", unchecks it,
// and getText then reports the normalised "+" or "-".
TEST_F(UI_ControlsTest, CheckBoxTextPlusMeansCheckedAndAClickToggles) {
    // Constructed with the window that receives its notices; Create then places it under that same
    // window with ID 10.
    UI_CheckBox box(&owner);
    ASSERT_TRUE(box.Create(L"", WS_CHILD | WS_VISIBLE | BS_CHECKBOX, CRect(0, 0, 20, 20), &owner, 10));
    const struct {
        const wchar_t* text;
        int check;
    } cases[] = {{L"+", BST_CHECKED},
                 {L"-", BST_UNCHECKED},
                 {L"", BST_UNCHECKED},
                 {L"++", BST_UNCHECKED},
                 {L"yes", BST_UNCHECKED}};
    for (const auto& c : cases) {
        box.setText(c.text);
        EXPECT_EQ(box.getCheck(), c.check) << c.text;
        EXPECT_EQ(box.getText(), CString(c.check == BST_CHECKED ? L"+" : L"-"));
    }
    box.setText(L"+");
    // BM_CLICK goes through the button's own click handling, which flips the state and with it the
    // text.
    box.SendMessage(BM_CLICK);
    EXPECT_EQ(box.getText(), CString(L"-"));
    box.SendMessage(BM_CLICK);
    EXPECT_EQ(box.getText(), CString(L"+"));
    // The click took the focus; losing it tells the owner, once.
    elsewhere.SetFocus();
    // Two losses of focus follow the click, yet the log must hold a single notice with no wParam.
    box.SetFocus();
    elsewhere.SetFocus();
    EXPECT_EQ(owner.log, std::vector<std::wstring>{L"check kill"});
}

// Escape alone gives only the escape notice, with no kill when the click elsewhere then takes the
// focus. Return before Escape, or Tab, gives one kill notice. With no key at all, the click
// elsewhere gives nothing.
TEST_F(UI_ControlsTest, ComboSendsOnlyTheFirstOfEscapeAndLosingFocusSendsNothing) {
    const struct {
        std::vector<UINT> keys;
        std::vector<std::wstring> expected;
    } cases[] = {
        {{VK_ESCAPE}, {L"combo escape"}},
        {{VK_RETURN, VK_ESCAPE}, {L"combo kill"}},
        {{VK_TAB}, {L"combo kill"}},
        {{}, {}},
    };
    for (const auto& c : cases) {
        // The owner is shared by all cases, so its log is emptied before each new combo.
        owner.log.clear();
        // The owner passed here is null; the check below expects Create to make the parent the
        // owner. "Red" is the initial text.
        UI_Combo combo(nullptr, L"Red");
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWN, CRect(0, 0, 100, 200), &owner, 11));
        EXPECT_EQ(combo.m_owner, &owner);  // the parent became the owner
        CString text;
        combo.GetWindowText(text);
        EXPECT_EQ(text, CString(L"Red"));
        combo.SetFocus();
        for (UINT key : c.keys)
            press(key);
        // A click elsewhere.
        const RECT r{0, 0, 50, 20};
        // The press and release at (25, 10) in the button's client coordinates go through the same
        // input filter as the keys, as a real click on another control would.
        platform::ui::deliverInput(
            MSG{elsewhere.m_hWnd, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, 10), 0, {0, 0}});
        platform::ui::deliverInput(MSG{elsewhere.m_hWnd, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2, 10), 0, {0, 0}});
        // The log is compared after the click, so a kill notice sent on losing focus would show up
        // here as an extra entry.
        EXPECT_EQ(owner.log, c.expected);
    }
}

// Estimates the visible rows of the dropped list: the dropped rectangle's height less 2, divided
// by the first item's height and rounded down. For example, items 16 high in a dropped rectangle
// of 162 give (162 - 2) / 16 = 10.
int dropDownRows(CComboBox& combo) {
    CRect dropped;
    combo.GetDroppedControlRect(&dropped);
    return (dropped.Height() - 2) / combo.GetItemHeight(0);
}

// fillItems must load every item and size the drop-down to the smaller of the item count and 10: 3
// gives 3, 25 and 10 give 10, 1 gives 1.
TEST_F(UI_ControlsTest, FillItemsShowsAsManyRowsAsItemsUpToTen) {
    const struct {
        int items;
        int rows;
    } cases[] = {{3, 3}, {25, 10}, {10, 10}, {1, 1}};
    for (const auto& c : cases) {
        UI_Combo combo(&owner, L"");
        // Created 100 wide and 20 high at (10, 20) in the owner; the resize must keep that corner
        // and that width.
        ASSERT_TRUE(combo.Create(WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, CRect(10, 20, 110, 40), &owner, 12));
        UI_StringArray items;
        for (int i = 0; i < c.items; ++i)
            items.Add(CString(L"Item ") + std::to_wstring(i).c_str());
        combo.fillItems(items);
        EXPECT_EQ(combo.GetCount(), c.items);
        EXPECT_EQ(dropDownRows(combo), c.rows) << c.items;
        CRect rect;
        combo.GetWindowRect(&rect);
        // GetWindowRect gives screen coordinates; converting to the owner's client area lets them
        // be compared with the Create rectangle.
        owner.ScreenToClient(&rect);
        EXPECT_EQ(rect.TopLeft(), CPoint(10, 20));  // position and width stay
        EXPECT_EQ(rect.Width(), 100);
    }
}

// Enter and a loss of focus each send a kill notice carrying the ID 13, and Escape sends an escape
// notice, so the log holds kill, kill, escape in that order.
TEST_F(UI_ControlsTest, EditSendsKillFocusOnEnterAndAgainWhenTheFocusLeaves) {
    UI_Edit edit(&owner, L"Exit");
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(0, 0, 100, 20), &owner, 13));
    int start = -1, end = -1;
    edit.GetSel(start, end);
    EXPECT_EQ(edit.getText(), CString(L"Exit"));
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);  // all of the initial text is selected
    edit.SetFocus();
    // Return while editing produces the first kill notice before the focus moves.
    press(VK_RETURN);
    elsewhere.SetFocus();
    edit.SetFocus();
    // Escape after the focus has come back yields the escape notice and, as the log shows, no
    // further kill.
    press(VK_ESCAPE);
    EXPECT_EQ(owner.log, (std::vector<std::wstring>{L"edit kill 13", L"edit kill 13", L"edit escape 13"}));
}

// WM_CTLCOLOREDIT is sent to the owner as Windows sends it to a parent, with the edit's handle in
// lParam; the colours checked below are the edit's own settings.
TEST_F(UI_ControlsTest, EditColoursComeFromItsOwnReflectedControlColour) {
    UI_Edit edit(&owner, L"x");
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &owner, 16));
    // A memory DC compatible with the screen takes the mode and colours the answer sets, so they
    // can be read back afterwards.
    HDC dc = CreateCompatibleDC(nullptr);
    auto ask = [&] {
        return reinterpret_cast<HBRUSH>(
            owner.SendMessage(WM_CTLCOLOREDIT, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(edit.m_hWnd)));
    };
    // Background 1: transparent, no brush of its own (the owner's default answers).
    edit.m_textColor = RGB(200, 0, 0);
    // With only the text colour set, the answer sets that text colour and a transparent mode, and
    // m_brush is still not made.
    ask();
    EXPECT_EQ(GetBkMode(dc), TRANSPARENT);
    EXPECT_EQ(GetTextColor(dc), RGB(200, 0, 0));
    EXPECT_EQ(edit.m_brush.GetSafeHandle(), nullptr);
    // Once a background colour is set, the answer is a solid brush of that colour held in m_brush,
    // and the DC's background colour matches it.
    edit.m_backColor = RGB(255, 255, 0);
    HBRUSH brush = ask();
    ASSERT_NE(brush, nullptr);
    EXPECT_EQ(brush, static_cast<HBRUSH>(edit.m_brush.GetSafeHandle()));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 0));
    LOGBRUSH logical{};
    // GetObjectW fills a LOGBRUSH and returns its size, which lets the brush's colour be checked
    // directly.
    ASSERT_EQ(GetObjectW(brush, sizeof logical, &logical), static_cast<int>(sizeof logical));
    EXPECT_EQ(logical.lbColor, RGB(255, 255, 0));
    // Each answer replaces the previous brush.
    EXPECT_NE(ask(), nullptr);
    DeleteDC(dc);
}

// After each key the selection must collapse to the caret. Delete removes the selection or the
// next character. Left goes one before the selection's start and Right one past its end, kept
// within 0 and 3: 1-3 with Left gives 0, and 0-2 with Right gives 3.
TEST_F(UI_ControlsTest, EditKeysMoveTheCaretAndDeleteAsDescribed) {
    const struct {
        int start, end;
        UINT key;
        const wchar_t* text;
        int caret;
    } cases[] = {
        {3, 3, VK_DELETE, L"abc", 3},  // at the end: nothing changes
        {0, 0, VK_DELETE, L"bc", 0},   // at the start: the first character goes
        {1, 2, VK_DELETE, L"ac", 1},   // a selection goes
        {2, 2, VK_LEFT, L"abc", 1},   {1, 3, VK_LEFT, L"abc", 0},  {0, 3, VK_LEFT, L"abc", 0},  // never before the text
        {0, 0, VK_LEFT, L"abc", 0},                                                             // passed on to the box
        {1, 1, VK_RIGHT, L"abc", 2},  {0, 2, VK_RIGHT, L"abc", 3}, {3, 3, VK_RIGHT, L"abc", 3},  // passed on to the box
    };
    for (const auto& c : cases) {
        // A fresh edit holding "abc" for each case, so every row starts from the same text.
        UI_Edit edit(&owner, L"abc");
        ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE, CRect(0, 0, 100, 20), &owner, 14));
        edit.SetFocus();
        // The selection is set after SetFocus, so it is in place when the key arrives.
        edit.SetSel(c.start, c.end);
        press(c.key);
        int start = -1, end = -1;
        edit.GetSel(start, end);
        EXPECT_EQ(edit.getText(), CString(c.text)) << c.start << "-" << c.end << " key " << c.key;
        EXPECT_EQ(start, c.caret) << c.start << "-" << c.end << " key " << c.key;
        EXPECT_EQ(end, c.caret);
    }
}

// A 200 by 100 red image shown in a 100 by 100 frame scales by 0.5 to 100 by 50 and is centred
// vertically. (100 - 50) / 2 puts its top at row 25, so rows 25 to 74 are red and the rest white.
TEST_F(UI_ControlsTest, APictureTwiceAsWideAsHighFillsTheWidthCentredOnWhite) {
    const std::string folder = ::testing::TempDir();
    const std::wstring file = L"Z:" + std::wstring(folder.begin(), folder.end()) + L"wide.png";
    {
        CImage wide;
        // The image is 24 bits per pixel, filled pixel by pixel with RGB(200, 0, 0), which reads
        // back as 0xC80000 in the pixel buffer.
        ASSERT_TRUE(wide.Create(200, 100, 24));
        for (int y = 0; y < 100; ++y)
            for (int x = 0; x < 200; ++x)
                wide.SetPixel(x, y, RGB(200, 0, 0));
        // CImage picks PNG from the extension. The image is saved inside its own scope, so the
        // CImage is destroyed before the control loads the file.
        ASSERT_TRUE(SUCCEEDED(wide.Save(file.c_str())));
    }
    UI_Picture picture;
    ASSERT_TRUE(picture.Create(L"", WS_CHILD | WS_VISIBLE | SS_BLACKFRAME, CRect(0, 0, 100, 100), &owner, 15));
    picture.showImage(file.c_str());
    // The platform layer's record of what was drawn into the control's window, row by row, 100
    // pixels wide here.
    const platform::ui::Pixels* shown = platform::ui::drawnPixels(picture.m_hWnd);
    ASSERT_NE(shown, nullptr);
    ASSERT_EQ(shown->width, 100);
    ASSERT_EQ(shown->height, 100);
    // Masks off the top byte, so only the red, green and blue parts are compared.
    auto at = [shown](int x, int y) { return shown->argb[static_cast<size_t>(y) * 100 + x] & 0xFFFFFF; };
    const uint32_t white = 0xFFFFFF, red = 0xC80000;
    // Checks the left edge, the middle and the right edge, each just above and below the band's
    // borders at 25 and 75.
    for (int x : {0, 50, 99}) {
        EXPECT_EQ(at(x, 10), white) << x;
        EXPECT_EQ(at(x, 24), white) << x;
        EXPECT_EQ(at(x, 25), red) << x;
        EXPECT_EQ(at(x, 74), red) << x;
        EXPECT_EQ(at(x, 75), white) << x;
        EXPECT_EQ(at(x, 90), white) << x;
    }
    picture.showImage(L"Z:\\no\\such\\picture.png");
    shown = platform::ui::drawnPixels(picture.m_hWnd);
    EXPECT_EQ(at(50, 50), white);
    // Deletes the saved image through the narrow form of the same folder path.
    std::remove((folder + "wide.png").c_str());
}

}  // namespace
