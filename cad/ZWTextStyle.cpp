// ZWTextStyle: text style records by name; the default text height of the working drawing.
#include "cad/ZWTextStyle.h"

#include <zcdbsymtb.h>

#include "cad/WorkingDatabase.h"
#include "support/ZWVariable.h"

ZWTextStyle::~ZWTextStyle() = default;

int ZWTextStyle::find(const CString& name) {
    ZcDbDatabase* db = workingDatabase();
    if (db == nullptr)
        return status = Zcad::eNoDatabase;
    ZcDbTextStyleTable* table = nullptr;
    if (Zcad::ErrorStatus es = db->getSymbolTable(table, ZcDb::kForRead); es != Zcad::eOk)
        return status = es;
    // eInvalidKey stays the result when the table has no such name.
    int kept = Zcad::eInvalidKey;
    if (table->has(name)) {
        ZcDbObjectId found;
        kept = table->getAt(name, found, false);
        if (kept == Zcad::eOk)
            id = found;
    }
    const int closed = table->close();
    // A failed close outranks the lookup result; each path also stores its result in status.
    return status = closed != Zcad::eOk ? closed : kept;
}

double defaultTextHeight() {
    ZWTextStyle style;
    style.find(ZWVariable(L"TextStyle").getString());
    // A failed find leaves id null, so the style step is skipped.
    if (style.id.isValid()) {
        ZcDbTextStyleTableRecord* record = nullptr;
        if (zcdbOpenObject(record, style.id, ZcDb::kForRead, false) == Zcad::eOk) {
            const double size = record->textSize();
            record->close();
            // A height of 0 or less is not used, so the system variable TextSize decides.
            if (size > 0.0)
                return size;
        }
    }
    return ZWVariable(L"TextSize").getReal();
}
