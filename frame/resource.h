// The resource identifiers of the plug-in module, shared by Tavrix.rc and the plug-in's code.
// The texts it shows come from the language pack (langpack/resource.h). Insert and Close
// are the dialog's IDOK and IDCANCEL.
#pragma once

// clang-format off
#define IDI_NO_PREVIEW               20007  // the sign list's picture of a block without a preview
#define IDD_TAVRIX_SIGN_DLG          20001  // the sign library dialog
#define IDC_SIGN_LIST                20001  // list view of the signs of the chosen folder
#define IDC_FOLDER_TREE              20002  // tree of the library folders
#define IDC_SIGN_PICTURE             20003  // picture of the chosen sign
#define IDC_ADD_FOLDER               20004  // button: add a folder
#define IDC_GLOBAL_SCALE             20005  // edit: global scale
#define IDC_LOCAL_SCALE              20006  // edit: local scale
#define IDC_GLOBAL_SCALE_LABEL       20007  // label of IDC_GLOBAL_SCALE
#define IDC_LOCAL_SCALE_LABEL        20008  // label of IDC_LOCAL_SCALE
#define IDC_ADD_TO_FAVOURITES        20009  // button: add to favourites
#define IDC_FIND_GROUP               20010  // frame of the find controls
#define IDC_FIND_TEXT                20011  // edit: search text
#define IDC_FIND                     20012  // button: find
#define IDC_SAVE_FIND_RESULT         20013  // button: save the find result
#define IDC_NEW_NAME                 20014  // edit: new block name
#define IDC_NEW_NAME_LABEL           20015  // label of IDC_NEW_NAME
#define IDC_REMOVE_FROM_LIBRARY      20016  // button: remove from library
#define IDC_FILTER                   20017  // combo box: filter
// clang-format on
