// The library dialog's folder tree: library, sections and selections.
#include "library/Tavrix_Signs_DirTree.h"

#include "frame/LanguagePack.h"
#include "library/ListFiles.h"
#include "library/SignSearch.h"
#include "library/Tavrix_sign_dlg.h"
#include "support/FileEntry.h"
#include "support/UI_Messages.h"
#include "langpack/resource.h"

namespace {

// String ids of the four section labels, loaded from the language pack in addSection.
constexpr UINT kRecentLabel = IDS_MOST_RECENT_USED;
constexpr UINT kFavouritesLabel = IDS_FAVOURITES;
constexpr UINT kUserLibraryLabel = IDS_USER_LIBRARY;
constexpr UINT kFindLabel = IDS_FIND_RESULT;

}  // namespace

// Only the selection change is reflected to this class; reselect calls the same handler directly.
BEGIN_MESSAGE_MAP(Tavrix_Signs_DirTree, UI_DirTree)
    ON_NOTIFY_REFLECT(TVN_SELCHANGED, &Tavrix_Signs_DirTree::onSelectionChanged)
END_MESSAGE_MAP()

Tavrix_sign_dlg* Tavrix_Signs_DirTree::findDialog() {
    // The parent is looked up again and stored on each call; the result is null when the parent is
    // not the library dialog, so every caller checks it.
    dialog = dynamic_cast<Tavrix_sign_dlg*>(GetParent());
    return dialog;
}

HTREEITEM Tavrix_Signs_DirTree::addFolder(const CString& path, HTREEITEM parent) {
    // One listing gives the subfolders to mirror and the signs to remember; the signs of the
    // subtree go into allSigns before the folder's own.
    parent = folderParent(path, parent);
    UI_StringArray names, titles;
    // One listing of the folder yields both the subfolder names to mirror and the titles of its
    // .dwg files.
    FileEntry(path).subfoldersAndFileTitles(L".dwg", names, titles);
    addSubfolders(path, parent, names);
    const int count = static_cast<int>(titles.GetSize());
    for (int i = 0; i < count; ++i)
        allSigns.Add(FileEntry(titles.GetAt(i) + L".dwg", path, CString()).path());
    return parent;
}

void Tavrix_Signs_DirTree::filterSigns(const CString& text, CStringArray& result) {
    CString label, path;
    selectedItem(label, path);
    // Only the selected item's path bounds the filter; its label is not used.
    filterSignPaths(allSigns, path, text, result);
}

void Tavrix_Signs_DirTree::reselect(HTREEITEM item) {
    if (!item)
        return;
    SelectItem(item);
    EnsureVisible(item);
    // SelectItem on an item that is already selected sends no TVN_SELCHANGED, so the selection is
    // handled explicitly to make sure the list refills.
    handleSelection();
}

void Tavrix_Signs_DirTree::onSelectionChanged(NMHDR*, LRESULT* result) {
    handleSelection();
    *result = 0;
}

void Tavrix_Signs_DirTree::handleSelection() {
    CString label, path;
    selectedItem(label, path);
    Tavrix_sign_dlg* owner = findDialog();
    if (!owner)
        return;
    HTREEITEM selected = GetSelectedItem();
    currentSection = topAncestor(selected);
    owner->resetLocalScale();
    // entered is true only when the selection moved into a different section; the drawing, find
    // and favourites sections refill the list only then, while the recent section refills on every
    // selection.
    const bool entered = previousSection != currentSection;
    if (currentSection && currentSection == owner->drawingNode) {
        if (entered)
            owner->showDrawingBlocks();
    } else if (currentSection && currentSection == recentNode) {
        owner->showRecent();
        owner->selectInList(path);
    } else if (currentSection && currentSection == findNode) {
        if (entered) {
            UI_StringArray parts;
            // The selected item's text path is split on "/"; part 0 is the section label and part
            // 1 the query, so a query item or any result below it shows that query's find.
            splitText(textPath(selected), L"/", parts, true);
            if (parts.GetSize() >= 2)
                owner->showFindQuery(parts.GetAt(1));
        }
    } else if (currentSection && currentSection == favouritesNode) {
        if (entered)
            owner->showFavourites();
    } else if (currentSection && currentSection == userLibraryNode) {
        // Every selection of a user folder shows that folder's signs, the first one in the
        // section and the later ones alike; the section item itself shows nothing new.
        if (depth(selected) > 0)
            owner->showUserFolder(path);
    } else if (::IsWindow(owner->GetSafeHwnd())) {
        owner->SendMessage(MSG_PATH_ITEM_CHANGED, 0, 0);
    }
    owner->selectInList(path);
    // The section is stored last, so the next selection compares against the one just handled.
    previousSection = currentSection;
}

