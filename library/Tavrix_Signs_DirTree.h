// Tavrix_Signs_DirTree: the library dialog's folder tree. It mirrors the library, remembers
// every sign drawing it met, keeps the sections of the user's lists and turns a selection
// into the right list for the dialog.
#pragma once

#include "library/UI_DirTree.h"

class Tavrix_sign_dlg;

class Tavrix_Signs_DirTree : public UI_DirTree {
public:
    /// Mirrors the folder as UI_DirTree does, then remembers the folder's own sign drawings
    /// in allSigns (after those of its subfolders).
    HTREEITEM addFolder(const CString& path, HTREEITEM parent) override;
    /// Appends the signs of allSigns below the selected item's path whose title or
    /// description contains text, ignoring case, in allSigns's order.
    virtual void filterSigns(const CString& text, CStringArray& result);

    /// Selects item, scrolls it into view and handles the selection once.
    void reselect(HTREEITEM item);

    /// The sections of the user's lists, each filled from its list file.
    void loadRecent();
    void loadFavourites();
    void loadUserLibrary();
    void loadFindResults();
    /// The entries the user adds.
    void addRecent(const CString& path);
    void addFavourite(const CString& path);
    void addUserFolder(const CString& path);
    void addFindResult(const CString& searchText, const CStringArray& results);
    /// The entries of each section, top to bottom.
    void recentPaths(CStringArray& list) const { childPaths(recentNode, list); }
    void favouritePaths(CStringArray& list) const { childPaths(favouritesNode, list); }
    void userFolders(CStringArray& list) const { childPaths(userLibraryNode, list); }
    void findQueries(CStringArray& list) const { childPaths(findNode, list); }

    /// The dialog (the tree's parent window), looked up again on each use.
    Tavrix_sign_dlg* dialog = nullptr;
    UI_StringArray allSigns;
    HTREEITEM previousSection = nullptr;
    HTREEITEM currentSection = nullptr;
    HTREEITEM recentNode = nullptr;
    HTREEITEM findNode = nullptr;
    HTREEITEM favouritesNode = nullptr;
    HTREEITEM userLibraryNode = nullptr;

protected:
    afx_msg void onSelectionChanged(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

private:
    Tavrix_sign_dlg* findDialog();
    HTREEITEM addSection(UINT labelId);
    void handleSelection();
};
