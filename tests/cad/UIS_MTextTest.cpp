// Tests of UIS_MText and the default text height: the height a new text gets, its
// attachment, and moving it.
#include "CadTestSupport.h"
#include "cad/UIS_MText.h"
#include "cad/ZWTextStyle.h"

#include <zcedads.h>

namespace {

using cadtest::CadTest;
using cadtest::withObject;

class CadMTextTest : public CadTest {
protected:
    /// Makes a style of the fixed height current and sets TEXTSIZE.
    void useStyle(const wchar_t* name, double fixedHeight, double textSize) {
        // The style record is opened for write to store its fixed height, where 0 means the style
        // has none.
        ZcDbObjectId style = textStyle(name);
        ZcDbTextStyleTableRecord* record = nullptr;
        ASSERT_EQ(zcdbOpenObject(record, style, ZcDb::kForWrite), Zcad::eOk);
        record->setTextSize(fixedHeight);
        record->close();
        resbuf value{};
        value.restype = RTSTR;
        // resbuf stores a non-const pointer, and zcedSetVar only reads through it.
        value.resval.rstring = const_cast<wchar_t*>(name);
        ASSERT_EQ(zcedSetVar(L"TEXTSTYLE", &value), RTNORM);
        // The same buffer is reused for TEXTSIZE.
        value.restype = RTREAL;
        value.resval.rreal = textSize;
        ASSERT_EQ(zcedSetVar(L"TEXTSIZE", &value), RTNORM);
    }

