// The two ways the library dialog narrows its signs: the find (a name pattern over the
// library's and the user library's folders, and the drawing's block names) and the filter
// (the remembered sign paths below the selected folder whose title or description holds
// a text).
#pragma once

#include <afxcoll.h>

#include <memory>
#include <vector>

/// Appends the find result for text: every file at any depth below libraryRoot whose name
/// matches "*" + text + "*.dwg" (wildcards act, letter case is ignored; a folder's own
/// matches before those of its subfolders), then the block names that contain text
/// (case-sensitive, in ordinal order), then the matching files below each user folder in
/// turn; an entry equal to an earlier one (case-sensitive) is dropped. Nothing for an empty
/// text or a single space. Folders that cannot be searched contribute nothing.
void findSignFiles(const CString& libraryRoot, const CStringArray& blockNames, const CStringArray& userFolders,
                   const CString& text, CStringArray& result);

/// findSignFiles for several texts at one moment (the saved searches when the dialog opens):
/// the library root and the user folders are walked once, when it is made, and each find
/// matches the names of that listing. It does not see later changes of the folders.
class SignFinder {
public:
    SignFinder(const CString& libraryRoot, const CStringArray& blockNames, const CStringArray& userFolders);
    /// Appends what findSignFiles(libraryRoot, blockNames, userFolders, text) gives.
    void find(const CString& text, CStringArray& result) const;

private:
    /// Every entry below one folder, in the order of findFiles.
    struct Listing {
        CStringArray paths;
        std::vector<int> nameStarts;  // where each path's name begins
    };
    void match(const Listing& listing, const CString& pattern, CStringArray& found) const;

    CStringArray blockNames_;
    Listing library_;
    std::vector<std::unique_ptr<Listing>> userFolders_;
};

/// Appends, in the order of allSigns, every sign path whose folder (upper case, with
/// backslashes and a trailing one) contains selectedPath (upper case, backslashes) and whose
/// title contains text ignoring case, or whose description in the alias table does (the
/// table is loaded when it is not). An empty text keeps every sign below the selected path.
void filterSignPaths(const CStringArray& allSigns, const CString& selectedPath, const CString& text,
                     CStringArray& result);

/// The same result as filterSignPaths, computed step by step as written: the path parts through
/// UI_Path for every sign and a walk over the whole alias table for every sign whose title
/// does not match. Kept to check the fast form against it.
void filterSignPathsByScan(const CStringArray& allSigns, const CString& selectedPath, const CString& text,
                           CStringArray& result);
