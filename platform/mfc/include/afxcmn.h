// The common controls of the class library: image lists, the list view and the tree view.
#pragma once

#include <afxwin.h>

class CImageList : public CObject {
public:
    CImageList() = default;
    // The destructor destroys whatever list is still attached. To keep a handle alive past this
    // object, take it out with Detach first. Copying is deleted so that two objects never destroy
    // the same handle.
    ~CImageList() override { DeleteImageList(); }
    CImageList(const CImageList&) = delete;
    CImageList& operator=(const CImageList&) = delete;

    // A null handle means the object is empty. The wrappers below pass it unchanged to the
    // ImageList_ functions, even when it is null.
    HIMAGELIST m_hImageList = nullptr;
    operator HIMAGELIST() const { return m_hImageList; }
    HIMAGELIST GetSafeHandle() const { return m_hImageList; }
    // Returns Attach's result. It is FALSE when ImageList_Create returns null, and also when this
    // object already holds a list; in that case m_hImageList keeps the old handle.
    BOOL Create(int cx, int cy, UINT flags, int initial, int grow) { return Attach(ImageList_Create(cx, cy, flags, initial, grow)); }
    // Refuses a null handle and refuses to replace one already held. For example, Attach(h1) on an
    // empty object stores h1 and returns TRUE; a later Attach(h2) returns FALSE and h1 stays
    // attached.
    BOOL Attach(HIMAGELIST list) {
        if (m_hImageList || !list)
            return FALSE;
        m_hImageList = list;
        return TRUE;
    }
    // Hands ownership back to the caller. It returns the held handle, or null, and empties the
    // object, so the destructor and DeleteImageList no longer touch that list.
    HIMAGELIST Detach() {
        HIMAGELIST old = m_hImageList;
        m_hImageList = nullptr;
        return old;
    }
    // Detaches before destroying, so m_hImageList is already null while ImageList_Destroy runs. It
    // returns FALSE without any call when nothing is attached.
    BOOL DeleteImageList() { return m_hImageList ? ImageList_Destroy(Detach()) : FALSE; }
    int GetImageCount() const { return ImageList_GetImageCount(m_hImageList); }
    BOOL SetImageCount(UINT count) { return ImageList_SetImageCount(m_hImageList, count); }
    // ImageList_ReplaceIcon with index -1 appends a copy of the icon. The result is the new
    // image's index, or -1 on failure.
    int Add(HICON icon) { return ImageList_ReplaceIcon(m_hImageList, -1, icon); }
    // A null CBitmap pointer becomes a null HBITMAP, so the mask can be left out by passing
    // nullptr.
    int Add(CBitmap* image, CBitmap* mask) {
        return ImageList_Add(m_hImageList, image ? static_cast<HBITMAP>(*image) : nullptr, mask ? static_cast<HBITMAP>(*mask) : nullptr);
    }
    /// Index -1 appends the icon.
    int Replace(int index, HICON icon) { return ImageList_ReplaceIcon(m_hImageList, index, icon); }
    // Overwrites the image at index, with the same null-pointer handling as the bitmap Add.
    BOOL Replace(int index, CBitmap* image, CBitmap* mask) {
        return ImageList_Replace(m_hImageList, index, image ? static_cast<HBITMAP>(*image) : nullptr,
                                 mask ? static_cast<HBITMAP>(*mask) : nullptr);
    }
    BOOL Remove(int index) { return ImageList_Remove(m_hImageList, index); }
    COLORREF SetBkColor(COLORREF color) { return ImageList_SetBkColor(m_hImageList, color); }
    COLORREF GetBkColor() const { return ImageList_GetBkColor(m_hImageList); }
    // A null dc is passed on as a null HDC; at gives the top-left corner of the drawn image.
    BOOL Draw(CDC* dc, int image, POINT at, UINT style) {
        return ImageList_Draw(m_hImageList, image, dc ? dc->m_hDC : nullptr, at.x, at.y, style);
    }
    // ImageList_GetIcon creates a new icon, which the caller must release with DestroyIcon.
    HICON ExtractIcon(int image) { return ImageList_GetIcon(m_hImageList, image, ILD_NORMAL); }
    static CImageList* PASCAL FromHandle(HIMAGELIST list);
};

