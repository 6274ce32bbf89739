// The registered window messages that the dialog's controls exchange. Each is registered
// with Windows when the module loads, before the entry point runs.
#pragma once

#include <afxwin.h>

/// UI_CheckBox to its owner: it lost the focus (both parameters 0).
extern const UINT WM_UI_Check_KILL;
/// UI_Combo to its owner: Enter or Tab (both parameters 0).
extern const UINT WM_UI_COMBO_KILL_FOCUS;
/// UI_Combo to its owner: Escape (both parameters 0).
extern const UINT WM_UI_COMBO_VK_ESCAPE;
/// UI_Edit to its owner: it lost the focus, or Enter (the control's id, 0).
extern const UINT WM_UI_EDIT_KILL_FOCUS;
/// UI_Edit to its owner: Escape (the control's id, 0).
extern const UINT WM_UI_EDIT_VK_ESCAPE;
/// The library tree to the dialog: the selected folder changed (both parameters 0).
extern const UINT MSG_PATH_ITEM_CHANGED;
/// The sign list to the dialog: an item was selected (its index, 0).
extern const UINT MSG_SIGNSLIST_ITEM_SELECTED;
/// The filter combo to the dialog, posted (both parameters 0).
extern const UINT WM_FILTER_SIGNS;

/// The owner an in-place editor tells: the given one, else the control's parent. When it is
/// a window, its font is copied to the control; otherwise there is none (nullptr).
CWnd* UI_resolveOwner(CWnd& control, CWnd* owner);
