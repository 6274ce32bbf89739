// Files and folders: names, listings, line reading, the folder picker.
#include "support/FileEntry.h"

#include <shlobj.h>
#include <shlwapi.h>
#include <stdio.h>

namespace {

/// A file title worth listing: not empty, "." or "..".
bool isListedTitle(const CString& title) { return !title.IsEmpty() && title != L"." && title != L".."; }

}  // namespace

// Leaves both the normalised path and the file object empty.
FileEntry::FileEntry() = default;

// path_ gets the normalised path, while file_ keeps the path as given; name and extension are read
// from file_.
FileEntry::FileEntry(const CString& path) : path_(normalizePath(path)) { file_.SetFilePath(path); }

// Joins folder, name and suffix. For example, "W001", "C:\lib" and ".dwg" give "C:\lib\W001.dwg".
// A separator is added only when the folder lacks one, and an empty folder yields "\" followed by
// the name.
FileEntry::FileEntry(const CString& name, const CString& folder, const CString& suffix) {
    CString full(folder);
    if (full.IsEmpty() || full.GetAt(full.GetLength() - 1) != L'\\')
        full += L'\\';
    full += name;
    full += suffix;
    path_ = normalizePath(full);
    file_.SetFilePath(path_);
}

// Copies both the normalised path and the file object's path, so the copy answers every query the
// same way.
FileEntry::FileEntry(const FileEntry& other) : path_(other.path_) { file_.SetFilePath(other.file_.GetFilePath()); }

FileEntry& FileEntry::operator=(const FileEntry& other) {
    if (this != &other) {
        path_ = other.path_;
        file_.SetFilePath(other.file_.GetFilePath());
    }
    return *this;
}

FileEntry::~FileEntry() = default;

// Uses a find rather than an attribute query, so it reports true when any entry matches path_.
bool FileEntry::exists() const {
    CFileFind finder;
    const bool found = finder.FindFile(path_) != FALSE;
    finder.Close();
    return found;
}

// Takes the text after the last dot of the file name: "a.b.dwg" gives "dwg", and a name with no
// dot gives an empty string.
CString FileEntry::extension() const {
    const CString name = file_.GetFileName();
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? CString() : name.Mid(dot + 1);
}

CString FileEntry::nameWithoutExtension() const {
    const CString name = file_.GetFileName();
    const CString ext = extension();
    if (ext.IsEmpty())
        return name;
    // Drops the extension and its dot: "W001.dwg" is 8 characters, minus 3 minus 1, leaving
    // "W001".
    return name.Left(name.GetLength() - ext.GetLength() - 1);
}

CString FileEntry::containingFolder() const {
    // A path with no extension is taken to be a folder, and is returned as it is.
    if (extension().IsEmpty())
        return path_;
    wchar_t full[MAX_PATH] = {};
    const DWORD length = GetFullPathNameW(path_, MAX_PATH, full, nullptr);
    // Falls back to path_ when the absolute path cannot be built or would not fit in MAX_PATH.
    CString absolute = (length > 0 && length < MAX_PATH) ? CString(full) : path_;
    const int slash = absolute.ReverseFind(L'\\');
    return slash < 0 ? absolute + L'\\' : absolute.Left(slash + 1);
}

void FileEntry::subfolders(CStringArray& names) const {
    CFileFind finder;
    BOOL more = finder.FindFile(path_ + L"\\*");
    while (more) {
        // FindNextFile is called before each entry is read. When it returns false, the last entry
        // is still current, so the loop body runs once more for it.
        more = finder.FindNextFile();
        if (finder.IsDots() || !finder.IsDirectory())
            continue;
        names.Add(finder.GetFileName());
    }
    finder.Close();
}

void FileEntry::fileTitles(const CString& ext, CStringArray& titles) const {
    // The extension is appended to a wildcard: ".dwg" searches path_ + "\*.dwg".
    listFileTitles(path_ + L"\\*" + ext, titles);
}

// One pass over all entries fills both lists. Since the search is unfiltered, PathMatchSpecW picks
// out the files that match *ext.
void FileEntry::subfoldersAndFileTitles(const CString& ext, CStringArray& names, CStringArray& titles) const {
    const CString spec = L"*" + ext;
    CFileFind finder;
    BOOL more = finder.FindFile(path_ + L"\\*");
    while (more) {
        more = finder.FindNextFile();
        if (finder.IsDots())
            continue;
        if (finder.IsDirectory()) {
            names.Add(finder.GetFileName());
            continue;
        }
        const CString title = finder.GetFileTitle();
        if (PathMatchSpecW(finder.GetFileName(), spec) && isListedTitle(title))
            titles.Add(title);
    }
    finder.Close();
}

