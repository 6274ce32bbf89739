// Pictures of dialogs: a small dialog with every kind of control, compared with a reference
// picture within a tolerance.
#include <gtest/gtest.h>

#include <platform/ImageFiles.h>
#include <platform/ResourceTable.h>
#include <platform/Ui.h>

#include <cstdlib>
#include <string>

#include "PictureCompare.h"
#include "host/render/DialogPicture.h"

namespace {

using platform::res::DialogControl;
using platform::res::DialogResource;

// Builds a test dialog from an in-memory template whose controls cover static text, edits, a check
// box, a combo box, a tree view, a list view, a framed static and push buttons. It puts some state
// in each control, renders the window with host::render::renderDialog and compares the picture
// with a reference PNG within a tolerance. makeDialog must run first and returns a visible window.
// The test checks the picture's size against the window rectangle, writes a snapshot PNG to
// inspect on failure, and destroys the dialog at the end. A second test checks that a null or
// non-window handle gives no picture.
constexpr DWORD kChild = WS_CHILD | WS_VISIBLE;

// clang-format off
const DialogControl kControls[] = {
    {L"STATIC", {0, L"Name"}, -1, kChild, 0, 0, 5, 7, 30, 8},
    {L"EDIT", {0, L"Fire exit"}, 1001, kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0, 40, 5, 70, 12},
    {L"EDIT", {0, L""}, 1002, kChild | WS_TABSTOP | ES_AUTOHSCROLL, WS_EX_CLIENTEDGE, 0, 115, 5, 70, 12},
    {L"BUTTON", {0, L"Explode"}, 1003, kChild | WS_TABSTOP | BS_AUTOCHECKBOX, 0, 0, 190, 6, 50, 10},
    {L"COMBOBOX", {0, L""}, 1004, kChild | WS_TABSTOP | CBS_DROPDOWN, 0, 0, 40, 21, 70, 60},
    {L"SysTreeView32", {0, L""}, 1005, kChild | WS_TABSTOP | TVS_HASBUTTONS | TVS_LINESATROOT | TVS_SHOWSELALWAYS,
     WS_EX_CLIENTEDGE, 0, 5, 38, 80, 80},
    {L"SysListView32", {0, L""}, 1006, kChild | WS_TABSTOP | LVS_ICON | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
     WS_EX_CLIENTEDGE, 0, 90, 38, 110, 80},
    {L"STATIC", {0, L""}, 1007, kChild | SS_BLACKFRAME, 0, 0, 205, 38, 40, 40},
    {L"BUTTON", {0, L"OK"}, IDOK, kChild | WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 0, 140, 124, 50, 14},
    {L"BUTTON", {0, L"Cancel"}, IDCANCEL, kChild | WS_TABSTOP, 0, 0, 195, 124, 50, 14},
};

// The control count is taken from the array with sizeof, so a control added to kControls needs no
// other change.
const DialogResource kDialog = {{1, nullptr}, 0x409, DS_SETFONT | DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU,
                                0, 0, 0, 0, 250, 143, L"Signs", {0, nullptr}, nullptr, 8, 400, 0, 1, L"MS Shell Dlg",
                                kControls, sizeof kControls / sizeof kControls[0]};
// clang-format on

/// The test dialog with some state in every control.
HWND makeDialog() {
  // Creation can fail and return null, which the test reports through ASSERT_NE.
  HWND dialog = platform::ui::createDialog(nullptr, &kDialog, nullptr, nullptr, 0);
  if (!dialog) return nullptr;
  // With wParam 0 the cue text shows only while the edit lacks focus; focus goes to edit 1001
  // below, so this cue stays visible.
  SendDlgItemMessageW(dialog, 1002, EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(L"Search"));
  CheckDlgButton(dialog, 1003, BST_CHECKED);
  HWND combo = GetDlgItem(dialog, 1004);
  for (const wchar_t* item : {L"All signs", L"Fire", L"Exit"})
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
  // The combo has no CBS_SORT, so strings keep their insertion order and index 1 is "Fire".
  SendMessageW(combo, CB_SETCURSEL, 1, 0);
  HWND tree = GetDlgItem(dialog, 1005);
  // Returns the new item's handle, which later calls use as a parent for children or as the item
  // to expand or select.
  auto insert = [tree](HTREEITEM parent, const wchar_t* text) {
    TVINSERTSTRUCTW in{};
    in.hParent = parent;
    in.hInsertAfter = TVI_LAST;
    in.item.mask = TVIF_TEXT;
    in.item.pszText = const_cast<LPWSTR>(text);
    return reinterpret_cast<HTREEITEM>(SendMessageW(tree, TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&in)));
  };
  HTREEITEM library = insert(TVI_ROOT, L"Library");
  insert(library, L"Fire equipment");
  HTREEITEM exits = insert(library, L"Safe condition");
  insert(exits, L"E001");
  insert(TVI_ROOT, L"Recent");
  // Library is expanded so its two children show; "Safe condition" is selected but not expanded,
  // so E001 stays hidden.
  SendMessageW(tree, TVM_EXPAND, TVE_EXPAND, reinterpret_cast<LPARAM>(library));
  SendMessageW(tree, TVM_SELECTITEM, TVGN_CARET, reinterpret_cast<LPARAM>(exits));
  HWND list = GetDlgItem(dialog, 1006);
  // 32x32 colour images match the normal-icon size that LVS_ICON draws.
  HIMAGELIST images = ImageList_Create(32, 32, ILC_COLOR32, 2, 1);
  ImageList_ReplaceIcon(images, -1, LoadIconW(nullptr, IDI_QUESTION));
  SHFILEINFOW info{};
  SHGetFileInfoW(L"Z:\\", 0, &info, sizeof info, SHGFI_ICON);
  // ReplaceIcon with -1 appends a copy of the icon, so the handle from SHGetFileInfoW can be
  // destroyed right after.
  ImageList_ReplaceIcon(images, -1, info.hIcon);
  DestroyIcon(info.hIcon);
  SendMessageW(list, LVM_SETIMAGELIST, LVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
  const wchar_t* labels[] = {L"E001 Emergency exit", L"Folder", L"E002"};
  for (int i = 0; i < 3; ++i) {
    LVITEMW item{};
    item.mask = LVIF_TEXT | LVIF_IMAGE;
    item.iItem = i;
    item.pszText = const_cast<LPWSTR>(labels[i]);
    // Items alternate between image 0, the question icon, and image 1, the drive icon.
    item.iImage = i % 2;
    SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item));
  }
  LVITEMW state{};
  state.state = state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  // wParam 0 targets the first item, so it shows as selected and focused.
  SendMessageW(list, LVM_SETITEMSTATE, 0, reinterpret_cast<LPARAM>(&state));
  // The picture is drawn on the control's own DC.
  HWND picture = GetDlgItem(dialog, 1007);
  HDC dc = GetDC(picture);
  RECT all{0, 0, 60, 60}, sign{10, 10, 50, 50};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HBRUSH green = CreateSolidBrush(RGB(0, 150, 70));
  FillRect(dc, &sign, green);
  DeleteObject(green);
  ReleaseDC(picture, dc);
  ShowWindow(dialog, SW_SHOW);
  // Focus and a full selection in the first edit put a highlighted selection into the picture.
  SetFocus(GetDlgItem(dialog, 1001));
  SendDlgItemMessageW(dialog, 1001, EM_SETSEL, 0, -1);
  (void)images;  // lives as long as the process, as the plug-in's icon cache does
  return dialog;
}

