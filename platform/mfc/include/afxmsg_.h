// Message maps: the tables that route window messages, commands and notifications to the
// member functions of a window class, with the macros that build them.
#pragma once

#include <windows.h>

#include <type_traits>

// Forward declarations let the handler type and the ON_WM_ entries name these classes without
// pulling in their headers.
class CCmdTarget;
class CWnd;
class CDC;

/// Marks a message handler in a class declaration; it expands to nothing.
#ifndef afx_msg
#define afx_msg
#endif

/// Calls the member function of an entry for one message; false when the handler let the
/// message pass (the _EX forms). result receives the message's result.
typedef bool (*AFX_HANDLER)(CCmdTarget* target, UINT message, WPARAM wParam, LPARAM lParam, LRESULT* result);

// Each entry is one row of a class's message map. A row matches on nMessage, nCode and an
// inclusive id range nID..nLastID. Single-id macros set both ends to the same id, reflected and
// window-message entries use 0..0, and the colour entries use 0..0xFFFF. pfn unpacks the
// parameters and calls the member function.
struct AFX_MSGMAP_ENTRY {
    UINT nMessage;            // the window message (WM_COMMAND, WM_NOTIFY, reflected ones: + WM_REFLECT_BASE)
    UINT nCode;               // the notification code
    UINT nID;                 // the first control id
    UINT nLastID;             // the last control id
    const UINT* pRegistered;  // a registered message's number, read when dispatching
    AFX_HANDLER pfn;
};

// One map per class. pfnGetBaseMap returns the base class's map, so a lookup can move from a
// derived class's table to its base's. lpEntries ends with the all-null row that END_MESSAGE_MAP
// appends.
struct AFX_MSGMAP {
    const AFX_MSGMAP* (*pfnGetBaseMap)();
    const AFX_MSGMAP_ENTRY* lpEntries;
};

// clang-format off
#define DECLARE_MESSAGE_MAP()                                  \
protected:                                                     \
    static const AFX_MSGMAP* PASCAL GetThisMessageMap();       \
    const AFX_MSGMAP* GetMessageMap() const override;          \
                                                               \
private:

// Opens the static entry array inside GetThisMessageMap and defines the virtual GetMessageMap that
// returns it. Only ON_ entries, each ending in a comma, may follow until END_MESSAGE_MAP. The
// ThisClass and TheBaseClass typedefs are what the ON_WM_ lambdas and END_MESSAGE_MAP refer to.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                                 \
    const AFX_MSGMAP* theClass::GetMessageMap() const { return GetThisMessageMap(); }         \
    const AFX_MSGMAP* PASCAL theClass::GetThisMessageMap() {                                   \
        typedef theClass ThisClass;                                                            \
        typedef baseClass TheBaseClass;                                                        \
        (void)sizeof(ThisClass*);                                                              \
        static const AFX_MSGMAP_ENTRY _messageEntries[] = {
// Appends the null terminator row and builds the function-local static map linked to baseClass's
// GetThisMessageMap. baseClass must therefore provide its own GetThisMessageMap that this class
// can reach.
#define END_MESSAGE_MAP()                                                                      \
    {0, 0, 0, 0, nullptr, nullptr}};                                                           \
    static const AFX_MSGMAP messageMap = {&TheBaseClass::GetThisMessageMap, &_messageEntries[0]}; \
    return &messageMap;                                                                        \
    }
// clang-format on