// The list view wrapper sends exactly one LVM_ message per inline method and casts the LRESULT
// back to the declared type. Its methods only work once the window exists. Create builds it from
// the WC_LISTVIEWW class with no window text.
class CListCtrl : public CWnd {
    DECLARE_DYNAMIC(CListCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_LISTVIEWW, nullptr, style, rect, parent, id);
    }
    int GetItemCount() const { return static_cast<int>(SendMessage(LVM_GETITEMCOUNT)); }
    // Returns the index the control gave the new item, which may differ from item->iItem when the
    // list is sorted, or -1 on failure.
    int InsertItem(const LVITEMW* item) { return static_cast<int>(SendMessage(LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    // These two overloads feed the full mask form with zero state, state mask and data. The second
    // also adds LVIF_IMAGE so the image index is applied.
    int InsertItem(int index, LPCWSTR text) { return InsertItem(LVIF_TEXT, index, text, 0, 0, 0, 0); }
    int InsertItem(int index, LPCWSTR text, int image) { return InsertItem(LVIF_TEXT | LVIF_IMAGE, index, text, 0, 0, image, 0); }
    int InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data);
    BOOL SetItem(const LVITEMW* item) { return static_cast<BOOL>(SendMessage(LVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask, LPARAM data);
    BOOL GetItem(LVITEMW* item) const { return static_cast<BOOL>(SendMessage(LVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(int index, int subItem) const;
    BOOL SetItemText(int index, int subItem, LPCWSTR text);
    DWORD_PTR GetItemData(int index) const;
    // Sets only the item's lParam (LVIF_PARAM) on sub-item 0; text and image are left untouched.
    BOOL SetItemData(int index, DWORD_PTR data) { return SetItem(index, 0, LVIF_PARAM, nullptr, 0, 0, 0, static_cast<LPARAM>(data)); }
    BOOL SetItemState(int index, UINT state, UINT mask);
    // The item index goes in wParam and the mask in lParam. Only the state bits selected by mask
    // come back, e.g. LVIS_SELECTED alone yields either 0 or LVIS_SELECTED.
    UINT GetItemState(int index, UINT mask) const {
        return static_cast<UINT>(SendMessage(LVM_GETITEMSTATE, static_cast<WPARAM>(index), mask));
    }
    // Pass index -1 to search from the first item. flags are LVNI_ values, and the result is -1
    // when no item matches.
    int GetNextItem(int index, int flags) const {
        return static_cast<int>(SendMessage(LVM_GETNEXTITEM, static_cast<WPARAM>(index), flags));
    }
    UINT GetSelectedCount() const { return static_cast<UINT>(SendMessage(LVM_GETSELECTEDCOUNT)); }
    POSITION GetFirstSelectedItemPosition() const;
    int GetNextSelectedItem(POSITION& position) const;
    int GetSelectionMark() const { return static_cast<int>(SendMessage(LVM_GETSELECTIONMARK)); }
    // The new mark travels in lParam; the control returns the previous mark.
    int SetSelectionMark(int index) { return static_cast<int>(SendMessage(LVM_SETSELECTIONMARK, 0, index)); }
    BOOL DeleteItem(int index) { return static_cast<BOOL>(SendMessage(LVM_DELETEITEM, static_cast<WPARAM>(index))); }
    BOOL DeleteAllItems() { return static_cast<BOOL>(SendMessage(LVM_DELETEALLITEMS)); }
    // With partialOk nonzero, an item that is already partly visible does not cause a scroll.
    BOOL EnsureVisible(int index, BOOL partialOk) {
        return static_cast<BOOL>(SendMessage(LVM_ENSUREVISIBLE, static_cast<WPARAM>(index), partialOk));
    }
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
    /// The icon spacing in pixels; returns the previous one.
    CSize SetIconSpacing(int cx, int cy);
    // Forwards the two sizes to the int overload, which returns the previous spacing.
    CSize SetIconSpacing(CSize size) { return SetIconSpacing(size.cx, size.cy); }
    BOOL Arrange(UINT code) { return static_cast<BOOL>(SendMessage(LVM_ARRANGE, code)); }
    /// code: LVIR_BOUNDS, LVIR_ICON, LVIR_LABEL; FALSE for an index without item.
    BOOL GetItemRect(int index, LPRECT rect, UINT code) const;
    BOOL GetViewRect(LPRECT rect) const { return static_cast<BOOL>(SendMessage(LVM_GETVIEWRECT, 0, reinterpret_cast<LPARAM>(rect))); }
    BOOL GetOrigin(LPPOINT point) const { return static_cast<BOOL>(SendMessage(LVM_GETORIGIN, 0, reinterpret_cast<LPARAM>(point))); }
    /// The size count items need laid out in the proposed size (-1: the current one).
    CSize ApproximateViewRect(CSize size = CSize(-1, -1), int count = -1) const;
    int HitTest(CPoint point, UINT* flags = nullptr) const;
    // Returns the index of the item under info->pt, or -1. The control also fills info->flags and
    // info->iItem.
    int HitTest(LVHITTESTINFO* info) const { return static_cast<int>(SendMessage(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(info))); }
    // size.cx goes in wParam and size.cy in lParam, as LVM_SCROLL expects.
    BOOL Scroll(CSize size) { return static_cast<BOOL>(SendMessage(LVM_SCROLL, static_cast<WPARAM>(size.cx), size.cy)); }
    int GetTopIndex() const { return static_cast<int>(SendMessage(LVM_GETTOPINDEX)); }
    int GetCountPerPage() const { return static_cast<int>(SendMessage(LVM_GETCOUNTPERPAGE)); }
    BOOL SetBkColor(COLORREF color) { return static_cast<BOOL>(SendMessage(LVM_SETBKCOLOR, 0, static_cast<LPARAM>(color))); }
    COLORREF GetBkColor() const { return static_cast<COLORREF>(SendMessage(LVM_GETBKCOLOR)); }
    // The range first..last is inclusive, and the items are only invalidated: they repaint on the
    // next WM_PAINT.
    BOOL RedrawItems(int first, int last) { return static_cast<BOOL>(SendMessage(LVM_REDRAWITEMS, static_cast<WPARAM>(first), last)); }
    BOOL Update(int index) { return static_cast<BOOL>(SendMessage(LVM_UPDATE, static_cast<WPARAM>(index))); }
    // The search starts after the item at start, so the default -1 begins with the first item. The
    // result is -1 when nothing matches.
    int FindItem(LVFINDINFOW* info, int start = -1) const {
        return static_cast<int>(SendMessage(LVM_FINDITEMW, static_cast<WPARAM>(start), reinterpret_cast<LPARAM>(info)));
    }
};

// The tree view wrapper works like CListCtrl: each inline method sends one TVM_ message. Items are
// addressed by HTREEITEM handles, not indexes, and a null HTREEITEM result means failure or no
// such item.
class CTreeCtrl : public CWnd {
    DECLARE_DYNAMIC(CTreeCtrl)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(WC_TREEVIEWW, nullptr, style, rect, parent, id);
    }
    // Returns the new item's handle, or null when the control rejects the insert.
    HTREEITEM InsertItem(LPTVINSERTSTRUCT insert) {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(insert)));
    }
    HTREEITEM InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state, UINT stateMask, LPARAM data, HTREEITEM parent,
                         HTREEITEM after);
    // The defaults TVI_ROOT and TVI_LAST append a top-level item. This overload sets only
    // TVIF_TEXT, and the next one adds both image indexes.
    HTREEITEM InsertItem(LPCWSTR text, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
        return InsertItem(TVIF_TEXT, text, 0, 0, 0, 0, 0, parent, after);
    }
    HTREEITEM InsertItem(LPCWSTR text, int image, int selectedImage, HTREEITEM parent = TVI_ROOT, HTREEITEM after = TVI_LAST) {
        return InsertItem(TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE, text, image, selectedImage, 0, 0, 0, parent, after);
    }
    /// Deletes the item with its children (TVI_ROOT: all items).
    BOOL DeleteItem(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_DELETEITEM, 0, reinterpret_cast<LPARAM>(item))); }
    // TVI_ROOT tells TVM_DELETEITEM to remove every item in the tree.
    BOOL DeleteAllItems() { return DeleteItem(TVI_ROOT); }
    BOOL Expand(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_EXPAND, code, reinterpret_cast<LPARAM>(item))); }
    // All navigation below funnels through this call; the TVGN_ code in wParam picks the relation.
    // For example, GetParentItem on a top-level item returns null.
    HTREEITEM GetNextItem(HTREEITEM item, UINT code) const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_GETNEXTITEM, code, reinterpret_cast<LPARAM>(item)));
    }
    // TVGN_ROOT, TVGN_CARET and TVGN_FIRSTVISIBLE ignore the item argument, so nullptr is passed.
    HTREEITEM GetRootItem() const { return GetNextItem(nullptr, TVGN_ROOT); }
    HTREEITEM GetChildItem(HTREEITEM item) const { return GetNextItem(item, TVGN_CHILD); }
    HTREEITEM GetNextSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXT); }
    HTREEITEM GetPrevSiblingItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PREVIOUS); }
    HTREEITEM GetParentItem(HTREEITEM item) const { return GetNextItem(item, TVGN_PARENT); }
    HTREEITEM GetSelectedItem() const { return GetNextItem(nullptr, TVGN_CARET); }
    HTREEITEM GetFirstVisibleItem() const { return GetNextItem(nullptr, TVGN_FIRSTVISIBLE); }
    HTREEITEM GetNextVisibleItem(HTREEITEM item) const { return GetNextItem(item, TVGN_NEXTVISIBLE); }
    // code is TVGN_CARET to make item the selected item, TVGN_FIRSTVISIBLE to scroll it to the
    // top, or TVGN_DROPHILITE to mark it as a drop target.
    BOOL Select(HTREEITEM item, UINT code) { return static_cast<BOOL>(SendMessage(TVM_SELECTITEM, code, reinterpret_cast<LPARAM>(item))); }
    BOOL SelectItem(HTREEITEM item) { return Select(item, TVGN_CARET); }
    BOOL SelectSetFirstVisible(HTREEITEM item) { return Select(item, TVGN_FIRSTVISIBLE); }
    BOOL GetItem(TVITEMW* item) const { return static_cast<BOOL>(SendMessage(TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    BOOL SetItem(TVITEMW* item) { return static_cast<BOOL>(SendMessage(TVM_SETITEMW, 0, reinterpret_cast<LPARAM>(item))); }
    CString GetItemText(HTREEITEM item) const;
    BOOL SetItemText(HTREEITEM item, LPCWSTR text);
    DWORD_PTR GetItemData(HTREEITEM item) const;
    BOOL SetItemData(HTREEITEM item, DWORD_PTR data);
    // The item handle travels in wParam and the mask in lParam; only the masked TVIS_ bits are
    // returned.
    UINT GetItemState(HTREEITEM item, UINT mask) const {
        return static_cast<UINT>(SendMessage(TVM_GETITEMSTATE, reinterpret_cast<WPARAM>(item), mask));
    }
    BOOL SetItemState(HTREEITEM item, UINT state, UINT mask);
    BOOL GetItemImage(HTREEITEM item, int& image, int& selectedImage) const;
    BOOL SetItemImage(HTREEITEM item, int image, int selectedImage);
    BOOL ItemHasChildren(HTREEITEM item) const;
    UINT GetCount() const { return static_cast<UINT>(SendMessage(TVM_GETCOUNT)); }
    UINT GetVisibleCount() const { return static_cast<UINT>(SendMessage(TVM_GETVISIBLECOUNT)); }
    // Expands parents and scrolls as needed until the item can be seen.
    BOOL EnsureVisible(HTREEITEM item) { return static_cast<BOOL>(SendMessage(TVM_ENSUREVISIBLE, 0, reinterpret_cast<LPARAM>(item))); }
    HTREEITEM HitTest(CPoint point, UINT* flags = nullptr) const;
    // Returns the item at info->pt, or null; the control also sets info->flags to say where the
    // point fell.
    HTREEITEM HitTest(TVHITTESTINFO* info) const {
        return reinterpret_cast<HTREEITEM>(SendMessage(TVM_HITTEST, 0, reinterpret_cast<LPARAM>(info)));
    }
    BOOL GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const;
    CImageList* SetImageList(CImageList* list, int kind);
    CImageList* GetImageList(int kind) const;
};
