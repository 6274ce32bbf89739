// Status names and the geometry library.
#include <gtest/gtest.h>

#include <cmath>

#include "zcadstrc.h"
#include "zcgemat3d.h"

namespace {

TEST(DbStatusTest, NamesOfTheStatusesThePlugInUses) {
    struct Case {
        int value;
        const wchar_t* name;
    } cases[] = {{0, L"eOk"},
                 {2, L"eNotApplicable"},
                 {3, L"eInvalidInput"},
                 {15, L"eNullObjectId"},
                 {20, L"eNullEntityPointer"},
                 {21, L"eIllegalEntityType"},
                 {22, L"eKeyNotFound"},
                 {34, L"eWrongObjectType"},
                 {76, L"eFileNotFound"},
                 {80, L"eWasErased"},
                 {83, L"eWasOpenForWrite"},
                 {90, L"eAtMaxReaders"},
                 {180, L"eTooFewPoints"},
                 {221, L"eNoDatabase"},
                 {374, L"eNullObjectPointer"},
                 {379, L"eIncompleteBlockDefinition"}};
    for (const Case& c : cases)
        EXPECT_STREQ(c.name, zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(c.value))) << c.value;
    EXPECT_STREQ(L"Unknown error status 1234", zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(1234)));
    // The same pointer every time, so callers may keep it.
    EXPECT_EQ(zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(-7)),
              zcadErrorStatusText(static_cast<Zcad::ErrorStatus>(-7)));
}

TEST(DbGeometryTest, MatricesComposeInvertAndDecompose) {
    // The pivot is (1,0,0), so (2,0,0) sits one unit along X from it; a quarter turn about Z moves
    // it one unit along Y, giving (1,1,0).
    ZcGeMatrix3d rot = ZcGeMatrix3d::rotation(ZcGe::kPi / 2, ZcGeVector3d::kZAxis, {1, 0, 0});
    EXPECT_TRUE((rot * ZcGePoint3d(2, 0, 0)).isEqualTo({1, 1, 0}, ZcGeTol()));
    // The product applies right to left: rot first, then the uniform scaling by 2, then the move
    // by (5,6,7).
    ZcGeMatrix3d m = ZcGeMatrix3d::translation({5, 6, 7}) * ZcGeMatrix3d::scaling(2.0) * rot;
    ZcGePoint3d p(3, -4, 2);
    ZcGeTol tol;
    // Rotating, scaling and inverting round only at the last digits, so the round trip m⁻¹·(m·p)
    // must give back p within 1e-9.
    tol.setEqualPoint(1e-9);
    EXPECT_TRUE((m.inverse() * (m * p)).isEqualTo(p, tol));
    ZcGeMatrix3d product;
    // setToProduct(a, b) gives the same as a * b. Scaling (1,1,1) by 2 gives (2,2,2), and moving
    // that by (5,6,7) gives (7,8,9).
    product.setToProduct(ZcGeMatrix3d::translation({5, 6, 7}), ZcGeMatrix3d::scaling(2.0));
    EXPECT_TRUE((product * ZcGePoint3d(1, 1, 1)).isEqualTo({7, 8, 9}));
    // The rotation and the translation keep lengths, so only the factor 2 shows in scale().
    EXPECT_NEAR(2.0, m.scale(), 1e-12);
    EXPECT_TRUE(m.isUniScaledOrtho());
    // The factor 2 on Y alone makes the scaling non-uniform, so it is not uniscaled ortho.
    EXPECT_FALSE(ZcGeMatrix3d::scaling(ZcGeScale3d(1, 2, 1)).isUniScaledOrtho());
    EXPECT_EQ(ZcGeVector3d(5, 6, 7), ZcGeMatrix3d::translation({5, 6, 7}).translation());

    ZcGePoint3d o;
    ZcGeVector3d x, y, z;
    // The source frame is the world frame. The target frame has its origin at (1,2,3), its X axis
    // along world Y and its Y axis along world -X, which is a quarter turn about Z. getCoordSystem
    // reads the matrix back as an origin and three axes.
    ZcGeMatrix3d::alignCoordSys({0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {1, 2, 3}, {0, 1, 0}, {-1, 0, 0}, {0, 0, 1})
        .getCoordSystem(o, x, y, z);
    EXPECT_EQ(ZcGePoint3d(1, 2, 3), o);
    EXPECT_TRUE(x.isEqualTo({0, 1, 0}, tol));
    EXPECT_TRUE(y.isEqualTo({-1, 0, 0}, tol));
}

TEST(DbGeometryTest, VectorOperations) {
    // X × Y = Z in the right-handed system.
    EXPECT_EQ(ZcGeVector3d::kZAxis, ZcGeVector3d::kXAxis.crossProduct(ZcGeVector3d::kYAxis));
    // The 3-4-5 triangle: √(9+16) = 5.
    EXPECT_DOUBLE_EQ(5.0, ZcGeVector3d(3, 4, 0).length());
    EXPECT_TRUE(ZcGeVector3d(3, 4, 0).normal().isUnitLength());
    ZcGeVector3d v = ZcGeVector3d::kXAxis;
    // cos(π/2) is not exactly zero in floating point, so the turned vector is compared with the
    // 1e-12 vector tolerance set below.
    v.rotateBy(ZcGe::kPi / 2, ZcGeVector3d::kZAxis);
    ZcGeTol tol;
    tol.setEqualVector(1e-12);
    EXPECT_TRUE(v.isEqualTo(ZcGeVector3d::kYAxis, tol));
    EXPECT_DOUBLE_EQ(5.0, ZcGePoint3d(0, 0, 0).distanceTo({3, 4, 0}));
    EXPECT_EQ(ZcGePoint3d(4, 6, 0), ZcGePoint3d(1, 2, 0) + ZcGeVector3d(3, 4, 0));
    // The one-value constructor sets every factor; this test checks sy.
    ZcGeScale3d s(2.0);
    EXPECT_EQ(2.0, s.sy);
}

}  // namespace
