// Tavrix_sign_dlg: the library dialog: its sign list, folder tree, filter and find, the
// picture of the chosen sign, the scales and the insertion of signs into the drawing.
#pragma once

#include <afxwin.h>
#include <zdui.h>

#include "library/Filter_combo.h"
#include "library/SignInserter.h"
#include "library/SignSearch.h"
#include "library/Tavrix_DwgList.h"
#include "library/Tavrix_Signs_DirTree.h"
#include "library/Tavrix_Signs_FindEdit.h"
#include "frame/resource.h"
#include "support/UI_Picture.h"

class Tavrix_sign_dlg : public CZdUiDialog {
public:
    explicit Tavrix_sign_dlg(const CString& helpFile = CString(), UINT templateId = IDD_TAVRIX_SIGN_DLG);

    void setLibraryRoot(const CString& root) { libraryRoot = root; }

    /// The window title and the control texts from the language pack, and the filter's cue.
    void setCaptions();
    /// The list's selected path, or else the selected tree item's path.
    CString chosenPath();
    /// Writes the four list files, when a path is chosen; otherwise writes nothing.
    void saveLists();

    /// Appends the find result for text (library files, drawing blocks, user-library files).
    void findSigns(const CString& text, CStringArray& result);
    /// findSigns for several texts at one moment: the folders are walked once, now.
    SignFinder signFinder();
    /// The search box's text found; the list shows the result. Nothing for an empty text.
    void onFind();
    /// The search box's text saved as a query of the find section, when it finds anything.
    void onSaveFindResult();
    /// The list shows what text finds now.
    void showFindQuery(const CString& text);
    /// The list shows the library signs of the selected folder that the filter text keeps.
    afx_msg LRESULT onFilterChanged(WPARAM, LPARAM);
    /// The tree's filter.
    virtual void filterSigns(const CString& text, CStringArray& result);

    /// What the tree's selections show.
    void resetLocalScale();
    void showDrawingBlocks() { signList.showDrawingBlocks(); }
    void showRecent();
    void showFavourites();
    void showUserFolder(const CString& path);
    void selectInList(const CString& path) { signList.selectPath(path); }
    /// The drawing's blocks below drawingNode.
    void refreshDrawingNode();
    /// More pages of pending signs at the end of a scroll of the list.
    afx_msg void onListEndScroll(NMHDR* header, LRESULT* result);

    /// Hides the dialog and places the chosen sign at the points the user picks; after a
    /// placement the drawing section and the recent list show it. Nothing without a choice.
    afx_msg void onInsert();
    /// Reads the boxes, saves the lists and ends the dialog.
    afx_msg void onClose();
    /// A folder picked with the shell's folder picker joins the user library.
    afx_msg void onAddFolder();
    afx_msg void onAddToFavourites();
    /// Removes the selected tree item below a section (never a file on disk).
    afx_msg void onRemoveFromLibrary();
    /// The picture beside the selected sign's drawing ("<folder>\<title>.png").
    afx_msg LRESULT onSignSelected(WPARAM item, LPARAM);
    /// The dialog's help topic in helpFile through HTML Help.
    afx_msg BOOL OnHelpInfo(HELPINFO* info);

    CString helpFile;
    Tavrix_DwgList signList;
    Tavrix_Signs_DirTree folderTree;
    CString libraryRoot;
    CString searchText;
    int previewSize = 92;
    double globalScale = 0.0;
    double localScale = 0.0;
    CString newName;
    UI_Picture signPicture;
    Filter_combo filterCombo;
    HTREEITEM drawingNode = nullptr;
    Tavrix_Signs_FindEdit findEdit;

protected:
    void DoDataExchange(CDataExchange* exchange) override;
    BOOL OnInitDialog() override;
    void OnCancel() override;
    DECLARE_MESSAGE_MAP()
};
