// The search box.
#include "library/Tavrix_Signs_FindEdit.h"

#include "library/Tavrix_sign_dlg.h"

BEGIN_MESSAGE_MAP(Tavrix_Signs_FindEdit, CEdit)
    ON_WM_KEYDOWN()
    ON_WM_CHAR()
END_MESSAGE_MAP()

void Tavrix_Signs_FindEdit::onKey(UINT key, UINT, UINT) {
    // The parent is looked up only until it is found, then kept.
    if (!dialog)
        dialog = dynamic_cast<Tavrix_sign_dlg*>(GetParent());
    // VK_RETURN equals the carriage-return character code, so the test matches both the key-down
    // and the character message of Enter.
    if (key == VK_RETURN && dialog)
        dialog->onFind();
}

void Tavrix_Signs_FindEdit::OnKeyDown(UINT key, UINT repeatCount, UINT flags) {
    onKey(key, repeatCount, flags);
    CEdit::OnKeyDown(key, repeatCount, flags);
}

void Tavrix_Signs_FindEdit::OnChar(UINT key, UINT repeatCount, UINT flags) {
    onKey(key, repeatCount, flags);
    CEdit::OnChar(key, repeatCount, flags);
}