    double heightOf(ZcDbObjectId id) {
        double height = 0;
        withObject<ZcDbMText>(id, [&](ZcDbMText& text) { height = text.textHeight(); });
        return height;
    }
};

TEST_F(CadMTextTest, HeightComesFromTheArgumentTheWrapperTheStyleOrTextSize) {
    struct Case {
        const wchar_t* style;
        double fixedHeight, textSize, wrapperHeight, argument, expected;
    };
    // -1 means unset. Case 1 shows a fixed style height (2.5) beating TEXTSIZE (3.0). Case 2 shows
    // a free style falling back to TEXTSIZE. Case 3 shows the wrapper height (5) beating a free
    // style. Case 4 shows the argument (7) beating both the wrapper height and a fixed style.
    const Case cases[] = {
        {L"Fixed", 2.5, 3.0, -1.0, -1.0, 2.5},
        {L"Free", 0.0, 3.0, -1.0, -1.0, 3.0},
        {L"Free", 0.0, 3.0, 5.0, -1.0, 5.0},
        {L"Fixed", 2.5, 3.0, 5.0, 7.0, 7.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "style " << c.fixedHeight << " argument " << c.argument);
        useStyle(c.style, c.fixedHeight, c.textSize);
        // defaultTextHeight gives the style's fixed height when it is positive, otherwise
        // TEXTSIZE.
        EXPECT_EQ(defaultTextHeight(), c.fixedHeight > 0 ? c.fixedHeight : c.textSize);
        UIS_MText text;
        text.setHeightValue(c.wrapperHeight);
        ASSERT_EQ(text.create(L"You are here", ZcGePoint3d(4, 5, 0), nullptr, c.argument), 0);
        EXPECT_EQ(text.height, c.expected);
        // The height is stored both in the wrapper and on the created text.
        EXPECT_EQ(heightOf(text.objectId()), c.expected);
        withObject<ZcDbMText>(text.objectId(), [&](ZcDbMText& created) {
            EXPECT_EQ(created.location(), ZcGePoint3d(4, 5, 0));
            EXPECT_STREQ(created.contentsConst(), L"You are here");
            EXPECT_EQ(created.ownerId(), db->modelSpaceId());
        });
    }
}

TEST_F(CadMTextTest, FindingAStyleGivesItsIdOrInvalidKey) {
    ZcDbObjectId style = textStyle(L"Labels");
    ZWTextStyle found;
    // Lookup ignores case; a missing name gives eInvalidKey and leaves id null.
    EXPECT_EQ(found.find(L"labels"), 0);
    EXPECT_EQ(found.id, style);
    ZWTextStyle missing;
    EXPECT_EQ(missing.find(L"Nowhere"), Zcad::eInvalidKey);
    EXPECT_TRUE(missing.id.isNull());
}

TEST_F(CadMTextTest, WrapperOfAnIdHoldsOnlyMultilineTexts) {
    UIS_MText made;
    ASSERT_EQ(made.create(L"A", ZcGePoint3d::kOrigin, nullptr, 2.0), 0);
    // Only ids of multiline texts are valid; a circle or a null id is not.
    EXPECT_TRUE(UIS_MText(made.objectId()).isValid());
    EXPECT_FALSE(UIS_MText(append(new ZcDbCircle(ZcGePoint3d::kOrigin, ZcGeVector3d::kZAxis, 1.0))).isValid());
    EXPECT_FALSE(UIS_MText(ZcDbObjectId::kNull).isValid());
    EXPECT_TRUE(UIS_MText().objectId().isNull());
}

TEST_F(CadMTextTest, AttachmentIsSetAndARefusedCodeIsPrintedButReportedAsSuccess) {
    UIS_MText empty;
    // 374 is returned while no text is held.
    EXPECT_EQ(empty.setAttachment(7), 374);
    UIS_MText text;
    ASSERT_EQ(text.create(L"A", ZcGePoint3d::kOrigin, nullptr, 2.0), 0);
    takeTranscript();
    EXPECT_EQ(text.setAttachment(7), 0);
    withObject<ZcDbMText>(text.objectId(), [](ZcDbMText& t) { EXPECT_EQ(t.attachment(), ZcDbMText::kBottomLeft); });
    // Code 99 is refused by the host: the method name and status are printed, but the call returns
    // 0 and the attachment stays bottom left.
    EXPECT_EQ(text.setAttachment(99), 0);
    EXPECT_EQ(takeTranscript(), L"UIS_MText::setAttachment\n es: eInvalidInput\n");
    withObject<ZcDbMText>(text.objectId(), [](ZcDbMText& t) { EXPECT_EQ(t.attachment(), ZcDbMText::kBottomLeft); });
}

TEST_F(CadMTextTest, MoveByTranslatesTheLocationUnlessTheTextIsOpenForWrite) {
    UIS_MText empty;
    EXPECT_EQ(empty.moveBy(ZcGeMatrix3d::translation(ZcGeVector3d(1, 1, 0))), 374);
    UIS_MText text;
    ASSERT_EQ(text.create(L"A", ZcGePoint3d(1, 2, 0), nullptr, 2.0), 0);
    EXPECT_EQ(text.moveBy(ZcGeMatrix3d::translation(ZcGeVector3d(10, 20, 0))), 0);
    withObject<ZcDbMText>(text.objectId(), [](ZcDbMText& t) { EXPECT_EQ(t.location(), ZcGePoint3d(11, 22, 0)); });

    ZcDbMText* open = nullptr;
    ASSERT_EQ(zcdbOpenObject(open, text.objectId(), ZcDb::kForWrite), Zcad::eOk);
    // While the test holds the text open for write, moveBy returns 374 and the location is
    // unchanged.
    EXPECT_EQ(text.moveBy(ZcGeMatrix3d::translation(ZcGeVector3d(5, 0, 0))), 374);
    EXPECT_EQ(open->location(), ZcGePoint3d(11, 22, 0));
    open->close();
}

TEST_F(CadMTextTest, CreatingAgainChangesTheHeldTextInsteadOfAppendingASecond) {
    UIS_MText text;
    ASSERT_EQ(text.create(L"A", ZcGePoint3d::kOrigin, nullptr, 2.0), 0);
    // The second create reuses the held text: model space keeps one entity, whose contents and
    // height are replaced.
    ASSERT_EQ(text.create(L"B", ZcGePoint3d(3, 3, 0), nullptr, 4.0), 0);
    ASSERT_EQ(modelSpaceEntities().length(), 1);
    withObject<ZcDbMText>(text.objectId(), [](ZcDbMText& t) {
        EXPECT_STREQ(t.contentsConst(), L"B");
        EXPECT_EQ(t.textHeight(), 4.0);
    });
}

}  // namespace
