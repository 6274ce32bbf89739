// CDialog (templates from the resource chain, the modal loop, OK and Cancel, dialog keys),
// dialog data exchange, AfxMessageBox, and the out-of-line members of the controls.
#include <afxwin.h>
#include <afxcmn.h>

#include <platform/ResourceTable.h>
#include <platform/Ui.h>
#include <platform/text/Blanks.h>

#include <cwchar>
#include <cwctype>

/// The object the next window created attaches to (Wnd.cpp).
void afxCreatingWindow(CWnd* wnd);

// Registers each class's runtime class record along with its base class, which lets runtime type
// checks and downcasts work on these types.
IMPLEMENT_DYNAMIC(CDialog, CWnd)
IMPLEMENT_DYNAMIC(CStatic, CWnd)
IMPLEMENT_DYNAMIC(CButton, CWnd)
IMPLEMENT_DYNAMIC(CEdit, CWnd)
IMPLEMENT_DYNAMIC(CComboBox, CWnd)
IMPLEMENT_DYNAMIC(CListCtrl, CWnd)
IMPLEMENT_DYNAMIC(CTreeCtrl, CWnd)
IMPLEMENT_DYNAMIC(CUserException, CSimpleException)

void AFXAPI AfxThrowUserException() { throw new CUserException; }

// ---------------------------------------------------------------------------------------
// Message boxes.

int AFXAPI AfxMessageBox(LPCWSTR text, UINT type, UINT) {
    // The box is owned by the top-level window of whatever holds the focus, so it sits over the
    // active frame or dialog; when nothing has focus the box has no owner.
    CWnd* focus = CWnd::GetFocus();
    CWnd* owner = focus ? focus->GetTopLevelParent() : nullptr;
    return ::MessageBoxW(owner ? owner->m_hWnd : nullptr, text, AfxGetAppName(), type);
}

int AFXAPI AfxMessageBox(UINT id, UINT type, UINT helpId) {
    // The class library's own prompts, then the string tables along the resource chain.
    const wchar_t* text = nullptr;
    // The class library's validation prompts are fixed texts; any other id is looked up in the
    // string tables.
    switch (id) {
    case AFX_IDP_PARSE_INT: text = L"Please enter an integer."; break;
    case AFX_IDP_PARSE_REAL: text = L"Please enter a number."; break;
    case AFX_IDP_PARSE_INT_RANGE: text = L"Please enter an integer between %1 and %2."; break;
    case AFX_IDP_PARSE_REAL_RANGE: text = L"Please enter a number between %1 and %2."; break;
    case AFX_IDP_PARSE_STRING_SIZE: text = L"Please enter no more than %1 characters."; break;
    default: break;
    }
    // A help id of UINT(-1) means the message id also serves as the help id.
    if (text)
        return AfxMessageBox(text, type, helpId == UINT(-1) ? id : helpId);
    // Loaded text is held in a zero-filled buffer of 1024 characters.
    wchar_t buffer[1024] = {};
    AfxLoadString(id, buffer, 1024);
    return AfxMessageBox(buffer, type, helpId == UINT(-1) ? id : helpId);
}

// ---------------------------------------------------------------------------------------
// CDialog.

BEGIN_MESSAGE_MAP(CDialog, CWnd)
    ON_COMMAND(IDOK, &CDialog::OnOK)
    ON_COMMAND(IDCANCEL, &CDialog::OnCancel)
    ON_MESSAGE(WM_INITDIALOG, &CDialog::HandleInitDialog)
END_MESSAGE_MAP()

CDialog::CDialog(UINT templateId, CWnd* parent)
    : m_lpszTemplateName(MAKEINTRESOURCEW(templateId)), m_nIDHelp(templateId), m_pParentWnd(parent) {}

// Unlike the numeric constructor, this one takes no help id from the template name.
CDialog::CDialog(LPCWSTR templateName, CWnd* parent) : m_lpszTemplateName(templateName), m_pParentWnd(parent) {}