namespace afx {

// Recovers the class from a pointer-to-member-function type. Only the non-const, non-variadic form
// is specialised, so passing anything else fails to compile.
template <typename T>
struct ClassOf;
template <typename C, typename R, typename... A>
struct ClassOf<R (C::*)(A...)> {
    using type = C;
};

// For example, with F = &CMyDlg::OnOK, ClassOfT<F> is CMyDlg.
template <auto F>
using ClassOfT = typename ClassOf<decltype(F)>::type;

// Casts the target down to the handler's class with static_cast, which does no runtime check, so
// the target must be of that class. Returning true means the message was handled.
template <auto F>
bool command(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
    (static_cast<ClassOfT<F>*>(t)->*F)();
    return true;
}

// LOWORD(wParam) of WM_COMMAND is the command id. For example, in a range of 1000 to 1010, a
// command with id 1005 calls F(1005), so one handler serves the whole range.
template <auto F>
bool commandRange(CCmdTarget* t, UINT, WPARAM w, LPARAM, LRESULT*) {
    (static_cast<ClassOfT<F>*>(t)->*F)(LOWORD(w));
    return true;
}

// The handler's BOOL becomes the result. FALSE returns false, which tells dispatch the message was
// let pass.
template <auto F>
bool commandEx(CCmdTarget* t, UINT, WPARAM, LPARAM, LRESULT*) {
    return (static_cast<ClassOfT<F>*>(t)->*F)() != FALSE;
}

// For WM_NOTIFY, lParam points to the NMHDR header. The handler writes the message result itself
// through result.
template <auto F>
bool notifyFn(CCmdTarget* t, UINT, WPARAM, LPARAM l, LRESULT* result) {
    (static_cast<ClassOfT<F>*>(t)->*F)(reinterpret_cast<NMHDR*>(l), result);
    return true;
}

// Like notifyFn, but a FALSE return from the handler lets the notification pass.
template <auto F>
bool notifyEx(CCmdTarget* t, UINT, WPARAM, LPARAM l, LRESULT* result) {
    return (static_cast<ClassOfT<F>*>(t)->*F)(reinterpret_cast<NMHDR*>(l), result) != FALSE;
}

// The raw wParam and lParam go through unchanged, and the handler's LRESULT becomes the message
// result. The message number itself is not passed to F.
template <auto F>
bool messageFn(CCmdTarget* t, UINT, WPARAM w, LPARAM l, LRESULT* result) {
    *result = (static_cast<ClassOfT<F>*>(t)->*F)(w, l);
    return true;
}

// The window messages with their parameters unpacked (ON_WM_...).
CWnd* wndFromHandle(HWND hwnd);
// wndFromHandle and dcFromHandle turn the raw handles in wParam or lParam into the CWnd* or CDC*
// the ON_WM_ handlers take.
CDC* dcFromHandle(HDC hdc);

}  // namespace afx

// clang-format off
#define ON_COMMAND(id, memberFxn) {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, &afx::command<memberFxn>},
// A FALSE return from the handler lets the command pass.
#define ON_COMMAND_EX(id, memberFxn) {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(id), nullptr, &afx::commandEx<memberFxn>},
// The handler receives the command id, so its member function must take a UINT.
#define ON_COMMAND_RANGE(id, idLast, memberFxn) \
    {WM_COMMAND, 0, static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, &afx::commandRange<memberFxn>},
// nCode holds the control's notification code, while ON_COMMAND rows carry 0. Because BN_CLICKED
// is 0, ON_BN_CLICKED builds the same row as ON_COMMAND.
#define ON_CONTROL(code, id, memberFxn) \
    {WM_COMMAND, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, &afx::command<memberFxn>},
#define ON_BN_CLICKED(id, memberFxn) ON_CONTROL(BN_CLICKED, id, memberFxn)
#define ON_BN_DOUBLECLICKED(id, memberFxn) ON_CONTROL(BN_DOUBLECLICKED, id, memberFxn)
#define ON_EN_CHANGE(id, memberFxn) ON_CONTROL(EN_CHANGE, id, memberFxn)
#define ON_EN_UPDATE(id, memberFxn) ON_CONTROL(EN_UPDATE, id, memberFxn)
#define ON_EN_KILLFOCUS(id, memberFxn) ON_CONTROL(EN_KILLFOCUS, id, memberFxn)
#define ON_EN_SETFOCUS(id, memberFxn) ON_CONTROL(EN_SETFOCUS, id, memberFxn)
#define ON_CBN_SELCHANGE(id, memberFxn) ON_CONTROL(CBN_SELCHANGE, id, memberFxn)
#define ON_CBN_EDITCHANGE(id, memberFxn) ON_CONTROL(CBN_EDITCHANGE, id, memberFxn)
#define ON_CBN_EDITUPDATE(id, memberFxn) ON_CONTROL(CBN_EDITUPDATE, id, memberFxn)
#define ON_CBN_KILLFOCUS(id, memberFxn) ON_CONTROL(CBN_KILLFOCUS, id, memberFxn)
#define ON_CBN_SETFOCUS(id, memberFxn) ON_CONTROL(CBN_SETFOCUS, id, memberFxn)
#define ON_CBN_DROPDOWN(id, memberFxn) ON_CONTROL(CBN_DROPDOWN, id, memberFxn)
#define ON_CBN_CLOSEUP(id, memberFxn) ON_CONTROL(CBN_CLOSEUP, id, memberFxn)
#define ON_CBN_SELENDOK(id, memberFxn) ON_CONTROL(CBN_SELENDOK, id, memberFxn)
#define ON_STN_CLICKED(id, memberFxn) ON_CONTROL(STN_CLICKED, id, memberFxn)
// A single-id notification entry; the member function takes (NMHDR*, LRESULT*).
#define ON_NOTIFY(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, &afx::notifyFn<memberFxn>},
#define ON_NOTIFY_EX(code, id, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(id), nullptr, &afx::notifyEx<memberFxn>},
// Unlike ON_COMMAND_RANGE, the handler is not given the id; it can read it from the NMHDR.
#define ON_NOTIFY_RANGE(code, id, idLast, memberFxn) \
    {WM_NOTIFY, static_cast<UINT>(code), static_cast<UINT>(id), static_cast<UINT>(idLast), nullptr, &afx::notifyFn<memberFxn>},
