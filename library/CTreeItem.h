// CTreeItem: the record attached to every item of a UI_Tree.
#pragma once

#include <afxwin.h>

#include "support/UI_StringArray.h"

/// What the tree knows of an item besides its label: its path (a file or folder path, a
/// block name, a search text or a section's label) and what an in-place editor would need.
class CTreeItem {
public:
    virtual ~CTreeItem() = default;

    int kind = 1;        ///< for the choice editor: 0 a fixed list, otherwise editable
    int editFlag = 0;    ///< 1: a click opens the text editor
    int choiceFlag = 0;  ///< 1: a click opens the choice editor
    int checkFlag = 0;   ///< 1: a click opens the check box
    int colourFlag = 0;  ///< 1: a click opens the colour button
    int checked = 0;
    HWND editorWindow = nullptr;
    UI_StringArray choices;
    CString path;
};
