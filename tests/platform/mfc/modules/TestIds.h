// Resource ids shared by the test program and the test modules.
#define IDS_SHARED 100
#define IDS_EXTENSION_ONLY 200
#define IDS_PROGRAM_ONLY 300
#define IDS_FORMAT 301
#define IDS_REGULAR_ONLY 400
#define IDS_MISSING 999
#define IDR_DATA 5
#define IDD_SAMPLE 20001
#define IDD_FORM 20100
#define IDC_SCALE 1001
#define IDC_NAME 1002
#define IDC_CHECK 1003
#define IDC_CHOICE 1004
#define IDC_SIGNS 1005
#define IDC_FOLDERS 1006
#define IDC_APPLY 1007
