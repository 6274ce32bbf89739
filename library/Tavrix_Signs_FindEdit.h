// Tavrix_Signs_FindEdit: the search box of the library dialog, which runs the find on Enter.
#pragma once

#include <afxwin.h>

class Tavrix_sign_dlg;

class Tavrix_Signs_FindEdit : public CEdit {
public:
    /// The dialog the box belongs to: its parent, taken at the first key and kept.
    Tavrix_sign_dlg* dialog = nullptr;

protected:
    /// Enter (key-down or carriage return) runs the dialog's find; every key then goes to
    /// the edit control's own processing.
    void onKey(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnKeyDown(UINT key, UINT repeatCount, UINT flags);
    afx_msg void OnChar(UINT key, UINT repeatCount, UINT flags);
    DECLARE_MESSAGE_MAP()
};
