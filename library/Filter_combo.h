// Filter_combo: the filter box of the library dialog, with the history of filter texts.
#pragma once

#include <afxwin.h>

#include "support/UI_Combo.h"
#include "support/UI_StringArray.h"

/// The filter texts used while the plug-in is loaded, most recent first. Entry i is entry i
/// of every open filter box's drop-down list.
UI_StringArray& filterHistory();

class Filter_combo : public UIS_Combo {
public:
    /// Moves text to the top of the history and of the drop-down list; a text equal to an
    /// entry but for letter case replaces it. Nothing for an empty text.
    virtual void remember(const CString& text);
    /// Fills the drop-down list with the history, in its order (the dialog's opening).
    void showHistory();

protected:
    afx_msg void onEditChange();
    afx_msg void onKillFocus();
    DECLARE_MESSAGE_MAP()
};
