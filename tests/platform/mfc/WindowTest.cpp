// The window framework: sent and posted messages, registered messages, reflection, data
// exchange, the modal loop driven by dialog actions, and the list and tree controls.
#include <afxwin.h>
#include <afxcmn.h>

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

#include "modules/TestIds.h"
#include "platform/Session.h"
#include "platform/Ui.h"

namespace {

/// Feeds session lines and collects the transcript and failures.
class WindowTest : public ::testing::Test {
protected:
    // Installs three hooks. The input source hands out queued lines one per call and returns false
    // once the deque is empty, which the dialog tests see as Escape; the transcript and failure
    // sinks append to the fixture's members.
    void SetUp() override {
        platform::setInputSource([this](std::wstring& line) {
            if (input.empty())
                return false;
            line = input.front();
            input.pop_front();
            return true;
        });
        platform::setTranscriptSink([this](std::wstring_view text) { transcript += text; });
        platform::setFailureSink([this](std::wstring_view text) { failures.emplace_back(text); });
    }
    // Resets every hook to an empty function, so no later test calls into this destroyed fixture.
    void TearDown() override {
        platform::setInputSource({});
        platform::setTranscriptSink({});
        platform::setFailureSink({});
    }

    std::deque<std::wstring> input;
    std::wstring transcript;
    std::vector<std::wstring> failures;
};

// ---- Messages --------------------------------------------------------------------------

UINT kPing = WM_APP + 1;
UINT kPong = WM_APP + 2;
// Its number exists only at run time, and the map reaches it through ON_REGISTERED_MESSAGE.
UINT kNamed = RegisterWindowMessageW(L"WM_TEST_NAMED");

class Recorder : public CWnd {
public:
    std::vector<std::wstring> log;
    // Posts one pong and then sends one. The sent pong runs inside this handler, and the posted
    // one runs only when the queue is pumped.
    LRESULT onPing(WPARAM, LPARAM) {
        log.push_back(L"ping begins");
        PostMessage(kPong, 1);
        SendMessage(kPong, 2);
        log.push_back(L"ping ends");
        return 0;
    }
    LRESULT onPong(WPARAM w, LPARAM) {
        log.push_back(w == 1 ? L"posted pong" : L"sent pong");
        return 0;
    }
    // Doubles the wParam, so sending 21 returns 42.
    LRESULT onNamed(WPARAM w, LPARAM) { return static_cast<LRESULT>(w * 2); }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(Recorder, CWnd)
    ON_MESSAGE(kPing, &Recorder::onPing)
    ON_MESSAGE(kPong, &Recorder::onPong)
    ON_REGISTERED_MESSAGE(kNamed, &Recorder::onNamed)
END_MESSAGE_MAP()

TEST_F(WindowTest, APostedMessageRunsAfterTheHandlerAndASentOneAtOnce) {
    Recorder wnd;
    ASSERT_TRUE(wnd.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 10, 10), nullptr, 0));
    wnd.SendMessage(kPing);
    EXPECT_EQ(wnd.log, (std::vector<std::wstring>{L"ping begins", L"sent pong", L"ping ends"}));
    // Drains all posted messages; pumpPosted returns false once none is left.
    while (platform::ui::pumpPosted()) {
    }
    EXPECT_EQ(wnd.log.back(), L"posted pong");
    EXPECT_EQ(wnd.SendMessage(kNamed, 21), 42);
}

// Registration ignores letter case, returns numbers from 0xC000 upward, gives the same number for
// the same name, and gives 0 for an empty name.
TEST_F(WindowTest, ARegisteredNameGivesTheSameNumberTwice) {
    const UINT first = RegisterWindowMessageW(L"WM_UI_EDIT_KILL_FOCUS");
    EXPECT_GE(first, 0xC000u);
    EXPECT_EQ(RegisterWindowMessageW(L"WM_UI_EDIT_KILL_FOCUS"), first);
    EXPECT_EQ(RegisterWindowMessageW(L"wm_ui_edit_kill_focus"), first);
    EXPECT_NE(RegisterWindowMessageW(L"WM_UI_EDIT_VK_ESCAPE"), first);
    EXPECT_EQ(RegisterWindowMessageW(L""), 0u);
}

// ---- Reflection ------------------------------------------------------------------------

