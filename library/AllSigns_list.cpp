// Sign lists filled page by page from their pending paths.
#include "library/AllSigns_list.h"

#include "support/FileEntry.h"
#include "support/UI_Path.h"

namespace {

// loadMore adds items in pages of this many and checks the visible area again after each page.
constexpr int kPageSize = 16;

}  // namespace

AllSigns_list::AllSigns_list() { initImageList(); }

void AllSigns_list::addNames(const CStringArray& paths) { pendingSigns.Append(paths); }

// The walk is recursive, depth first. Files of a folder are queued before those of its subfolders.
// A folder that does not exist adds nothing, and the walk does not go below it.
void AllSigns_list::showFolder(const CString& folder, const CString& extension) {
    const FileEntry entry(folder);
    if (!entry.exists())
        return;
    // Each folder the walk reaches overwrites this. When the walk ends, currentFolder holds the
    // last existing folder visited, not the top one.
    currentFolder = folder;
    UI_StringArray titles;
    entry.fileTitles(extension, titles);
    prefixAll(titles, folder + L"\\");
    appendToAll(titles, extension);
    addNames(titles);
    UI_StringArray subfolders;
    entry.subfolders(subfolders);
    const int count = static_cast<int>(subfolders.GetSize());
    for (int i = 0; i < count; ++i)
        showFolder(folder + L"\\" + subfolders.GetAt(i), extension);
}

int AllSigns_list::imageIndexFor(const CString& path) { return UI_DwgListCtrl::imageIndexFor(path); }

// showFolder only appends, so the pending signs and the items are cleared first. showingPending is
// set before loadMore so that later scrolls keep paging.
void AllSigns_list::showAll(const CString& folder, const CString& extension) {
    pendingSigns.RemoveAll();
    clearItems();
    showFolder(folder, extension);
    showingPending = true;
    loadMore();
    refreshVisibleImages();
}

// Copy replaces the whole pending list, whereas addNames appends.
void AllSigns_list::setPending(const CStringArray& paths) {
    pendingSigns.Copy(paths);
    clearItems();
    showingPending = true;
    loadMore();
    refreshVisibleImages();
}

void AllSigns_list::onEndScroll() {
    if (!showingPending)
        return;
    loadMore();
    refreshVisibleImages();
}

// A copy is sorted on each call, so pendingSigns keeps the order it was filled in.
void AllSigns_list::sortedPending(CStringArray& output) {
    UI_StringArray sorted;
    sorted.Copy(pendingSigns);
    sortLogical(sorted);
    output.Append(sorted);
}

void AllSigns_list::addSignItems(const CStringArray& paths) {
    const int count = static_cast<int>(paths.GetSize());
    for (int i = 0; i < count; ++i)
        addItem(UI_Path(paths.GetAt(i)).title(), paths.GetAt(i));
}

// The whole pending list is sorted again on every call. Starting at the item count assumes the
// items are exactly the first pages of that order. With 20 signs that all fit, the loop adds 16 at
// start 0 and 4 at start 16, then stops at start 32, past the end.
void AllSigns_list::loadMore() {
    if (!GetSafeHwnd())
        return;
    UI_StringArray sorted;
    sortedPending(sorted);
    int start = GetItemCount();
    for (;;) {
        UI_StringArray page;
        copyRange(sorted, start, kPageSize, page);
        addSignItems(page);
        CRect client, item;
        GetClientRect(&client);
        // When no item exists at start, the rect is empty, so only the size test can end the loop.
        if (!GetItemRect(start, &item, LVIR_LABEL))
            item.SetRectEmpty();
        if ((item.bottom >= 0 && item.top >= client.bottom) || start > sorted.GetSize())
            break;
        start += kPageSize;
    }
}

// The walk stops at the first item that starts at or below the client bottom. Items scrolled off
// the top (bottom < 0) keep their image.
void AllSigns_list::refreshVisibleImages() {
    if (!GetSafeHwnd())
        return;
    CRect client;
    GetClientRect(&client);
    const int count = GetItemCount();
    for (int i = 0; i < count; ++i) {
        CRect item;
        if (!GetItemRect(i, &item, LVIR_LABEL))
            item.SetRectEmpty();
        if (item.bottom >= 0 && item.top >= client.bottom)
            break;
        if (item.bottom >= 0)
            SetItem(i, 0, LVIF_IMAGE, nullptr, imageIndexForItem(itemPath(i)), 0, 0, 0);
    }
}
