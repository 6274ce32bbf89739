// CWnd: attaching window objects to windows (at creation and by subclassing), the window
// procedure that routes messages through message maps, commands, notifications and their
// reflection, PreTranslateMessage, device contexts.
#include <afxwin.h>
#include <afxcmn.h>

#include <platform/Ui.h>

#include <map>
#include <memory>
#include <unordered_map>

IMPLEMENT_DYNAMIC(CWnd, CCmdTarget)

namespace {

// Process-wide handle tables: permanent borrows the objects attached to windows, while temporary,
// temporaryDCs and fonts own wrappers made on demand by FromHandle.
struct HandleMaps {
    std::unordered_map<HWND, CWnd*> permanent;
    std::unordered_map<HWND, std::unique_ptr<CWnd>> temporary;
    std::unordered_map<HDC, std::unique_ptr<CDC>> temporaryDCs;
    std::unordered_map<HFONT, std::unique_ptr<CFont>> fonts;
    CWnd* creating = nullptr;  // the object whose window CreateEx is making
};

HandleMaps& maps() {
    // A function-local static, so the tables exist whenever first used, including through the
    // hooks the Installer registers during static initialisation.
    static HandleMaps instance;
    return instance;
}

// Registers wnd for the handle, drops any temporary wrapper made for it earlier, and routes the
// window through AfxWndProc, keeping the old procedure in super for DefWindowProc; when AfxWndProc
// is already installed super stays as it was.
void attach(CWnd* wnd, HWND hwnd, WNDPROC& super) {
    maps().permanent[hwnd] = wnd;
    maps().temporary.erase(hwnd);
    const auto old = reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC));
    if (old != AfxWndProc) {
        super = old;
        ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&AfxWndProc));
    }
}

/// The class library's filter of the message loop: PreTranslateMessage of the window the
/// message is for, then of its parents up to the top-level window.
bool preTranslate(MSG& msg) {
    // Walks from the target window up through its parents, stopping after the first window without
    // WS_CHILD; only attached objects are asked, and true means the message was consumed.
    for (HWND hwnd = msg.hwnd; hwnd; hwnd = ::GetParent(hwnd)) {
        if (CWnd* wnd = CWnd::FromHandlePermanent(hwnd); wnd && wnd->PreTranslateMessage(&msg))
            return true;
        if (!(::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
            break;
    }
    return false;
}

/// Installs the class library into the window layer when the library loads.
struct Installer {
    // Runs during static initialisation. The creation hook attaches the object CreateEx marked to
    // the next window made, so messages sent during creation already reach its WindowProc;
    // creating is cleared before Attach so only one window takes it.
    Installer() {
        platform::ui::setMessageFilter(preTranslate);
        platform::ui::setCreationHook([](HWND hwnd) {
            CWnd* wnd = maps().creating;
            if (!wnd)
                return;
            maps().creating = nullptr;
            wnd->Attach(hwnd);
        });
    }
} installer;

// The seven control-colour messages, WM_CTLCOLORMSGBOX through WM_CTLCOLORSTATIC.
bool isCtlColor(UINT message) { return message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC; }

/// The map entry for a message (commands and notifications are found by OnCmdMsg and
/// OnNotify); ON_WM_CTLCOLOR entries stand for all seven control-colour messages.
const AFX_MSGMAP_ENTRY* findEntry(const AFX_MSGMAP* map, UINT message, UINT code, UINT id, bool matchCode) {
    // Searches this map, then each base map in turn; an entry with a null pfn ends each table.
    for (; map; map = map->pfnGetBaseMap ? map->pfnGetBaseMap() : nullptr) {
        for (const AFX_MSGMAP_ENTRY* e = map->lpEntries; e && e->pfn; ++e) {
            // Registered-message entries compare against the registered value, and one still zero
            // matches nothing.
            UINT wanted = e->pRegistered ? *e->pRegistered : e->nMessage;
            if (e->pRegistered && wanted == 0)
                continue;
            UINT got = message;
            // Any control-colour message, direct or reflected through WM_REFLECT_BASE, is compared
            // as WM_CTLCOLORSTATIC at the same base, so one entry catches all seven.
            if (e->nLastID == 0xFFFF && !e->pRegistered) {
                // A control-colour entry.
                const UINT base = message >= WM_REFLECT_BASE ? WM_REFLECT_BASE : 0;
                if (isCtlColor(message - base))
                    got = base + WM_CTLCOLORSTATIC;
            }
            if (wanted != got)
                continue;
            // For commands and notifications the code must match and id must lie in nID..nLastID.
            if (matchCode && (e->nCode != code || id < e->nID || id > e->nLastID))
                continue;
            return e;
        }
    }
    return nullptr;
}

}  // namespace

// Marks the object that the creation hook attaches to the next window made.
void afxCreatingWindow(CWnd* wnd) { maps().creating = wnd; }

const AFX_MSGMAP* PASCAL CCmdTarget::GetThisMessageMap() {
    static const AFX_MSGMAP_ENTRY entries[] = {{0, 0, 0, 0, nullptr, nullptr}};
    // The root map has no entries and no base, so findEntry's walk ends here.
    static const AFX_MSGMAP map = {nullptr, &entries[0]};
    return &map;
}

BEGIN_MESSAGE_MAP(CWnd, CCmdTarget)
END_MESSAGE_MAP()

namespace afx {

CWnd* wndFromHandle(HWND hwnd) { return CWnd::FromHandle(hwnd); }
CDC* dcFromHandle(HDC hdc) { return CDC::FromHandle(hdc); }

}  // namespace afx

LRESULT CALLBACK AfxWndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // Windows with no attached object get default handling.
    CWnd* wnd = CWnd::FromHandlePermanent(hwnd);
    if (!wnd)
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        // WM_NCDESTROY goes straight to OnNcDestroy, which detaches the object, and current_ is
        // not restored afterwards.
        wnd->current_ = {message, wParam, lParam};
        wnd->OnNcDestroy();
        return 0;
    }
    // current_ is saved and put back so Default() after a nested message still replays the outer
    // one; it is restored only while the object is still attached to the window, since it may have
    // been detached meanwhile.
    const CWnd::CurrentMessage saved = wnd->current_;
    wnd->current_ = {message, wParam, lParam};
    const LRESULT result = wnd->WindowProc(message, wParam, lParam);
    if (CWnd::FromHandlePermanent(hwnd) == wnd)
        wnd->current_ = saved;
    return result;
}

