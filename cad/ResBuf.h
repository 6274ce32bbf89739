// ResBuf: a builder of host result-buffer lists, including the grouping operators of
// selection filters.
#pragma once

#include <afxstr.h>
#include <zadsdef.h>
#include <zcdbid.h>

/// A result-buffer list under construction. The list belongs to the ResBuf and is released
/// by its destructor; every append links its items after the last one.
class ResBuf {
public:
    ResBuf() = default;
    ResBuf(const ResBuf&) = delete;
    ResBuf& operator=(const ResBuf&) = delete;

    /// A new selection set holding the objects of ids (those the host can name), appended
    /// as one RTPICKS item. The set is not freed here: whoever uses the list frees it.
    virtual void appendSelectionSet(const ZcDbObjectIdArray& ids);
    /// RTENAME: the entity name of id.
    virtual void appendEntityName(const ZcDbObjectId& id);
    /// RTPOINT.
    virtual void appendPoint(double x, double y, double z);
    /// RTSTR: a copy of the text.
    virtual void appendString(const CString& text);
    /// RTREAL.
    virtual void appendReal(double value);
    /// RTSHORT: the value as a 16-bit integer.
    virtual void appendShort(int value);
    /// An item of the given type holding its own copy of the text.
    virtual void appendText(int type, const CString& text);
    virtual ~ResBuf();
    /// The filter grouping operators (-4 "<OR", "OR>", "<NOT", "NOT>", "<AND", "AND>").
    virtual void beginOr();
    virtual void endOr();
    virtual void beginNot();
    virtual void endNot();
    virtual void beginAnd();
    virtual void endAnd();

    /// The first item, for passing the list to a host call (it stays the ResBuf's); null
    /// while the list is empty.
    resbuf* get() const { return head; }

    resbuf* head = nullptr;
    resbuf* tail = nullptr;

private:
    /// Links item (and whatever follows it) after tail.
    void link(resbuf* item);
};
