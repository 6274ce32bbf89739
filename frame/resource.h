// Identifiers of the plug-in module's resources: the library dialog and its controls.
#pragma once

#define IDD_SIGNS_LIBRARY       20001

#define IDC_SIGN_LIST           20001
#define IDC_FOLDER_TREE         20002
#define IDC_SIGN_PICTURE        20003
#define IDC_ADD_FOLDER          20004
#define IDC_GLOBAL_SCALE        20005
#define IDC_LOCAL_SCALE         20006
#define IDC_GLOBAL_SCALE_LABEL  20007
#define IDC_LOCAL_SCALE_LABEL   20008
#define IDC_ADD_TO_FAVOURITES   20009
#define IDC_FIND_GROUP          20010
#define IDC_SEARCH_TEXT         20011
#define IDC_FIND                20012
#define IDC_SAVE_FIND_RESULT    20013
#define IDC_NEW_NAME            20014
#define IDC_NEW_NAME_LABEL      20015
#define IDC_REMOVE_FROM_LIBRARY 20016
#define IDC_FILTER              20017
