// Blocks: listing block definitions and removing unavailable names from lists.
#include "cad/Blocks.h"

#include <zcdbsymtb.h>

#include "cad/ZWBlockRecord.h"
#include "cad/ObjectId.h"
#include "cad/WorkingDatabase.h"
#include "support/FileEntry.h"

Blocks::Blocks(ZcDbDatabase* db) : database(db) {}

// The destructor does not delete database; it stays the caller's.
Blocks::~Blocks() = default;

int Blocks::blockNames(CStringArray& list, bool skipLayouts) {
    if (database == nullptr)
        return CadStatus::kNoSpace;
    ZcDbBlockTable* table = nullptr;
    Zcad::ErrorStatus es = database->getSymbolTable(table, ZcDb::kForRead);
    if (es != Zcad::eOk)
        return es;
    ZcDbBlockTableIterator* iterator = nullptr;
    es = table->newIterator(iterator, true, true);
    if (es != Zcad::eOk) {
        table->close();
        return es;
    }
    int result = CadStatus::kOk;
    // Records that fail to open are skipped. result then keeps that failure unless a later
    // record's close overwrites it.
    for (; !iterator->done(); iterator->step(true, true)) {
        ZcDbBlockTableRecord* record = nullptr;
        result = iterator->getRecord(record, ZcDb::kForRead, false);
        if (result != Zcad::eOk)
            continue;
        const ZTCHAR* name = nullptr;
        // With skipLayouts set, layout records are left out before getName is called.
        if (!(skipLayouts && record->isLayout()) && record->getName(name) == Zcad::eOk && name != nullptr)
            list.Add(name);
        result = record->close();
    }
    // The iterator is deleted and the table closed even when records failed.
    delete iterator;
    table->close();
    return result;
}

int drawingBlockNames(CStringArray& list, bool skipLayouts) {
    return Blocks(workingDatabase()).blockNames(list, skipLayouts);
}

void removeUnavailable(CStringArray& list) {
    INT_PTR index = 0;
    // index moves on only when an entry is kept. After a removal the next entry slides into the
    // same index: in {A, B} with A removed, B is checked next at 0.
    while (index < list.GetSize()) {
        const CString entry = list.GetAt(index);
        // The block-name test comes first; the file-system test runs only for names that are not
        // blocks.
        if (!ZWBlockRecord(entry).objectId().isNull() || FileEntry(entry).exists())
            ++index;
        else
            list.RemoveAt(index);
    }
}
