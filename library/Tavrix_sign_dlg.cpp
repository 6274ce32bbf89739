// The library dialog: its opening, the operations of its tree, list, filter and find, and
// its buttons.
#include "library/Tavrix_sign_dlg.h"

#include <htmlhelp.h>

#include "cad/Blocks.h"
#include "frame/CommandHelp.h"
#include "frame/LanguagePack.h"
#include "frame/resource.h"
#include "library/ListFiles.h"
#include "library/SignSearch.h"
#include "support/FileEntry.h"
#include "support/UI_Path.h"
#include "support/UI_Messages.h"
#include "frame/resource.h"
#include "langpack/resource.h"

namespace {

// Control and string ids used by the data exchange, the captions and the message map.
constexpr UINT kListId = IDC_SIGN_LIST;
constexpr UINT kTreeId = IDC_FOLDER_TREE;
constexpr UINT kGlobalScaleId = IDC_GLOBAL_SCALE;
constexpr UINT kLocalScaleId = IDC_LOCAL_SCALE;
constexpr UINT kSearchId = IDC_FIND_TEXT;
constexpr UINT kFindId = IDC_FIND;
constexpr UINT kSaveFindId = IDC_SAVE_FIND_RESULT;
constexpr UINT kNewNameId = IDC_NEW_NAME;
constexpr UINT kFilterId = IDC_FILTER;
constexpr UINT kPictureId = IDC_SIGN_PICTURE;
constexpr UINT kTitle = IDS_TAVRIX;
constexpr UINT kDrawingLabel = IDS_ACTIVE_DRAWING;
constexpr UINT kFindCue = IDS_FIND;

/// The control texts set at opening: control, text of the language pack.
struct CaptionOf {
    UINT control;
    UINT text;
};
// setCaptions gives each listed control its text from the language pack, in this order.
constexpr CaptionOf kCaptions[] = {
    {IDOK, IDS_INSERT},
    {IDCANCEL, IDS_CLOSE},
    {IDC_ADD_FOLDER, IDS_ADD_FOLDER},
    {IDC_GLOBAL_SCALE_LABEL, IDS_GLOBAL_SCALE},
    {IDC_LOCAL_SCALE_LABEL, IDS_LOCAL_SCALE},
    {IDC_ADD_TO_FAVOURITES, IDS_ADD_TO_FAVOURITES},
    {IDC_FIND_GROUP, IDS_FIND_GROUP},
    {IDC_FIND, IDS_FIND},
    {IDC_SAVE_FIND_RESULT, IDS_SAVE_FIND_RESULT},
    {IDC_NEW_NAME_LABEL, IDS_NEW_NAME},
    {IDC_REMOVE_FROM_LIBRARY, IDS_REMOVE_FROM_LIBRARY},
};

/// The help topic of the dialog in the command help table.
constexpr const wchar_t* kHelpTopicName = L"BlocksLibrary_dlg";
/// HTML Help's display-topic command and its export ordinal in "hhctrl.ocx".
constexpr UINT kDisplayTopic = HH_DISPLAY_TOPIC;
constexpr WORD kHtmlHelpOrdinal = 15;

}  // namespace

// The filter message and the tree's path-change message share one handler, so either one refilters
// the list.
BEGIN_MESSAGE_MAP(Tavrix_sign_dlg, CZdUiDialog)
    ON_BN_CLICKED(IDOK, &Tavrix_sign_dlg::onInsert)
    ON_BN_CLICKED(IDC_ADD_FOLDER, &Tavrix_sign_dlg::onAddFolder)
    ON_BN_CLICKED(IDC_ADD_TO_FAVOURITES, &Tavrix_sign_dlg::onAddToFavourites)
    ON_BN_CLICKED(IDC_REMOVE_FROM_LIBRARY, &Tavrix_sign_dlg::onRemoveFromLibrary)
    ON_REGISTERED_MESSAGE(MSG_SIGNSLIST_ITEM_SELECTED, &Tavrix_sign_dlg::onSignSelected)
    ON_WM_HELPINFO()
    ON_BN_CLICKED(kFindId, &Tavrix_sign_dlg::onFind)
    ON_BN_CLICKED(kSaveFindId, &Tavrix_sign_dlg::onSaveFindResult)
    ON_REGISTERED_MESSAGE(WM_FILTER_SIGNS, &Tavrix_sign_dlg::onFilterChanged)
    ON_REGISTERED_MESSAGE(MSG_PATH_ITEM_CHANGED, &Tavrix_sign_dlg::onFilterChanged)
    ON_NOTIFY(LVN_ENDSCROLL, kListId, &Tavrix_sign_dlg::onListEndScroll)
