// Inserting a drawing as a block: the deep clone of its model space with nested blocks,
// layers and styles, names the target already has, and bounded nesting.
#include "StrictDatabaseTest.h"

namespace {

// The insert source is a second database, watched by the strict fixture like the target.
class DbInsertTest : public StrictDatabaseTest {
protected:
    void SetUp() override {
        StrictDatabaseTest::SetUp();
        source_ = std::make_unique<ZcDbDatabase>(true, false);
        watch(source_.get());
    }
    // The base class tears down before the source is forgotten; the source database itself is
    // released with source_.
    void TearDown() override {
        StrictDatabaseTest::TearDown();
        forget(source_.get());
    }

    ZcDbDatabase* source() { return source_.get(); }

    std::unique_ptr<ZcDbDatabase> source_;
};

TEST_F(DbInsertTest, ClonesModelSpaceWithNestedBlocksAndLayers) {
    // Source: layer Red (colour 1) holds a circle inside block Frame; model space holds a
    // reference to Frame and an invisible attribute definition; the insertion base is (3,4,0).
    ZcDbObjectId red = addLayer(source(), L"Red", 1);
    ZcDbObjectId frame = addBlock(source(), L"Frame");
    auto* inner = new ZcDbCircle({0, 0, 0}, ZcGeVector3d::kZAxis, 2);
    inner->setLayer(red);
    append(inner, source(), frame);
    auto* ref = new ZcDbBlockReference({5, 5, 0}, frame);
    append(ref, source());
    auto* def = new ZcDbAttributeDefinition({1, 1, 0}, L"d", L"NAME", L"p");
    def->setInvisible(true);
    append(def, source());
    source()->setInsbase({3, 4, 0});

    // The target already has a layer "RED" (different case, other colour): it is kept.
    ZcDbObjectId targetRed = addLayer(db(), L"RED", 5);

    ZcDbObjectId blockId;
    // The new block record is created in the target database, not in the source.
    ASSERT_EQ(Zcad::eOk, db()->insert(blockId, L"Sign", source(), false));
    ASSERT_TRUE(blockId.isValid());
    EXPECT_EQ(db(), blockId.database());

    ZcDbBlockTableRecord* block = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(block, blockId, ZcDb::kForRead));
    // The block's origin is the source's insertion base, and the cloned attribute definition makes
    // hasAttributeDefinitions true.
    EXPECT_TRUE(block->origin().isEqualTo({3, 4, 0}));
    EXPECT_TRUE(block->hasAttributeDefinitions());
    EXPECT_STREQ(L"Sign", block->getNameConst());
    block->close();

    ZcDbObjectIdArray ids = entitiesOf(blockId);
    // Model space's two entities are cloned in their order: the reference first, then the
    // attribute definition.
    ASSERT_EQ(2, ids.length());
    ZcDbBlockReference* clonedRef = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(clonedRef, ids[0], ZcDb::kForRead));
    // The cloned reference points to a copy of Frame made in the target, not to the source's
    // record.
    ZcDbObjectId clonedFrame = clonedRef->blockTableRecord();
    EXPECT_EQ(db(), clonedFrame.database());
    // Entities on the source's layer 0 land on the target's layer zero, and the definition gets
    // the target's current text style.
    EXPECT_EQ(db()->layerZero(), clonedRef->layerId());
    clonedRef->close();
    ZcDbAttributeDefinition* clonedDef = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(clonedDef, ids[1], ZcDb::kForRead));
    EXPECT_TRUE(clonedDef->isInvisible());
    EXPECT_EQ(db()->textstyle(), clonedDef->textStyle());
    clonedDef->close();

    ZcDbObjectIdArray frameIds = entitiesOf(clonedFrame);
    ASSERT_EQ(1, frameIds.length());
    ZcDbCircle* clonedCircle = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(clonedCircle, frameIds[0], ZcDb::kForRead));
    // The circle on "Red" lands on the target's existing "RED": layer names match regardless of
    // case, and the target's record with colour 5 is kept.
    EXPECT_EQ(targetRed, clonedCircle->layerId());
    clonedCircle->close();

    // The source is unchanged and its ids stay its own.
    EXPECT_EQ(1, entitiesOf(frame).length());
    // A second insert as "SIGN" is refused, so block names are also compared regardless of case.
    EXPECT_EQ(Zcad::eDuplicateRecordName, db()->insert(blockId, L"SIGN", source()));
}

