// The list of sign files with thumbnails.
#include "library/UI_DwgListCtrl.h"

#include <atlimage.h>
#include <shlwapi.h>

#include <algorithm>
#include <vector>

#include "library/IconCache.h"
#include "library/Zc_File.h"
#include "support/FileEntry.h"
#include "support/UI_Path.h"

BEGIN_MESSAGE_MAP(UI_DwgListCtrl, CListCtrl)
    ON_MESSAGE(WM_LBUTTONDBLCLK, &UI_DwgListCtrl::onDoubleClickMessage)
END_MESSAGE_MAP()

void sortLogical(CStringArray& list) {
    // StrCmpLogicalW compares digit runs as numbers, so "sign2" sorts before "sign10". The strings
    // are copied into a vector because std::sort needs random-access iterators.
    std::vector<CString> texts;
    const int count = static_cast<int>(list.GetSize());
    texts.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        texts.push_back(list.GetAt(i));
    std::sort(texts.begin(), texts.end(), [](const CString& a, const CString& b) { return StrCmpLogicalW(a, b) < 0; });
    for (int i = 0; i < count; ++i)
        list.SetAt(i, texts[static_cast<size_t>(i)]);
}

// Readies the shared 64-pixel cache before any item can ask for an image; initImageList repeats
// the call.
UI_DwgListCtrl::UI_DwgListCtrl() { IconCache::instance().ensure(64); }

UI_DwgListCtrl::~UI_DwgListCtrl() = default;

// The image list can be attached only once a window handle exists, which subclassing provides.
void UI_DwgListCtrl::PreSubclassWindow() {
    initImageList();
    CListCtrl::PreSubclassWindow();
}

LRESULT UI_DwgListCtrl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // Records are freed while the window still exists, because GetItemData needs the handle.
    if (message == WM_DESTROY)
        clearItems();
    return CListCtrl::WindowProc(message, wParam, lParam);
}

void UI_DwgListCtrl::initImageList() {
    IconCache& cache = IconCache::instance();
    cache.ensure(64);
    // Without a window only the cache is readied; SetImageList, SetIconSpacing and Arrange all
    // need the handle.
    if (!GetSafeHwnd())
        return;
    SetImageList(&cache.images, LVSIL_NORMAL);
    SetIconSpacing(80, 100);
    Arrange(LVA_SNAPTOGRID);
}

void UI_DwgListCtrl::clearItems() {
    if (!GetSafeHwnd())
        return;
    // Walking backwards means deleting item i never shifts the indices still to be visited.
    for (int i = GetItemCount() - 1; i >= 0; --i) {
        auto* record = reinterpret_cast<DwgListItem*>(GetItemData(i));
        if (record) {
            if (record->editorWindow && ::IsWindow(record->editorWindow))
                ::DestroyWindow(record->editorWindow);
            delete record;
        }
        // The data is cleared before the item goes, so nothing refers to the freed record.
        SetItemData(i, 0);
        DeleteItem(i);
    }
    DeleteAllItems();
}

HICON UI_DwgListCtrl::makeIcon(const CString& path) {
    Zc_File file(path);
    if (!file.entry.exists())
        return nullptr;
    CImage image;
    // The caller owns the returned icon; nullptr is returned for a missing file or a file without
    // a thumbnail.
    file.thumbnail(image, previewSize);
    if (image.IsNull())
        return nullptr;
    return iconOfImage(image);
}

// All folders share the "." entry. A file is keyed by its own path, so its thumbnail is made only
// on the first request. A file whose icon could not be made or added falls back to "?".
int UI_DwgListCtrl::imageIndexFor(const CString& path) {
    IconCache& cache = IconCache::instance();
    CString key = L".";
    if (!FileEntry(path).isFolder()) {
        key = path;
        if (!cache.contains(path)) {
            HICON icon = makeIcon(path);
            if (!icon || !cache.addIcon(path, icon))
                key = L"?";
            // The icon is destroyed here whether or not the cache accepted it.
            if (icon)
                DestroyIcon(icon);
        }
    }
    return cache.indexOf(key);
}

int UI_DwgListCtrl::insertIconItem(const CString& label, int image, int position) {
    const int at = position < 0 ? GetItemCount() : position;
    const int index = InsertItem(at, label, image);
    if (index < 0)
        return -1;
    // The record starts with no strings, so itemPath gives empty text until appendItemString adds
    // the path.
    SetItemData(index, reinterpret_cast<DWORD_PTR>(new DwgListItem));
    return index;
}

void UI_DwgListCtrl::appendItemString(int index, const CString& text) {
    if (index < 0 || index >= GetItemCount())
        return;
    if (auto* record = reinterpret_cast<DwgListItem*>(GetItemData(index)))
        record->strings.Add(text);
}