CWnd::~CWnd() {
    // Destroys the window only when it still exists and this object is the one attached to it;
    // Detach then unregisters and restores any saved procedure.
    if (m_hWnd && ::IsWindow(m_hWnd) && FromHandlePermanent(m_hWnd) == this)
        DestroyWindow();
    if (m_hWnd)
        Detach();
}

CWnd* PASCAL CWnd::FromHandle(HWND hwnd) {
    if (!hwnd)
        return nullptr;
    // Attached objects win; otherwise one temporary wrapper per handle is made and owned by the
    // tables until the window's WM_NCDESTROY or a later Attach removes it. Wrappers are not in
    // permanent, so AfxWndProc never routes messages to them.
    if (CWnd* wnd = FromHandlePermanent(hwnd))
        return wnd;
    auto& temporary = maps().temporary;
    auto it = temporary.find(hwnd);
    if (it != temporary.end())
        return it->second.get();
    auto wnd = std::make_unique<CWnd>();
    wnd->m_hWnd = hwnd;
    CWnd* result = wnd.get();
    temporary[hwnd] = std::move(wnd);
    return result;
}

CWnd* PASCAL CWnd::FromHandlePermanent(HWND hwnd) {
    auto& permanent = maps().permanent;
    auto it = permanent.find(hwnd);
    return it == permanent.end() ? nullptr : it->second;
}

BOOL CWnd::Attach(HWND hwnd) {
    // Fails for a null handle, an object already holding a window, or a handle another object has
    // attached.
    if (!hwnd || m_hWnd || FromHandlePermanent(hwnd))
        return FALSE;
    m_hWnd = hwnd;
    attach(this, hwnd, m_pfnSuper);
    return TRUE;
}

