// UI_Edit: creation with the initial text selected, colours, redraw of a transparent
// background, and Enter, Escape, Left, Right and Delete.
#include "support/UI_Edit.h"

#include <algorithm>

#include "support/UI_Messages.h"

BEGIN_MESSAGE_MAP(UI_Edit, CEdit)
    ON_WM_CREATE()
    ON_WM_CTLCOLOR_REFLECT()
    ON_CONTROL_REFLECT(EN_UPDATE, &UI_Edit::onUpdate)
    ON_WM_KILLFOCUS()
END_MESSAGE_MAP()

UI_Edit::UI_Edit(CWnd* owner, const CString& initialText) : m_owner(owner), m_initialText(initialText) {}

CString UI_Edit::getText() const {
    CString text;
    GetWindowText(text);
    return text;
}

int UI_Edit::OnCreate(LPCREATESTRUCT create) {
    const int result = CEdit::OnCreate(create);
    m_owner = UI_resolveOwner(*this, m_owner);
    SetWindowText(m_initialText);
    // All of the initial text is selected, so the first key typed replaces it.
    SetSel(0, -1);
    return result;
}

HBRUSH UI_Edit::CtlColor(CDC* dc, UINT) {
    // The previous call's brush is dropped each time; in the transparent case none is made and a
    // null handle is returned.
    m_brush.DeleteObject();
    // 1 is RGB(1, 0, 0), so that colour cannot be asked for as a solid background.
    if (m_backColor == 1) {
        dc->SetBkMode(TRANSPARENT);
    } else {
        m_brush.CreateSolidBrush(m_backColor);
        dc->SetBkColor(m_backColor);
    }
    dc->SetTextColor(m_textColor);
    return static_cast<HBRUSH>(m_brush.GetSafeHandle());
}

void UI_Edit::onUpdate() {
    CWnd* parent = GetParent();
    if (!parent)
        return;
    CRect rect;
    GetWindowRect(&rect);
    parent->ScreenToClient(&rect);
    // Each text change invalidates the parent's area behind the control, one pixel inside its
    // frame and without erasing, so the parent repaints what a transparent background shows.
    rect.DeflateRect(1, 1);
    parent->InvalidateRect(&rect, FALSE);
}

void UI_Edit::notifyOwner(UINT message) {
    if (m_owner && ::IsWindow(m_owner->m_hWnd))
        m_owner->SendMessage(message, static_cast<WPARAM>(GetDlgCtrlID()), 0);
}

void UI_Edit::OnKillFocus(CWnd* newFocus) {
    CEdit::OnKillFocus(newFocus);
    // Unlike the combo box, every focus loss sends the notice; Enter followed by the focus leaving
    // gives the owner two.
    m_notified = true;
    notifyOwner(WM_UI_EDIT_KILL_FOCUS);
}

BOOL UI_Edit::PreTranslateMessage(MSG* msg) {
    if (msg->message != WM_KEYDOWN)
        return CEdit::PreTranslateMessage(msg);
    int start = 0, end = 0;
    switch (msg->wParam) {
    case VK_RETURN:
        notifyOwner(WM_UI_EDIT_KILL_FOCUS);
        return TRUE;
    case VK_ESCAPE:
        notifyOwner(WM_UI_EDIT_VK_ESCAPE);
        return TRUE;
    case VK_LEFT: {
        // Example: a selection from 3 to 5 leaves the caret at 2; with end at 0 the key goes on to
        // the control.
        GetSel(start, end);
        if (end == 0)
            break;
        // A selection that starts at 0 leaves the caret at 0 (not before the text).
        const int caret = std::max(start - 1, 0);
        SetSel(caret, caret);
        return TRUE;
    }
    case VK_RIGHT:
        GetSel(start, end);
        // Example: a selection from 2 to 4 puts the caret at 5; when start is at the text's end
        // the control handles the key.
        if (start >= GetWindowTextLength())
            break;
        SetSel(end + 1, end + 1);
        return TRUE;
    case VK_DELETE: {
        GetSel(start, end);
        CString text = getText();
        // Example: "abcd" with 1 to 3 selected becomes "ad" with the caret at 1; without a
        // selection the character after the caret goes, and at the end nothing changes.
        if (start != end)
            text.Delete(start, end - start);
        else if (start < text.GetLength())
            text.Delete(start, 1);
        if (text != getText())
            SetWindowText(text);
        SetSel(start, start);
        return TRUE;
    }
    default:
        break;
    }
    return CEdit::PreTranslateMessage(msg);
}
