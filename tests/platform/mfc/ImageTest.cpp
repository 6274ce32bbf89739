// CImage: creation and layout, pixel access, the counted DC, ownership, and PNG/BMP files.
#include <atlimage.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "platform/Paths.h"
#include "TempDrive.h"

namespace {

TEST(MfcImageTest, LayoutOfBottomUpAndTopDownImages) {
    CImage image;
    EXPECT_TRUE(image.IsNull());
    ASSERT_TRUE(image.Create(5, 3, 24));
    EXPECT_FALSE(image.IsNull());
    EXPECT_FALSE(image.Create(2, 2, 24));  // already holds one
    EXPECT_EQ(image.GetWidth(), 5);
    EXPECT_EQ(image.GetHeight(), 3);
    EXPECT_EQ(image.GetBPP(), 24);
    // 5 pixels x 3 bytes = 15, padded to 16; the pitch is negative because the rows are bottom-up.
    EXPECT_EQ(image.GetPitch(), -16);  // bottom-up: the next screen row lies lower in memory
    EXPECT_TRUE(image.IsDIBSection());
    image.SetPixel(1, 0, RGB(1, 2, 3));
    // For a bottom-up image, GetBits points at the top screen row, and lower rows lie at lower
    // addresses.
    const auto* top = static_cast<const unsigned char*>(image.GetBits());
    // Pixel 1 starts at byte 3 and is stored blue, green, red, so top[3] is blue 3 and top[5] is
    // red 1.
    EXPECT_EQ(top[3], 3);
    EXPECT_EQ(top[5], 1);
    // Row 2 lies two pitches (-32 bytes) from the top row, and pixel 1 is 3 bytes into it.
    EXPECT_EQ(image.GetPixelAddress(1, 2), static_cast<unsigned char*>(image.GetBits()) - 32 + 3);

    CImage topDown;
    ASSERT_TRUE(topDown.Create(5, -3, 32));
    EXPECT_EQ(topDown.GetHeight(), 3);
    // Top-down at 32 bpp: 5 x 4 = 20 bytes per row, positive.
    EXPECT_EQ(topDown.GetPitch(), 20);
    topDown.SetPixel(4, 2, RGB(9, 9, 9));
    // Row 2 starts at 40 and pixel 4 at 16 more; that byte is blue, 9.
    EXPECT_EQ(static_cast<const unsigned char*>(topDown.GetBits())[2 * 20 + 16], 9);
    EXPECT_EQ(topDown.GetPixel(4, 2), RGB(9, 9, 9));
    // x 5 is one past the last column, so GetPixel returns CLR_INVALID.
    EXPECT_EQ(topDown.GetPixel(5, 0), CLR_INVALID);
    // Zero width is refused.
    EXPECT_FALSE(CImage().Create(0, 4, 24));
}

TEST(MfcImageTest, PaletteImages) {
    CImage image;
    ASSERT_TRUE(image.Create(4, 4, 8));
    EXPECT_EQ(image.GetMaxColorTableEntries(), 256);
    // RGBQUAD order is blue, green, red, so this entry is pure red.
    const RGBQUAD red{0, 0, 255, 0};
    image.SetColorTable(7, 1, &red);
    image.SetPixelIndexed(2, 1, 7);
    EXPECT_EQ(image.GetPixel(2, 1), RGB(255, 0, 0));
    RGBQUAD back{};
    image.GetColorTable(7, 1, &back);
    EXPECT_EQ(back.rgbRed, 255);
}

TEST(MfcImageTest, DeviceContextIsCountedAndOwnershipMoves) {
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    HDC a = image.GetDC();
    HDC b = image.GetDC();
    // Nested GetDC calls return the same DC, and each needs its own ReleaseDC.
    EXPECT_EQ(a, b);
    image.ReleaseDC();
    HDC other = CreateCompatibleDC(nullptr);
    // After one release the count is still 1, so the bitmap stays selected in the image's DC and
    // another DC cannot select it.
    EXPECT_EQ(SelectObject(other, static_cast<HBITMAP>(image)), nullptr);  // still in the image's DC
    image.ReleaseDC();
    // After the second release the bitmap is free, and the other DC can select it.
    HGDIOBJ old = SelectObject(other, static_cast<HBITMAP>(image));
    EXPECT_NE(old, nullptr);
    SelectObject(other, old);
    DeleteDC(other);

    // Detach gives up ownership: the image becomes null but the bitmap handle stays valid.
    HBITMAP bitmap = image.Detach();
    EXPECT_TRUE(image.IsNull());
    CImage adopted;
    adopted.Attach(bitmap);
    EXPECT_EQ(adopted.GetWidth(), 2);
    // 2 pixels x 3 bytes = 6, padded to 8, and negative because the attached bitmap is bottom-up.
    EXPECT_EQ(adopted.GetPitch(), -8);
    adopted.Destroy();
    EXPECT_FALSE(DeleteObject(bitmap));  // Destroy deleted it
}

class MfcImageFileTest : public ::testing::Test {
protected:
    std::wstring windowsPath(const std::string& name) const { return folder_.windowsPath(name); }