HWND CWnd::Detach() {
    HWND hwnd = m_hWnd;
    if (hwnd) {
        auto& permanent = maps().permanent;
        auto it = permanent.find(hwnd);
        // The entry is removed only if it belongs to this object, and the saved procedure is
        // restored only while AfxWndProc is still installed, so a procedure put on later stays.
        if (it != permanent.end() && it->second == this)
            permanent.erase(it);
        if (m_pfnSuper && ::IsWindow(hwnd) &&
            reinterpret_cast<WNDPROC>(::GetWindowLongPtrW(hwnd, GWLP_WNDPROC)) == AfxWndProc)
            ::SetWindowLongPtrW(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(m_pfnSuper));
    }
    m_hWnd = nullptr;
    m_pfnSuper = nullptr;
    return hwnd;
}

BOOL CWnd::SubclassWindow(HWND hwnd) {
    if (!::IsWindow(hwnd) || !Attach(hwnd))
        return FALSE;
    // PreSubclassWindow runs once the object is attached.
    PreSubclassWindow();
    return TRUE;
}

BOOL CWnd::SubclassDlgItem(UINT id, CWnd* parent) {
    HWND control = parent ? ::GetDlgItem(parent->m_hWnd, static_cast<int>(id)) : nullptr;
    return control ? SubclassWindow(control) : FALSE;
}

HWND CWnd::UnsubclassWindow() { return Detach(); }

BOOL CWnd::Create(LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent, UINT id, void*) {
    // Create always makes a child window.
    return CreateEx(0, className, windowName, style | WS_CHILD, rect, parent, id);
}

BOOL CWnd::CreateEx(DWORD exStyle, LPCWSTR className, LPCWSTR windowName, DWORD style, const RECT& rect, CWnd* parent,
                    UINT id, LPVOID param) {
    if (m_hWnd)
        return FALSE;
    // Fields in CREATESTRUCTW order: creation parameter, instance, menu or child id, parent,
    // height, width, y, x, style, name, class, extended style; a null class name means "STATIC".
    CREATESTRUCTW cs{param,
                     nullptr,
                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(id)),
                     parent ? parent->m_hWnd : nullptr,
                     static_cast<int>(rect.bottom - rect.top),
                     static_cast<int>(rect.right - rect.left),
                     static_cast<int>(rect.top),
                     static_cast<int>(rect.left),
                     static_cast<LONG>(style),
                     windowName,
                     className ? className : L"STATIC",
                     exStyle};
    // PreCreateWindow may change cs, and its values are what CreateWindowExW receives.
    if (!PreCreateWindow(cs))
        return FALSE;
    // The creation hook attaches this object while the window is made; creating is cleared
    // afterwards in case the hook never ran.
    maps().creating = this;
    HWND hwnd = ::CreateWindowExW(cs.dwExStyle, cs.lpszClass, cs.lpszName, static_cast<DWORD>(cs.style), cs.x, cs.y,
                                  cs.cx, cs.cy, cs.hwndParent, cs.hMenu, nullptr, cs.lpCreateParams);
    maps().creating = nullptr;
    if (!hwnd) {
        // The hook may have attached this object before creation failed.
        if (m_hWnd)
            Detach();
        return FALSE;
    }
    // TRUE only when the hook attached this object to the new window.
    return m_hWnd == hwnd;
}

BOOL CWnd::DestroyWindow() {
    if (!m_hWnd)
        return FALSE;
    HWND hwnd = m_hWnd;
    const BOOL ok = ::DestroyWindow(hwnd);
    // A window object that was not attached (a temporary one) lets go of the handle.
    if (m_hWnd == hwnd && !::IsWindow(hwnd))
        Detach();
    return ok;
}

void CWnd::OnNcDestroy() {
    // Handle and procedure are saved before Detach clears them: the original procedure still gets
    // WM_NCDESTROY after the object lets go, and PostNcDestroy comes last, once the handle is
    // unmapped.
    HWND hwnd = m_hWnd;
    WNDPROC super = m_pfnSuper;
    Detach();
    if (super)
        ::CallWindowProcW(super, hwnd, WM_NCDESTROY, 0, 0);
    maps().temporary.erase(hwnd);
    PostNcDestroy();
}

CWnd* CWnd::GetTopLevelParent() const {
    HWND hwnd = m_hWnd;
    // Climbs while the style has WS_CHILD; the result may be a temporary wrapper, and is null for
    // an object without a window.
    while (hwnd && (::GetWindowLongW(hwnd, GWL_STYLE) & WS_CHILD))
        hwnd = ::GetParent(hwnd);
    return FromHandle(hwnd);
}