HTREEITEM Tavrix_Signs_DirTree::addSection(UINT labelId) {
    const CString label = loadLangString(labelId);
    // A section is a root item whose path equals its label.
    return insertPathItem(label, nullptr, label);
}

void Tavrix_Signs_DirTree::loadRecent() {
    recentNode = addSection(kRecentLabel);
    UI_StringArray lines;
    // A list file that cannot be read leaves the section empty and unexpanded.
    if (!readListFile(kRecentListFile, lines))
        return;
    recentEntries(lines);
    addPaths(lines, recentNode);
    Expand(recentNode, TVE_EXPAND);
}

void Tavrix_Signs_DirTree::loadFavourites() {
    favouritesNode = addSection(kFavouritesLabel);
    UI_StringArray lines;
    if (!readListFile(kFavouritesListFile, lines))
        return;
    removeDuplicates(lines);
    addPaths(lines, favouritesNode);
    Expand(favouritesNode, TVE_EXPAND);
}

void Tavrix_Signs_DirTree::loadUserLibrary() {
    userLibraryNode = addSection(kUserLibraryLabel);
    UI_StringArray lines;
    if (!readListFile(kUserLibraryListFile, lines))
        return;
    removeDuplicates(lines);
    const int count = static_cast<int>(lines.GetSize());
    for (int i = 0; i < count; ++i) {
        const CString& line = lines.GetAt(i);
        // A folder that is already a child of the section is not inserted a second time.
        if (findItemByText(line, userLibraryNode))
            continue;
        EnsureVisible(insertPathItem(line, userLibraryNode, line));
    }
    Expand(userLibraryNode, TVE_EXPAND);
}

void Tavrix_Signs_DirTree::loadFindResults() {
    findNode = addSection(kFindLabel);
    UI_StringArray lines;
    if (!readListFile(kFindListFile, lines))
        return;
    Tavrix_sign_dlg* owner = findDialog();
    if (!owner)
        return;
    findQueryEntries(lines);
    // The saved searches share one walk of the folders.
    const SignFinder finder = owner->signFinder();
    const int count = static_cast<int>(lines.GetSize());
    for (int i = 0; i < count; ++i) {
        Expand(findNode, TVE_EXPAND);
        HTREEITEM query = insertPathItem(lines.GetAt(i), findNode, lines.GetAt(i));
        UI_StringArray results;
        finder.find(lines.GetAt(i), results);
        // Duplicates are dropped within each query's results before they go below the query item.
        removeDuplicates(results);
        addPaths(results, query);
    }
}

void Tavrix_Signs_DirTree::addRecent(const CString& path) {
    // An existing entry for the path is removed, but never the section item itself, so the path
    // appears once, at the top.
    if (HTREEITEM existing = findItemByText(path, recentNode))
        if (existing != recentNode)
            DeleteItem(existing);
    insertPathItem(path, recentNode, path, TVI_FIRST);
}

void Tavrix_Signs_DirTree::addFavourite(const CString& path) {
    const FileEntry entry(path);
    // The item is labelled with the name without extension while it stores the full path.
    EnsureVisible(insertPathItem(entry.nameWithoutExtension(), favouritesNode, entry.path()));
}

void Tavrix_Signs_DirTree::addUserFolder(const CString& path) {
    // A folder already in the section is ignored.
    if (findItemByText(path, userLibraryNode))
        return;
    EnsureVisible(insertPathItem(path, userLibraryNode, path));
}

void Tavrix_Signs_DirTree::addFindResult(const CString& searchText, const CStringArray& results) {
    // Each call adds a new query item, even when the same text is already saved.
    HTREEITEM query = insertPathItem(searchText, findNode, searchText);
    const int count = static_cast<int>(results.GetSize());
    for (int i = 0; i < count; ++i)
        insertPathItem(results.GetAt(i), query, results.GetAt(i));
    Expand(findNode, TVE_EXPAND);
    EnsureVisible(findNode);
}
