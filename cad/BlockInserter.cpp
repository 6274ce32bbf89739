// BlockInserter: block references and the attributes made from the block's definitions.
#include "cad/BlockInserter.h"

#include <zcdbmtext.h>
#include <zcutads.h>

#include "cad/ZWBlockRecord.h"
#include "cad/ZWDrawer.h"
#include "cad/BlockEntities.h"
#include "cad/HostText.h"
#include "cad/ObjectId.h"

namespace {

// Rows: vertical mode 0 baseline, 1 bottom, 2 middle, 3 top; columns: horizontal mode 0 left,
// 1 centre, 2 right, 3 aligned, 4 middle, 5 fit.
constexpr int kAttachment[4][6] = {
    {10, 11, 12, 13, 21, 17},
    {7, 8, 9, 14, 22, 18},
    {4, 5, 6, 15, 23, 19},
    {1, 2, 3, 16, 24, 20},
};

}  // namespace

// The result is a plain table lookup: vertical 2 (middle) with horizontal 1 (centre) gives 5;
// vertical 0 with horizontal 4 gives 21; the out-of-range (2, 7) gives 2.
int mtextAttachmentFor(int verticalMode, int horizontalMode) {
    if (verticalMode < 0 || verticalMode > 3 || horizontalMode < 0 || horizontalMode > 5)
        return verticalMode;
    return kAttachment[verticalMode][horizontalMode];
}

int BlockInserter::insert(const CString& name, const ZcGePoint3d& position, double scale, double rotation,
                          ZcDbBlockTableRecord* space) {
    // ZcGeScale3d(scale) puts the same factor on x, y and z.
    return insert(name, position, ZcGeScale3d(scale), rotation, space);
}

int BlockInserter::insert(const CString& name, const ZcGePoint3d& position, const ZcGeScale3d& scale, double rotation,
                          ZcDbBlockTableRecord* space) {
    ZWBlockRecord block(name);
    // The block is looked up before anything is created, so an unknown name leaves no object
    // behind.
    if (!block.find())
        return CadStatus::kBlockNotDefined;
    ZcDbObjectId definition = block.objectId();

    // The reference is kept in the member so that appendAttributes and appendAttribute can reach
    // it while it is open.
    reference = new ZcDbBlockReference();
    reference->setDatabaseDefaults();
    reference->setBlockTableRecord(definition);
    reference->setPosition(position);
    reference->setScaleFactors(scale);
    reference->setRotation(rotation);
    int appended = ZWDrawer::Add(reference, space);
    if (appended != Zcad::eOk) {
        // The reference never became part of the drawing: it is still ours to delete.
        delete reference;
        reference = nullptr;
        return appended;
    }
    // Attributes are added once the reference is in the drawing and before it is closed. Their
    // outcome does not change the result.
    appendAttributes(definition);
    reference->close();
    return CadStatus::kOk;
}

int BlockInserter::appendAttributes(const ZcDbObjectId& blockDefinition) {
    // With no reference (no insert yet, or a failed append), there is nothing to attach attributes
    // to.
    if (reference == nullptr)
        return CadStatus::kOk;
    forEachEntity(blockDefinition, ZcDb::kForRead, [this](ZcDbEntity& entity) {
        ZcDbAttributeDefinition* definition = ZcDbAttributeDefinition::cast(&entity);
        // Constant attribute definitions get no attribute on the reference; every other definition
        // gets one, in block order.
        if (definition != nullptr && !definition->isConstant())
            appendAttribute(*definition);
        return EntityWalk::Continue;
    });
    return CadStatus::kOk;
}

void BlockInserter::appendAttribute(ZcDbAttributeDefinition& definition) {
    ZcDbAttribute* attribute = new ZcDbAttribute();
    attribute->setTag(HostText(definition.tag()).get());
    attribute->setVerticalMode(definition.verticalMode());
    attribute->setHorizontalMode(definition.horizontalMode());
    // The attribute is first laid out in the definition's block coordinates. transformBy below
    // then applies the reference's position, scale and rotation to the position and the alignment
    // point together.
    ZcGeMatrix3d blockTransform = reference->blockTransform();
    attribute->setPosition(definition.position());
    attribute->setRotation(definition.rotation());
    attribute->setHeight(definition.height());
    attribute->setAlignmentPoint(definition.alignmentPoint());
    // The modes once more, after the points, so that they are not reset by placing them.
    attribute->setHorizontalMode(definition.horizontalMode());
    attribute->setVerticalMode(definition.verticalMode());
    // The transform comes after every geometric setting, so none of them is placed outside the
    // reference's frame.
    attribute->transformBy(blockTransform);
    attribute->setInvisible(definition.isInvisible());
    attribute->setTextString(HostText(definition.textString()).get());
    attribute->setTextStyle(definition.textStyle());
    attribute->setColor(definition.color(), true);
    attribute->setLayer(definition.layerId(), true, false);
    attribute->setLinetype(definition.linetypeId(), true);
    attribute->setLinetypeScale(definition.linetypeScale(), true);
    attribute->setLineWeight(definition.lineWeight(), true);

    if (definition.isMTextAttributeDefinition()) {
        // The multiline text takes its height and style from the attribute, its attachment from
        // the definition's two modes, and its contents from the attribute's text.
        if (ZcDbMText* text = attribute->getMTextAttribute()) {
            text->setTextHeight(attribute->height());
            text->setAttachment(mtextAttachmentFor(definition.verticalMode(), definition.horizontalMode()));
            text->setTextStyle(attribute->textStyle());
            text->setColor(definition.color(), true);
            text->setContents(HostText(attribute->textString()).get());
            attribute->setMTextAttribute(text);
            delete text;
        }
    }

    // On a failed append the attribute is deleted here. The walk still goes on to the remaining
    // definitions.
    if (reference->appendAttribute(attribute) != Zcad::eOk) {
        delete attribute;
        return;
    }
    // Alignment is adjusted only after the attribute belongs to the reference. It is then closed.
    attribute->adjustAlignment(nullptr);
    attribute->close();
}