BOOL CWnd::ModifyStyle(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetStyle();
    const DWORD now = (style & ~remove) | add;
    // FALSE when the style would not change. A nonzero flags adds a SetWindowPos that keeps size,
    // position, z-order and activation; the window is then invalidated.
    if (now == style)
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_STYLE, static_cast<LONG>(now));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    Invalidate();
    return TRUE;
}

BOOL CWnd::ModifyStyleEx(DWORD remove, DWORD add, UINT flags) {
    const DWORD style = GetExStyle();
    const DWORD now = (style & ~remove) | add;
    // As ModifyStyle, but without the invalidation.
    if (now == style)
        return FALSE;
    ::SetWindowLongW(m_hWnd, GWL_EXSTYLE, static_cast<LONG>(now));
    if (flags)
        ::SetWindowPos(m_hWnd, nullptr, 0, 0, 0, 0, flags | SWP_NOSIZE | SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    return TRUE;
}

void CWnd::GetWindowText(CString& text) const {
    const int length = GetWindowTextLength();
    // One extra slot for the terminator; the buffer is cut to the count actually copied, which can
    // be shorter than the reported length.
    std::wstring buffer(static_cast<size_t>(length) + 1, L'\0');
    const int got = ::GetWindowTextW(m_hWnd, buffer.data(), length + 1);
    buffer.resize(static_cast<size_t>(got));
    text = buffer.c_str();
}

int CWnd::GetDlgItemText(int id, CString& text) const {
    CWnd* item = GetDlgItem(id);
    // Cleared first so a missing control leaves text empty.
    text.Empty();
    if (!item)
        return 0;
    item->GetWindowText(text);
    return text.GetLength();
}

// A RECT's left/top and right/bottom pairs are laid out like two POINTs, so both corners are
// converted in place.
void CWnd::ScreenToClient(LPRECT rect) const {
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ScreenToClient(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

void CWnd::ClientToScreen(LPRECT rect) const {
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->left));
    ::ClientToScreen(m_hWnd, reinterpret_cast<LPPOINT>(&rect->right));
}

CDC* CWnd::GetDC() {
    HDC hdc = ::GetDC(m_hWnd);
    // The wrapper is a temporary from CDC::FromHandle; passing it back to ReleaseDC frees it.
    return hdc ? CDC::FromHandle(hdc) : nullptr;
}

int CWnd::ReleaseDC(CDC* dc) {
    if (!dc)
        return 0;
    HDC hdc = dc->m_hDC;
    const int released = ::ReleaseDC(m_hWnd, hdc);
    auto& temporary = maps().temporaryDCs;
    if (auto it = temporary.find(hdc); it != temporary.end()) {
        // The handle is cleared before the wrapper goes so ~CDC does not call DeleteDC on a
        // released DC.
        it->second->m_hDC = nullptr;
        temporary.erase(it);
    }
    return released;
}

int CWnd::MessageBox(LPCWSTR text, LPCWSTR caption, UINT type) {
    // Without a caption the application name is used.
    return ::MessageBoxW(m_hWnd, text, caption ? caption : AfxGetAppName(), type);
}

// Replays the message being handled through the default procedure.
LRESULT CWnd::Default() { return DefWindowProc(current_.message, current_.wParam, current_.lParam); }

LRESULT CWnd::DefWindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    // A subclassed window passes messages to the procedure it had before; others get
    // DefWindowProcW.
    if (m_pfnSuper)
        return ::CallWindowProcW(m_pfnSuper, m_hWnd, message, wParam, lParam);
    return ::DefWindowProcW(m_hWnd, message, wParam, lParam);
}

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = 0;
    // Messages OnWndMsg leaves unhandled get default processing.
    if (!OnWndMsg(message, wParam, lParam, &result))
        result = DefWindowProc(message, wParam, lParam);
    return result;
}

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

