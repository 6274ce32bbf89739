// HostText: a text the host allocated for its caller, freed with zcutDelBuffer when the
// guard ends.
#pragma once

#include <afxstr.h>
#include <zcutads.h>

/// Owns a host-allocated text (an entity's tag(), textString(), ...). A null text reads
/// as empty.
class HostText {
public:
    explicit HostText(ZTCHAR* text) : text_(text) {}
    ~HostText() {
        if (text_ != nullptr)
            zcutDelBuffer(text_);
    }
    HostText(const HostText&) = delete;
    HostText& operator=(const HostText&) = delete;

    /// The text; an empty text when the host gave none.
    const ZTCHAR* get() const { return text_ != nullptr ? text_ : L""; }
    /// A copy of the text as a CString.
    CString string() const { return CString(get()); }

private:
    ZTCHAR* text_;
};