bool FileEntry::readLinesWithMode(const wchar_t* mode, CStringArray& lines) const {
    FILE* stream = nullptr;
    if (_wfopen_s(&stream, path_, mode) != 0 || !stream)
        return false;
    {
        // The reader is scoped so that it is destroyed before fclose closes the stream it wraps.
        // Lines are appended to whatever the array already holds.
        CStdioFile reader(stream);
        CString line;
        while (reader.ReadString(line))
            lines.Add(line);
    }
    fclose(stream);
    return true;
}

bool FileEntry::readLines(CStringArray& lines) const { return readLinesWithMode(L"r, ccs=UNICODE", lines); }

bool FileEntry::readAnsiLines(CStringArray& lines) const {
    // Returns false for a missing file before any attempt to open it.
    if (!exists())
        return false;
    return readLinesWithMode(L"r", lines);
}

bool FileEntry::browseForFolder() {
    wchar_t displayName[MAX_PATH] = {};
    BROWSEINFOW info = {};
    info.hwndOwner = nullptr;
    info.pidlRoot = nullptr;
    info.pszDisplayName = displayName;
    info.lpszTitle = L"";
    info.ulFlags = 0;
    // The shell's folder dialog, with no owner window and an empty title; a null result means it
    // was cancelled.
    LPITEMIDLIST item = SHBrowseForFolderW(&info);
    if (!item)
        return false;
    wchar_t chosen[MAX_PATH] = {};
    const BOOL converted = SHGetPathFromIDListW(item, chosen);
    IMalloc* allocator = nullptr;
    // The item list is freed whether or not it converted to a path; path_ and file_ change only
    // after a successful conversion.
    if (SUCCEEDED(SHGetMalloc(&allocator)) && allocator) {
        allocator->Free(item);
        allocator->Release();
    }
    // An item without a file-system path (a virtual folder) is no folder to use.
    if (!converted)
        return false;
    path_ = chosen;
    file_.SetFilePath(chosen);
    return true;
}

CString normalizePath(const CString& path) {
    if (path.GetLength() < 2 || path.Right(2) != L"..") {
        // Without trailing "..", only trailing backslashes are trimmed: "C:\lib\" gives "C:\lib".
        CString result(path);
        result.TrimRight(L'\\');
        return result;
    }
    UI_StringArray parts;
    splitText(path, L"\\", parts, false);
    // Each ".." at the end takes one component before it away ("C:\lib\a\b\..\.." gives C:\lib).
    // A text that merely ends in two dots ("exit..") or has too few components before its
    // ".." parts stays as it is.
    INT_PTR up = 0;
    while (up < parts.GetSize() && parts.GetAt(parts.GetSize() - 1 - up) == L"..")
        ++up;
    if (up == 0 || parts.GetSize() - up < up)
        return path;
    // Removes the last 2 × up parts. For the six parts of "C:\lib\a\b\..\..", with up = 2, removal
    // starts at index 2 and drops four parts.
    parts.RemoveAt(parts.GetSize() - 2 * up, 2 * up);
    return joinList(parts, L"\\");
}

void listFileTitles(const CString& pattern, CStringArray& titles) {
    CFileFind finder;
    BOOL more = finder.FindFile(pattern);
    while (more) {
        more = finder.FindNextFile();
        // Skips directories, so only file titles are listed.
        if (finder.IsDirectory())
            continue;
        const CString title = finder.GetFileTitle();
        if (isListedTitle(title))
            titles.Add(title);
    }
    finder.Close();
}

void findFiles(const CString& folder, const CString& pattern, CStringArray& paths, bool recursive) {
    if (!recursive) {
        CFileFind finder;
        // Without recursion, any entry that matches is listed, folders included; only "." and ".."
        // are left out.
        BOOL more = finder.FindFile(folder + L"\\" + pattern);
        while (more) {
            more = finder.FindNextFile();
            if (!finder.IsDots())
                paths.Add(finder.GetFilePath());
        }
        finder.Close();
        return;
    }
    // One listing of the folder gives both its matches and its subfolders.
    UI_StringArray subfolders;
    {
        CFileFind finder;
        BOOL more = finder.FindFile(folder + L"\\*");
        while (more) {
            more = finder.FindNextFile();
            if (finder.IsDots())
                continue;
            const CString name = finder.GetFileName();
            // The pattern is tested on every entry, so a folder whose name matches is listed as
            // well as being searched.
            if (PathMatchSpecW(name, pattern))
                paths.Add(finder.GetFilePath());
            if (finder.IsDirectory())
                subfolders.Add(name);
        }
        finder.Close();
    }
    // Recursion starts only after the listing's finder is closed, so each level holds at most one
    // open search. A folder's own matches come before those of its subfolders.
    const int count = static_cast<int>(subfolders.GetSize());
    for (int i = 0; i < count; ++i)
        findFiles(FileEntry(subfolders.GetAt(i), folder, CString()).path(), pattern, paths, true);
}
