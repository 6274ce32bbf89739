// A host dialog in a session: its actions come from the script, it hands the input to the
// editor's point prompt and gets it back, and bad actions count as session failures.
#include <afxwin.h>
#include <gtest/gtest.h>

#include <platform/Session.h>

#include <cstdio>
#include <string>

#include "host/Session.h"
#include "zcadsapi.h"
#include "zdui.h"

namespace {

// The script names the controls by these numbers: "click 10" presses the pick button, and the dump
// shows the label as "text 11".
constexpr UINT IDD_PICK = 300;
constexpr int IDC_PICK = 10;
constexpr int IDC_WHERE = 11;

// The dialog has one button that prompts for a point. picks counts only the prompts answered with
// a point.
class PickDialog : public CZdUiDialog {
public:
    PickDialog() : CZdUiDialog(IDD_PICK) {}
    int picks = 0;

protected:
    void onPick() {
        // BeginEditorCommand and CompleteEditorCommand surround the prompt so the editor can take
        // input while the dialog is open. Complete is called whatever the prompt returned.
        BeginEditorCommand();
        zds_point point;
        const int status = zcedGetPoint(nullptr, L"\nInsertion point: ", point);
        CompleteEditorCommand();
        // On cancel or no input, the label is left unchanged and the pick is not counted.
        if (status != RTNORM)
            return;
        ++picks;
        CString where;
        where.Format(L"%.1f, %.1f", point[X], point[Y]);
        SetDlgItemText(IDC_WHERE, where);
    }
    DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(PickDialog, CZdUiDialog)
    ON_BN_CLICKED(IDC_PICK, &PickDialog::onPick)
END_MESSAGE_MAP()

INT_PTR lastResult = 0;
int lastPicks = 0;

// A command function returns nothing, so the dialog's result and pick count go into globals for
// the tests, and the result is also printed to the transcript.
void showPickDialog() {
    PickDialog dialog;
    lastResult = dialog.DoModal();
    lastPicks = dialog.picks;
    zcutPrintf(L"\nDialog ended with %d", static_cast<int>(lastResult));
}

TEST(DialogSessionTest, TheDialogHandsTheInputToAPointPromptAndGetsItBack) {
    host::Session session;
    zcedRegCmds()->addCommand(L"T", L"PickDlg", L"PickDlg", 0, showPickDialog);
    // The script runs the command, clicks the button by caption and answers 3,4, dumps the
    // controls, clicks the button again by ID and cancels that prompt with ESC, then closes with
    // OK. ".echo after" shows that the session goes on once the dialog closes.
    session.feed(
        {L"PickDlg", L"click Pick point <", L"3,4", L"dump", L"click 10", L"ESC", L"click OK", L".echo after"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(lastResult, IDOK);
    // Only the first pick counts, since the second prompt was cancelled.
    EXPECT_EQ(lastPicks, 1);
    const std::wstring& t = session.transcript();
    EXPECT_NE(t.find(L"Insertion point: 3,4"), std::wstring::npos) << t;
    EXPECT_NE(t.find(L"text 11 \"3.0, 4.0\""), std::wstring::npos) << t;
    EXPECT_NE(t.find(L"Insertion point: *Cancel*"), std::wstring::npos) << t;
    // IDOK is 1 in the Windows headers, hence "ended with 1".
    EXPECT_NE(t.find(L"Dialog ended with 1"), std::wstring::npos);
    EXPECT_NE(t.find(L"\nafter"), std::wstring::npos);
}

TEST(DialogSessionTest, BadActionsFailTheSessionWhichGoesOn) {
    host::Session session;
    zcedRegCmds()->addCommand(L"T", L"PickDlg", L"PickDlg", 0, showPickDialog);
    const std::string png = ::testing::TempDir() + "pick.png";
    session.feed(
        {L"PickDlg", L"click 77", L"tree A/B", L"snapshot Z:" + platform::fromUtf8(png), L"close", L".echo after"});
    // The two bad actions, "click 77" and "tree A/B", each fail the session and give 2. The
    // snapshot succeeds, and "close" ends the dialog as IDCANCEL.
    EXPECT_EQ(session.run(), 2);
    const std::wstring& t = session.transcript();
    EXPECT_NE(t.find(L"\n*** click 77: no control \"77\""), std::wstring::npos) << t;
    EXPECT_NE(t.find(L"\n*** tree A/B: the dialog shows no tree"), std::wstring::npos) << t;
    EXPECT_EQ(lastResult, IDCANCEL);
    EXPECT_NE(t.find(L"\nafter"), std::wstring::npos);
    // The snapshot file must exist and begin like a PNG, whose signature has 'P' as its second
    // byte. Only that byte is checked.
    FILE* file = std::fopen(png.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    unsigned char magic[4] = {};
    EXPECT_EQ(std::fread(magic, 1, 4, file), 4u);
    std::fclose(file);
    EXPECT_EQ(magic[1], 'P');
    std::remove(png.c_str());
}

TEST(DialogSessionTest, HelpListsTheActionsAndTheControlsAndTheDialogGoesOn) {
    host::Session session;
    zcedRegCmds()->addCommand(L"T", L"PickDlg", L"PickDlg", 0, showPickDialog);
    // "help" lists the actions and then the dialog's controls, and the dialog stays open for the
    // next action.
    session.feed({L"PickDlg", L"help", L"click OK"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(lastResult, IDOK);
    const std::wstring& t = session.transcript();
    for (const wchar_t* action :
         {L"\n  click ID|caption", L"\n  tree [ID] PATH", L"\n  type ID TEXT", L"\n  snapshot FILE.png", L"\n  help"})
        EXPECT_NE(t.find(action), std::wstring::npos) << t;
    const size_t controls = t.find(L"\nControls of the dialog");
    ASSERT_NE(controls, std::wstring::npos) << t;
    EXPECT_NE(t.find(L"\n  button 10 \"Pick point <\"", controls), std::wstring::npos) << t;
    // The search starts at the controls heading, and no "focus" line may appear in that list.
    EXPECT_EQ(t.find(L"\n  focus", controls), std::wstring::npos) << t;
}

TEST(DialogSessionTest, InputThatRunsOutClosesTheDialogAsEscape) {
    host::Session session;
    zcedRegCmds()->addCommand(L"T", L"PickDlg", L"PickDlg", 0, showPickDialog);
    // The input runs out while the point prompt waits, so the prompt cancels and the dialog closes
    // as with Escape. The run still returns 0.
    session.feed({L"PickDlg", L"click 10"});
    EXPECT_EQ(session.run(), 0);
    EXPECT_EQ(lastResult, IDCANCEL);
    EXPECT_NE(session.transcript().find(L"Insertion point: *Cancel*"), std::wstring::npos) << session.transcript();
}

}  // namespace
