// The CAD test fixture: session, strict working drawing and content helpers.
#include "CadTestSupport.h"

#include <filesystem>

#include "host/db/Database.h"
#include "platform/Paths.h"

namespace cadtest {

// Implements the CadTest fixture: each test gets a fresh host session over the strict working
// drawing, and helpers build content by opening records for write and closing them before they
// return, so no helper leaves an object open. SetUp makes the session before the base SetUp and
// clears its transcript afterwards, so takeTranscript sees only the test's own output; TearDown
// undoes this in reverse order. append and defineBlock take the entities they are given and close
// them. recordOf finds a named symbol table record or adds one.
void CadTest::SetUp() {
    session = std::make_unique<host::Session>();
    StrictDatabaseTest::SetUp();
    // Caches the base fixture's working drawing for the helpers; TearDown nulls it after the base
    // has torn down.
    db = StrictDatabaseTest::db();
    session->clearTranscript();
}

void CadTest::TearDown() {
    StrictDatabaseTest::TearDown();
    db = nullptr;
    session.reset();
}

ZcDbObjectId CadTest::append(ZcDbEntity* entity, ZcDbObjectId space) {
    if (space.isNull())
        space = db->modelSpaceId();
    ZcDbBlockTableRecord* record = nullptr;
    EXPECT_EQ(zcdbOpenObject(record, space, ZcDb::kForWrite), Zcad::eOk);
    ZcDbObjectId id;
    // If the open failed, the entity is neither appended nor closed; EXPECT_EQ reports the failure
    // and the null id is returned.
    if (record != nullptr) {
        EXPECT_EQ(record->appendZcDbEntity(id, entity), Zcad::eOk);
        entity->close();
        record->close();
    }
    return id;
}

ZcDbObjectId CadTest::defineBlock(const wchar_t* name, std::initializer_list<ZcDbEntity*> entities,
                                  const ZcGePoint3d& origin) {
    ZcDbBlockTable* table = nullptr;
    EXPECT_EQ(db->getSymbolTable(table, ZcDb::kForWrite), Zcad::eOk);
    // The record is added to the table before its entities are appended, so it already belongs to
    // the drawing and each appended entity gets an id there.
    auto* record = new ZcDbBlockTableRecord();
    record->setName(name);
    record->setOrigin(origin);
    ZcDbObjectId id;
    EXPECT_EQ(table->add(id, record), Zcad::eOk);
    // The table is closed before the entity loop, but the record stays open until every entity is
    // appended.
    table->close();
    for (ZcDbEntity* entity : entities) {
        EXPECT_EQ(record->appendZcDbEntity(entity), Zcad::eOk);
        entity->close();
    }
    record->close();
    return id;
}

void CadTest::erase(ZcDbObjectId id) {
    ZcDbObject* object = nullptr;
    // ASSERT returns at once when the open fails, so erase and close run only on an opened object.
    ASSERT_EQ(zcdbOpenObject(object, id, ZcDb::kForWrite), Zcad::eOk);
    EXPECT_EQ(object->erase(), Zcad::eOk);
    object->close();
}

namespace {

template <class Table, class Record>
ZcDbObjectId recordOf(ZcDbDatabase* db, const wchar_t* name) {
    Table* table = nullptr;
    EXPECT_EQ(db->getSymbolTable(table, ZcDb::kForWrite), Zcad::eOk);
    ZcDbObjectId id;
    // A record that already has the name is reused, so calling layer twice with one name gives the
    // same id.
    if (table->getAt(name, id) != Zcad::eOk) {
        auto* record = new Record();
        record->setName(name);
        EXPECT_EQ(table->add(id, record), Zcad::eOk);
        record->close();
    }
    table->close();
    return id;
}

}  // namespace

ZcDbObjectId CadTest::layer(const wchar_t* name) { return recordOf<ZcDbLayerTable, ZcDbLayerTableRecord>(db, name); }

ZcDbObjectId CadTest::linetype(const wchar_t* name) {
    return recordOf<ZcDbLinetypeTable, ZcDbLinetypeTableRecord>(db, name);
}

ZcDbObjectId CadTest::textStyle(const wchar_t* name) {
    return recordOf<ZcDbTextStyleTable, ZcDbTextStyleTableRecord>(db, name);
}

std::wstring CadTest::takeTranscript() { return session->takeTranscript(); }

ZcDbAttributeDefinition* CadTest::attributeDefinition(const ZcGePoint3d& position, const wchar_t* tag,
                                                      const wchar_t* text, double height) {
    // The constructor takes text before tag, the reverse of this helper's parameter order; the
    // prompt is always "Prompt".
    auto* definition = new ZcDbAttributeDefinition(position, text, tag, L"Prompt");
    definition->setHeight(height);
    return definition;
}

CString dataFile(const std::string& name) {
    // Joins the name to TAVRIX_CAD_DATA_DIR and converts the result with platform::toWindowsPath
    // into the Windows form the CAD code is given.
    return CString(platform::toWindowsPath((std::filesystem::path(TAVRIX_CAD_DATA_DIR) / name).string()).c_str());
}

}  // namespace cadtest
