// UI_Tree: a tree view whose every item carries a CTreeItem record, with the queries the
// library's folder tree is built from.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include "library/CTreeItem.h"
#include "support/Arr.h"

/// A tree control that owns one record per item it inserted; records live until the tree
/// is destroyed, also for items deleted before.
class UI_Tree : public CTreeCtrl {
public:
    UI_Tree();
    ~UI_Tree() override;

    /// Inserts an item (parent none: a top-level item) after insertAfter (TVI_LAST, TVI_FIRST)
    /// with a new record; the item, or none when the insertion failed.
    HTREEITEM insertItem(const CString& label, HTREEITEM parent, HTREEITEM insertAfter = TVI_LAST);
    /// insertItem, then the record's path := the normalised path.
    HTREEITEM insertPathItem(const CString& label, HTREEITEM parent, const CString& path,
                             HTREEITEM insertAfter = TVI_LAST);
    void setItemPath(HTREEITEM item, const CString& path);
    /// The record's path; empty text for none or an item without a record.
    CString itemPath(HTREEITEM item) const;
    void setItemText(HTREEITEM item, const CString& label);
    /// The first item at or below start (the first top-level item when none) whose label
    /// equals text ignoring case; none for an empty text. Siblings of start are not searched.
    HTREEITEM findItemByText(const CString& text, HTREEITEM start = nullptr) const;
    /// The label and path of the selected item; both empty when nothing is selected.
    void selectedItem(CString& label, CString& path) const;
    CString selectedText() const;
    /// The number of ancestors (0 for a top-level item).
    int depth(HTREEITEM item) const;
    /// The top-level item above item (item itself at the top level).
    HTREEITEM topAncestor(HTREEITEM item) const;
    void deleteChildren(HTREEITEM item);
    /// The labels from the top-level ancestor down to item, joined with "/".
    CString textPath(HTREEITEM item) const;
    /// Append the labels, or the paths, of item's direct children in order.
    void childTexts(HTREEITEM item, CStringArray& list) const;
    void childPaths(HTREEITEM item, CStringArray& list) const;
    /// Closes any open in-place editor and opens the one the item's record asks for; none
    /// when it asks for none. The library's records ask for none.
    HWND openEditor(HTREEITEM item);

    Arr<CTreeItem*> records;
    CString editedLabel;

protected:
    BOOL PreTranslateMessage(MSG* message) override;
    afx_msg void OnLButtonDown(UINT flags, CPoint point);
    afx_msg void OnLButtonDblClk(UINT flags, CPoint point);
    DECLARE_MESSAGE_MAP()

private:
    CTreeItem* recordOf(HTREEITEM item) const;
    HTREEITEM findBelow(const CString& text, HTREEITEM start) const;
    void closeEditors();
};
