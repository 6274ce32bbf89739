// UIS_MText: creating a multiline text, its attachment and moving it.
#include "cad/UIS_MText.h"

#include <zcdbmtext.h>

#include "cad/ZWDrawer.h"
#include "cad/ObjectId.h"
#include "cad/ZWTextStyle.h"
#include "frame/Printer.h"

namespace {

/// The text itself when it is writable, else the same text reopened for write through its
/// id (null with the status in es when that fails).
ZcDbMText* writable(ZcDbMText* text, int& es, bool& reopened) {
    // reopened tells the caller whether it must close the result; a text already open for write is
    // handed back as it is.
    es = Zcad::eOk;
    reopened = false;
    if (text->isWriteEnabled())
        return text;
    ZcDbMText* opened = nullptr;
    es = zcdbOpenObject(opened, text->objectId(), ZcDb::kForWrite, false);
    if (es != Zcad::eOk)
        return nullptr;
    reopened = true;
    return opened;
}

}  // namespace

// When the id does not open or is not a multiline text, text stays null: create() then makes a new
// text and the other operations give kNoObject.
UIS_MText::UIS_MText(const ZcDbObjectId& id) {
    ZcDbObject* object = nullptr;
    if (zcdbOpenObject(object, id, ZcDb::kForRead, false) != Zcad::eOk)
        return;
    text = ZcDbMText::cast(object);
    object->close();
}

ZcDbObjectId UIS_MText::objectId() const { return text != nullptr ? text->objectId() : nullObjectId; }

int UIS_MText::create(const CString& contents, const ZcGePoint3d& location, ZcDbBlockTableRecord* space,
                      double newHeight) {
    // A positive newHeight wins, else an earlier positive height stays, else the default;
    // create(..., 0) with height 2.5 keeps 2.5.
    if (newHeight > 0.0)
        height = newHeight;
    else if (height <= 0.0)
        height = defaultTextHeight();

    // A text already in the drawing is changed there: appending it again would fail.
    if (text != nullptr && text->isDatabaseResident()) {
        // This path appends nothing into space, so it is closed here.
        if (space != nullptr)
            space->close();
        bool reopened = false;
        ZcDbMText* target = writable(text, status, reopened);
        if (target == nullptr)
            return status;
        target->setContents(contents);
        status = target->setLocation(location);
        if (status == Zcad::eOk)
            status = target->setTextHeight(height);
        target->close();
        return status;
    }

    if (text == nullptr)
        text = new ZcDbMText();
    text->setDatabaseDefaults();
    text->setContents(contents);
    status = text->setLocation(location);
    if (status == Zcad::eOk)
        status = text->setTextHeight(height);
    // The result is the status of appending, whatever setting the location or height returned.
    status = ZWDrawer::Add(text, space);
    // The resident test, not status, decides whether text is kept.
    if (!text->isDatabaseResident()) {
        // Not appended: nobody else owns it.
        delete text;
        text = nullptr;
        return status;
    }
    text->close();
    return status;
}

int UIS_MText::setAttachment(int code) {
    if (text == nullptr)
        return CadStatus::kNoObject;
    int es = 0;
    bool reopened = false;
    ZcDbMText* target = writable(text, es, reopened);
    if (target == nullptr)
        return es;
    // A failed setAttachment is only printed; the method still returns kOk.
    if (Zcad::ErrorStatus result = target->setAttachment(code); result != Zcad::eOk) {
        printMessage(L"UIS_MText::setAttachment", false);
        printErrorStatus(result);
    }
    // Only a text that writable() reopened is closed, so a text the caller holds open for write
    // stays open.
    if (reopened)
        target->close();
    return CadStatus::kOk;
}

int UIS_MText::moveBy(const ZcGeMatrix3d& matrix) {
    if (text == nullptr)
        return CadStatus::kNoObject;
    // Only the matrix's translation is used: location (1,1,0) moved by a translation of (3,4,0)
    // gives (4,5,0), and a pure rotation moves nothing.
    const ZcGePoint3d moved = text->location() + matrix.translation();
    if (text->isDatabaseResident() && text->isWriteEnabled())
        return CadStatus::kNoObject;
    ZcDbMText* opened = nullptr;
    if (Zcad::ErrorStatus es = zcdbOpenObject(opened, text->objectId(), ZcDb::kForWrite, false); es != Zcad::eOk)
        return es;
    const int result = opened->setLocation(moved);
    opened->close();
    return result;
}
