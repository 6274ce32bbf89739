// Tests of SelectionMover: one displacement for block references, texts and other entities.
#include "CadTestSupport.h"
#include "cad/SelectionMover.h"
#include "cad/UIS_MText.h"

namespace {

using cadtest::CadTest;
using cadtest::withObject;

// Checks that SelectionMover::moveAll applies one displacement, from base to target, to every id
// in ids whatever the entity kind. With no ids it returns the status it was built with but still
// stores the target.
class CadSelectionMoverTest : public CadTest {};

TEST_F(CadSelectionMoverTest, EmptyListKeepsTheStatusItWasBuiltWith) {
    SelectionMover mover;
    // With nothing to move, moveAll returns 374, the status the mover was built with.
    EXPECT_EQ(mover.moveAll(ZcGePoint3d(0, 0, 0), ZcGePoint3d(5, 5, 0)), 374);
    EXPECT_EQ(mover.target, ZcGePoint3d(5, 5, 0));
}

TEST_F(CadSelectionMoverTest, MovesReferencesTextsAndOtherEntitiesByTheSameDisplacement) {
    ZcDbObjectId block = defineBlock(L"Sign", {new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1.0)});
    ZcDbObjectId reference = append(new ZcDbBlockReference(ZcGePoint3d(1, 1, 0), block));
    UIS_MText label;
    ASSERT_EQ(label.create(L"Label", ZcGePoint3d(2, 2, 0), nullptr, 2.0), 0);
    ZcDbObjectId line = append(new ZcDbLine(ZcGePoint3d(3, 3, 0), ZcGePoint3d(4, 3, 0)));

    SelectionMover mover;
    mover.ids.append(reference);
    mover.ids.append(label.objectId());
    mover.ids.append(line);
    // Displacement (15, 10) - (10, 0) = (5, 10): the reference moves from (1, 1) to (6, 11), the
    // text from (2, 2) to (7, 12) and the line start from (3, 3) to (8, 13).
    EXPECT_EQ(mover.moveAll(ZcGePoint3d(10, 0, 0), ZcGePoint3d(15, 10, 0)), 0);
    withObject<ZcDbBlockReference>(reference,
                                   [](ZcDbBlockReference& r) { EXPECT_EQ(r.position(), ZcGePoint3d(6, 11, 0)); });
    withObject<ZcDbMText>(label.objectId(), [](ZcDbMText& t) { EXPECT_EQ(t.location(), ZcGePoint3d(7, 12, 0)); });
    withObject<ZcDbLine>(line, [](ZcDbLine& l) { EXPECT_EQ(l.startPoint(), ZcGePoint3d(8, 13, 0)); });
}

}  // namespace
