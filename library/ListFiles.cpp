// The per-user list files of the library dialog.
#include "library/ListFiles.h"

#include "cad/Blocks.h"
#include "frame/TavrixApp.h"
#include "support/AppData.h"
#include "support/FileEntry.h"
#include "support/TextFile.h"
#include "support/UI_StringArray.h"

// Each name begins with a backslash because listFilePath joins the parts with no separator.
const wchar_t* const kRecentListFile = L"\\MRU.ini";
const wchar_t* const kFavouritesListFile = L"\\Favourites.ini";
const wchar_t* const kUserLibraryListFile = L"\\Imported.ini";
const wchar_t* const kFindListFile = L"\\Find.ini";

namespace {

/// A line that a damaged file gave: a character no path or search text holds.
bool isDamaged(const CString& line) {
    // A tab counts as damage too: "A\tB" holds 0x09, which is below 0x20, so the line is dropped.
    const int length = line.GetLength();
    for (int i = 0; i < length; ++i) {
        const wchar_t ch = line.GetAt(i);
        if (ch < 0x20 || ch == 0xFFFD)
            return true;
    }
    return false;
}

}  // namespace

CString listFilePath(const CString& name) {
    // A TavrixApp is built here only to read productSubkey.
    TavrixApp app;
    return appDataFolder() + app.productSubkey + name;
}

bool readListFile(const CString& name, CStringArray& entries) {
    const FileEntry file(listFilePath(name));
    if (!file.exists())
        return false;
    UI_StringArray lines;
    if (!file.readLines(lines))
        return false;
    const int count = static_cast<int>(lines.GetSize());
    // Whole lines keep their file order, and dropped lines leave no gap.
    for (int i = 0; i < count; ++i)
        if (!isDamaged(lines.GetAt(i)))
            entries.Add(lines.GetAt(i));
    return true;
}

int writeListFile(const CString& name, const CStringArray& entries) {
    UI_StringArray unique;
    // Duplicates are removed from a copy, so the caller's entries stay as given.
    unique.Copy(entries);
    removeDuplicates(unique);
    return TextFile(listFilePath(name)).writeLines(unique);
}

void recentEntries(CStringArray& lines) {
    // Filtering comes before reversing, so the file's last surviving line is shown first.
    removeUnavailable(lines);
    reverseList(lines);
}

void findQueryEntries(CStringArray& lines) {
    removeDuplicates(lines);
    INT_PTR index = 0;
    // index advances only when nothing was removed, because RemoveAt moves the next line into
    // index. ["", "a", " "] becomes ["a"].
    while (index < lines.GetSize()) {
        const CString& line = lines.GetAt(index);
        if (line.IsEmpty() || line == L" ")
            lines.RemoveAt(index);
        else
            ++index;
    }
}
