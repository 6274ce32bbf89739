// The in-place text editor: its colours, the keys it handles before the control does, and
// the messages that tell its owner the edit ended or was cancelled.
#pragma once

#include <afxwin.h>

class UI_Edit : public CEdit {
public:
    UI_Edit(CWnd* owner, const CString& initialText);
    /// The window text.
    virtual CString getText() const;
    BOOL PreTranslateMessage(MSG* msg) override;

    CWnd* m_owner;
    CString m_initialText;
    COLORREF m_textColor = RGB(0, 0, 0);
    /// 1 means a transparent background.
    COLORREF m_backColor = 1;
    CBrush m_brush;
    bool m_notified = false;

protected:
    int OnCreate(LPCREATESTRUCT create);
    HBRUSH CtlColor(CDC* dc, UINT kind);
    void onUpdate();
    void OnKillFocus(CWnd* newFocus);
    void notifyOwner(UINT message);
    DECLARE_MESSAGE_MAP()
};
