// The per-user list files of the library dialog: where they lie, how their entries are read
// and written. The lists themselves live in the dialog's tree while it is open.
#pragma once

#include <afxcoll.h>

/// The file names of the four lists, each beginning with a backslash.
extern const wchar_t* const kRecentListFile;       ///< "\MRU.ini"
extern const wchar_t* const kFavouritesListFile;   ///< "\Favourites.ini"
extern const wchar_t* const kUserLibraryListFile;  ///< "\Imported.ini"
extern const wchar_t* const kFindListFile;         ///< "\Find.ini"

/// The application-data folder, then the product subkey, then name ("\MRU.ini").
CString listFilePath(const CString& name);

/// Appends the entries of the list file name (one a line, UTF-16LE). False, list unchanged,
/// when the file is missing or cannot be opened. Lines that hold what no saved entry can
/// hold (control characters, or bytes that are not UTF-16 and read as U+FFFD) are left out,
/// so a damaged file gives the entries that are still whole.
bool readListFile(const CString& name, CStringArray& entries);

/// Writes entries to the list file name, replacing it as a whole, after dropping exact
/// duplicates (the first occurrence stays). The write goes through TextFile::writeLines:
/// 1 on success, -1 when it failed (the old file is then unchanged).
int writeListFile(const CString& name, const CStringArray& entries);

/// The entries of the recent list as the tree shows them: those that are neither a block of
/// the working drawing nor an existing file or folder are dropped, the rest reversed.
void recentEntries(CStringArray& lines);

/// The saved search texts of the find list: exact duplicates dropped, and the texts that
/// are no search (empty, a single space) left out.
void findQueryEntries(CStringArray& lines);