BOOL CWnd::OnWndMsg(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    if (message == WM_COMMAND) {
        // A handled command answers 1; an unhandled one falls back to default processing in
        // WindowProc.
        if (OnCommand(wParam, lParam)) {
            *result = 1;
            return TRUE;
        }
        return FALSE;
    }
    if (message == WM_NOTIFY) {
        LRESULT answer = 0;
        if (OnNotify(wParam, lParam, &answer)) {
            *result = answer;
            return TRUE;
        }
        return FALSE;
    }
    // The control named by lParam first gets to set its own colours through its reflected entries;
    // the parent's map is searched only when it declines.
    if (isCtlColor(message)) {
        // The control may choose its own colours (ON_WM_CTLCOLOR_REFLECT).
        if (CWnd* control = FromHandlePermanent(reinterpret_cast<HWND>(lParam));
            control && control != this && control->OnChildNotify(message, wParam, lParam, result))
            return TRUE;
    }
    const AFX_MSGMAP_ENTRY* entry = findEntry(GetMessageMap(), message, 0, 0, false);
    if (!entry)
        return FALSE;
    LRESULT answer = 0;
    // A handler returning FALSE counts as unhandled, so default processing still runs.
    if (!entry->pfn(this, message, wParam, lParam, &answer))
        return FALSE;
    *result = answer;
    return TRUE;
}

BOOL CWnd::OnCommand(WPARAM wParam, LPARAM lParam) {
    const auto control = reinterpret_cast<HWND>(lParam);
    // A nonzero lParam means a control sent the command; menus and accelerators carry none and go
    // straight to OnCmdMsg.
    if (control) {
        // A control's notification goes to the control first (ON_CONTROL_REFLECT).
        if (CWnd* child = FromHandlePermanent(control);
            child && child != this && child->OnChildNotify(WM_COMMAND, wParam, lParam, nullptr))
            return TRUE;
    }
    // Low word of wParam is the id, high word the notification code.
    return OnCmdMsg(LOWORD(wParam), HIWORD(wParam));
}

BOOL CWnd::OnCmdMsg(UINT id, int code) {
    const AFX_MSGMAP_ENTRY* entry = findEntry(GetMessageMap(), WM_COMMAND, static_cast<UINT>(code), id, true);
    if (!entry)
        return FALSE;
    LRESULT ignored = 0;
    return entry->pfn(this, WM_COMMAND, MAKEWPARAM(id, code), 0, &ignored) ? TRUE : FALSE;
}

BOOL CWnd::OnNotify(WPARAM, LPARAM lParam, LRESULT* result) {
    auto* header = reinterpret_cast<NMHDR*>(lParam);
    if (!header)
        return FALSE;
    // The control sees its notification first (ON_NOTIFY_REFLECT).
    if (CWnd* child = FromHandlePermanent(header->hwndFrom);
        child && child != this && child->OnChildNotify(WM_NOTIFY, 0, lParam, result))
        return TRUE;
    // The id and code come from the NMHDR; wParam is not used.
    const AFX_MSGMAP_ENTRY* entry =
        findEntry(GetMessageMap(), WM_NOTIFY, header->code, static_cast<UINT>(header->idFrom), true);
    if (!entry)
        return FALSE;
    return entry->pfn(this, WM_NOTIFY, static_cast<WPARAM>(header->idFrom), lParam, result) ? TRUE : FALSE;
}

BOOL CWnd::OnChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    return ReflectChildNotify(message, wParam, lParam, result);
}

BOOL CWnd::ReflectChildNotify(UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
    LRESULT answer = 0;
    const AFX_MSGMAP_ENTRY* entry = nullptr;
    // Reflected entries sit at WM_REFLECT_BASE plus the message, matched on HIWORD(wParam) for
    // commands and the NMHDR code for notifications; result is null when called from OnCommand.
    if (message == WM_COMMAND)
        entry = findEntry(GetMessageMap(), WM_REFLECT_BASE + WM_COMMAND, HIWORD(wParam), 0, true);
    else if (message == WM_NOTIFY)
        entry =
            findEntry(GetMessageMap(), WM_REFLECT_BASE + WM_NOTIFY, reinterpret_cast<NMHDR*>(lParam)->code, 0, true);
    else if (isCtlColor(message))
        entry = findEntry(GetMessageMap(), WM_REFLECT_BASE + message, 0, 0, false);
    if (!entry || !entry->pfn(this, WM_REFLECT_BASE + message, wParam, lParam, &answer))
        return FALSE;
    if (result)
        *result = answer;
    return TRUE;
}

