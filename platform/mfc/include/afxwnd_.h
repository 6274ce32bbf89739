// Windows of the class library: CWnd with its message routing (message maps, commands,
// notifications and their reflection to the control, PreTranslateMessage), device contexts
// and GDI objects, CDialog with its modal loop and data exchange, and the standard
// controls (button, edit, static, combo box). Included by afxwin.h.
#pragma once

#include <afxmsg_.h>

class CWnd;
class CDataExchange;
class CScrollBar;
class CFont;

// ---------------------------------------------------------------------------------------
// GDI objects and device contexts.

class CGdiObject : public CObject {
public:
    // Owns one GDI handle: the destructor deletes it, and copying is refused so no two objects
    // ever delete the same handle. Attach and Detach are the only ways ownership comes and goes.
    CGdiObject() = default;
    ~CGdiObject() override { DeleteObject(); }
    CGdiObject(const CGdiObject&) = delete;
    CGdiObject& operator=(const CGdiObject&) = delete;
    HGDIOBJ m_hObject = nullptr;
    HGDIOBJ GetSafeHandle() const { return m_hObject; }
    // Refuses to replace a handle it already holds and refuses a null handle, returning FALSE and
    // leaving m_hObject as it was. So a failed ::Create... call that yields null leaves the object
    // empty.
    BOOL Attach(HGDIOBJ object) {
        if (m_hObject || !object)
            return FALSE;
        m_hObject = object;
        return TRUE;
    }
    // Gives up ownership without deleting. Afterwards the caller must free the returned handle,
    // and the destructor does nothing.
    HGDIOBJ Detach() {
        HGDIOBJ old = m_hObject;
        m_hObject = nullptr;
        return old;
    }
    // Detaches before deleting, so m_hObject is null even when ::DeleteObject fails. A second
    // call, or the destructor afterwards, returns FALSE without touching the old handle.
    BOOL DeleteObject() {
        if (!m_hObject)
            return FALSE;
        const BOOL ok = ::DeleteObject(Detach());
        return ok;
    }
};

class CBrush : public CGdiObject {
public:
    CBrush() = default;
    // The creation result is dropped; if it fails, the brush stays empty and converts to a null
    // HBRUSH.
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }
    // FALSE when the creation fails or when this object already holds a handle, since Attach
    // refuses both cases.
    BOOL CreateSolidBrush(COLORREF color) { return Attach(::CreateSolidBrush(color)); }
    operator HBRUSH() const { return static_cast<HBRUSH>(m_hObject); }
};

// Has no creation method of its own; a font handle gets in only through Attach or FromHandle.
class CFont : public CGdiObject {
public:
    operator HFONT() const { return static_cast<HFONT>(m_hObject); }
    static CFont* FromHandle(HFONT font);
};

class CBitmap : public CGdiObject {
public:
    operator HBITMAP() const { return static_cast<HBITMAP>(m_hObject); }
    BOOL CreateCompatibleBitmap(class CDC* dc, int width, int height);
    // The arguments go straight to ::CreateBitmap; the result is stored only through Attach, under
    // its rules.
    BOOL CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const void* bits) {
        return Attach(::CreateBitmap(width, height, planes, bitsPerPixel, bits));
    }
};

/// A device context; the derived CClientDC and CPaintDC get and release a window's DC.
class CDC : public CObject {
public:
    // Holds a raw HDC. Copying is deleted so a single object stands for each attached context.
    CDC() = default;
    ~CDC() override;
    CDC(const CDC&) = delete;
    CDC& operator=(const CDC&) = delete;

    HDC m_hDC = nullptr;
    operator HDC() const { return m_hDC; }
    HDC GetSafeHdc() const { return m_hDC; }
    static CDC* FromHandle(HDC hdc);
    BOOL Attach(HDC hdc);
    HDC Detach();
    // With a null dc, ::CreateCompatibleDC gets nullptr and makes a memory DC compatible with the
    // screen.
    BOOL CreateCompatibleDC(CDC* dc) { return Attach(::CreateCompatibleDC(dc ? dc->m_hDC : nullptr)); }
    BOOL DeleteDC();