    tavrix::test::TempDrive folder_{0};
};

TEST_F(MfcImageFileTest, SavesAndLoadsPngAndBmp) {
    CImage image;
    ASSERT_TRUE(image.Create(3, 2, 24));
    image.SetPixel(0, 0, RGB(255, 0, 0));
    image.SetPixel(2, 1, RGB(0, 0, 255));
    // The format follows the extension, whatever its letter case ("b.BMP").
    for (const char* name : {"a.png", "b.BMP"}) {
        ASSERT_EQ(image.Save(windowsPath(name).c_str()), S_OK) << name;
        CImage loaded;
        ASSERT_EQ(loaded.Load(windowsPath(name).c_str()), S_OK) << name;
        EXPECT_EQ(loaded.GetWidth(), 3);
        EXPECT_EQ(loaded.GetHeight(), 2);
        EXPECT_EQ(loaded.GetBPP(), 24);
        EXPECT_EQ(loaded.GetPixel(0, 0), RGB(255, 0, 0)) << name;
        EXPECT_EQ(loaded.GetPixel(2, 1), RGB(0, 0, 255)) << name;
        // The untouched pixel is black after the round trip because Create zero-fills the bits.
        EXPECT_EQ(loaded.GetPixel(1, 1), RGB(0, 0, 0)) << name;
    }
    // The format may also be given explicitly, whatever the extension.
    ASSERT_EQ(image.Save(windowsPath("c.dat").c_str(), ImageFormatPNG), S_OK);
    CImage loaded;
    EXPECT_EQ(loaded.Load(windowsPath("c.dat").c_str()), S_OK);
    // A .gif extension, like an empty image, makes Save return E_FAIL.
    EXPECT_EQ(image.Save(windowsPath("d.gif").c_str()), E_FAIL);
    EXPECT_EQ(CImage().Save(windowsPath("e.png").c_str()), E_FAIL);
}

TEST_F(MfcImageFileTest, TransparencySurvivesPng) {
    CImage image;
    ASSERT_TRUE(image.Create(1, 1, 32, CImage::createAlphaChannel));
    *static_cast<uint32_t*>(image.GetBits()) = 0x80400000;  // premultiplied half-transparent red
    ASSERT_EQ(image.Save(windowsPath("alpha.png").c_str()), S_OK);
    CImage loaded;
    ASSERT_EQ(loaded.Load(windowsPath("alpha.png").c_str()), S_OK);
    EXPECT_EQ(loaded.GetBPP(), 32);
    const uint32_t pixel = *static_cast<const uint32_t*>(loaded.GetBits());
    // Alpha survives exactly; red is allowed to differ by one after the round trip through the
    // file.
    EXPECT_EQ(pixel >> 24, 0x80u);
    EXPECT_NEAR(static_cast<int>((pixel >> 16) & 0xFF), 0x40, 1);
}

TEST_F(MfcImageFileTest, BadFilesLeaveTheImageAlone) {
    CImage image;
    ASSERT_TRUE(image.Create(2, 2, 24));
    // Failed loads leave the existing 2 x 2 image in place, as the width check shows.
    EXPECT_EQ(image.Load(windowsPath("missing.png").c_str()), E_FAIL);
    // folder_.at gives the host path for the C library calls, and windowsPath gives the same file
    // for CImage.
    FILE* f = std::fopen(folder_.at("junk.bmp").c_str(), "wb");
    std::fputs("BM this is no bitmap", f);
    std::fclose(f);
    EXPECT_EQ(image.Load(windowsPath("junk.bmp").c_str()), E_FAIL);
    EXPECT_EQ(image.GetWidth(), 2);
    // A bitmap whose pixel rows are cut off.
    CImage big;
    ASSERT_TRUE(big.Create(20, 20, 24));
    ASSERT_EQ(big.Save(windowsPath("cut.bmp").c_str()), S_OK);
    // 200 bytes is less than the 20 rows x 60 bytes the pixel data needs, so loading must fail.
    ASSERT_EQ(truncate(folder_.at("cut.bmp").c_str(), 200), 0);
    EXPECT_EQ(image.Load(windowsPath("cut.bmp").c_str()), E_FAIL);
}

}  // namespace