// Fails when there is no template name or a window is already attached. Numeric ids are looked up
// as they are, while string names are upper-cased first, so "MyDlg" is searched as "MYDLG".
BOOL CDialog::createFromTemplate(CWnd* parent) {
    if (!m_lpszTemplateName || m_hWnd)
        return FALSE;
    // Picks the module along the resource chain that holds this dialog template; the lookup below
    // searches only that module.
    HINSTANCE module = AfxFindResourceHandle(m_lpszTemplateName, RT_DIALOG);
    platform::res::ResourceName name{0, nullptr};
    std::wstring text;
    if (IS_INTRESOURCE(m_lpszTemplateName)) {
        name.id = static_cast<UINT>(reinterpret_cast<ULONG_PTR>(m_lpszTemplateName));
    } else {
        text = m_lpszTemplateName;
        for (wchar_t& c : text)
            c = static_cast<wchar_t>(std::towupper(c));
        name.text = text.c_str();
    }
    const platform::res::DialogResource* found = platform::res::findDialog(module, name);
    if (!found)
        return FALSE;
    // The dialog window attaches to this object as it is created; its controls do not.
    HWND owner = parent ? parent->m_hWnd : nullptr;
    HWND hwnd = nullptr;
    {
        // Marks this object as the one the next created window attaches to, then clears the mark
        // so later windows, including this dialog's controls, do not attach to it.
        afxCreatingWindow(this);
        hwnd = platform::ui::createDialog(module, found, owner, nullptr, 0);
        afxCreatingWindow(nullptr);
    }
    // Success needs both a window and a confirmed attach, meaning m_hWnd was set to that same
    // handle while the window was being created.
    return hwnd != nullptr && m_hWnd == hwnd;
}

// Returns -1 when the template cannot be found or created; otherwise it returns what the modal
// loop returns.
INT_PTR CDialog::DoModal() {
    if (!createFromTemplate(m_pParentWnd))
        return -1;
    HWND hwnd = m_hWnd;
    ::ShowWindow(hwnd, SW_SHOW);
    const INT_PTR result = platform::ui::runModal(hwnd);
    // The window may already be gone by the time the loop ends, so it is destroyed only if it
    // still exists.
    if (::IsWindow(hwnd))
        ::DestroyWindow(hwnd);
    // Unbinds the handle only if the object still holds it, which leaves the object empty and
    // ready for another DoModal.
    if (m_hWnd == hwnd)
        Detach();
    return result;
}

// Creates the dialog modelessly and stores the template and parent for later use.
BOOL CDialog::Create(UINT templateId, CWnd* parent) {
    m_lpszTemplateName = MAKEINTRESOURCEW(templateId);
    m_pParentWnd = parent;
    return createFromTemplate(parent);
}

// Sends WM_INITDIALOG to the virtual OnInitDialog; its return value becomes the message's result.
LRESULT CDialog::HandleInitDialog(WPARAM, LPARAM) { return OnInitDialog(); }

// Fills the controls from the member variables through UpdateData(FALSE).
BOOL CDialog::OnInitDialog() {
    UpdateData(FALSE);
    return TRUE;
}

// When UpdateData(TRUE) reports a failed exchange or check, the dialog stays open.
void CDialog::OnOK() {
    if (!UpdateData(TRUE))
        return;
    EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::EndDialog(int result) { ::EndDialog(m_hWnd, result); }

// Only keyboard messages go through IsDialogMessageW, which gives Tab, arrow-key, Enter and Escape
// handling; all other messages are passed on.
BOOL CDialog::PreTranslateMessage(MSG* msg) {
    if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST)
        return ::IsDialogMessageW(m_hWnd, msg);
    return FALSE;
}

// Moves the focus to the next or previous tab stop, counted from the control that currently has
// the focus.
void CDialog::NextDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE)); }
void CDialog::PrevDlgCtrl() const { ::SetFocus(::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE)); }