    COLORREF SetTextColor(COLORREF color) { return ::SetTextColor(m_hDC, color); }
    COLORREF SetBkColor(COLORREF color) { return ::SetBkColor(m_hDC, color); }
    int SetBkMode(int mode) { return ::SetBkMode(m_hDC, mode); }
    int SetStretchBltMode(int mode) { return ::SetStretchBltMode(m_hDC, mode); }
    HGDIOBJ SelectObject(HGDIOBJ object) { return ::SelectObject(m_hDC, object); }
    CBitmap* SelectObject(CBitmap* bitmap);
    void FillSolidRect(const RECT* rect, COLORREF color);
    void FillSolidRect(int x, int y, int cx, int cy, COLORREF color);
    // A null CBrush pointer passes a null brush handle through to ::FillRect.
    int FillRect(const RECT* rect, CBrush* brush) { return ::FillRect(m_hDC, rect, brush ? static_cast<HBRUSH>(*brush) : nullptr); }
    // A null source passes a null source DC, which only raster operations that read no source,
    // such as PATCOPY, can use.
    BOOL BitBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, DWORD rop) {
        return ::BitBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, rop);
    }
    BOOL StretchBlt(int x, int y, int width, int height, CDC* source, int sourceX, int sourceY, int sourceWidth, int sourceHeight,
                    DWORD rop) {
        return ::StretchBlt(m_hDC, x, y, width, height, source ? source->m_hDC : nullptr, sourceX, sourceY, sourceWidth, sourceHeight, rop);
    }
    BOOL PatBlt(int x, int y, int width, int height, DWORD rop) { return ::PatBlt(m_hDC, x, y, width, height, rop); }
    BOOL DrawIcon(int x, int y, HICON icon) { return ::DrawIcon(m_hDC, x, y, icon); }
    COLORREF GetPixel(int x, int y) const { return ::GetPixel(m_hDC, x, y); }
};

class CClientDC : public CDC {
public:
    explicit CClientDC(CWnd* window);
    ~CClientDC() override;

protected:
    HWND m_hWnd;
};

// Inherits CClientDC's constructors and adds nothing, so here it gets the same DC as CClientDC.
class CWindowDC : public CClientDC {
public:
    using CClientDC::CClientDC;
};

class CPaintDC : public CDC {
public:
    explicit CPaintDC(CWnd* window);
    ~CPaintDC() override;
    // Value-initialized to zeros until the paint structure is filled.
    PAINTSTRUCT m_ps{};

protected:
    HWND m_hWnd;
};

// ---------------------------------------------------------------------------------------
// CWnd.

class CWnd : public CCmdTarget {
    DECLARE_DYNAMIC(CWnd)
public:
    // Copying is deleted: an attached window handle is tied to exactly one object.
    CWnd() = default;
    /// A window still attached is destroyed with its object.
    ~CWnd() override;
    CWnd(const CWnd&) = delete;
    CWnd& operator=(const CWnd&) = delete;

    HWND m_hWnd = nullptr;
    // Lets a CWnd be passed wherever an HWND is expected, giving its m_hWnd.
    operator HWND() const { return m_hWnd; }
    HWND GetSafeHwnd() const { return m_hWnd; }

    /// The object attached to a window, else a temporary one that lives as long as the
    /// window; nullptr for a null handle.
    static CWnd* PASCAL FromHandle(HWND hwnd);
    /// The object attached to a window, nullptr when none is.
    static CWnd* PASCAL FromHandlePermanent(HWND hwnd);
    BOOL Attach(HWND hwnd);
    HWND Detach();
    /// Routes the window's messages through this object's message map first (the
    /// original window procedure gets what the map leaves).
    BOOL SubclassWindow(HWND hwnd);
    BOOL SubclassDlgItem(UINT id, CWnd* parent);
    HWND UnsubclassWindow();

