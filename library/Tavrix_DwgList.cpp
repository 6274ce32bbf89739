// The library dialog's sign list.
#include "library/Tavrix_DwgList.h"

#include <atlimage.h>

#include "cad/ZWBlockRecord.h"
#include "cad/Blocks.h"
#include "library/IconCache.h"
#include "support/FileEntry.h"
#include "support/UI_Messages.h"

namespace {

// Resource id of the icon that the shared cache keeps under "_NoPreview"; every item without a
// preview bitmap of its own shows it.
constexpr int kNoPreviewIcon = 20007;
// Edge length in pixels asked of the block preview, which addBlockItem then stores in the icon
// cache.
constexpr int kBlockPreviewSize = 32;

}  // namespace

BEGIN_MESSAGE_MAP(Tavrix_DwgList, AllSigns_list)
    ON_NOTIFY_REFLECT(LVN_ITEMCHANGED, &Tavrix_DwgList::onItemChanged)
    ON_NOTIFY_REFLECT(NM_DBLCLK, &Tavrix_DwgList::onDoubleClick)
END_MESSAGE_MAP()

Tavrix_DwgList::Tavrix_DwgList() {
    // The cache outlives any one list, so the placeholder icon is loaded and added only by the
    // first list that finds it missing; later lists reuse it.
    IconCache& cache = IconCache::instance();
    if (!cache.contains(L"_NoPreview"))
        cache.addIcon(L"_NoPreview", LoadIconW(AfxGetResourceHandle(), MAKEINTRESOURCEW(kNoPreviewIcon)));
}

int Tavrix_DwgList::addBlockItem(const CString& blockName) {
    const ZWBlockRecord block(blockName);
    // A null object id means the working drawing has no block of that name; -1 is returned and
    // nothing is listed.
    if (block.objectId().isNull())
        return -1;
    CImage image;
    block.preview(image, kBlockPreviewSize);
    IconCache& cache = IconCache::instance();
    cache.ensure(64);
    CString key = L"_NoPreview";
    // The block's own bitmap is used, keyed by its name, only when the preview produced an image
    // and the cache accepted it; any other case falls back to the placeholder key.
    if (!image.IsNull() && cache.addBitmap(blockName, image))
        key = blockName;
    // The item shows the block's stored name, not the text it was looked up with, and the same
    // name is attached as the item's string.
    const CString name = block.name();
    const int index = insertIconItem(name, cache.indexOf(key), -1);
    // A negative index means the item was not inserted, so no string is attached to it.
    if (index >= 0)
        appendItemString(index, name);
    return index;
}

void Tavrix_DwgList::addPathItem(const CString& text) {
    const FileEntry entry(text);
    // The file test comes first, so a text that names both an existing file and a drawing block is
    // listed as the file.
    if (entry.exists())
        addItem(entry.nameWithoutExtension(), entry.path());
    else if (!ZWBlockRecord(text).objectId().isNull())
        addBlockItem(text);
}

void Tavrix_DwgList::showPaths(const CStringArray& list) {
    // The list now holds paths given directly, so the pending mark is cleared before they are
    // added.
    showingPending = false;
    const int count = static_cast<int>(list.GetSize());
    for (int i = 0; i < count; ++i)
        addPathItem(list.GetAt(i));
}

void Tavrix_DwgList::showDrawingBlocks() {
    clearItems();
    showingPending = false;
    UI_StringArray names;
    drawingBlockNames(names, true);
    const int count = static_cast<int>(names.GetSize());
    for (int i = 0; i < count; ++i)
        addBlockItem(names.GetAt(i));
}

void Tavrix_DwgList::setAutoArrange(DWORD styleBits) {
    // LVS_TYPEMASK clears the current view bits first; since LVS_ICON is zero, passing only
    // LVS_AUTOARRANGE leaves the list in icon view.
    ModifyStyle(LVS_TYPEMASK, styleBits);
    Arrange(LVA_SNAPTOGRID);
}

void Tavrix_DwgList::onItemChanged(NMHDR* header, LRESULT* result) {
    const auto* change = reinterpret_cast<const NMLISTVIEW*>(header);
    // Only a change that sets the selected state is reported; deselection and focus-only changes
    // pass silently, and the item's index travels as WPARAM.
    if ((change->uChanged & LVIF_STATE) && (change->uNewState & LVIS_SELECTED)) {
        CWnd* parent = GetParent();
        // The message is sent only while the parent window still exists.
        if (parent && ::IsWindow(parent->GetSafeHwnd()))
            parent->SendMessage(MSG_SIGNSLIST_ITEM_SELECTED, static_cast<WPARAM>(change->iItem), 0);
    }
    *result = 0;
}

void Tavrix_DwgList::openDoubleClickedFolder(const CString& folder) { showAll(folder, L".dwg"); }

void Tavrix_DwgList::onDoubleClick(NMHDR*, LRESULT* result) {
    // The message handler has refilled the list when a folder was double-clicked, so the mark
    // is on no folder then; a folder still at the mark (a notification of its own) opens the same way.
    const CString path = selectedPath();
    const FileEntry entry(path);
    // An empty path, a path that does not exist, or a file or block does nothing here; only an
    // existing folder opens.
    if (!path.IsEmpty() && entry.exists() && entry.isFolder())
        openDoubleClickedFolder(entry.path());
    *result = 0;
}
