// The folder-mirroring tree.
#include "library/UI_DirTree.h"

#include "support/FileEntry.h"

// Each path is sorted by a FileEntry: a missing path gets a child labelled with the raw path, but
// that child never becomes the result. A file is labelled by its name without extension. A folder
// gets the same kind of label and is then mirrored below its new item. For example,
// {"C:\\x\\a.dwg", missing "C:\\y"} makes two children and returns the one for a.dwg.
HTREEITEM UI_DirTree::addPaths(const CStringArray& paths, HTREEITEM parent) {
    HTREEITEM last = nullptr;
    const int count = static_cast<int>(paths.GetSize());
    for (int i = 0; i < count; ++i) {
        const CString& path = paths.GetAt(i);
        const FileEntry entry(path);
        if (!entry.exists()) {
            insertPathItem(path, parent, path);
        } else if (entry.isFile()) {
            last = insertPathItem(entry.nameWithoutExtension(), parent, entry.path());
        } else {
            last = insertPathItem(entry.nameWithoutExtension(), parent, entry.path());
            // Passing the new item keeps folderParent from making another top-level item.
            addFolder(entry.path(), last);
        }
    }
    return last;
}

HTREEITEM UI_DirTree::addFolder(const CString& path, HTREEITEM parent) {
    // Only a call with no parent adds a top-level item; recursive calls always pass the child just
    // made.
    parent = folderParent(path, parent);
    UI_StringArray names;
    FileEntry(path).subfolders(names);
    addSubfolders(path, parent, names);
    return parent;
}

HTREEITEM UI_DirTree::folderParent(const CString& path, HTREEITEM parent) {
    return parent ? parent : insertPathItem(path, nullptr, path);
}

void UI_DirTree::addSubfolders(const CString& path, HTREEITEM parent, const CStringArray& names) {
    const int count = static_cast<int>(names.GetSize());
    for (int i = 0; i < count; ++i) {
        HTREEITEM child = insertItem(names.GetAt(i), parent);
        // The record path joins name and folder through FileEntry, while the recursion below
        // builds the same folder with a plain backslash.
        setItemPath(child, FileEntry(names.GetAt(i), path, CString()).path());
        // Recursion goes as deep as the folder nesting, so each level is listed before its next
        // sibling.
        addFolder(path + L"\\" + names.GetAt(i), child);
    }
}