    virtual BOOL Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                        void* context = nullptr);
    virtual BOOL CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id,
                          LPVOID param = nullptr);
    virtual BOOL DestroyWindow();

    // Relations, texts, styles.
    CWnd* GetParent() const { return FromHandle(::GetParent(m_hWnd)); }
    // Uses the owner recorded by SetOwner when there is one, otherwise the parent window.
    CWnd* GetOwner() const { return m_hWndOwner ? FromHandle(m_hWndOwner) : GetParent(); }
    // Passing nullptr clears the recorded owner, so GetOwner falls back to GetParent again.
    void SetOwner(CWnd* owner) { m_hWndOwner = owner ? owner->m_hWnd : nullptr; }
    // Goes through FromHandle, so it returns nullptr when there is no child with that id.
    // Otherwise it may return a temporary object that must not be kept past the window's life.
    CWnd* GetDlgItem(int id) const { return FromHandle(::GetDlgItem(m_hWnd, id)); }
    int GetDlgCtrlID() const { return ::GetDlgCtrlID(m_hWnd); }
    // ::SetWindowLongPtrW returns the previous value, so this returns the old id, narrowed to int.
    int SetDlgCtrlID(int id) { return static_cast<int>(::SetWindowLongPtrW(m_hWnd, GWLP_ID, id)); }
    CWnd* GetTopLevelParent() const;
    DWORD GetStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_STYLE)); }
    DWORD GetExStyle() const { return static_cast<DWORD>(::GetWindowLongW(m_hWnd, GWL_EXSTYLE)); }
    /// Removes and adds style bits; with flags, SetWindowPos applies them. FALSE when
    /// nothing changed.
    BOOL ModifyStyle(DWORD remove, DWORD add, UINT flags = 0);
    BOOL ModifyStyleEx(DWORD remove, DWORD add, UINT flags = 0);
    void SetWindowText(LPCWSTR text) { ::SetWindowTextW(m_hWnd, text); }
    void GetWindowText(CString& text) const;
    // max counts the terminator; the result is the number of characters copied without it.
    int GetWindowText(LPWSTR buffer, int max) const { return ::GetWindowTextW(m_hWnd, buffer, max); }
    int GetWindowTextLength() const { return ::GetWindowTextLengthW(m_hWnd); }
    void SetDlgItemText(int id, LPCWSTR text) { ::SetDlgItemTextW(m_hWnd, id, text); }
    int GetDlgItemText(int id, CString& text) const;
    // A null font sends a null handle, which makes the control fall back to the system font.
    // redraw travels as the lParam.
    void SetFont(CFont* font, BOOL redraw = TRUE) {
        SendMessage(WM_SETFONT, reinterpret_cast<WPARAM>(font ? static_cast<HFONT>(*font) : nullptr), redraw);
    }
    CFont* GetFont() const { return CFont::FromHandle(reinterpret_cast<HFONT>(::SendMessageW(m_hWnd, WM_GETFONT, 0, 0))); }
    void CheckDlgButton(int id, UINT check) { ::CheckDlgButton(m_hWnd, id, check); }
    // Gives the button's BST_ state value, not a BOOL.
    UINT IsDlgButtonChecked(int id) const { return ::IsDlgButtonChecked(m_hWnd, id); }

    // Showing, geometry, focus.
    BOOL ShowWindow(int command) { return ::ShowWindow(m_hWnd, command); }
    BOOL IsWindowVisible() const { return ::IsWindowVisible(m_hWnd); }
    // Returns nonzero when the window was disabled before the call.
    BOOL EnableWindow(BOOL enable = TRUE) { return ::EnableWindow(m_hWnd, enable); }
    BOOL IsWindowEnabled() const { return ::IsWindowEnabled(m_hWnd); }
    void GetWindowRect(LPRECT rect) const { ::GetWindowRect(m_hWnd, rect); }
    void GetClientRect(LPRECT rect) const { ::GetClientRect(m_hWnd, rect); }
    void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE) { ::MoveWindow(m_hWnd, x, y, width, height, repaint); }
    // Turns edges into a size, so rect must not be null. For example, {10,20,110,70} becomes x=10,
    // y=20, width 100, height 50.
    void MoveWindow(LPCRECT rect, BOOL repaint = TRUE) {
        MoveWindow(rect->left, rect->top, rect->right - rect->left, rect->bottom - rect->top, repaint);
    }
    // A null after passes a null insert-after handle, which is HWND_TOP; SWP_NOZORDER makes it
    // ignored.
    BOOL SetWindowPos(const CWnd* after, int x, int y, int cx, int cy, UINT flags) {
        return ::SetWindowPos(m_hWnd, after ? after->m_hWnd : nullptr, x, y, cx, cy, flags);
    }
    void ScreenToClient(LPPOINT point) const { ::ScreenToClient(m_hWnd, point); }
    void ScreenToClient(LPRECT rect) const;
    void ClientToScreen(LPPOINT point) const { ::ClientToScreen(m_hWnd, point); }
    void ClientToScreen(LPRECT rect) const;
    // Returns the window that had the focus before, possibly as a temporary object.
    CWnd* SetFocus() { return FromHandle(::SetFocus(m_hWnd)); }
    static CWnd* PASCAL GetFocus() { return FromHandle(::GetFocus()); }
    CWnd* SetCapture() { return FromHandle(::SetCapture(m_hWnd)); }
    static CWnd* PASCAL GetCapture() { return FromHandle(::GetCapture()); }
    // Invalidates the whole client area; nothing is repainted until the next paint message.
    void Invalidate(BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, nullptr, erase); }
    void InvalidateRect(LPCRECT rect, BOOL erase = TRUE) { ::InvalidateRect(m_hWnd, rect, erase); }
    void UpdateWindow() { ::UpdateWindow(m_hWnd); }
    BOOL RedrawWindow(LPCRECT rect = nullptr, void* region = nullptr, UINT flags = RDW_INVALIDATE) {
        return ::RedrawWindow(m_hWnd, rect, region, flags);
    }
    CDC* GetDC();
    int ReleaseDC(CDC* dc);

    // Messages.
    LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendMessageW(m_hWnd, message, wParam, lParam);
    }
    // Only queues the message and returns at once; a FALSE means it could not be queued.
    BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const { return ::PostMessageW(m_hWnd, message, wParam, lParam); }
    LRESULT SendDlgItemMessage(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const {
        return ::SendDlgItemMessageW(m_hWnd, id, message, wParam, lParam);
    }
    int MessageBox(LPCWSTR text, LPCWSTR caption = nullptr, UINT type = MB_OK);
    /// Exchanges the dialog's data with its controls (DoDataExchange); FALSE when a value
    /// did not validate (its message was shown and the focus is on its control).
    BOOL UpdateData(BOOL saveAndValidate = TRUE);

    virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    virtual BOOL PreTranslateMessage(MSG* msg);
    virtual BOOL OnCommand(WPARAM wParam, LPARAM lParam);
    virtual BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    virtual BOOL OnCmdMsg(UINT id, int code);
    // Exchanges nothing by default, so UpdateData on a class that does not override this has no
    // effect.
    virtual void DoDataExchange(CDataExchange*) {}
    virtual void PreSubclassWindow() {}
    // Called once the window is gone; the default does nothing, so freeing the object there is up
    // to a derived class.
    virtual void PostNcDestroy() {}
    // Returning TRUE lets creation go on with the CREATESTRUCT as given.
    virtual BOOL PreCreateWindow(CREATESTRUCT&) { return TRUE; }

    /// The message being handled, as the original window procedure gets it.
    LRESULT Default();
    virtual LRESULT DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam);
    /// Looks the message up in the message maps; FALSE when no entry took it.
    virtual BOOL OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);
    /// Sends a reflected message (the parent's notification, + WM_REFLECT_BASE) to this
    /// control's own message map; TRUE when the control handled it.
    BOOL ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

    // Handlers of the standard messages; each does the default processing.
    int OnCreate(LPCREATESTRUCT) { return static_cast<int>(Default()); }
    void OnDestroy() { Default(); }
    // Declared without an inline body, unlike the handlers around it.
    void OnNcDestroy();
    void OnClose() { Default(); }
    void OnPaint() { Default(); }
    // The CDC is ignored; the result of the default erase processing is returned as the BOOL.
    BOOL OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }
    void OnSize(UINT, int, int) { Default(); }
    void OnSetFocus(CWnd*) { Default(); }
    void OnKillFocus(CWnd*) { Default(); }
    void OnKeyDown(UINT, UINT, UINT) { Default(); }
    void OnKeyUp(UINT, UINT, UINT) { Default(); }
    void OnChar(UINT, UINT, UINT) { Default(); }
    void OnLButtonDown(UINT, CPoint) { Default(); }
    void OnLButtonUp(UINT, CPoint) { Default(); }
    void OnLButtonDblClk(UINT, CPoint) { Default(); }
    void OnMButtonDown(UINT, CPoint) { Default(); }
    void OnRButtonDown(UINT, CPoint) { Default(); }
    void OnVScroll(UINT, UINT, CScrollBar*) { Default(); }
    void OnTimer(UINT_PTR) { Default(); }
    void OnShowWindow(BOOL, UINT) { Default(); }
    BOOL OnHelpInfo(HELPINFO*) { return static_cast<BOOL>(Default()); }
    UINT OnGetDlgCode() { return static_cast<UINT>(Default()); }
    // Returns whatever brush the default processing gives; the DC, control and type arguments are
    // unused.
    HBRUSH OnCtlColor(CDC*, CWnd*, UINT) { return reinterpret_cast<HBRUSH>(Default()); }

