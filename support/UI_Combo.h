// Combo boxes: the in-place editor with a list of choices, and the plain base of the
// library dialog's filter combo.
#pragma once

#include <afxwin.h>

#include "support/UI_StringArray.h"

/// In-place editor with a list of choices: Enter or Tab commits, Escape cancels; the owner
/// hears of the first of these only.
class UI_Combo : public CComboBox {
public:
    UI_Combo(CWnd* owner, const CString& initialText);
    /// Makes the combo box and sets the initial text.
    BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    /// Adds the items in order and sizes the drop-down to show them, at most 10 rows.
    void fillItems(const UI_StringArray& items);
    BOOL PreTranslateMessage(MSG* msg) override;

    CWnd* m_owner;
    CString m_initialText;
    bool m_notified = false;

protected:
    int OnCreate(LPCREATESTRUCT create);
    void OnChar(UINT ch, UINT repeat, UINT flags);
    void notifyOwner(UINT message);
    DECLARE_MESSAGE_MAP()
};

/// A combo box with no behaviour of its own.
class UIS_Combo : public CComboBox {};