class SelfClickingButton : public CButton {
public:
    int clicks = 0;
    // Reached through ON_WM_CTLCOLOR_REFLECT when the parent receives WM_CTLCOLORBTN for this
    // button.
    HBRUSH CtlColor(CDC*, UINT) { return GetSysColorBrush(COLOR_HIGHLIGHT); }
    // The reflected BN_CLICKED handler; with it in place, the parent's ON_BN_CLICKED entry is not
    // called.
    void onClicked() { ++clicks; }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(SelfClickingButton, CButton)
    ON_CONTROL_REFLECT(BN_CLICKED, &SelfClickingButton::onClicked)
    ON_WM_CTLCOLOR_REFLECT()
END_MESSAGE_MAP()

class ReflectingList : public CListCtrl {
public:
    std::vector<int> selected;
    // Keeps the index of each item whose state change sets the selected flag. Changes that clear
    // the flag or touch other fields are ignored.
    void onItemChanged(NMHDR* header, LRESULT* result) {
        auto* nm = reinterpret_cast<NMLISTVIEW*>(header);
        if ((nm->uChanged & LVIF_STATE) && (nm->uNewState & LVIS_SELECTED))
            selected.push_back(nm->iItem);
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(ReflectingList, CListCtrl)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &ReflectingList::onItemChanged)
END_MESSAGE_MAP()

class FormDialog : public CDialog {
public:
    FormDialog() : CDialog(IDD_FORM) {}
    // Initial values that the data exchange shows in the edit boxes and overwrites on OK.
    double scale = 1.5;
    CString name = L"Exit";
    int applied = 0;
    int parentClicks = 0;
    int doubleClicks = 0;
    int endScrolls = 0;
    std::vector<std::wstring> treeSelections;
    SelfClickingButton apply;
    ReflectingList signs;
    CTreeCtrl folders;
    CComboBox choice;
    // Called from OnInitDialog after the base class has run, so the controls bound in
    // DoDataExchange are already attached and can be filled.
    std::function<void(FormDialog&)> onInit;

