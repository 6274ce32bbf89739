// The tree control with item records.
#include "library/UI_Tree.h"

#include "support/FileEntry.h"

BEGIN_MESSAGE_MAP(UI_Tree, CTreeCtrl)
    ON_WM_LBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
END_MESSAGE_MAP()

UI_Tree::UI_Tree() = default;

// Records of items deleted earlier are still in records, since deleting an item never frees its
// record.
UI_Tree::~UI_Tree() {
    for (CTreeItem* record : records)
        delete record;
}

CTreeItem* UI_Tree::recordOf(HTREEITEM item) const {
    // Without a window or item there is no data to read, so callers get nullptr.
    if (!item || !GetSafeHwnd())
        return nullptr;
    return reinterpret_cast<CTreeItem*>(GetItemData(item));
}

HTREEITEM UI_Tree::insertItem(const CString& label, HTREEITEM parent, HTREEITEM insertAfter) {
    // A null parent means TVI_ROOT, a top-level item.
    HTREEITEM item = InsertItem(label, parent ? parent : TVI_ROOT, insertAfter);
    if (!item)
        return nullptr;
    auto* record = new CTreeItem;
    // The record joins records before it is attached, so the destructor frees it whatever happens
    // to the item.
    records.add(record);
    SetItemData(item, reinterpret_cast<DWORD_PTR>(record));
    return item;
}

HTREEITEM UI_Tree::insertPathItem(const CString& label, HTREEITEM parent, const CString& path, HTREEITEM insertAfter) {
    HTREEITEM item = insertItem(label, parent, insertAfter);
    // The path is normalised by FileEntry. When the insertion failed, item is null and recordOf
    // makes setItemPath do nothing.
    setItemPath(item, FileEntry(path).path());
    return item;
}

void UI_Tree::setItemPath(HTREEITEM item, const CString& path) {
    if (CTreeItem* record = recordOf(item))
        record->path = path;
}

CString UI_Tree::itemPath(HTREEITEM item) const {
    const CTreeItem* record = recordOf(item);
    return record ? record->path : CString();
}

void UI_Tree::setItemText(HTREEITEM item, const CString& label) { SetItemText(item, label); }

// Depth-first, in order: start is tested before its children, and a child's whole subtree before
// the next sibling.
HTREEITEM UI_Tree::findBelow(const CString& text, HTREEITEM start) const {
    if (GetItemText(start).CollateNoCase(text) == 0)
        return start;
    for (HTREEITEM child = GetChildItem(start); child; child = GetNextSiblingItem(child))
        if (HTREEITEM found = findBelow(text, child))
            return found;
    return nullptr;
}

HTREEITEM UI_Tree::findItemByText(const CString& text, HTREEITEM start) const {
    if (text.IsEmpty())
        return nullptr;
    // A null start means the first top-level item; an empty tree yields nullptr.
    if (!start)
        start = GetRootItem();
    return start ? findBelow(text, start) : nullptr;
}

void UI_Tree::selectedItem(CString& label, CString& path) const {
    HTREEITEM item = GetSelectedItem();
    label = item ? GetItemText(item) : CString();
    path = itemPath(item);
}

CString UI_Tree::selectedText() const {
    HTREEITEM item = GetSelectedItem();
    return item ? GetItemText(item) : CString();
}

int UI_Tree::depth(HTREEITEM item) const {
    int ancestors = 0;
    // A grandchild of a top-level item gives 2; a null item gives 0.
    for (HTREEITEM parent = item ? GetParentItem(item) : nullptr; parent; parent = GetParentItem(parent))
        ++ancestors;
    return ancestors;
}

HTREEITEM UI_Tree::topAncestor(HTREEITEM item) const {
    if (!item)
        return nullptr;
    while (HTREEITEM parent = GetParentItem(item))
        item = parent;
    return item;
}

void UI_Tree::deleteChildren(HTREEITEM item) {
    // The first child is asked for again on each pass because the deleted handle is no longer
    // valid.
    while (HTREEITEM child = GetChildItem(item))
        DeleteItem(child);
}

CString UI_Tree::textPath(HTREEITEM item) const {
    CString path;
    for (; item; item = GetParentItem(item))
        path = path.IsEmpty() ? GetItemText(item) : GetItemText(item) + L"/" + path;
    return path;
}

void UI_Tree::childTexts(HTREEITEM item, CStringArray& list) const {
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        list.Add(GetItemText(child));
}

void UI_Tree::childPaths(HTREEITEM item, CStringArray& list) const {
    for (HTREEITEM child = GetChildItem(item); child; child = GetNextSiblingItem(child))
        list.Add(itemPath(child));
}

void UI_Tree::closeEditors() {
    // Every record is visited, including those of deleted items, and each editor handle is cleared
    // even when its window is already gone.
    for (CTreeItem* record : records) {
        if (record->editorWindow && ::IsWindow(record->editorWindow))
            ::DestroyWindow(record->editorWindow);
        record->editorWindow = nullptr;
    }
}

HWND UI_Tree::openEditor(HTREEITEM item) {
    // A click on no item closes the editors; a hit item without a record leaves them open.
    if (!item) {
        closeEditors();
        return nullptr;
    }
    CTreeItem* record = recordOf(item);
    if (!record)
        return nullptr;
    closeEditors();
    // The in-place editors belong to the generic controls; no record of the library asks
    // for one, so a click always goes on to the tree's own processing.
    return nullptr;
}

void UI_Tree::OnLButtonDown(UINT flags, CPoint point) {
    // A non-null editor would take the click; with nullptr the tree handles it itself.
    if (!openEditor(HitTest(point)))
        CTreeCtrl::OnLButtonDown(flags, point);
}

void UI_Tree::OnLButtonDblClk(UINT flags, CPoint point) {
    if (!openEditor(HitTest(point)))
        CTreeCtrl::OnLButtonDblClk(flags, point);
}

BOOL UI_Tree::PreTranslateMessage(MSG* message) {
    // Enter and Escape would reach the dialog as its default and cancel commands.
    if (message->message == WM_KEYDOWN && (message->wParam == VK_RETURN || message->wParam == VK_ESCAPE))
        message->wParam = 0;
    // The key message still reaches the base handling, now with a zero key code.
    return CTreeCtrl::PreTranslateMessage(message);
}