// The message is offset by WM_REFLECT_BASE and the ids are 0, because the control handles its own
// notification after the parent reflects it back.
#define ON_NOTIFY_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr, &afx::notifyFn<memberFxn>},
#define ON_NOTIFY_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_NOTIFY, static_cast<UINT>(code), 0, 0, nullptr, &afx::notifyEx<memberFxn>},
#define ON_CONTROL_REFLECT(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, &afx::command<memberFxn>},
#define ON_CONTROL_REFLECT_EX(code, memberFxn) \
    {WM_REFLECT_BASE + WM_COMMAND, static_cast<UINT>(code), 0, 0, nullptr, &afx::commandEx<memberFxn>},
// The handler takes (WPARAM, LPARAM) and returns the LRESULT.
#define ON_MESSAGE(message, memberFxn) {static_cast<UINT>(message), 0, 0, 0, nullptr, &afx::messageFn<memberFxn>},
// Stores the variable's address rather than its value. The variable must therefore be a UINT with
// static storage, and it may be given its number after the table is built.
#define ON_REGISTERED_MESSAGE(nMessageVariable, memberFxn) {0xC000, 0, 0, 0, &(nMessageVariable), &afx::messageFn<memberFxn>},

// The window messages: each calls the handler of the standard name with unpacked parameters.
#define AFX_WM_ENTRY(message, body) \
    {message, 0, 0, 0, nullptr, [](CCmdTarget* t, UINT, WPARAM wParam, LPARAM lParam, LRESULT* result) -> bool { \
         auto* self = static_cast<ThisClass*>(t);                                                                   \
         (void)wParam;                                                                                              \
         (void)lParam;                                                                                              \
         (void)result;                                                                                              \
         body;                                                                                                      \
         return true;                                                                                               \
     }},