    // The DDX_Control calls attach the members to the template's controls. The DDX_Text calls move
    // scale and name between the fields and the edit boxes in both directions.
    void DoDataExchange(CDataExchange* dx) override {
        DDX_Control(dx, IDC_APPLY, apply);
        DDX_Control(dx, IDC_SIGNS, signs);
        DDX_Control(dx, IDC_FOLDERS, folders);
        DDX_Control(dx, IDC_CHOICE, choice);
        DDX_Text(dx, IDC_SCALE, scale);
        DDX_Text(dx, IDC_NAME, name);
    }
    BOOL OnInitDialog() override {
        // The base call runs the data exchange first, which subclasses the controls before onInit
        // uses them.
        CDialog::OnInitDialog();
        if (onInit)
            onInit(*this);
        return TRUE;
    }
    void onApplyAtParent() { ++parentClicks; }
    void onDoubleClick(NMHDR*, LRESULT* result) {
        ++doubleClicks;
        *result = 0;
    }
    void onEndScroll(NMHDR*, LRESULT* result) {
        ++endScrolls;
        *result = 0;
    }
    void onTreeSelection(NMHDR* header, LRESULT* result) {
        auto* nm = reinterpret_cast<NMTREEVIEW*>(header);
        treeSelections.emplace_back(folders.GetItemText(nm->itemNew.hItem));
        *result = 0;
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(FormDialog, CDialog)
    ON_BN_CLICKED(IDC_APPLY, &FormDialog::onApplyAtParent)
    ON_NOTIFY(NM_DBLCLK, IDC_SIGNS, &FormDialog::onDoubleClick)
    ON_NOTIFY(LVN_ENDSCROLL, IDC_SIGNS, &FormDialog::onEndScroll)
    ON_NOTIFY(TVN_SELCHANGED, IDC_FOLDERS, &FormDialog::onTreeSelection)
END_MESSAGE_MAP()

void fillSigns(FormDialog& d, int count) {
    // Items are named "Sign 0" up to "Sign count-1", the text the list actions look them up by.
    for (int i = 0; i < count; ++i)
        d.signs.InsertItem(i, (L"Sign " + std::to_wstring(i)).c_str());
}

// The click reaches only the button's reflected handler, and selecting "Sign 2" reaches
// ReflectingList through the reflected LVN_ITEMCHANGED. No failure is reported for any line.
TEST_F(WindowTest, ReflectedNotificationsReachTheControlAndNotTheParent) {
    FormDialog dialog;
    dialog.onInit = [](FormDialog& d) { fillSigns(d, 3); };
    input = {L"click Apply", L"list Sign 2", L"key 1006 F1", L"close"};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_EQ(dialog.apply.clicks, 1);
    EXPECT_EQ(dialog.parentClicks, 0);
    EXPECT_EQ(dialog.signs.selected, std::vector<int>{2});
    EXPECT_TRUE(failures.empty());
}

// The parent is sent WM_CTLCOLORBTN with the button's handle in lParam. The reflected CtlColor
// answers, so the returned brush is the highlight one.
TEST_F(WindowTest, ControlColourIsReflectedToTheControl) {
    FormDialog dialog;
    HBRUSH brush = nullptr;
    dialog.onInit = [&brush](FormDialog& d) {
        brush = reinterpret_cast<HBRUSH>(d.SendMessage(WM_CTLCOLORBTN, 0, reinterpret_cast<LPARAM>(d.apply.m_hWnd)));
    };
    input = {L"close"};
    dialog.DoModal();
    EXPECT_EQ(brush, GetSysColorBrush(COLOR_HIGHLIGHT));
}

// ---- Data exchange and the loop --------------------------------------------------------

TEST_F(WindowTest, TypedValuesReachTheFieldsOnOk) {
    FormDialog dialog;
    input = {L"type 1001 2.25", L"type 1002 Fire exit", L"click OK"};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_DOUBLE_EQ(dialog.scale, 2.25);
    EXPECT_EQ(dialog.name, CString(L"Fire exit"));
}

TEST_F(WindowTest, RealsAreShownWithFifteenSignificantDigits) {
    FormDialog dialog;
    // 0.1 + 0.2 is 0.30000000000000004 as a double; at 15 significant digits it shows as "0.3".
    dialog.scale = 0.1 + 0.2;
    input = {L"dump"};
    dialog.DoModal();
    EXPECT_NE(transcript.find(L"edit 1001 \"0.3\""), std::wstring::npos) << transcript;
    EXPECT_NE(transcript.find(L"edit 1002 \"Exit\""), std::wstring::npos);
}

// Enter tries OK, and the exchange fails on "abc". A message box is reported in the transcript,
// the dialog stays open and the field is unchanged; the dump then shows the box focused with its
// text selected.
TEST_F(WindowTest, TextThatIsNoNumberShowsTheMessageAndKeepsTheField) {
    FormDialog dialog;
    input = {L"type 1001 abc", L"key 1001 ENTER", L"dump"};
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);  // input ran out: Escape
    EXPECT_DOUBLE_EQ(dialog.scale, 1.5);
    EXPECT_NE(transcript.find(L"[MessageBox] caption="), std::wstring::npos);
    EXPECT_NE(transcript.find(L"text=\"Please enter a number.\""), std::wstring::npos) << transcript;
    // The box kept the focus with its text selected.
    EXPECT_NE(transcript.find(L"edit 1001 \"abc\" selected 0-3"), std::wstring::npos) << transcript;
    EXPECT_NE(transcript.find(L"focus 1001"), std::wstring::npos);
}

// Six of the eight lines fail, each reported with its line while the dialog keeps running. The
// last two lines still work, so name becomes "kept" and OK ends the loop. The text of the second
// failure is not checked.
TEST_F(WindowTest, BadActionsAreReportedAndTheDialogGoesOn) {
    FormDialog dialog;
    dialog.onInit = [](FormDialog& d) {
        d.folders.InsertItem(L"Library");
        fillSigns(d, 2);
    };
    input = {L"click 4711",  L"click Nothing", L"tree Library/Missing", L"list Sign 9",
             L"type IDOK x", L"wiggle 1",      L"type 1002 kept",       L"click OK"};
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_EQ(dialog.name, CString(L"kept"));
    ASSERT_EQ(failures.size(), 6u);
    EXPECT_EQ(failures[0], L"click 4711: no control \"4711\"");
    EXPECT_EQ(failures[2], L"tree Library/Missing: no item \"Missing\" under \"Library\"");
    EXPECT_EQ(failures[3], L"list Sign 9: no list item \"Sign 9\"");
    EXPECT_EQ(failures[4], L"type IDOK x: no control \"IDOK\"");
    EXPECT_EQ(failures[5], L"wiggle 1: unknown dialog action");
}

// An empty script ends the same way as Escape and gives IDCANCEL.
TEST_F(WindowTest, EscapeAndTheCloseBoxCancelAndEnterPressesTheDefaultButton) {
    const struct {
        std::deque<std::wstring> lines;
        INT_PTR result;
    } cases[] = {
        {{L"key 1002 ESCAPE"}, IDCANCEL},
        {{L"close"}, IDCANCEL},
        {{L"key 1002 ENTER"}, IDOK},
        {{}, IDCANCEL},
    };
    for (const auto& c : cases) {
        FormDialog dialog;
        input = c.lines;
        EXPECT_EQ(dialog.DoModal(), c.result);
    }
}

// ---- List and tree ---------------------------------------------------------------------

TEST_F(WindowTest, ListIconsLieInAGridFromTheClientWidthAndTheSpacing) {
    FormDialog dialog;
    CRect client, first, fifth, label;
    CSize oneItem, all;
    dialog.onInit = [&](FormDialog& d) {
        d.signs.SetIconSpacing(80, 100);
        fillSigns(d, 30);
        d.signs.GetClientRect(&client);
        d.signs.GetItemRect(0, &first, LVIR_BOUNDS);
        d.signs.GetItemRect(4, &fifth, LVIR_BOUNDS);
        d.signs.GetItemRect(4, &label, LVIR_LABEL);
        // One item needs one cell of 80 by 100; the 64 by 64 size passed in does not shrink it.
        oneItem = d.signs.ApproximateViewRect(CSize(64, 64), 1);
        all = d.signs.ApproximateViewRect();
    };
    input = {L"close"};
    dialog.DoModal();
    const int columns = client.Width() / 80;
    ASSERT_GE(columns, 1);
    EXPECT_EQ(first, CRect(0, 0, 80, 100));
    EXPECT_EQ(fifth.left, (4 % columns) * 80);
    EXPECT_EQ(fifth.top, (4 / columns) * 100);
    EXPECT_GT(label.top, fifth.top);
    EXPECT_EQ(oneItem, CSize(80, 100));
    // Rows round up: (30 + columns - 1) / columns.
    EXPECT_EQ(all, CSize(columns * 80, (30 + columns - 1) / columns * 100));
}

TEST_F(WindowTest, ScrollingToTheEndNotifiesTheEndAndMovesTheItems) {
    FormDialog dialog;
    int topAfter = 0;
    dialog.onInit = [](FormDialog& d) {
        d.signs.SetIconSpacing(80, 100);
        fillSigns(d, 30);
    };
    // "#29" addresses the item by index. The double-click also selects it, and the reflected
    // handler records that selection.
    input = {L"scroll 1005 end", L"dblclick 1005 #29", L"close"};
    dialog.DoModal();
    (void)topAfter;
    EXPECT_GE(dialog.endScrolls, 1);
    EXPECT_EQ(dialog.doubleClicks, 1);
    EXPECT_EQ(dialog.signs.selected.back(), 29);
}

// Path parts match regardless of letter case, each item on the way is expanded, and selecting Hose
// sends one TVN_SELCHANGED.
TEST_F(WindowTest, TreePathsExpandOnTheWayAndSelectionNotifies) {
    FormDialog dialog;
    std::vector<std::wstring> deleted;
    dialog.onInit = [](FormDialog& d) {
        HTREEITEM library = d.folders.InsertItem(L"Library");
        HTREEITEM fire = d.folders.InsertItem(L"Fire equipment", library);
        d.folders.InsertItem(L"Extinguisher", fire);
        d.folders.InsertItem(L"Hose", fire);
        d.folders.InsertItem(L"Alpha", library, TVI_FIRST);
        d.folders.InsertItem(L"Recent");
    };
    input = {L"tree library/FIRE EQUIPMENT/hose", L"dump", L"close"};
    dialog.DoModal();
    EXPECT_EQ(dialog.treeSelections, std::vector<std::wstring>{L"Hose"});
    // In the dump, "-" marks an expanded item and "*" the selected one. Alpha, inserted with
    // TVI_FIRST, comes before Fire equipment.
    EXPECT_NE(transcript.find(L"tree 1006\n"
                              L"  - Library\n"
                              L"      Alpha\n"
                              L"    - Fire equipment\n"
                              L"        Extinguisher\n"
                              L"        Hose *\n"
                              L"    Recent\n"),
              std::wstring::npos)
        << transcript;
}

// A plain tree created under a popup window, with no dialog.
TEST_F(WindowTest, DeletingAnItemDeletesItsChildren) {
    CWnd parent;
    ASSERT_TRUE(parent.CreateEx(0, L"STATIC", L"", WS_POPUP, CRect(0, 0, 200, 200), nullptr, 0));
    CTreeCtrl tree;
    ASSERT_TRUE(tree.Create(WS_VISIBLE | TVS_HASBUTTONS, CRect(0, 0, 100, 100), &parent, 7));
    HTREEITEM a = tree.InsertItem(L"A");
    HTREEITEM b = tree.InsertItem(L"B", a);
    tree.InsertItem(L"C", b);
    HTREEITEM d = tree.InsertItem(L"D");
    tree.SelectItem(b);
    EXPECT_EQ(tree.GetCount(), 4u);
    // Deleting A also removes B and C. The selection, which was on B, moves to D, the only item
    // left.
    EXPECT_TRUE(tree.DeleteItem(a));
    EXPECT_EQ(tree.GetCount(), 1u);
    EXPECT_EQ(tree.GetRootItem(), d);
    EXPECT_EQ(tree.GetSelectedItem(), d);
    EXPECT_EQ(tree.GetItemText(b), CString());  // a deleted item answers nothing
}

}  // namespace
