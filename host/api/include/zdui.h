// The host's dialog base class: a modal dialog of the class library that can hand the
// session's input to the drawing editor for a while (BeginEditorCommand) and take it
// back (CompleteEditorCommand), as a dialog that asks for points in the drawing does.
#pragma once

#include <afxwin.h>

class CZdUiDialog : public CDialog {
    DECLARE_DYNAMIC(CZdUiDialog)
public:
    explicit CZdUiDialog(UINT templateId, CWnd* parent = nullptr, HINSTANCE resources = nullptr);

    /// Hides the dialog; the editor's prompts then take the user's next input.
    void BeginEditorCommand();
    /// Shows the dialog again with the focus where it was; its loop goes on.
    void CompleteEditorCommand(BOOL restoreDialogs = TRUE);
    /// The user cancelled the interaction: the dialog comes back all the same.
    void CancelEditorCommand();
    /// True between BeginEditorCommand and its completion.
    BOOL EditorCommandActive() const { return editorActive_; }

    INT_PTR DoModal() override;

private:
    HINSTANCE resources_;
    BOOL editorActive_ = FALSE;
    HWND focus_ = nullptr;
};