// A null control is ignored. Controls that report DLGC_HASSETSEL, such as edit boxes, also get all
// their text selected.
void CDialog::GotoDlgCtrl(CWnd* control) {
    if (!control)
        return;
    ::SetFocus(control->m_hWnd);
    if (::SendMessageW(control->m_hWnd, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)
        ::SendMessageW(control->m_hWnd, EM_SETSEL, 0, -1);
}

// ---------------------------------------------------------------------------------------
// Data exchange.

HWND CDataExchange::PrepareCtrl(int id) {
    // Records the control so that a later Fail can put the focus back on it; it also clears the
    // edit flag, so a non-edit control never gets EM_SETSEL.
    HWND control = ::GetDlgItem(m_pDlgWnd->m_hWnd, id);
    m_idLastControl = control;
    m_bEditLastControl = FALSE;
    return control;
}

// Marks the last control as an edit box, so that Fail also selects its text.
HWND CDataExchange::PrepareEditCtrl(int id) {
    HWND control = PrepareCtrl(id);
    m_bEditLastControl = TRUE;
    return control;
}

// Refocusing happens only while saving and only when the recorded control still exists. Fail then
// always throws a CUserException created with new.
void CDataExchange::Fail() {
    if (m_bSaveAndValidate && m_idLastControl && ::IsWindow(m_idLastControl)) {
        ::SetFocus(m_idLastControl);
        if (m_bEditLastControl)
            ::SendMessageW(m_idLastControl, EM_SETSEL, 0, -1);
    }
    AfxThrowUserException();
}

namespace {

// Goes through the CWnd wrapper for the handle; gives an empty string when there is no wrapper.
CString windowText(HWND hwnd) {
    CWnd* wnd = CWnd::FromHandle(hwnd);
    CString text;
    if (wnd)
        wnd->GetWindowText(text);
    return text;
}

std::wstring trimmed(const CString& text) { return platform::text::trim(static_cast<LPCWSTR>(text)); }

// The trimmed text must be entirely a base-10 integer: " 42 " gives 42, while "42x" and "" fail.
// Values that are too large clamp in wcstoll, and the callers' range checks then reject them.
bool parseLong(const CString& text, long long& value) {
    const std::wstring t = trimmed(text);
    if (t.empty())
        return false;
    wchar_t* end = nullptr;
    value = std::wcstoll(t.c_str(), &end, 10);
    return end && *end == 0;
}

}  // namespace

// Does nothing if the control is already attached, so repeated UpdateData calls subclass it only
// once; a missing id or a failed subclass throws.
void AFXAPI DDX_Control(CDataExchange* dx, int id, CWnd& control) {
    if (control.m_hWnd)
        return;
    HWND hwnd = dx->PrepareCtrl(id);
    if (!hwnd || !control.SubclassWindow(hwnd))
        AfxThrowNotSupportedException();
}

// When saving, the control's text is copied into the string; when loading, the string is written
// into the control.
void AFXAPI DDX_Text(CDataExchange* dx, int id, CString& value) {
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = windowText(hwnd);
    else
        ::SetWindowTextW(hwnd, value);
}

namespace {

// Parses into a long long and accepts only values in [low, high]. For UINT, "-1" falls below 0 and
// "4294967296" goes above UINT32_MAX, so both are rejected. Fail throws, so the assignment runs
// only for valid input.
template <typename T>
void exchangeInteger(CDataExchange* dx, int id, T& value, long long low, long long high) {
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        long long parsed = 0;
        if (!parseLong(windowText(hwnd), parsed) || parsed < low || parsed > high) {
            AfxMessageBox(AFX_IDP_PARSE_INT);
            dx->Fail();
        }
        value = static_cast<T>(parsed);
    } else {
        ::SetWindowTextW(hwnd, std::to_wstring(value).c_str());
    }
}

}  // namespace

// long gets the 32-bit range because long is 32 bits on Windows.
void AFXAPI DDX_Text(CDataExchange* dx, int id, int& value) { exchangeInteger(dx, id, value, INT32_MIN, INT32_MAX); }
void AFXAPI DDX_Text(CDataExchange* dx, int id, UINT& value) { exchangeInteger(dx, id, value, 0, UINT32_MAX); }
void AFXAPI DDX_Text(CDataExchange* dx, int id, long& value) { exchangeInteger(dx, id, value, INT32_MIN, INT32_MAX); }

