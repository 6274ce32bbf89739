// ZWUserInput: the base of the prompted-input classes (a prompt and the last answer).
#pragma once

#include <afxstr.h>
#include <zcgepnt3d.h>

/// A question on the command line. Points handed back are in world coordinates.
class ZWUserInput {
public:
    explicit ZWUserInput(const CString& text) : prompt(text) {}
    /// The text shown: a line feed followed by prompt.
    virtual CString promptText() const;
    virtual ~ZWUserInput();

    int status = 5019;  ///< the host's result of the last question; RTNIL before any
    CString prompt;
    ZcGePoint3d point;
    double value = 0.0;
    double defaultValue = 0.0;
};
