// The shared thumbnail image list of the sign lists.
#include "library/IconCache.h"

#include <atlimage.h>
#include <shellapi.h>

namespace {

/// The shell's icon of the Windows folder: the icon that folders have.
HICON folderIcon() {
    wchar_t folder[MAX_PATH] = {};
    GetWindowsDirectoryW(folder, MAX_PATH);
    SHFILEINFOW info = {};
    if (SHGetFileInfoW(folder, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_SYSICONINDEX) == 0)
        return nullptr;
    return info.hIcon;
}

/// Icon 1 of the shell's library, or the system's question mark when that cannot be had.
HICON unknownFileIcon() {
    HICON icon = nullptr;
    // The icon is copied before FreeLibrary because LoadIconW's handle belongs to the module's
    // resources, which unload with it.
    if (HMODULE shell = LoadLibraryW(L"SHELL32.dll")) {
        if (HICON loaded = LoadIconW(shell, MAKEINTRESOURCEW(1)))
            icon = CopyIcon(loaded);
        FreeLibrary(shell);
    }
    return icon ? icon : LoadIconW(nullptr, IDI_QUESTION);
}

}  // namespace

IconCache& IconCache::instance() {
    static IconCache cache;
    return cache;
}

void IconCache::ensure(int size) {
    // Only the first call creates the list, so a later call with another size keeps the first
    // size.
    if (images.GetSafeHandle())
        return;
    if (!images.Create(size, size, ILC_COLOR24, 0, 1))
        return;
    images.SetBkColor(RGB(255, 255, 255));
    // In a new list these become images 0, 1 and 2. If one icon is missing, the images after it
    // move down by one.
    addIcon(L".", folderIcon());
    addIcon(L"?", unknownFileIcon());
    addIcon(L"", LoadIconW(nullptr, IDI_QUESTION));
}

bool IconCache::addIcon(const CString& key, HICON icon) {
    if (!icon || !images.GetSafeHandle())
        return false;
    // An index of -1 appends a copy of the icon, and the caller still owns icon.
    const int index = images.Replace(-1, icon);
    if (index < 0)
        return false;
    // Remapping a key leaves its old image in the list, so the list only grows.
    indices_[key] = index;
    return true;
}

bool IconCache::addBitmap(const CString& key, CImage& image) {
    HICON icon = iconOfImage(image);
    if (!icon)
        return false;
    const bool added = addIcon(key, icon);
    // The list holds its own copy, so the temporary icon is destroyed whether or not it was added.
    DestroyIcon(icon);
    return added;
}

int IconCache::indexOf(const CString& key) const {
    const auto found = indices_.find(key);
    return found == indices_.end() ? -1 : found->second;
}

HICON iconOfImage(CImage& image) {
    if (image.IsNull())
        return nullptr;
    HDC screen = GetDC(nullptr);
    HBITMAP mask = CreateCompatibleBitmap(screen, image.GetWidth(), image.GetHeight());
    ReleaseDC(nullptr, screen);
    ICONINFO info = {};
    info.fIcon = TRUE;
    // The CImage keeps its bitmap. CreateIconIndirect copies both bitmaps, so the mask can be
    // deleted right after.
    info.hbmColor = image;
    info.hbmMask = mask;
    HICON icon = CreateIconIndirect(&info);
    if (mask)
        DeleteObject(mask);
    return icon;
}
