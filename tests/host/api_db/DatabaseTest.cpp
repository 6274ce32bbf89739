// The database's objects by handle: any 64-bit handle a file gives, walked in handle order.
#include "StrictDatabaseTest.h"
#include "host/db/Database.h"

namespace {

TEST(DbHandleTest, ObjectsAreFoundAndWalkedInHandleOrderWhateverTheirHandles) {
    ZcDbDatabase db(false, true);
    // Dense and far-off handles in no order; 5000 starts beyond the dense range and is
    // covered by it once enough objects are held.
    const std::vector<Zdesk::UInt64> handles = {0xFFFFFFFFFFFFFFF0ull, 5000, 7, 1ull << 40, 3, 0x20000};
    std::vector<Zdesk::UInt64> expected(handles);
    for (Zdesk::UInt64 h = 100; h < 5100; ++h)
        if (h != 5000)
            expected.push_back(h);
    std::vector<ZcDbObjectId> ids;
    for (Zdesk::UInt64 h : expected) {
        ZcDbObjectId id;
        ASSERT_EQ(Zcad::eOk, host::db::addObjectWithHandle(&db, new host::db::UnknownObject(L"X"), h, {}, id));
        ids.push_back(id);
    }
    std::sort(expected.begin(), expected.end());

    std::vector<Zdesk::UInt64> walked;
    for (const ZcDbObjectId& id : host::db::allObjectIds(&db))
        walked.push_back(id.handle().value());
    EXPECT_EQ(walked, expected);
    for (const ZcDbObjectId& id : ids)
        ASSERT_NE(host::db::peekObject(id), nullptr);
    EXPECT_EQ(host::db::peekObject(ZcDbObjectId(ids[0].databaseSerial(), 4)), nullptr);

    // A taken handle is refused wherever it is held; the object stays the caller's.
    for (Zdesk::UInt64 h : handles) {
        auto* again = new host::db::UnknownObject(L"X");
        ZcDbObjectId id;
        EXPECT_EQ(Zcad::eDuplicateKey, host::db::addObjectWithHandle(&db, again, h, {}, id)) << h;
        delete again;
    }
    // The next free handle follows the highest one held.
    host::db::setHandseed(&db, ZcDbHandle(1));
    EXPECT_EQ(host::db::handseed(&db).value(), 0xFFFFFFFFFFFFFFF1ull);
}

}  // namespace
