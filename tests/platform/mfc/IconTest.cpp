// Icons and image lists: ICON resources, the system icons, icons from bitmaps, the shell's
// file icons and image lists that grow by replacing at -1.
#include <afxcmn.h>
#include <atlimage.h>

#include <gtest/gtest.h>

#include "modules/TestIds.h"
#include "platform/Ui.h"

namespace {

// Reads one 32-bit pixel from the icon's colour bitmap, which is expected to be a DIB section with
// bmBits set, at index y x width + x in memory order. Both bitmaps that GetIconInfo returns belong
// to the caller and are deleted here.
uint32_t pixelOf(HICON icon, int x, int y) {
    ICONINFO info{};
    EXPECT_TRUE(GetIconInfo(icon, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    const uint32_t px = static_cast<const uint32_t*>(bm.bmBits)[y * bm.bmWidth + x];
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    return px;
}

TEST(IconTest, IconResourcesSystemIconsAndTheShellsIcons) {
    HICON sign = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SIGN));
    ASSERT_NE(sign, nullptr);
    // Loading the same icon resource again returns the same shared handle.
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SIGN)), sign);  // shared
    EXPECT_EQ(pixelOf(sign, 8, 8), 0xFF009646u);
    // A zero top byte is zero alpha, so the corner pixel is fully transparent.
    EXPECT_EQ(pixelOf(sign, 0, 0) >> 24, 0u);  // transparent corner
    EXPECT_EQ(LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(999)), nullptr);

    EXPECT_NE(LoadIconW(nullptr, IDI_QUESTION), nullptr);
    HMODULE shell = LoadLibraryW(L"SHELL32.dll");
    ASSERT_NE(shell, nullptr);
    EXPECT_NE(LoadIconW(shell, MAKEINTRESOURCEW(1)), nullptr);
    FreeLibrary(shell);

    wchar_t windows[MAX_PATH] = {};
    GetWindowsDirectoryW(windows, MAX_PATH);
    SHFILEINFOW info{};
    // With SHGFI_SYSICONINDEX the return value is the system image list; with SHGFI_ICON the
    // caller owns hIcon and destroys it below.
    const DWORD_PTR list = SHGetFileInfoW(windows, 0, &info, sizeof info, SHGFI_ICON | SHGFI_SYSICONINDEX);
    EXPECT_NE(list, 0u);
    EXPECT_EQ(info.iIcon, 1);  // the folder
    EXPECT_NE(info.hIcon, nullptr);
    EXPECT_TRUE(DestroyIcon(info.hIcon));
    // A path that does not exist gives 0.
    EXPECT_EQ(SHGetFileInfoW(L"Z:\\no\\such\\file", 0, &info, sizeof info, SHGFI_ICON), 0u);
}

TEST(IconTest, ImageListsGrowByReplacingAtMinusOneAndScaleIcons) {
    CImageList images;
    // The list starts empty (initial size 0) and grows one slot at a time.
    ASSERT_TRUE(images.Create(64, 64, ILC_COLOR24, 0, 1));
    // SetBkColor returns the previous colour, which is CLR_NONE for a new list.
    EXPECT_EQ(images.SetBkColor(RGB(255, 255, 255)), CLR_NONE);
    EXPECT_EQ(images.GetBkColor(), RGB(255, 255, 255));
    HICON sign = LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SIGN));
    // Index -1 appends and returns the new index; an existing index is replaced in place and
    // returned; index 5 is out of range, so -1 is returned and the count stays 2.
    EXPECT_EQ(images.Replace(-1, sign), 0);
    EXPECT_EQ(images.Replace(-1, LoadIconW(nullptr, IDI_QUESTION)), 1);
    EXPECT_EQ(images.Replace(0, LoadIconW(nullptr, IDI_QUESTION)), 0);
    EXPECT_EQ(images.Replace(5, sign), -1);
    EXPECT_EQ(images.GetImageCount(), 2);
    // ExtractIcon makes a new icon that the caller destroys.
    HICON back = images.ExtractIcon(1);
    ASSERT_NE(back, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(back, &info));
    BITMAP bm{};
    GetObjectW(info.hbmColor, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 64);  // scaled to the list's size
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(back);

    // An icon made from a bitmap and its mask.
    CImage colour;
    ASSERT_TRUE(colour.Create(4, 4, 24));
    colour.SetPixel(1, 1, RGB(10, 20, 30));
    // A 1-bit CreateBitmap row is padded to 2 bytes, so 4 rows take 8 bytes; 0x80 sets the
    // leftmost pixel of the top row, and a set AND-mask bit makes that pixel transparent.
    const BYTE maskBits[8] = {0x80, 0, 0, 0, 0, 0, 0, 0};  // the top-left pixel is transparent
    HBITMAP mask = CreateBitmap(4, 4, 1, 1, maskBits);
    // fIcon TRUE with hotspot (0,0); the mask and the CImage's bitmap become the AND and colour
    // bitmaps.
    ICONINFO made{TRUE, 0, 0, mask, colour};
    HICON icon = CreateIconIndirect(&made);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(pixelOf(icon, 0, 0) >> 24, 0u);
    // The opaque pixel comes back as alpha 0xFF with red 10, green 20 and blue 30 (0x0A, 0x14,
    // 0x1E).
    EXPECT_EQ(pixelOf(icon, 1, 1), 0xFF0A141Eu);
    DestroyIcon(icon);
    DeleteObject(mask);
}

TEST(IconTest, AnIconControlOfATemplateShowsItsIcon) {
    // No dialog procedure is given, so the template alone determines what the icon control shows.
    HWND dialog = CreateDialogParamW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDD_ICONS), nullptr, nullptr, 0);
    ASSERT_NE(dialog, nullptr);
    // The static control holds the same shared handle that LoadIconW returns for that resource.
    EXPECT_EQ(reinterpret_cast<HICON>(SendDlgItemMessageW(dialog, IDC_SIGN_ICON, STM_GETICON, 0, 0)),
              LoadIconW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_SIGN)));
    DestroyWindow(dialog);
    EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
