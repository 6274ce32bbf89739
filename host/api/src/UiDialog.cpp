// CZdUiDialog: the editor hand-over of the host's dialogs.
#include "zdui.h"

IMPLEMENT_DYNAMIC(CZdUiDialog, CDialog)

CZdUiDialog::CZdUiDialog(UINT templateId, CWnd* parent, HINSTANCE resources)
    : CDialog(templateId, parent), resources_(resources) {}

INT_PTR CZdUiDialog::DoModal() {
    // A dialog whose resources live in a given module finds its template there first.
    if (!resources_)
        return CDialog::DoModal();
    HINSTANCE previous = AfxGetResourceHandle();
    AfxSetResourceHandle(resources_);
    const INT_PTR result = CDialog::DoModal();
    AfxSetResourceHandle(previous);
    return result;
}

void CZdUiDialog::BeginEditorCommand() {
    if (editorActive_ || !m_hWnd)
        return;
    editorActive_ = TRUE;
    focus_ = ::GetFocus();
    ShowWindow(SW_HIDE);
}

void CZdUiDialog::CompleteEditorCommand(BOOL) {
    if (!editorActive_)
        return;
    editorActive_ = FALSE;
    if (!m_hWnd)
        return;
    ShowWindow(SW_SHOW);
    if (focus_ && ::IsWindow(focus_) && ::IsChild(m_hWnd, focus_))
        ::SetFocus(focus_);
    else
        ::SetFocus(m_hWnd);
}

void CZdUiDialog::CancelEditorCommand() { CompleteEditorCommand(FALSE); }