TEST(DialogPictureTest, ASmallDialogLooksLikeItsReference) {
  HWND dialog = makeDialog();
  ASSERT_NE(dialog, nullptr);
  const std::optional<host::render::Image> image = host::render::renderDialog(dialog);
  ASSERT_TRUE(image);
  RECT r;
  GetWindowRect(dialog, &r);
  // The picture covers the whole window rectangle, frame and caption included, not only the client
  // area.
  EXPECT_EQ(image->width, r.right - r.left);
  EXPECT_EQ(image->height, r.bottom - r.top);

  const std::string reference = std::string(TAVRIX_RENDER_TEST_DATA) + "/dialog_reference.png";
  const std::string written = ::testing::TempDir() + "dialog_snapshot.png";
  // The snapshot is written before the comparison, so the file named in a failure message always
  // exists.
  ASSERT_EQ(host::render::renderDialogPng(dialog, written), host::render::Status::Ok);
  const auto expected = picture_test::reference(reference, *image);
  ASSERT_TRUE(expected) << "no reference picture " << reference;
  // At most 1% of the pixels may differ by more than 64 in a channel.
  EXPECT_LE(picture_test::differentShare(*image, *expected), 0.01) << "see " << written;
  DestroyWindow(dialog);
}

TEST(DialogPictureTest, NoPictureOfAHandleThatIsNoWindow) {
  // 0x1234 is an arbitrary value that names no window, so rendering must return nothing; a null
  // handle is refused with InvalidArgument.
  EXPECT_FALSE(host::render::renderDialog(reinterpret_cast<HWND>(0x1234)));
  EXPECT_EQ(host::render::renderDialogPng(nullptr, ::testing::TempDir() + "none.png"),
            host::render::Status::InvalidArgument);
}

}  // namespace
