// Tests of the attribute wrappers: tags, values and finding an attribute's definition.
#include "CadTestSupport.h"
#include "cad/ZWAttribute.h"
#include "cad/ZWBlockDef.h"
#include "cad/BlockInserter.h"
#include "cad/ZWBlockIns.h"

namespace {

using cadtest::CadTest;

class CadAttributesTest : public CadTest {
protected:
    /// A reference of a new block "Sign" with the given definitions; its attributes.
    ZcDbObjectIdArray placeSign(std::initializer_list<ZcDbEntity*> definitions) {
        // The block is inserted at the origin with scale 1 and rotation 0, and the attributes are
        // taken from the new reference.
        defineBlock(L"Sign", definitions);
        BlockInserter inserter;
        EXPECT_EQ(inserter.insert(L"Sign", ZcGePoint3d(0, 0, 0), 1.0, 0.0), 0);
        return ZWBlockIns(inserter.reference->objectId()).attributes();
    }
};

TEST_F(CadAttributesTest, FindsTheDefinitionOfTheSameTagWithoutRegardToCase) {
    ZcDbObjectIdArray attributes = placeSign(
        {attributeDefinition(ZcGePoint3d(0, 0, 0), L"Name"), attributeDefinition(ZcGePoint3d(0, 5, 0), L"Desc")});
    ASSERT_EQ(attributes.length(), 2);
    ZcDbObjectIdArray definitions = ZWBlockDef(L"Sign").attributeDefinitions();

    // The attribute keeps the definition's tag; an attribute whose tag differs only in case
    // still finds it.
    ZcDbAttribute* attribute = nullptr;
    ASSERT_EQ(zcdbOpenObject(attribute, attributes[1], ZcDb::kForWrite), Zcad::eOk);
    // Only the attribute is retagged to "DESC", so the match below must ignore case.
    attribute->setTag(L"DESC");
    attribute->close();

    EXPECT_EQ(ZWAttributeReference(attributes[0]).findDefinition(), definitions[0]);
    EXPECT_EQ(ZWAttributeReference(attributes[1]).findDefinition(), definitions[1]);
    // Retagging the attribute leaves the definition's own tag "Desc" as it was.
    EXPECT_EQ(ZWAttributeDefinition(definitions[1]).tag(), L"Desc");
}

TEST_F(CadAttributesTest, FindDefinitionGivesTheNullIdOnEveryFailure) {
    ZcDbObjectIdArray attributes = placeSign({attributeDefinition(ZcGePoint3d(0, 0, 0), L"NAME")});
    ASSERT_EQ(attributes.length(), 1);

    ZcDbAttribute* attribute = nullptr;
    ASSERT_EQ(zcdbOpenObject(attribute, attributes[0], ZcDb::kForWrite), Zcad::eOk);
    // A tag that matches no definition gives a null id.
    attribute->setTag(L"OTHER");
    attribute->close();
    EXPECT_TRUE(ZWAttributeReference(attributes[0]).findDefinition().isNull());

    ZcDbObjectId line = append(new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0)));
    // A non-attribute entity, a null id and an erased attribute all give a null id, and an erased
    // attribute reads as an empty text.
    EXPECT_TRUE(ZWAttributeReference(line).findDefinition().isNull());
    EXPECT_TRUE(ZWAttributeReference(ZcDbObjectId::kNull).findDefinition().isNull());
    erase(attributes[0]);
    EXPECT_TRUE(ZWAttributeReference(attributes[0]).findDefinition().isNull());
    EXPECT_TRUE(ZWAttributeReference(attributes[0]).textString().IsEmpty());
}

TEST_F(CadAttributesTest, ClassTestsTellDefinitionsFromAttributes) {
    ZcDbObjectIdArray attributes = placeSign({attributeDefinition(ZcGePoint3d(0, 0, 0), L"NAME", L"Exit")});
    ASSERT_EQ(attributes.length(), 1);
    ZcDbObjectId definition = ZWBlockDef(L"Sign").attributeDefinitions()[0];
    // Each class test accepts only its own kind, and reading a tag through the wrong wrapper gives
    // an empty text.
    EXPECT_TRUE(ZWAttributeReference(attributes[0]).isAttribute());
    EXPECT_FALSE(ZWAttributeReference(definition).isAttribute());
    EXPECT_TRUE(ZWAttributeDefinition(definition).isAttributeDefinition());
    EXPECT_FALSE(ZWAttributeDefinition(attributes[0]).isAttributeDefinition());
    // The attribute's value comes from the definition's default, "Exit".
    EXPECT_EQ(ZWAttributeReference(attributes[0]).textString(), L"Exit");
    EXPECT_TRUE(ZWAttributeReference(definition).tag().IsEmpty());
}

}  // namespace