BOOL CWnd::UpdateData(BOOL saveAndValidate) {
    // DoDataExchange reports a failed validation by throwing a CUserException pointer, deleted
    // here and turned into FALSE.
    CDataExchange exchange(this, saveAndValidate);
    try {
        DoDataExchange(&exchange);
        return TRUE;
    } catch (CUserException* e) {
        e->Delete();
        return FALSE;
    }
}

// ---------------------------------------------------------------------------------------
// GDI objects and DCs.

CFont* CFont::FromHandle(HFONT font) {
    if (!font)
        return nullptr;
    auto& fonts = maps().fonts;
    // One wrapper per font handle, kept in the tables for the rest of the process.
    auto& slot = fonts[font];
    if (!slot) {
        slot = std::make_unique<CFont>();
        slot->m_hObject = font;
    }
    return slot.get();
}

BOOL CBitmap::CreateCompatibleBitmap(CDC* dc, int width, int height) {
    return Attach(::CreateCompatibleBitmap(dc ? dc->m_hDC : nullptr, width, height));
}

CDC::~CDC() {
    // DCs wrapped through FromHandle belong to whoever made them, so their wrappers never delete
    // them.
    if (m_hDC && maps().temporaryDCs.count(m_hDC) == 0)
        DeleteDC();
}

CDC* CDC::FromHandle(HDC hdc) {
    if (!hdc)
        return nullptr;
    // The same handle always gives the same wrapper until CWnd::ReleaseDC removes it.
    auto& slot = maps().temporaryDCs[hdc];
    if (!slot) {
        slot = std::make_unique<CDC>();
        slot->m_hDC = hdc;
    }
    return slot.get();
}

BOOL CDC::Attach(HDC hdc) {
    if (m_hDC || !hdc)
        return FALSE;
    m_hDC = hdc;
    return TRUE;
}

HDC CDC::Detach() {
    HDC old = m_hDC;
    m_hDC = nullptr;
    return old;
}

BOOL CDC::DeleteDC() { return m_hDC ? ::DeleteDC(Detach()) : FALSE; }

CBitmap* CDC::SelectObject(CBitmap* bitmap) {
    HGDIOBJ old = ::SelectObject(m_hDC, bitmap ? bitmap->m_hObject : nullptr);
    (void)old;
    return nullptr;
}

void CDC::FillSolidRect(const RECT* rect, COLORREF color) {
    // A brush is made and deleted on each call.
    HBRUSH brush = ::CreateSolidBrush(color);
    ::FillRect(m_hDC, rect, brush);
    ::DeleteObject(brush);
}

void CDC::FillSolidRect(int x, int y, int cx, int cy, COLORREF color) {
    // cx and cy are width and height, turned into the right and bottom edges.
    const RECT r{x, y, x + cx, y + cy};
    FillSolidRect(&r, color);
}

CClientDC::CClientDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { Attach(::GetDC(m_hWnd)); }

CClientDC::~CClientDC() {
    // Detached first so ~CDC does not delete a DC from GetDC; it is released instead.
    if (m_hDC)
        ::ReleaseDC(m_hWnd, Detach());
}

CPaintDC::CPaintDC(CWnd* window) : m_hWnd(window ? window->m_hWnd : nullptr) { Attach(::BeginPaint(m_hWnd, &m_ps)); }

CPaintDC::~CPaintDC() {
    if (m_hDC) {
        // Detached so ~CDC leaves BeginPaint's DC alone; EndPaint finishes it.
        Detach();
        ::EndPaint(m_hWnd, &m_ps);
    }
}

CImageList* PASCAL CImageList::FromHandle(HIMAGELIST list) {
    if (!list)
        return nullptr;
    // Wrappers of lists that others own: they never destroy them.
    struct Wrapper {
        CImageList list;
        ~Wrapper() { list.Detach(); }
    };
    // One wrapper per list handle for the whole process; its handle is set again on each call, and
    // the Wrapper destructor detaches so the lists are never destroyed at exit.
    static std::map<HIMAGELIST, std::unique_ptr<Wrapper>> wrappers;
    auto& slot = wrappers[list];
    if (!slot)
        slot = std::make_unique<Wrapper>();
    slot->list.m_hImageList = list;
    return &slot->list;
}
