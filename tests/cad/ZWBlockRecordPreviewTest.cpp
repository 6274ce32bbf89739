// Tests of ZWBlockRecord::preview: no icon, pixel-for-pixel copies and enlargement.
#include <atlimage.h>

#include <cstring>

#include "CadTestSupport.h"
#include "cad/ZWBlockRecord.h"

namespace {

using cadtest::CadTest;

/// A 32 x 32, 8-bit, bottom-up icon: header, 256-colour table, pixel rows. Pixel (x, y),
/// counted from the top row, has colour index (x + 3y) % 256; colour i is (i, 255 - i, i / 2).
ZcDbBlockTableRecord::PreviewIcon makeIcon() {
    // A positive height makes the rows bottom-up, so the top row is stored last.
    BITMAPINFOHEADER header{};
    header.biSize = sizeof(header);
    header.biWidth = 32;
    header.biHeight = 32;
    header.biPlanes = 1;
    header.biBitCount = 8;
    header.biCompression = BI_RGB;
    // The buffer holds the header, 256 four-byte colours and one byte per pixel. Rows of 32 bytes
    // are already a multiple of 4, so they need no padding.
    std::vector<BYTE> bytes(sizeof(header) + 1024 + 32 * 32);
    std::memcpy(bytes.data(), &header, sizeof(header));
    for (int i = 0; i < 256; ++i) {
        // RGBQUAD stores blue, green, red, then reserved, so colour i is red i, green 255 - i,
        // blue i / 2.
        RGBQUAD color{static_cast<BYTE>(i / 2), static_cast<BYTE>(255 - i), static_cast<BYTE>(i), 0};
        std::memcpy(bytes.data() + sizeof(header) + 4 * i, &color, 4);
    }
    BYTE* pixels = bytes.data() + sizeof(header) + 1024;
    // Pixel (2, 1) gets index 2 + 3 = 5, stored in row 30, whose colour is RGB(5, 250, 2).
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            pixels[(31 - y) * 32 + x] = static_cast<BYTE>((x + 3 * y) % 256);
    ZcDbBlockTableRecord::PreviewIcon icon;
    for (BYTE b : bytes)
        icon.append(b);
    return icon;
}

COLORREF iconColor(int x, int y) {
    int i = (x + 3 * y) % 256;
    // Rebuilds the colour the palette gives pixel (x, y), to compare with the preview.
    return RGB(i, 255 - i, i / 2);
}

class CadBlockPreviewTest : public CadTest {
protected:
    void defineWithIcon(const wchar_t* name, const ZcDbBlockTableRecord::PreviewIcon& icon) {
        ZcDbObjectId id = defineBlock(name, {});
        ZcDbBlockTableRecord* record = nullptr;
        ASSERT_EQ(zcdbOpenObject(record, id, ZcDb::kForWrite), Zcad::eOk);
        EXPECT_EQ(record->setPreviewIcon(icon), Zcad::eOk);
        record->close();
    }
};

TEST_F(CadBlockPreviewTest, BlockWithoutIconLeavesTheImageEmpty) {
    defineBlock(L"Empty", {});
    CImage image;
    ZWBlockRecord(L"Empty").preview(image, 32);
    // Both a block without an icon and a missing block leave the image null.
    EXPECT_TRUE(image.IsNull());
    ZWBlockRecord(L"Missing").preview(image, 32);
    EXPECT_TRUE(image.IsNull());
}

TEST_F(CadBlockPreviewTest, Size32CopiesTheIconPixelForPixel) {
    defineWithIcon(L"Sign", makeIcon());
    CImage image;
    ZWBlockRecord(L"Sign").preview(image, 32);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.GetWidth(), 32);
    EXPECT_EQ(image.GetHeight(), 32);
    // The preview has 24 bits per pixel although the icon has 8.
    EXPECT_EQ(image.GetBPP(), 24);
    for (int y = 0; y < 32; ++y)
        for (int x = 0; x < 32; ++x)
            ASSERT_EQ(image.GetPixel(x, y), iconColor(x, y)) << x << "," << y;
}

TEST_F(CadBlockPreviewTest, Size64DrawsEachIconPixelAsA2By2Block) {
    defineWithIcon(L"Sign", makeIcon());
    CImage image;
    ZWBlockRecord(L"Sign").preview(image, 64);
    ASSERT_FALSE(image.IsNull());
    EXPECT_EQ(image.GetWidth(), 64);
    // At size 64, pixel (5, 3) shows icon pixel (2, 1).
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x)
            ASSERT_EQ(image.GetPixel(x, y), iconColor(x / 2, y / 2)) << x << "," << y;
}

TEST_F(CadBlockPreviewTest, TruncatedIconIsNotDrawn) {
    ZcDbBlockTableRecord::PreviewIcon icon = makeIcon();
    // Dropping the last 100 bytes cuts into the pixel rows, and the preview stays null.
    icon.setLogicalLength(icon.length() - 100);
    defineWithIcon(L"Short", icon);
    CImage image;
    ZWBlockRecord(L"Short").preview(image, 32);
    EXPECT_TRUE(image.IsNull());
}

TEST_F(CadBlockPreviewTest, BlockWithGeometryGetsAnIconMadeOnDemand) {
    defineBlock(L"Drawn", {new ZcDbCircle(ZcGePoint3d(0, 0, 0), ZcGeVector3d::kZAxis, 5)});
    CImage image;
    ZWBlockRecord(L"Drawn").preview(image, 32);
    // A block with geometry but no stored icon still gets an image.
    EXPECT_FALSE(image.IsNull());
}

}  // namespace
