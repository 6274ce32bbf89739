// The string identifiers of the language pack, shared by TavrixEN.rc and the plug-in's code
// that loads the texts (the numbers are fixed: every language pack uses the same ones).
#pragma once

// clang-format off
#define IDS_TAVRIX                       62000
// SignInserter uses this number as a literal (kInsertionPointPrompt), so changing it here also
// means changing it there.
#define IDS_SPECIFY_INSERTION_POINT      62001
#define IDS_SELECT_OBJECT                62002
#define IDS_SPECIFY_NEXT_POINT           62003
#define IDS_SPECIFY_DESCRIPTION_START    62004
#define IDS_SPECIFY_LINE_START           62005
#define IDS_CLOSE                        62006
#define IDS_INSERT                       62007
// The numbers jump here from 62007 to 62017; nothing between them is defined in this header.
#define IDS_ERROR                        62017
#define IDS_SPECIFY_WIDTH                62018
#define IDS_WIDTH                        62019
#define IDS_COLOR                        62020
#define IDS_SPECIFY_START_OR_OPTION      62021
#define IDS_YOU_ARE_HERE                 62022
#define IDS_SIZE                         62023
#define IDS_ADD_FOLDER                   62024
#define IDS_GLOBAL_SCALE                 62025
#define IDS_LOCAL_SCALE                  62026
#define IDS_MOST_RECENT_USED             62027
#define IDS_FAVOURITES                   62028
#define IDS_USER_LIBRARY                 62029
#define IDS_ADD_TO_FAVOURITES            62030
#define IDS_FIND_RESULT                  62031
#define IDS_ACTIVE_DRAWING               62032
#define IDS_FIND_GROUP                   62033
#define IDS_FIND                         62034
#define IDS_SAVE_FIND_RESULT             62035
#define IDS_NAME                         62036
#define IDS_NEW_NAME                     62037
#define IDS_DOT                          62038
#define IDS_REMOVE_FROM_LIBRARY          62039
#define IDS_FILE_MISSING                 62040
// A second jump, from 62040 to 62101, comes before the position and report texts.
#define IDS_SPECIFY_POSITION             62101
#define IDS_REPORT_NAME                  62102
#define IDS_REPORT_DESCRIPTION           62103
// Every pack's table must hold any identifier added here, since TavrixSetUp gives an empty text
// for an identifier the table lacks.
#define IDS_REPORT_QUANTITY              62104
// clang-format on
