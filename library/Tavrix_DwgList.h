// Tavrix_DwgList: the library dialog's sign list, which also lists the working drawing's
// blocks with their previews and tells the dialog which item the user selected.
#pragma once

#include "library/AllSigns_list.h"

class Tavrix_DwgList : public AllSigns_list {
public:
    Tavrix_DwgList();

    /// Lists the block of the working drawing named blockName with its preview (or the
    /// "_NoPreview" icon) and its stored name; -1 when the drawing has no such block.
    int addBlockItem(const CString& blockName);
    /// Lists text as an existing file (its name without extension) or a block of the drawing;
    /// nothing otherwise.
    void addPathItem(const CString& text);
    /// addPathItem for each element, in order; the list is not cleared first.
    void showPaths(const CStringArray& list);
    /// The working drawing's blocks (without the layout blocks), in block-table order.
    void showDrawingBlocks();
    /// Icon view with the given extra style bits, then the grid arrangement.
    void setAutoArrange(DWORD styleBits);

protected:
    afx_msg void onItemChanged(NMHDR* header, LRESULT* result);
    afx_msg void onDoubleClick(NMHDR* header, LRESULT* result);
    DECLARE_MESSAGE_MAP()

    /// A double-clicked folder item shows every sign at or below the folder, as a folder of
    /// the library does.
    void openDoubleClickedFolder(const CString& folder) override;
};
