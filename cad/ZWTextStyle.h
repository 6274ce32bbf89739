// ZWTextStyle: a text style record of the working drawing found by name, and the drawing's
// default text height.
#pragma once

#include <afxstr.h>
#include <zcdbmain.h>

#include "cad/ObjectId.h"

/// A text style record by name.
class ZWTextStyle {
public:
    virtual ~ZWTextStyle();

    /// Looks name up in the working drawing's text style table (erased records are not
    /// taken): 0 with id set; 33 (eInvalidKey) when the table has no such name; the
    /// status of opening or closing the table when that fails. Also kept in status.
    int find(const CString& name);

    int status = CadStatus::kNoObject;
    ZcDbObjectId id = nullObjectId;
};

/// The text height to use when none is given: the fixed height of the current text style
/// ("TextStyle") when it has one, otherwise the system variable "TextSize".
double defaultTextHeight();