END_MESSAGE_MAP()

Tavrix_sign_dlg::Tavrix_sign_dlg(const CString& help, UINT templateId) : CZdUiDialog(templateId), helpFile(help) {}

// Controls are attached here, while the text fields move between the boxes and the members on each
// UpdateData; the search box is bound both as text and as findEdit.
void Tavrix_sign_dlg::DoDataExchange(CDataExchange* exchange) {
    CZdUiDialog::DoDataExchange(exchange);
    DDX_Control(exchange, kListId, signList);
    DDX_Control(exchange, kTreeId, folderTree);
    DDX_Control(exchange, kPictureId, signPicture);
    DDX_Text(exchange, kGlobalScaleId, globalScale);
    DDX_Text(exchange, kLocalScaleId, localScale);
    DDX_Text(exchange, kSearchId, searchText);
    DDX_Control(exchange, kSearchId, findEdit);
    DDX_Text(exchange, kNewNameId, newName);
    DDX_Control(exchange, kFilterId, filterCombo);
}

BOOL Tavrix_sign_dlg::OnInitDialog() {
    // The base call creates the controls, which the captions, tree and list calls that follow
    // need.
    CZdUiDialog::OnInitDialog();
    setCaptions();
    // The history lasts while the plug-in is loaded; the box shows it from the start.
    filterCombo.showHistory();
    signList.setPreviewSize(previewSize);
    signList.setAutoArrange(LVS_AUTOARRANGE);
    // Mirroring the library root fills allSigns for the whole library before any filter can run.
    HTREEITEM library = folderTree.addFolder(libraryRoot, nullptr);
    folderTree.setItemText(library, loadLangString(kTitle));
    folderTree.Expand(library, TVE_EXPAND);
    const CString drawingLabel = loadLangString(kDrawingLabel);
    // The drawing section is a root item whose path is its label.
    drawingNode = folderTree.insertPathItem(drawingLabel, nullptr, drawingLabel);
    refreshDrawingNode();
    folderTree.loadRecent();
    folderTree.loadFavourites();
    folderTree.loadUserLibrary();
    // The find section loads last: its saved queries are run through signFinder, which reads the
    // user folders that loadUserLibrary has just added.
    folderTree.loadFindResults();
    folderTree.EnsureVisible(folderTree.GetRootItem());
    signList.setPreviewSize(previewSize);
    signList.fitToGrid(9, 6);
    // The remembered scales come back here, and saveLists writes them back.
    globalScale = rememberedGlobalScale();
    localScale = rememberedLocalScale();
    signList.UpdateWindow();
    // Pushes the restored scales into their boxes.
    UpdateData(FALSE);
    return TRUE;
}

// Escape and the close button both go through onClose, so the lists are saved either way.
void Tavrix_sign_dlg::OnCancel() { onClose(); }

void Tavrix_sign_dlg::onClose() {
    // The boxes are read first, so saveLists stores the scales as they are now.
    UpdateData(TRUE);
    saveLists();
    CZdUiDialog::OnCancel();
}

void Tavrix_sign_dlg::setCaptions() {
    SetWindowText(loadLangString(kTitle));
    for (const CaptionOf& caption : kCaptions)
        SetDlgItemTextW(caption.control, loadLangString(caption.text));
    filterCombo.SetCueBanner(loadLangString(kFindCue));
}

void Tavrix_sign_dlg::refreshDrawingNode() {
    UI_StringArray names;
    drawingBlockNames(names, true);
    // The drawing's block names are sorted before they go below drawingNode.
    sortList(names);
    folderTree.addPaths(names, drawingNode);
}

