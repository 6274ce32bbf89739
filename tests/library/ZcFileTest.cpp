// Tests of sign thumbnails: pictures scaled onto white, stored drawing previews, and files
// that give neither.
#include "LibraryTestSupport.h"

#include <atlimage.h>

#include "library/Zc_File.h"
#include "platform/Paths.h"

namespace {

using ZcFileTest = librarytest::LibraryTest;

// The installed sign templates, whose drawings serve as real previews and non-previews below.
const CString kSigns(platform::toWindowsPath(std::string(TAVRIX_INSTALL_DIR) + "/Templates/Signs").c_str());

// A 40 by 20 picture scaled into 64 by 64 becomes 64 by 32 and is centred with (64 - 32) / 2 = 16
// white rows above. Red therefore covers rows 16 to 47, and rows 0 to 15 and 48 to 63 stay white,
// as the probes check.
TEST_F(ZcFileTest, WidePictureFillsTheWidthCentredOnWhite) {
    CImage wide;
    ASSERT_TRUE(wide.Create(40, 20, 24));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            wide.SetPixel(x, y, RGB(200, 0, 0));
    ASSERT_TRUE(SUCCEEDED(wide.Save(L"C:\\wide.bmp")));

    CImage thumbnail;
    ASSERT_TRUE(Zc_File(L"C:\\wide.bmp").thumbnail(thumbnail, 64));
    ASSERT_EQ(thumbnail.GetWidth(), 64);
    ASSERT_EQ(thumbnail.GetHeight(), 64);
    EXPECT_EQ(thumbnail.GetBPP(), 24);
    struct Probe {
        int x, y;
        COLORREF colour;
    } probes[] = {{0, 0, RGB(255, 255, 255)},  {63, 15, RGB(255, 255, 255)}, {0, 16, RGB(200, 0, 0)},
                  {63, 47, RGB(200, 0, 0)},    {32, 32, RGB(200, 0, 0)},     {0, 48, RGB(255, 255, 255)},
                  {63, 63, RGB(255, 255, 255)}};
    for (const Probe& p : probes)
        EXPECT_EQ(thumbnail.GetPixel(p.x, p.y), p.colour) << p.x << "," << p.y;
}

TEST_F(ZcFileTest, DrawingGivesItsStoredPreviewAndOthersNothing) {
    CImage image;
    ASSERT_TRUE(Zc_File(kSigns + L"\\Safe condition\\E001.dwg").thumbnail(image, 92));
    EXPECT_EQ(image.GetWidth(), 92);

    CImage preview;
    EXPECT_TRUE(Zc_File(kSigns + L"\\Safe condition\\E001.dwg").preview(preview));
    EXPECT_GT(preview.GetWidth(), 0);

    // Each of these must make thumbnail return false and leave the image null, whether the drawing
    // stores no preview, the file is not a drawing or the file is missing.
    const CString nothing[] = {kSigns + L"\\Safe condition\\E005.dwg",  // a drawing without a stored preview
                               kSigns + L"\\Warning\\W099.dwg",         // not a drawing at all
                               L"C:\\missing.dwg"};
    for (const CString& path : nothing) {
        CImage untouched;
        EXPECT_FALSE(Zc_File(path).thumbnail(untouched, 64)) << CStringA(path).GetString();
        EXPECT_TRUE(untouched.IsNull());
    }
}

}  // namespace
