// The filter box and its history.
#include "library/Filter_combo.h"

#include "support/UI_Messages.h"

// This is a function-local static, so every Filter_combo shares one history, and it lasts while
// the module is loaded.
UI_StringArray& filterHistory() {
    static UI_StringArray history;
    return history;
}

BEGIN_MESSAGE_MAP(Filter_combo, UIS_Combo)
    ON_CONTROL_REFLECT(CBN_EDITCHANGE, &Filter_combo::onEditChange)
    ON_CONTROL_REFLECT(CBN_KILLFOCUS, &Filter_combo::onKillFocus)
END_MESSAGE_MAP()

void Filter_combo::remember(const CString& text) {
    if (text.IsEmpty())
        return;
    UI_StringArray& history = filterHistory();
    // The drop-down list mirrors the history, so the same index removes the old entry from both.
    // With no window, only the history changes until showHistory rebuilds the list.
    const int index = indexOfNoCase(history, text);
    if (index >= 0) {
        history.RemoveAt(index);
        if (GetSafeHwnd())
            DeleteString(static_cast<UINT>(index));
    }
    history.InsertAt(0, text);
    if (GetSafeHwnd())
        InsertString(0, text);
}

void Filter_combo::showHistory() {
    ResetContent();
    const UI_StringArray& history = filterHistory();
    for (INT_PTR i = 0; i < history.GetSize(); ++i)
        InsertString(static_cast<int>(i), history.GetAt(i));
}

// The parent gets WM_FILTER_SIGNS queued once per edit, with no text attached.
void Filter_combo::onEditChange() {
    if (CWnd* parent = GetParent())
        parent->PostMessage(WM_FILTER_SIGNS, 0, 0);
}

// The text enters the history only when the box loses focus, not on each keystroke.
void Filter_combo::onKillFocus() {
    CString text;
    GetWindowText(text);
    remember(text);
}