// The whole trimmed text must parse: "3.5" is accepted, while "3.5kg" and empty text are rejected.
void AFXAPI DDX_Text(CDataExchange* dx, int id, double& value) {
    HWND hwnd = dx->PrepareEditCtrl(id);
    if (dx->m_bSaveAndValidate) {
        const std::wstring text = trimmed(windowText(hwnd));
        wchar_t* end = nullptr;
        const double parsed = text.empty() ? 0.0 : std::wcstod(text.c_str(), &end);
        if (text.empty() || !end || *end != 0) {
            // The field keeps its value; the box gets the focus with its text selected.
            AfxMessageBox(AFX_IDP_PARSE_REAL);
            dx->Fail();
        }
        value = parsed;
    } else {
        wchar_t buffer[64];
        // Writes up to 15 significant digits, so 0.1 shows as "0.1" and 1e20 as "1e+20".
        std::swprintf(buffer, 64, L"%.*g", 15, value);
        ::SetWindowTextW(hwnd, buffer);
    }
}

// BM_GETCHECK returns 0 for unchecked, 1 for checked and 2 for indeterminate.
void AFXAPI DDX_Check(CDataExchange* dx, int id, int& value) {
    HWND hwnd = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        value = static_cast<int>(::SendMessageW(hwnd, BM_GETCHECK, 0, 0));
    else
        ::SendMessageW(hwnd, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}

// When loading, the first list item that starts with the value is selected; if none matches, the
// value is placed in the edit part instead.
void AFXAPI DDX_CBString(CDataExchange* dx, int id, CString& value) {
    HWND hwnd = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate) {
        value = windowText(hwnd);
    } else if (::SendMessageW(hwnd, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                              reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(value))) == CB_ERR) {
        ::SetWindowTextW(hwnd, value);
    }
}

