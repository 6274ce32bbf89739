// UI_DirTree: a tree that mirrors folders and adds lists of paths.
#pragma once

#include "library/UI_Tree.h"

class UI_DirTree : public UI_Tree {
public:
    /// One child of parent per path, at the end: a missing path labelled as given, a file by
    /// its name without extension, a folder by its name and then mirrored below it (addFolder).
    /// The last child made for an existing file or folder, or none.
    virtual HTREEITEM addPaths(const CStringArray& paths, HTREEITEM parent);
    /// Mirrors the subfolders of path below parent, recursively, in the file system's order;
    /// with no parent a top-level item labelled with the path is made first. The parent.
    virtual HTREEITEM addFolder(const CString& path, HTREEITEM parent);

protected:
    /// parent, or, when there is none, a new top-level item labelled with path.
    HTREEITEM folderParent(const CString& path, HTREEITEM parent);
    /// One child of parent per subfolder name of path, each mirrored through addFolder.
    void addSubfolders(const CString& path, HTREEITEM parent, const CStringArray& names);
};