TEST_F(DbInsertTest, ExistingNestedBlocksOfTheTargetAreKept) {
    ZcDbObjectId frame = addBlock(source(), L"Frame");
    append(new ZcDbCircle({0, 0, 0}, ZcGeVector3d::kZAxis, 2), source(), frame);
    append(new ZcDbBlockReference({0, 0, 0}, frame), source());
    // The target already holds an empty FRAME.
    ZcDbObjectId targetFrame = addBlock(db(), L"FRAME");

    ZcDbObjectId blockId;
    ASSERT_EQ(Zcad::eOk, db()->insert(blockId, L"S", source()));
    ZcDbBlockReference* ref = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(ref, entitiesOf(blockId)[0], ZcDb::kForRead));
    // The clone refers to the target's FRAME, which stays empty: the source's circle is not copied
    // into it.
    EXPECT_EQ(targetFrame, ref->blockTableRecord());
    ref->close();
    EXPECT_TRUE(entitiesOf(targetFrame).isEmpty());  // not redefined
}

TEST_F(DbInsertTest, RefusesBadInputWithoutChangingTheTarget) {
    // The object count taken before and after shows that refused inserts add nothing.
    int before = db()->approxNumObjects();
    ZcDbObjectId blockId;
    // Refused inputs, in order: an empty name, a null source, a name containing '<', and inserting
    // a database into itself.
    EXPECT_EQ(Zcad::eInvalidInput, db()->insert(blockId, L"", source()));
    EXPECT_EQ(Zcad::eInvalidInput, db()->insert(blockId, L"X", nullptr));
    EXPECT_EQ(Zcad::eInvalidInput, db()->insert(blockId, L"a<b", source()));
    EXPECT_EQ(Zcad::eSelfReference, db()->insert(blockId, L"X", db()));
    // After every refusal blockId is still null.
    EXPECT_TRUE(blockId.isNull());
    EXPECT_EQ(before, db()->approxNumObjects());
}

TEST_F(DbInsertTest, CyclicNestingIsRefused) {
    // A holds a reference to B, B one to A, and model space one to A.
    ZcDbObjectId a = addBlock(source(), L"A");
    ZcDbObjectId b = addBlock(source(), L"B");
    append(new ZcDbBlockReference({0, 0, 0}, b), source(), a);
    append(new ZcDbBlockReference({0, 0, 0}, a), source(), b);
    append(new ZcDbBlockReference({0, 0, 0}, a), source());
    int before = db()->approxNumObjects();
    ZcDbObjectId blockId;
    EXPECT_EQ(Zcad::eCannotNestBlockDefinitions, db()->insert(blockId, L"S", source()));
    EXPECT_EQ(before, db()->approxNumObjects());

    // A block that refers to the source's model space is a cycle too.
    ZcDbDatabase other;
    watch(&other);
    ZcDbObjectId c = addBlock(&other, L"C");
    // C holds a reference to the database's own model space, which in turn holds a reference to C.
    append(new ZcDbBlockReference({0, 0, 0}, other.modelSpaceId()), &other, c);
    append(new ZcDbBlockReference({0, 0, 0}, c), &other);
    EXPECT_EQ(Zcad::eCannotNestBlockDefinitions, db()->insert(blockId, L"T", &other));
    forget(&other);
}

TEST_F(DbInsertTest, DeepNestingIsBoundedWithoutRecursion) {
    // 10,000 blocks, each holding a reference to the next.
    const int depth = 10000;
    // A chain 10,000 blocks deep, each holding a reference to the next, is refused by the nesting
    // limit.
    std::vector<ZcDbObjectId> blocks;
    for (int i = 0; i < depth; ++i)
        blocks.push_back(addBlock(source(), (L"N" + std::to_wstring(i)).c_str()));
    for (int i = 0; i + 1 < depth; ++i)
        append(new ZcDbBlockReference({1, 0, 0}, blocks[i + 1]), source(), blocks[i]);
    append(new ZcDbBlockReference({0, 0, 0}, blocks[0]), source());
    ZcDbObjectId blockId;
    EXPECT_EQ(Zcad::eCannotNestBlockDefinitions, db()->insert(blockId, L"Deep", source()));

    // Within the limit the same structure is cloned.
    ZcDbDatabase shallow;
    watch(&shallow);
    ZcDbObjectId previous;
    // Twenty blocks, each holding a reference to the one made before it; model space refers to the
    // last.
    for (int i = 0; i < 20; ++i) {
        ZcDbObjectId b = addBlock(&shallow, (L"N" + std::to_wstring(i)).c_str());
        if (!previous.isNull())
            append(new ZcDbBlockReference({1, 0, 0}, previous), &shallow, b);
        previous = b;
    }
    append(new ZcDbBlockReference({0, 0, 0}, previous), &shallow);
    ASSERT_EQ(Zcad::eOk, db()->insert(blockId, L"Shallow", &shallow));
    ZcDbBlockReference* top = nullptr;
    ASSERT_EQ(Zcad::eOk, zcdbOpenObject(top, entitiesOf(blockId)[0], ZcDb::kForRead));
    ZcDbExtents box;
    // Measuring the cloned top reference succeeds, so the nested clones resolve all the way down.
    EXPECT_EQ(Zcad::eOk, top->getGeomExtents(box));
    top->close();
    forget(&shallow);
}

}  // namespace