// When nothing is selected, CB_GETCURSEL gives CB_ERR, which is -1.
void AFXAPI DDX_CBIndex(CDataExchange* dx, int id, int& index) {
    HWND hwnd = dx->PrepareCtrl(id);
    if (dx->m_bSaveAndValidate)
        index = static_cast<int>(::SendMessageW(hwnd, CB_GETCURSEL, 0, 0));
    else
        ::SendMessageW(hwnd, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

// Checks only while saving. Call it after the DDX_Text of the same control, because Fail refocuses
// whichever control was prepared last.
void AFXAPI DDV_MaxChars(CDataExchange* dx, const CString& value, int count) {
    if (dx->m_bSaveAndValidate && value.GetLength() > count) {
        CString text;
        text.Format(L"Please enter no more than %d characters.", count);
        AfxMessageBox(text, MB_ICONEXCLAMATION);
        dx->Fail();
    }
}

// ---------------------------------------------------------------------------------------
// Controls.

void CComboBox::GetLBText(int index, CString& text) const {
    // A negative length (CB_ERR, for a bad index) leaves the text empty; otherwise the buffer has
    // one extra slot for the terminator.
    const int length = GetLBTextLen(index);
    text.Empty();
    if (length < 0)
        return;
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    SendMessage(CB_GETLBTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(buffer.data()));
    text = buffer.c_str();
}

// The mask tells the control which of the filled fields to read.
int CListCtrl::InsertItem(UINT mask, int index, LPCWSTR text, UINT state, UINT stateMask, int image, LPARAM data) {
    LVITEMW item{};
    item.mask = mask;
    item.iItem = index;
    item.pszText = const_cast<LPWSTR>(text);
    item.state = state;
    item.stateMask = stateMask;
    item.iImage = image;
    item.lParam = data;
    return InsertItem(&item);
}

BOOL CListCtrl::SetItem(int index, int subItem, UINT mask, LPCWSTR text, int image, UINT state, UINT stateMask,
                        LPARAM data) {
    LVITEMW item{};
    item.mask = mask;
    item.iItem = index;
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    item.iImage = image;
    item.state = state;
    item.stateMask = stateMask;
    item.lParam = data;
    return SetItem(&item);
}

CString CListCtrl::GetItemText(int index, int subItem) const {
    // Text is read into 1024 characters, so longer text is cut short.
    wchar_t buffer[1024] = {};
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = buffer;
    item.cchTextMax = 1024;
    SendMessage(LVM_GETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item));
    return CString(buffer);
}

BOOL CListCtrl::SetItemText(int index, int subItem, LPCWSTR text) {
    LVITEMW item{};
    item.iSubItem = subItem;
    item.pszText = const_cast<LPWSTR>(text);
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMTEXTW, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

DWORD_PTR CListCtrl::GetItemData(int index) const {
    LVITEMW item{};
    item.mask = LVIF_PARAM;
    item.iItem = index;
    // Gives 0 when the item cannot be read.
    return GetItem(&item) ? static_cast<DWORD_PTR>(item.lParam) : 0;
}

// Only state and stateMask are filled; the index goes in wParam, where -1 means every item.
BOOL CListCtrl::SetItemState(int index, UINT state, UINT mask) {
    LVITEMW item{};
    item.state = state;
    item.stateMask = mask;
    return static_cast<BOOL>(
        SendMessage(LVM_SETITEMSTATE, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&item)));
}

// Positions store index + 1, so a null position means no selection: a first selected item at index
// 3 gives position 4, and no selection (-1) gives 0.
POSITION CListCtrl::GetFirstSelectedItemPosition() const {
    const int first = GetNextItem(-1, LVNI_SELECTED);
    return reinterpret_cast<POSITION>(static_cast<intptr_t>(first + 1));
}

// Returns the index held in the position, then moves the position to the next selected item after
// it, or to null when there are no more.
int CListCtrl::GetNextSelectedItem(POSITION& position) const {
    const int index = static_cast<int>(reinterpret_cast<intptr_t>(position)) - 1;
    const int next = GetNextItem(index, LVNI_SELECTED);
    position = reinterpret_cast<POSITION>(static_cast<intptr_t>(next + 1));
    return index;
}

// Returns the image list that was set before, wrapped through FromHandle; passing null removes the
// list.
CImageList* CListCtrl::SetImageList(CImageList* list, int kind) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        LVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CListCtrl::GetImageList(int kind) const {
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(LVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}

CSize CListCtrl::SetIconSpacing(int cx, int cy) {
    // The previous spacing comes back packed, with the width in the low word and the height in the
    // high word.
    const DWORD old = static_cast<DWORD>(SendMessage(LVM_SETICONSPACING, 0, MAKELPARAM(cx, cy)));
    return CSize(LOWORD(old), HIWORD(old));
}

BOOL CListCtrl::GetItemRect(int index, LPRECT rect, UINT code) const {
    if (!rect)
        return FALSE;
    // LVM_GETITEMRECT reads which part of the item to measure from rect->left before it fills in
    // the rectangle.
    rect->left = static_cast<LONG>(code);
    return static_cast<BOOL>(SendMessage(LVM_GETITEMRECT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(rect)));
}

CSize CListCtrl::ApproximateViewRect(CSize size, int count) const {
    const DWORD answer = static_cast<DWORD>(
        SendMessage(LVM_APPROXIMATEVIEWRECT, static_cast<WPARAM>(count), MAKELPARAM(size.cx, size.cy)));
    // The width and height come back packed in the low and high words and are read as signed
    // shorts.
    return CSize(static_cast<short>(LOWORD(answer)), static_cast<short>(HIWORD(answer)));
}

int CListCtrl::HitTest(CPoint point, UINT* flags) const {
    LVHITTESTINFO info{};
    info.pt = point;
    const int index = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return index;
}

HTREEITEM CTreeCtrl::InsertItem(UINT mask, LPCWSTR text, int image, int selectedImage, UINT state, UINT stateMask,
                                LPARAM data, HTREEITEM parent, HTREEITEM after) {
    TVINSERTSTRUCTW insert{};
    insert.hParent = parent;
    insert.hInsertAfter = after;
    insert.item.mask = mask;
    insert.item.pszText = const_cast<LPWSTR>(text);
    insert.item.iImage = image;
    insert.item.iSelectedImage = selectedImage;
    insert.item.state = state;
    insert.item.stateMask = stateMask;
    insert.item.lParam = data;
    return InsertItem(&insert);
}

CString CTreeCtrl::GetItemText(HTREEITEM item) const {
    // Text is read into 1024 characters, so longer text is cut short.
    wchar_t buffer[1024] = {};
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = buffer;
    tv.cchTextMax = 1024;
    GetItem(&tv);
    return CString(buffer);
}

BOOL CTreeCtrl::SetItemText(HTREEITEM item, LPCWSTR text) {
    TVITEMW tv{};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = const_cast<LPWSTR>(text);
    return SetItem(&tv);
}

DWORD_PTR CTreeCtrl::GetItemData(HTREEITEM item) const {
    TVITEMW tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    return GetItem(&tv) ? static_cast<DWORD_PTR>(tv.lParam) : 0;
}

BOOL CTreeCtrl::SetItemData(HTREEITEM item, DWORD_PTR data) {
    TVITEMW tv{};
    tv.mask = TVIF_PARAM;
    tv.hItem = item;
    tv.lParam = static_cast<LPARAM>(data);
    return SetItem(&tv);
}

BOOL CTreeCtrl::SetItemState(HTREEITEM item, UINT state, UINT mask) {
    TVITEMW tv{};
    tv.mask = TVIF_STATE;
    tv.hItem = item;
    tv.state = state;
    tv.stateMask = mask;
    return SetItem(&tv);
}

BOOL CTreeCtrl::GetItemImage(HTREEITEM item, int& image, int& selectedImage) const {
    TVITEMW tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    if (!GetItem(&tv))
        return FALSE;
    image = tv.iImage;
    selectedImage = tv.iSelectedImage;
    return TRUE;
}

BOOL CTreeCtrl::SetItemImage(HTREEITEM item, int image, int selectedImage) {
    TVITEMW tv{};
    tv.mask = TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    tv.hItem = item;
    tv.iImage = image;
    tv.iSelectedImage = selectedImage;
    return SetItem(&tv);
}

BOOL CTreeCtrl::ItemHasChildren(HTREEITEM item) const {
    TVITEMW tv{};
    tv.mask = TVIF_CHILDREN;
    tv.hItem = item;
    // TRUE only when the item can be read and its children count is non-zero.
    return GetItem(&tv) && tv.cChildren ? TRUE : FALSE;
}

HTREEITEM CTreeCtrl::HitTest(CPoint point, UINT* flags) const {
    TVHITTESTINFO info{};
    info.pt = point;
    HTREEITEM item = HitTest(&info);
    if (flags)
        *flags = info.flags;
    return item;
}

BOOL CTreeCtrl::GetItemRect(HTREEITEM item, LPRECT rect, BOOL textOnly) const {
    if (!rect)
        return FALSE;
    *reinterpret_cast<HTREEITEM*>(rect) = item;
    return static_cast<BOOL>(SendMessage(TVM_GETITEMRECT, textOnly, reinterpret_cast<LPARAM>(rect)));
}

CImageList* CTreeCtrl::SetImageList(CImageList* list, int kind) {
    return CImageList::FromHandle(reinterpret_cast<HIMAGELIST>(SendMessage(
        TVM_SETIMAGELIST, static_cast<WPARAM>(kind), reinterpret_cast<LPARAM>(list ? list->m_hImageList : nullptr))));
}

CImageList* CTreeCtrl::GetImageList(int kind) const {
    return CImageList::FromHandle(
        reinterpret_cast<HIMAGELIST>(SendMessage(TVM_GETIMAGELIST, static_cast<WPARAM>(kind))));
}
