// UI_DwgListCtrl: a list view of files shown as thumbnail icons, each item carrying a record
// whose first string is the item's path.
#pragma once

#include <afxwin.h>
#include <afxcmn.h>

#include "support/UI_StringArray.h"

/// The record of a list item: the leading fields of a tree item's record, and its strings,
/// whose first element is the item's path (a file or folder path, or a block name).
struct DwgListItem {
    int kind = 1;
    int editFlag = 0;
    int choiceFlag = 0;
    int checkFlag = 0;
    int colourFlag = 0;
    int checked = 0;
    HWND editorWindow = nullptr;
    UI_StringArray strings;
};

/// A list of files with thumbnails from the plug-in's icon cache. Items are added in logical
/// name order; folders get the folder icon, files without a thumbnail the "?" icon.
class UI_DwgListCtrl : public CListCtrl {
public:
    UI_DwgListCtrl();
    ~UI_DwgListCtrl() override;

    /// Adds an item labelled label for the path, with its thumbnail (made when the cache has
    /// none); -1 and nothing added when the path does not exist.
    int addItem(const CString& label, const CString& path);
    /// Inserts an item with that label and image at position (the end when negative) with an
    /// empty record; its index, -1 when the insertion failed.
    int insertIconItem(const CString& label, int image, int position);
    /// Appends text to the strings of the item's record (nothing for a negative index or an
    /// item without a record).
    void appendItemString(int index, const CString& text);
    /// Whether an item of the list matches the path (separators alike, case ignored): it
    /// becomes the selection mark, selected and scrolled into view.
    bool selectPath(const CString& path);
    void setPreviewSize(int size) { previewSize = size; }
    /// Resizes the control (not moving it) to hold columns x rows items of the preview size.
    void fitToGrid(int columns, int rows);
    /// Shows folder with a ".." item leading to its parent (when that exists) first.
    void openFolderItem(const CString& folder, const CString& extension);

    /// Adds the names (files or folders of currentFolder), in logical order.
    virtual void addNames(const CStringArray& names);
    /// Shows the subfolders (when showSubfolders) and the files with the extension of folder.
    virtual void showFolder(const CString& folder, const CString& extension);
    /// Gives the list the shared image list, the icon spacing and the grid arrangement.
    virtual void initImageList();
    /// Deletes every item and frees its record.
    virtual void clearItems();
    /// The image of the path in the shared image list, made once per file.
    virtual int imageIndexFor(const CString& path);
    /// An icon of the file's thumbnail of previewSize; none when the file has none.
    virtual HICON makeIcon(const CString& path);
    /// The path of the item; empty text past the last item or without a record.
    virtual CString itemPath(int index);
    /// The path of the item at the selection mark; empty text without one.
    virtual CString selectedPath();

    int previewSize = 64;
    CString currentFolder;
    bool showSubfolders = true;

protected:
    void PreSubclassWindow() override;
    LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    /// A double-click: a folder item opens (openDoubleClickedFolder), then the list view's
    /// own processing tells the parent; nothing at all for a missing or empty path.
    afx_msg LRESULT onDoubleClickMessage(WPARAM wParam, LPARAM lParam);
    /// What a double-clicked folder item shows: here the folder's own level with "..".
    virtual void openDoubleClickedFolder(const CString& folder);
    DECLARE_MESSAGE_MAP()
};

/// Sorts texts in the shell's logical order (letters without regard to case, digit runs as
/// numbers).
void sortLogical(CStringArray& list);