protected:
    // The window procedure that messages the map leaves go to once the window is subclassed; it
    // starts as nullptr.
    WNDPROC m_pfnSuper = nullptr;
    // The owner recorded by SetOwner; when null, GetOwner uses the parent window.
    HWND m_hWndOwner = nullptr;

    DECLARE_MESSAGE_MAP()

public:
    // One window message with its two parameters, as the window procedure received it.
    struct CurrentMessage {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
    };

private:
    // The message Default passes on, zero-initialized. AfxWndProc is a friend, so it can reach
    // this private field.
    CurrentMessage current_{};
    friend LRESULT CALLBACK AfxWndProc(HWND, UINT, WPARAM, LPARAM);
};

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

/// Shows a message box with the application's name as caption (recorded on the session
/// transcript; answers come from the session input).
int AFXAPI AfxMessageBox(LPCWSTR text, UINT type = MB_OK, UINT helpId = 0);
// Unlike the text form, the help id here defaults to UINT(-1) rather than 0.
int AFXAPI AfxMessageBox(UINT id, UINT type = MB_OK, UINT helpId = UINT(-1));

// The class library's own prompts.
#define AFX_IDP_PARSE_INT 0xF110
#define AFX_IDP_PARSE_REAL 0xF113
#define AFX_IDP_PARSE_INT_RANGE 0xF114
#define AFX_IDP_PARSE_REAL_RANGE 0xF115
#define AFX_IDP_PARSE_STRING_SIZE 0xF116

