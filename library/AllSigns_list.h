// AllSigns_list: a sign list that takes many paths at once and makes items (and thumbnails)
// page by page, only for what the user scrolls to.
#pragma once

#include "library/UI_DwgListCtrl.h"

/// The pending signs are the list's whole content in logical order; the items are its first
/// pages of 16.
class AllSigns_list : public UI_DwgListCtrl {
public:
    AllSigns_list();

    /// Appends full paths to the pending signs; adds no item.
    void addNames(const CStringArray& paths) override;
    /// Collects the files with the extension of folder and of all its subfolders into the
    /// pending signs; adds no item.
    void showFolder(const CString& folder, const CString& extension) override;
    int imageIndexFor(const CString& path) override;

    /// The signs of folder and its subfolders, the first pages shown.
    virtual void showAll(const CString& folder, const CString& extension);
    /// Adds pages of 16 pending signs after the items until a page begins below the visible area.
    virtual void loadMore();
    /// Appends the pending paths in logical order of the whole path.
    virtual void sortedPending(CStringArray& output);
    /// Adds an item for each path with its title as label.
    virtual void addSignItems(const CStringArray& paths);
    /// Gives each visible item its thumbnail.
    virtual void refreshVisibleImages();
    virtual int imageIndexForItem(const CString& path) { return imageIndexFor(path); }

    /// The pending signs become paths; the list shows their first pages.
    void setPending(const CStringArray& paths);
    /// The end of a scroll: more pages, and the thumbnails of what is visible.
    void onEndScroll();

    UI_StringArray pendingSigns;
    /// Whether the items are pages of pendingSigns (the last fill was showAll or
    /// setPending). A list filled otherwise takes no pending pages at the end of a scroll.
    bool showingPending = false;
};
