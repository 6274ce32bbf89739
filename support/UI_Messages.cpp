// The registered window messages, registered as the module's global objects are made;
// the owner of the in-place editors.
#include "support/UI_Messages.h"

// Every module that registers the same string gets the same number, in the range 0xC000 to 0xFFFF,
// so senders and receivers agree; a failed registration gives 0.
const UINT WM_UI_Check_KILL = RegisterWindowMessageW(L"WM_UI_Check_KILL");
const UINT WM_UI_COMBO_KILL_FOCUS = RegisterWindowMessageW(L"WM_UI_COMBO_KILL_FOCUS");
const UINT WM_UI_COMBO_VK_ESCAPE = RegisterWindowMessageW(L"WM_UI_COMBO_VK_ESCAPE");
const UINT WM_UI_EDIT_KILL_FOCUS = RegisterWindowMessageW(L"WM_UI_EDIT_KILL_FOCUS");
const UINT WM_UI_EDIT_VK_ESCAPE = RegisterWindowMessageW(L"WM_UI_EDIT_VK_ESCAPE");
const UINT MSG_PATH_ITEM_CHANGED = RegisterWindowMessageW(L"MSG_PATH_ITEM_CHANGED");
const UINT MSG_SIGNSLIST_ITEM_SELECTED = RegisterWindowMessageW(L"MSG_SIGNSLIST_ITEM_SELECTED");
const UINT WM_FILTER_SIGNS = RegisterWindowMessageW(L"WM_FILTER_SIGNS");

CWnd* UI_resolveOwner(CWnd& control, CWnd* owner) {
    // The parent stands in only when no owner is given; the font is copied only from a live owner.
    if (!owner)
        owner = control.GetParent();
    if (!owner || !::IsWindow(owner->m_hWnd))
        return nullptr;
    control.SetFont(owner->GetFont());
    return owner;
}
