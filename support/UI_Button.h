// Buttons of the in-place editors: the common base, the yes/no check box that carries its
// value as "+" or "-", and the colour button that holds a colour index.
#pragma once

#include <afxwin.h>

class UI_Button : public CButton {
public:
    UI_Button() = default;
    int m_nValue = 0;
};

/// In-place editor of a yes/no value; tells its owner when it loses the focus.
class UI_CheckBox : public UI_Button {
public:
    explicit UI_CheckBox(CWnd* owner);
    BOOL Create(LPCWSTR caption, DWORD style, const RECT& rect, CWnd* parent, UINT id) override;
    virtual void setCheck(int state);
    /// Checked exactly when text is "+".
    virtual void setText(const CString& text);
    virtual int getCheck() const;
    /// "+" when checked, "-" otherwise.
    virtual CString getText() const;

    CWnd* m_owner;
    bool m_notified = false;

protected:
    void onClicked();
    void OnKillFocus(CWnd* newFocus);
    void OnDestroy();
    DECLARE_MESSAGE_MAP()
};

/// A button without caption that holds a colour index; it draws nothing of its own.
class UI_ColSel_btn : public UI_Button {
public:
    explicit UI_ColSel_btn(CWnd* owner = nullptr) : m_owner(owner) {}
    void DrawItem(LPDRAWITEMSTRUCT) override {}

    int m_colorIndex = 1;
    int m_nReserved1 = 0;
    int m_nReserved2 = 0;
    int m_nReserved3 = 0;
    CWnd* m_owner;
    int m_nReserved4 = 0;
};