CString Tavrix_sign_dlg::chosenPath() {
    const CString listed = signList.selectedPath();
    // A selection in the list wins over the tree's selection.
    if (!listed.IsEmpty())
        return listed;
    CString label, path;
    folderTree.selectedItem(label, path);
    return path;
}

void Tavrix_sign_dlg::saveLists() {
    // With nothing chosen in either the list or the tree, neither the scales nor the list files
    // are written.
    if (chosenPath().IsEmpty())
        return;
    rememberedGlobalScale() = globalScale;
    rememberedLocalScale() = localScale;
    UI_StringArray entries;
    folderTree.recentPaths(entries);
    writeListFile(kRecentListFile, entries);
    // The array is emptied between sections so each file gets only its own section's entries, top
    // to bottom.
    entries.RemoveAll();
    folderTree.favouritePaths(entries);
    writeListFile(kFavouritesListFile, entries);
    entries.RemoveAll();
    folderTree.userFolders(entries);
    writeListFile(kUserLibraryListFile, entries);
    entries.RemoveAll();
    folderTree.findQueries(entries);
    writeListFile(kFindListFile, entries);
}

void Tavrix_sign_dlg::findSigns(const CString& text, CStringArray& result) {
    UI_StringArray names, folders;
    // The block names are read at each find, so blocks added to the drawing since opening are
    // searched too.
    drawingBlockNames(names, true);
    folderTree.userFolders(folders);
    findSignFiles(libraryRoot, names, folders, text, result);
}

SignFinder Tavrix_sign_dlg::signFinder() {
    UI_StringArray names, folders;
    drawingBlockNames(names, true);
    folderTree.userFolders(folders);
    return SignFinder(libraryRoot, names, folders);
}

void Tavrix_sign_dlg::onFind() {
    UpdateData(TRUE);
    // An empty search text leaves the list as it was.
    if (searchText.IsEmpty())
        return;
    UI_StringArray result;
    findSigns(searchText, result);
    // showPaths does not clear the list, so it is cleared first.
    signList.clearItems();
    signList.showPaths(result);
    UpdateData(FALSE);
}

void Tavrix_sign_dlg::onSaveFindResult() {
    UpdateData(TRUE);
    if (searchText.IsEmpty())
        return;
    UI_StringArray result;
    findSigns(searchText, result);
    // A query is saved only when it finds at least one entry.
    if (result.GetSize() > 0)
        folderTree.addFindResult(searchText, result);
}

void Tavrix_sign_dlg::showFindQuery(const CString& text) {
    UI_StringArray result;
    findSigns(text, result);
    removeDuplicates(result);
    signList.clearItems();
    signList.showPaths(result);
}

LRESULT Tavrix_sign_dlg::onFilterChanged(WPARAM, LPARAM) {
    CString filter;
    // The filter text is read straight from the combo box, not through data exchange.
    filterCombo.GetWindowText(filter);
    UI_StringArray result;
    filterSigns(filter, result);
    // The list receives the whole result as pending and shows it page by page, with more added at
    // the end of each scroll.
    signList.setPending(result);
    return 0;
}

void Tavrix_sign_dlg::filterSigns(const CString& text, CStringArray& result) { folderTree.filterSigns(text, result); }

void Tavrix_sign_dlg::resetLocalScale() {
    // handleSelection calls this on every tree selection, so each selection sets the local scale
    // back to 1.0.
    localScale = 1.0;
    UpdateData(FALSE);
}

void Tavrix_sign_dlg::showRecent() {
    signList.clearItems();
    UI_StringArray paths;
    folderTree.recentPaths(paths);
    signList.showPaths(paths);
}

void Tavrix_sign_dlg::showFavourites() {
    signList.clearItems();
    UI_StringArray paths;
    folderTree.favouritePaths(paths);
    signList.showPaths(paths);
}

void Tavrix_sign_dlg::showUserFolder(const CString& path) {
    signList.clearItems();
    // The list is cleared before the folder test, so a path that is not a folder leaves it empty.
    signList.showingPending = false;
    const FileEntry folder(path);
    if (!folder.isFolder())
        return;
    UI_StringArray titles;
    // Only the folder's own .dwg files are listed, not those in its subfolders, each rebuilt as
    // path\title.dwg.
    folder.fileTitles(L".dwg", titles);
    const int count = static_cast<int>(titles.GetSize());
    for (int i = 0; i < count; ++i)
        signList.addPathItem(path + L"\\" + titles.GetAt(i) + L".dwg");
}