int UI_DwgListCtrl::addItem(const CString& label, const CString& path) {
    if (!FileEntry(path).exists())
        return -1;
    const int image = imageIndexFor(path);
    // Always appends; the record's first string becomes the path that itemPath and selectPath
    // read.
    const int index = InsertItem(GetItemCount(), label, image);
    if (index < 0)
        return index;
    auto* record = new DwgListItem;
    record->strings.Add(path);
    SetItemData(index, reinterpret_cast<DWORD_PTR>(record));
    return index;
}

void UI_DwgListCtrl::addNames(const CStringArray& names) {
    UI_StringArray sorted;
    // Sorting a copy leaves the caller's array in its order.
    sorted.Copy(names);
    sortLogical(sorted);
    const int count = static_cast<int>(sorted.GetSize());
    for (int i = 0; i < count; ++i) {
        // Names are resolved against currentFolder, so showFolder must set it first; names that do
        // not exist are skipped by addItem.
        const FileEntry entry(sorted.GetAt(i), currentFolder, CString());
        addItem(entry.nameWithoutExtension(), entry.path());
    }
}

// Items already in the list are kept, and subfolders come before files, each group sorted on its
// own. Nothing changes, not even currentFolder, when the folder does not exist.
void UI_DwgListCtrl::showFolder(const CString& folder, const CString& extension) {
    initImageList();
    const FileEntry entry(folder);
    if (!entry.exists())
        return;
    currentFolder = folder;
    if (showSubfolders) {
        UI_StringArray subfolders;
        entry.subfolders(subfolders);
        addNames(subfolders);
    }
    UI_StringArray titles;
    entry.fileTitles(extension, titles);
    // The titles pass through appendToAll with the extension before being resolved to paths.
    appendToAll(titles, extension);
    addNames(titles);
}

void UI_DwgListCtrl::openFolderItem(const CString& folder, const CString& extension) {
    clearItems();
    CString trimmed(folder);
    // Only trailing '/' characters are trimmed, so UI_Path gives the parent of the folder itself.
    // The ".." item appears only when that parent exists, as addItem checks.
    trimmed.TrimRight(L'/');
    const CString parent = UI_Path(trimmed).folder();
    addItem(L"..", parent);
    showFolder(folder, extension);
}

CString UI_DwgListCtrl::itemPath(int index) {
    if (index < 0 || index >= GetItemCount())
        return CString();
    const auto* record = reinterpret_cast<const DwgListItem*>(GetItemData(index));
    if (!record || record->strings.GetSize() == 0)
        return CString();
    return record->strings.GetAt(0);
}

CString UI_DwgListCtrl::selectedPath() {
    // The selection mark can name an item that is not currently selected.
    const int mark = GetSelectionMark();
    return mark < 0 ? CString() : itemPath(mark);
}

bool UI_DwgListCtrl::selectPath(const CString& path) {
    const UI_Path wanted(path);
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        if (!UI_Path(itemPath(i)).equals(wanted))
            continue;
        SetSelectionMark(i);
        // Both state bits are in the mask, so both are set.
        SetItemState(i, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
        EnsureVisible(i, FALSE);
        return true;
    }
    return false;
}

void UI_DwgListCtrl::fitToGrid(int columns, int rows) {
    // The size of one item of the proposed icon size.
    const DWORD size =
        static_cast<DWORD>(SendMessage(LVM_APPROXIMATEVIEWRECT, 1, MAKELPARAM(previewSize, previewSize)));
    // LVM_APPROXIMATEVIEWRECT for one item returns its width in the low word and its height in the
    // high word. If an item measures 80x100, a 3x2 grid makes the control 255x200.
    const int width = static_cast<short>(LOWORD(size));
    const int height = static_cast<short>(HIWORD(size));
    SetWindowPos(nullptr, 0, 0, columns * width + 15, rows * height, SWP_NOMOVE | SWP_NOZORDER);
    Arrange(LVA_SNAPTOGRID);
}

void UI_DwgListCtrl::openDoubleClickedFolder(const CString& folder) { openFolderItem(folder, L".dwg"); }

LRESULT UI_DwgListCtrl::onDoubleClickMessage(WPARAM, LPARAM) {
    const CString path = selectedPath();
    const FileEntry entry(path);
    // Returns 0 without the default processing, so the parent hears nothing of this double-click.
    if (path.IsEmpty() || !entry.exists())
        return 0;
    // The list is rebuilt before Default runs, so the default processing sees the new items.
    if (entry.isFolder())
        openDoubleClickedFolder(path);
    return Default();
}
