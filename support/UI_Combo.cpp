// UI_Combo: owner and font at creation, the drop-down sized to its items, and the keys
// that end the edit.
#include "support/UI_Combo.h"

#include <algorithm>

#include "support/UI_Messages.h"

BEGIN_MESSAGE_MAP(UI_Combo, CComboBox)
    ON_WM_CREATE()
    ON_WM_CHAR()
END_MESSAGE_MAP()

UI_Combo::UI_Combo(CWnd* owner, const CString& initialText) : m_owner(owner), m_initialText(initialText) {}

BOOL UI_Combo::Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
    if (!CComboBox::Create(style, rect, parent, id))
        return FALSE;
    // OnCreate has already run inside CComboBox::Create by now, so the owner and its font are
    // settled before the initial text goes in.
    SetWindowText(m_initialText);
    return TRUE;
}

int UI_Combo::OnCreate(LPCREATESTRUCT create) {
    const int result = CComboBox::OnCreate(create);
    // A null result, when neither the given owner nor the parent is a window, means notifyOwner
    // sends nothing later.
    m_owner = UI_resolveOwner(*this, m_owner);
    return result;
}

void UI_Combo::fillItems(const UI_StringArray& items) {
    for (INT_PTR i = 0; i < items.GetSize(); ++i)
        AddString(items.GetAt(i));
    // Example: 25 items give 10 rows and 3 items give 3 rows; with a row height of 16, 3 items
    // make the height 4 * 16 + 8 = 72. Only the width of the current rectangle is kept.
    const int rows = static_cast<int>(std::min<INT_PTR>(items.GetSize(), 10));
    const int rowHeight = GetItemHeight(-1);
    CRect rect;
    GetWindowRect(&rect);
    if (CWnd* parent = GetParent())
        parent->ScreenToClient(&rect);
    // The selection field (the row and its frame) and then the drop-down's rows and border.
    const int height = (rows + 1) * rowHeight + 8;
    SetWindowPos(nullptr, 0, 0, rect.Width(), height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void UI_Combo::notifyOwner(UINT message) {
    if (m_notified)
        return;
    // The flag is set before sending, so the first Enter, Tab or Escape reaches the owner and
    // every later one is only swallowed.
    m_notified = true;
    if (m_owner && ::IsWindow(m_owner->m_hWnd))
        m_owner->SendMessage(message, 0, 0);
}

BOOL UI_Combo::PreTranslateMessage(MSG* msg) {
    if (msg->message == WM_KEYDOWN) {
        // Returning TRUE keeps the key from the dialog's own handling of Tab and Enter and from
        // translation into a character.
        switch (msg->wParam) {
        case VK_TAB:
        case VK_RETURN:
            notifyOwner(WM_UI_COMBO_KILL_FOCUS);
            return TRUE;
        case VK_ESCAPE:
            notifyOwner(WM_UI_COMBO_VK_ESCAPE);
            return TRUE;
        default:
            break;
        }
    }
    return CComboBox::PreTranslateMessage(msg);
}

void UI_Combo::OnChar(UINT ch, UINT repeat, UINT flags) {
    if (m_owner) {
        // Tab still goes on to the default handler after the notice; Enter and Escape do not.
        // Without an owner every character goes through unchanged.
        if (ch == L'\t') {
            notifyOwner(WM_UI_COMBO_KILL_FOCUS);
        } else if (ch == L'\r') {
            notifyOwner(WM_UI_COMBO_KILL_FOCUS);
            return;
        } else if (ch == 0x1B) {
            notifyOwner(WM_UI_COMBO_VK_ESCAPE);
            return;
        }
    }
    CComboBox::OnChar(ch, repeat, flags);
}