// ---------------------------------------------------------------------------------------
// Dialogs and data exchange.

class CUserException : public CSimpleException {
    DECLARE_DYNAMIC(CUserException)
public:
    using CSimpleException::CSimpleException;
};
// Never returns, so data-exchange code can stop a pass from inside nested calls.
[[noreturn]] void AFXAPI AfxThrowUserException();

// One object serves one exchange pass. m_bSaveAndValidate TRUE moves control values into the
// variables and validates them; FALSE fills the controls from the variables.
class CDataExchange {
public:
    CDataExchange(CWnd* dialog, BOOL saveAndValidate) : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
    BOOL m_bSaveAndValidate;
    CWnd* m_pDlgWnd;
    // Holds a window handle despite its name; Fail puts the focus on this control.
    HWND m_idLastControl = nullptr;
    BOOL m_bEditLastControl = FALSE;

    // Call PrepareCtrl or PrepareEditCtrl for a control before any validation of it, so that Fail
    // acts on the right control.
    HWND PrepareCtrl(int id);
    HWND PrepareEditCtrl(int id);
    /// Puts the focus on the last control prepared (its text selected) and stops the
    /// exchange (throws CUserException).
    [[noreturn]] void Fail();
};

void AFXAPI DDX_Control(CDataExchange* dx, int id, CWnd& control);
void AFXAPI DDX_Text(CDataExchange* dx, int id, CString& value);
void AFXAPI DDX_Text(CDataExchange* dx, int id, int& value);
void AFXAPI DDX_Text(CDataExchange* dx, int id, UINT& value);
void AFXAPI DDX_Text(CDataExchange* dx, int id, long& value);
/// Reals are shown with up to 15 significant digits.
void AFXAPI DDX_Text(CDataExchange* dx, int id, double& value);
void AFXAPI DDX_Check(CDataExchange* dx, int id, int& value);
void AFXAPI DDX_CBString(CDataExchange* dx, int id, CString& value);
void AFXAPI DDX_CBIndex(CDataExchange* dx, int id, int& index);
// Checks a value that is already exchanged, so it goes after the DDX_Text call for the same field.
void AFXAPI DDV_MaxChars(CDataExchange* dx, const CString& value, int count);

