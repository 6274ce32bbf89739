// UIS_MText: a multiline text of the drawing, created at a point with a chosen or default
// height, and changed afterwards through its id.
#pragma once

#include <afxstr.h>
#include <zcdbsymtb.h>
#include <zcgemat3d.h>

class ZcDbMText;

/// Creates a multiline text and changes it later. After create() the wrapper keeps the
/// text's pointer, but the text is closed; every change reopens it through its id.
class UIS_MText {
public:
    UIS_MText() = default;
    /// Holds the object of id when it is a multiline text (opened for read and closed).
    explicit UIS_MText(const ZcDbObjectId& id);

    /// A text is held.
    bool isValid() const { return text != nullptr; }
    /// The held text's id, or the null id.
    ZcDbObjectId objectId() const;
    /// Sets the height that create() uses when it is given none; the text is not changed.
    void setHeightValue(double value) { height = value; }
    /// Creates the text at location (world coordinates) in space (model space when null)
    /// and closes it. height > 0 is used, else the wrapper's height when > 0, else
    /// defaultTextHeight(). The result (also kept in status) is that of appending the text;
    /// a text that could not be appended is deleted. A text already held is changed in the
    /// drawing instead of being appended again.
    int create(const CString& contents, const ZcGePoint3d& location, ZcDbBlockTableRecord* space, double height);
    /// Sets the attachment code (1..9). 374 without a text, the open status when the text
    /// cannot be made writable; a refused code is printed on the command line and the
    /// result is 0 all the same.
    int setAttachment(int code);
    /// Moves the text by the translation part of matrix: 374 without a text or when the
    /// held text is already open for write; the open status; otherwise the result of
    /// setting the new location.
    int moveBy(const ZcGeMatrix3d& matrix);

    double height = -1.0;
    ZcDbMText* text = nullptr;
    int status = 374;
};