void Tavrix_sign_dlg::onListEndScroll(NMHDR*, LRESULT* result) {
    signList.onEndScroll();
    *result = 0;
}

void Tavrix_sign_dlg::onInsert() {
    UpdateData(TRUE);
    // The tree selection is kept before the insertion, because the drawing section is rebuilt
    // afterwards and the selection is restored through reselect.
    const HTREEITEM selected = folderTree.GetSelectedItem();
    const CString path = chosenPath();
    if (path.IsEmpty())
        return;
    saveLists();
    // The dialog is hidden while the user picks points in the editor; CompleteEditorCommand brings
    // it back once the placement ends.
    BeginEditorCommand();
    SignInserter inserter;
    const int status = inserter.insertRepeatedly(path, newName);
    CompleteEditorCommand(TRUE);
    // A status of 0 means the sign was placed: the drawing section is emptied and refilled so new
    // blocks appear, and the path moves to the top of the recent section.
    if (status == 0) {
        folderTree.deleteChildren(drawingNode);
        refreshDrawingNode();
        folderTree.addRecent(path);
    }
    // The tree's selection comes back first: it would refill the list with a library
    // folder's signs, and after a placement the list is to show the recent signs.
    folderTree.reselect(selected);
    if (status == 0)
        showRecent();
}

void Tavrix_sign_dlg::onAddFolder() {
    FileEntry folder;
    // A cancelled folder picker adds nothing.
    if (!folder.browseForFolder())
        return;
    folderTree.addUserFolder(folder.path());
    UpdateData(FALSE);
}

void Tavrix_sign_dlg::onAddToFavourites() { folderTree.addFavourite(chosenPath()); }

void Tavrix_sign_dlg::onRemoveFromLibrary() {
    const HTREEITEM item = folderTree.GetSelectedItem();
    // A depth of 0 or less marks a section item itself; only items below a section are removed.
    if (item == nullptr || folderTree.depth(item) <= 0)
        return;
    const HTREEITEM section = folderTree.topAncestor(item);
    folderTree.DeleteItem(item);
    // Clearing the previous section makes selecting the section count as entering it, so sections
    // that refill only on entry refill the list.
    folderTree.previousSection = nullptr;
    folderTree.SelectItem(section);
}

LRESULT Tavrix_sign_dlg::onSignSelected(WPARAM item, LPARAM) {
    // WPARAM carries the list index sent by the list; for a sign "D:\Signs\stop.dwg" the picture
    // shown is "D:\Signs\stop.png".
    const UI_Path path(signList.itemPath(static_cast<int>(item)));
    signPicture.showImage(path.folder() + path.title() + L".png");
    UpdateData(FALSE);
    return 0;
}

BOOL Tavrix_sign_dlg::OnHelpInfo(HELPINFO*) {
    // The dialog's topic name is mapped through the command help table, and ".htm" is appended.
    const CString topic = theCommandHelp.topicFor(kHelpTopicName) + L".htm";
    using HtmlHelpFunction = HWND (*)(HWND, LPCWSTR, UINT, DWORD_PTR);
    // The static handle means hhctrl.ocx is loaded at the first help request and kept for the rest
    // of the process.
    static HMODULE helpControl = LoadLibraryW(L"hhctrl.ocx");
    // The help function is taken by its export ordinal; when the library or the export is missing
    // it stays null and F1 shows nothing.
    const auto htmlHelp = helpControl ? reinterpret_cast<HtmlHelpFunction>(reinterpret_cast<void (*)()>(
                                            GetProcAddress(helpControl, MAKEINTRESOURCEA(kHtmlHelpOrdinal))))
                                      : nullptr;
    if (htmlHelp)
        htmlHelp(nullptr, helpFile, kDisplayTopic, reinterpret_cast<DWORD_PTR>(topic.GetString()));
    // TRUE marks the help request as handled whether or not a topic was shown.
    return TRUE;
}