class CDialog : public CWnd {
    DECLARE_DYNAMIC(CDialog)
public:
    CDialog() = default;
    // The template is named by a resource id here and by a resource name in the next constructor.
    explicit CDialog(UINT templateId, CWnd* parent = nullptr);
    explicit CDialog(LPCWSTR templateName, CWnd* parent = nullptr);

    /// Creates the dialog from its template (searched along the resource chain), runs
    /// OnInitDialog and the modal loop, destroys it; returns EndDialog's result, -1 when
    /// the template is missing or cannot be made.
    virtual INT_PTR DoModal();
    /// A modeless dialog.
    virtual BOOL Create(UINT templateId, CWnd* parent = nullptr);
    virtual BOOL OnInitDialog();
    virtual void OnOK();
    virtual void OnCancel();
    // The value passed here becomes DoModal's return value.
    void EndDialog(int result);
    BOOL PreTranslateMessage(MSG* msg) override;
    void NextDlgCtrl() const;
    void PrevDlgCtrl() const;
    void GotoDlgCtrl(CWnd* control);
    // Makes id the dialog's default push button through DM_SETDEFID.
    void SetDefID(UINT id) { SendMessage(DM_SETDEFID, id); }
    // DM_GETDEFID puts DC_HASDEFID in the high word and the id in the low word. With IDOK (1) as
    // the default, for example, this gives 0x534B0001, so mask with LOWORD to get the id.
    DWORD GetDefID() const { return static_cast<DWORD>(SendMessage(DM_GETDEFID)); }
    // Converts the rectangle from dialog units to pixels in place, using this dialog's font.
    void MapDialogRect(LPRECT rect) const { ::MapDialogRect(m_hWnd, rect); }

    LPCWSTR m_lpszTemplateName = nullptr;
    UINT m_nIDHelp = 0;
    CWnd* m_pParentWnd = nullptr;

protected:
    LRESULT HandleInitDialog(WPARAM, LPARAM);
    DECLARE_MESSAGE_MAP()

private:
    BOOL createFromTemplate(CWnd* parent);
};

// ---------------------------------------------------------------------------------------
// The standard controls.

class CStatic : public CWnd {
    DECLARE_DYNAMIC(CStatic)
public:
    BOOL Create(LPCWSTR text, DWORD style, const RECT& rect, CWnd* parent, UINT id = 0xFFFF) {
        return CWnd::Create(L"STATIC", text, style, rect, parent, id);
    }
    // STM_SETIMAGE returns the bitmap that was there before. The caller still owns it and must
    // free it, as the control does not.
    HBITMAP SetBitmap(HBITMAP bitmap) {
        return reinterpret_cast<HBITMAP>(SendMessage(STM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap)));
    }
    HBITMAP GetBitmap() const { return reinterpret_cast<HBITMAP>(SendMessage(STM_GETIMAGE, IMAGE_BITMAP)); }
    // Returns the icon that was shown before.
    HICON SetIcon(HICON icon) { return reinterpret_cast<HICON>(SendMessage(STM_SETICON, reinterpret_cast<WPARAM>(icon))); }
    HICON GetIcon() const { return reinterpret_cast<HICON>(SendMessage(STM_GETICON)); }
};

// The layout that owner-drawn controls receive: the item's place in rcItem and the DC to paint
// into in hDC.
typedef struct tagDRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    ULONG_PTR itemData;
} DRAWITEMSTRUCT, *LPDRAWITEMSTRUCT;

