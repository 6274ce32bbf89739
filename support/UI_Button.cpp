// UI_CheckBox: the click toggles, the value travels as "+" or "-", one notice on losing focus.
#include "support/UI_Button.h"

#include "support/UI_Messages.h"

// The click is reflected back to the check box, so the control toggles its own state rather than
// leaving that to the parent.
BEGIN_MESSAGE_MAP(UI_CheckBox, UI_Button)
    ON_CONTROL_REFLECT(BN_CLICKED, &UI_CheckBox::onClicked)
    ON_WM_KILLFOCUS()
    ON_WM_DESTROY()
END_MESSAGE_MAP()

UI_CheckBox::UI_CheckBox(CWnd* owner) : m_owner(owner) {}

BOOL UI_CheckBox::Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    return UI_Button::Create(caption, style, rect, parent, id);
}

void UI_CheckBox::setCheck(int state) { SetCheck(state); }

void UI_CheckBox::setText(const CString& text) { setCheck(text == L"+" ? BST_CHECKED : BST_UNCHECKED); }

int UI_CheckBox::getCheck() const { return GetCheck(); }

CString UI_CheckBox::getText() const { return getCheck() == BST_CHECKED ? CString(L"+") : CString(L"-"); }

// Only an unchecked box becomes checked; a checked or indeterminate one becomes unchecked.
void UI_CheckBox::onClicked() { setCheck(getCheck() == BST_UNCHECKED ? BST_CHECKED : BST_UNCHECKED); }

void UI_CheckBox::OnKillFocus(CWnd* newFocus) {
    UI_Button::OnKillFocus(newFocus);
    // Once m_notified is set, later focus losses send nothing, so the owner hears of at most one.
    if (m_notified)
        return;
    m_notified = true;
    // The owner handles the SendMessage before this returns; the IsWindow test keeps a destroyed
    // owner from being sent to.
    if (m_owner && ::IsWindow(m_owner->m_hWnd))
        m_owner->SendMessage(WM_UI_Check_KILL, 0, 0);
}

void UI_CheckBox::OnDestroy() {
    if (::GetCapture() == m_hWnd)
        ::ReleaseCapture();
    UI_Button::OnDestroy();
}