// OnCreate's return becomes the WM_CREATE result; -1 makes the window creation fail.
#define ON_WM_CREATE() AFX_WM_ENTRY(WM_CREATE, *result = self->OnCreate(reinterpret_cast<LPCREATESTRUCT>(lParam)))
#define ON_WM_DESTROY() AFX_WM_ENTRY(WM_DESTROY, self->OnDestroy())
#define ON_WM_NCDESTROY() AFX_WM_ENTRY(WM_NCDESTROY, self->OnNcDestroy())
#define ON_WM_CLOSE() AFX_WM_ENTRY(WM_CLOSE, self->OnClose())
#define ON_WM_PAINT() AFX_WM_ENTRY(WM_PAINT, self->OnPaint())
// The handler's BOOL is the result; nonzero tells Windows the background is erased.
#define ON_WM_ERASEBKGND() AFX_WM_ENTRY(WM_ERASEBKGND, *result = self->OnEraseBkgnd(afx::dcFromHandle(reinterpret_cast<HDC>(wParam))))
// LOWORD(lParam) is the new client width and HIWORD(lParam) the new height.
#define ON_WM_SIZE() AFX_WM_ENTRY(WM_SIZE, self->OnSize(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_SETFOCUS() AFX_WM_ENTRY(WM_SETFOCUS, self->OnSetFocus(afx::wndFromHandle(reinterpret_cast<HWND>(wParam))))
#define ON_WM_KILLFOCUS() AFX_WM_ENTRY(WM_KILLFOCUS, self->OnKillFocus(afx::wndFromHandle(reinterpret_cast<HWND>(wParam))))
// LOWORD(lParam) is the repeat count and HIWORD(lParam) the key flags. WM_KEYUP and WM_CHAR below
// split lParam the same way.
#define ON_WM_KEYDOWN() \
    AFX_WM_ENTRY(WM_KEYDOWN, self->OnKeyDown(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_KEYUP() AFX_WM_ENTRY(WM_KEYUP, self->OnKeyUp(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
#define ON_WM_CHAR() AFX_WM_ENTRY(WM_CHAR, self->OnChar(static_cast<UINT>(wParam), LOWORD(lParam), HIWORD(lParam)))
// CPoint(lParam) unpacks the client coordinates from the two words of lParam.
#define ON_WM_LBUTTONDOWN() AFX_WM_ENTRY(WM_LBUTTONDOWN, self->OnLButtonDown(static_cast<UINT>(wParam), CPoint(lParam)))
#define ON_WM_LBUTTONUP() AFX_WM_ENTRY(WM_LBUTTONUP, self->OnLButtonUp(static_cast<UINT>(wParam), CPoint(lParam)))
#define ON_WM_LBUTTONDBLCLK() \
    AFX_WM_ENTRY(WM_LBUTTONDBLCLK, self->OnLButtonDblClk(static_cast<UINT>(wParam), CPoint(lParam)))
#define ON_WM_MBUTTONDOWN() AFX_WM_ENTRY(WM_MBUTTONDOWN, self->OnMButtonDown(static_cast<UINT>(wParam), CPoint(lParam)))
#define ON_WM_RBUTTONDOWN() AFX_WM_ENTRY(WM_RBUTTONDOWN, self->OnRButtonDown(static_cast<UINT>(wParam), CPoint(lParam)))
// The position is cast to short so values above 32767 turn negative. lParam is the scroll bar
// control's handle, and it is null for the window's own scroll bar.
#define ON_WM_VSCROLL()                                                                              \
    AFX_WM_ENTRY(WM_VSCROLL, self->OnVScroll(LOWORD(wParam), static_cast<short>(HIWORD(wParam)),     \
                                             reinterpret_cast<CScrollBar*>(afx::wndFromHandle(reinterpret_cast<HWND>(lParam)))))
// wParam is the id the timer was set with.
#define ON_WM_TIMER() AFX_WM_ENTRY(WM_TIMER, self->OnTimer(static_cast<UINT_PTR>(wParam)))
#define ON_WM_SHOWWINDOW() AFX_WM_ENTRY(WM_SHOWWINDOW, self->OnShowWindow(static_cast<BOOL>(wParam), static_cast<UINT>(lParam)))
#define ON_WM_HELPINFO() AFX_WM_ENTRY(WM_HELP, *result = self->OnHelpInfo(reinterpret_cast<HELPINFO*>(lParam)))
#define ON_WM_GETDLGCODE() AFX_WM_ENTRY(WM_GETDLGCODE, *result = self->OnGetDlgCode())
// The row is registered under WM_CTLCOLORSTATIC with ids 0..0xFFFF. The nCtlColor argument is the
// message minus WM_CTLCOLORMSGBOX. For example, WM_CTLCOLORSTATIC (0x138) - 0x132 = 6 =
// CTLCOLOR_STATIC, and WM_CTLCOLOREDIT (0x133) gives 1 = CTLCOLOR_EDIT. The returned HBRUSH
// becomes the result.
#define ON_WM_CTLCOLOR()                                                                                             \
    {WM_CTLCOLORSTATIC, 0, 0, 0xFFFF, nullptr, [](CCmdTarget* t, UINT message, WPARAM wParam, LPARAM lParam,       \
                                                   LRESULT* result) -> bool {                                       \
         *result = reinterpret_cast<LRESULT>(static_cast<ThisClass*>(t)->OnCtlColor(                                \
             afx::dcFromHandle(reinterpret_cast<HDC>(wParam)), afx::wndFromHandle(reinterpret_cast<HWND>(lParam)),   \
             message - WM_CTLCOLORMSGBOX));                                                                         \
         return true;                                                                                               \
     }},
// WM_REFLECT_BASE is also subtracted to get the CTLCOLOR_ index. When CtlColor returns a null
// brush, the entry returns false and the message is let pass.
#define ON_WM_CTLCOLOR_REFLECT()                                                                                     \
    {WM_REFLECT_BASE + WM_CTLCOLORSTATIC, 0, 0, 0xFFFF, nullptr, [](CCmdTarget* t, UINT message, WPARAM wParam,     \
                                                                   LPARAM, LRESULT* result) -> bool {               \
         HBRUSH brush = static_cast<ThisClass*>(t)->CtlColor(afx::dcFromHandle(reinterpret_cast<HDC>(wParam)),      \
                                                             message - WM_REFLECT_BASE - WM_CTLCOLORMSGBOX);        \
         *result = reinterpret_cast<LRESULT>(brush);                                                                \
         return brush != nullptr;                                                                                   \
     }},

// These values are the offsets of the WM_CTLCOLOR messages from WM_CTLCOLORMSGBOX, so they match
// the nCtlColor the two colour entries compute.
#define CTLCOLOR_MSGBOX 0
#define CTLCOLOR_EDIT 1
#define CTLCOLOR_LISTBOX 2
#define CTLCOLOR_BTN 3
#define CTLCOLOR_DLG 4
#define CTLCOLOR_SCROLLBAR 5
#define CTLCOLOR_STATIC 6
// clang-format on