class CButton : public CWnd {
    DECLARE_DYNAMIC(CButton)
public:
    virtual BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"BUTTON", caption, style, rect, parent, id);
    }
    // Gives a BST_ value: checked, unchecked or indeterminate.
    int GetCheck() const { return static_cast<int>(SendMessage(BM_GETCHECK)); }
    void SetCheck(int check) { SendMessage(BM_SETCHECK, static_cast<WPARAM>(check)); }
    UINT GetState() const { return static_cast<UINT>(SendMessage(BM_GETSTATE)); }
    void SetState(BOOL highlight) { SendMessage(BM_SETSTATE, highlight); }
    // Keeps only the low 16 bits of the window style. For example, a style of 0x50010001 gives
    // 0x0001.
    UINT GetButtonStyle() const { return GetStyle() & 0xFFFF; }
    void SetButtonStyle(UINT style, BOOL redraw = TRUE) { SendMessage(BM_SETSTYLE, style, redraw); }
    /// Owner-drawn buttons paint here.
    virtual void DrawItem(LPDRAWITEMSTRUCT) {}
};

class CEdit : public CWnd {
    DECLARE_DYNAMIC(CEdit)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"EDIT", nullptr, style, rect, parent, id);
    }
    // end -1 selects to the end of the text, so SetSel(0, -1) selects it all, and a start of -1
    // removes the selection. Unless noScroll is set, EM_SCROLLCARET brings the caret into view.
    void SetSel(int start, int end, BOOL noScroll = FALSE) {
        SendMessage(EM_SETSEL, static_cast<WPARAM>(start), end);
        if (!noScroll)
            SendMessage(EM_SCROLLCARET);
    }
    // The low word is the start and the high word the end, each read as a signed short. So
    // MAKELONG(0, 0xFFFF) becomes SetSel(0, -1) and selects everything.
    void SetSel(DWORD selection, BOOL noScroll = FALSE) {
        SetSel(static_cast<short>(LOWORD(selection)), static_cast<short>(HIWORD(selection)), noScroll);
    }
    // EM_GETSEL writes both positions into the DWORDs whose addresses it is given, so positions
    // past 65535 are not cut off, unlike the DWORD form below.
    void GetSel(int& start, int& end) const {
        DWORD s = 0, e = 0;
        SendMessage(EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        start = static_cast<int>(s);
        end = static_cast<int>(e);
    }
    DWORD GetSel() const { return static_cast<DWORD>(SendMessage(EM_GETSEL)); }
    void ReplaceSel(LPCWSTR text, BOOL canUndo = FALSE) { SendMessage(EM_REPLACESEL, canUndo, reinterpret_cast<LPARAM>(text)); }
    // Replaces the selection with empty text and records no undo step, since canUndo is passed as
    // 0.
    void Clear() { SendMessage(EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(L"")); }
    // With 0, EM_LIMITTEXT sets the limit to the control's maximum rather than to zero characters.
    void LimitText(int max = 0) { SendMessage(EM_LIMITTEXT, static_cast<WPARAM>(max)); }
    void SetLimitText(UINT max) { SendMessage(EM_LIMITTEXT, max); }
    UINT GetLimitText() const { return static_cast<UINT>(SendMessage(EM_GETLIMITTEXT)); }
    BOOL SetReadOnly(BOOL readOnly = TRUE) { return static_cast<BOOL>(SendMessage(EM_SETREADONLY, readOnly)); }
    // The second argument is ignored. wParam 0 means the cue banner disappears when the edit has
    // the focus.
    BOOL SetCueBanner(LPCWSTR text, BOOL = FALSE) {
        return static_cast<BOOL>(SendMessage(EM_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(text)));
    }
    int GetLineCount() const { return static_cast<int>(SendMessage(EM_GETLINECOUNT)); }
    BOOL GetModify() const { return static_cast<BOOL>(SendMessage(EM_GETMODIFY)); }
    void SetModify(BOOL modified = TRUE) { SendMessage(EM_SETMODIFY, modified); }
};

class CComboBox : public CWnd {
    DECLARE_DYNAMIC(CComboBox)
public:
    virtual BOOL Create(DWORD style, const RECT& rect, CWnd* parent, UINT id) {
        return CWnd::Create(L"COMBOBOX", nullptr, style, rect, parent, id);
    }
    // Returns the new row's index, which depends on sorting for a CBS_SORT box, or CB_ERR or
    // CB_ERRSPACE on failure.
    int AddString(LPCWSTR text) { return static_cast<int>(SendMessage(CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text))); }
    // Index -1 appends at the end, and no sorting is done, even in a sorted box.
    int InsertString(int index, LPCWSTR text) {
        return static_cast<int>(SendMessage(CB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text)));
    }
    // Returns the number of rows that remain, or CB_ERR for an index out of range.
    int DeleteString(UINT index) { return static_cast<int>(SendMessage(CB_DELETESTRING, index)); }
    void ResetContent() { SendMessage(CB_RESETCONTENT); }
    int GetCount() const { return static_cast<int>(SendMessage(CB_GETCOUNT)); }
    // CB_ERR (-1) when no row is selected.
    int GetCurSel() const { return static_cast<int>(SendMessage(CB_GETCURSEL)); }
    // -1 clears the selection, and CB_SETCURSEL then returns CB_ERR even though that is what was
    // asked.
    int SetCurSel(int index) { return static_cast<int>(SendMessage(CB_SETCURSEL, static_cast<WPARAM>(index))); }
    int GetLBTextLen(int index) const { return static_cast<int>(SendMessage(CB_GETLBTEXTLEN, static_cast<WPARAM>(index))); }
    void GetLBText(int index, CString& text) const;
    // after -1 searches from the top. The match is a case-insensitive prefix, and the search wraps
    // round to the rows before after.
    int FindString(int after, LPCWSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
    }
    int FindStringExact(int after, LPCWSTR text) const {
        return static_cast<int>(SendMessage(CB_FINDSTRINGEXACT, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
    }
    int SelectString(int after, LPCWSTR text) {
        return static_cast<int>(SendMessage(CB_SELECTSTRING, static_cast<WPARAM>(after), reinterpret_cast<LPARAM>(text)));
    }
    // CB_ERR comes back through this cast on a bad index, so it cannot be told apart from data
    // equal to that value.
    DWORD_PTR GetItemData(int index) const { return static_cast<DWORD_PTR>(SendMessage(CB_GETITEMDATA, static_cast<WPARAM>(index))); }
    int SetItemData(int index, DWORD_PTR data) {
        return static_cast<int>(SendMessage(CB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(data)));
    }
    /// -1: the selection field; 0: a list row.
    int GetItemHeight(int index) const { return static_cast<int>(SendMessage(CB_GETITEMHEIGHT, static_cast<WPARAM>(index))); }
    int SetItemHeight(int index, UINT height) {
        return static_cast<int>(SendMessage(CB_SETITEMHEIGHT, static_cast<WPARAM>(index), height));
    }
    void ShowDropDown(BOOL show = TRUE) { SendMessage(CB_SHOWDROPDOWN, show); }
    BOOL GetDroppedState() const { return static_cast<BOOL>(SendMessage(CB_GETDROPPEDSTATE)); }
    void GetDroppedControlRect(LPRECT rect) const { SendMessage(CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(rect)); }
    BOOL SetMinVisibleItems(int count) { return static_cast<BOOL>(SendMessage(CB_SETMINVISIBLE, static_cast<WPARAM>(count))); }
    BOOL SetCueBanner(LPCWSTR text) { return static_cast<BOOL>(SendMessage(CB_SETCUEBANNER, 0, reinterpret_cast<LPARAM>(text))); }
    DWORD GetEditSel() const { return static_cast<DWORD>(SendMessage(CB_GETEDITSEL)); }
    // MAKELPARAM packs start into the low word and end into the high word, so each is cut to 16
    // bits; -1 becomes 0xFFFF, which the control takes as -1.
    BOOL SetEditSel(int start, int end) { return static_cast<BOOL>(SendMessage(CB_SETEDITSEL, 0, MAKELPARAM(start, end))); }
    BOOL LimitText(int max) { return static_cast<BOOL>(SendMessage(CB_LIMITTEXT, static_cast<WPARAM>(max))); }
};

// In this file it only serves as the type of OnVScroll's argument.
class CScrollBar : public CWnd {};
