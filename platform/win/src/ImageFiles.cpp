// BMP, PNG and JPEG files: decoding into pictures; BMP and PNG: writing them.
#include "platform/ImageFiles.h"

#include <png.h>

#include <csetjmp>
#include <jpeglib.h>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>

#include "GdiInternal.h"
#include "platform/text/FileBytes.h"

namespace platform::image {
namespace {

// Largest side accepted from any decoder here.
constexpr int kMaxSide = 32768;

// Decodes an uncompressed or bitfield BMP held whole in memory into opaque pixels, using
// describeDib for the header and Surface::get per pixel. Returns nullopt for short files, headers
// running past the pixel offset, layouts describeDib refuses, or pixel data shorter than stride
// times height.
std::optional<Picture> readBmp(const std::vector<unsigned char>& file) {
    // Enough bytes for the file header plus the smallest (core) header, so the size field read
    // next is in range.
    if (file.size() < sizeof(BITMAPFILEHEADER) + sizeof(BITMAPCOREHEADER))
        return std::nullopt;
    BITMAPFILEHEADER header;
    std::memcpy(&header, file.data(), sizeof header);
    const size_t infoAt = sizeof(BITMAPFILEHEADER);
    DWORD infoSize;
    std::memcpy(&infoSize, file.data() + infoAt, sizeof infoSize);
    // The header and colour table must lie in the file; copy them to aligned memory.
    const size_t tableEnd = std::min<size_t>(file.size(), header.bfOffBits);
    if (tableEnd <= infoAt || infoSize < sizeof(BITMAPCOREHEADER) || infoAt + infoSize > tableEnd)
        return std::nullopt;
    // Rounded up to whole words, plus 256 extra zeroed words and 3 more, so describeDib's reads of
    // a full 256-entry table or the three masks stay inside the buffer even when the file's table
    // is shorter.
    std::vector<uint32_t> info((tableEnd - infoAt + 3) / 4 + 256 + 3, 0);
    std::memcpy(info.data(), file.data() + infoAt, tableEnd - infoAt);
    gdi::Surface s;
    // Bits are null here; the pixel offset is checked against the described size before bits is
    // set.
    if (!gdi::describeDib(reinterpret_cast<const BITMAPINFO*>(info.data()), nullptr, s))
        return std::nullopt;
    const size_t needed = static_cast<size_t>(s.stride) * static_cast<size_t>(s.height);
    if (header.bfOffBits > file.size() || file.size() - header.bfOffBits < needed)
        return std::nullopt;
    s.bits = const_cast<unsigned char*>(file.data()) + header.bfOffBits;
    Picture p;
    p.width = s.width;
    p.height = s.height;
    p.pixels.resize(static_cast<size_t>(s.width) * static_cast<size_t>(s.height));
    for (int y = 0; y < s.height; ++y)
        for (int x = 0; x < s.width; ++x)
            p.pixels[static_cast<size_t>(y) * static_cast<size_t>(s.width) + static_cast<size_t>(x)] =
                s.get(x, y) | 0xFF000000u;
    return p;
}

/// Decodes a PNG whose reading was begun (from a file or from memory).
std::optional<Picture> finishPng(png_image& image) {
    // Rejects empty images, sides above kMaxSide and more than 2^26 pixels before allocating;
    // image is freed on each failure path here.
    if (image.width == 0 || image.height == 0 || image.width > kMaxSide || image.height > kMaxSide ||
        uint64_t(image.width) * image.height > (uint64_t(1) << 26)) {
        png_image_free(&image);
        return std::nullopt;
    }
    Picture p;
    p.width = static_cast<int>(image.width);
    p.height = static_cast<int>(image.height);
    // Alpha presence comes from the file's own format, read before format is overwritten with the
    // output layout.
    p.hasAlpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_BGRA;
    p.pixels.resize(static_cast<size_t>(p.width) * static_cast<size_t>(p.height));
    // A row stride of 0 lets libpng use the compact width times 4 bytes, which matches the pixel
    // vector.
    if (!png_image_finish_read(&image, nullptr, p.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return std::nullopt;
    }
    // BGRA bytes on a little-endian machine read as 0xAARRGGBB words.
    return p;
}

/// JPEG from memory: errors of the library end the decoding (no exit, no message).
std::optional<Picture> readJpeg(const unsigned char* data, size_t size) {
    // Library error manager with a jump buffer appended; error_exit casts common->err back to this
    // struct, which works because base is the first member.
    struct ErrorManager {
        jpeg_error_mgr base;
        std::jmp_buf jump;
    };
    jpeg_decompress_struct info;
    ErrorManager errors;
    info.err = jpeg_std_error(&errors.base);
    errors.base.error_exit = [](j_common_ptr common) {
        std::longjmp(reinterpret_cast<ErrorManager*>(common->err)->jump, 1);
    };
    errors.base.output_message = [](j_common_ptr) {};
    Picture p;
    // setjmp returns nonzero when error_exit long-jumps here from inside a later library call; the
    // decoder is then destroyed and decoding fails without output.
    if (setjmp(errors.jump)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.image_width == 0 || info.image_height == 0 ||
        info.image_width > kMaxSide || info.image_height > kMaxSide ||
        uint64_t(info.image_width) * info.image_height > (uint64_t(1) << 26)) {
        jpeg_destroy_decompress(&info);
        return std::nullopt;
    }
    // Asking for RGB output makes each scanline width times 3 bytes, whatever the source colour
    // space.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    p.width = static_cast<int>(info.output_width);
    p.height = static_cast<int>(info.output_height);
    p.pixels.resize(static_cast<size_t>(p.width) * p.height);
    std::vector<unsigned char> row(static_cast<size_t>(p.width) * 3);
    while (info.output_scanline < info.output_height) {
        // The row index is taken before reading, since jpeg_read_scanlines advances
        // output_scanline.
        const int y = static_cast<int>(info.output_scanline);
        JSAMPROW rows[1] = {row.data()};
        jpeg_read_scanlines(&info, rows, 1);
        for (int x = 0; x < p.width; ++x)
            p.pixels[static_cast<size_t>(y) * p.width + x] =
                0xFF000000u | uint32_t(row[x * 3]) << 16 | uint32_t(row[x * 3 + 1]) << 8 | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return p;
}

std::optional<Picture> readPng(const std::string& path) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return std::nullopt;
    return finishPng(image);
}

}  // namespace

// Picks the decoder by the leading bytes: the 8-byte PNG signature, FF D8 FF for JPEG, "BM" for
// BMP. PNG is reopened by libpng from the path, JPEG is read whole from this stream, BMP is read
// again through readFileBytes. Anything else, or a file that cannot be opened, gives nullopt.
std::optional<Picture> readPicture(const std::string& unixPath) {
    std::ifstream in(unixPath, std::ios::binary);
    if (!in)
        return std::nullopt;
    unsigned char magic[8] = {};
    in.read(reinterpret_cast<char*>(magic), sizeof magic);
    if (in.gcount() >= 8 && png_sig_cmp(magic, 0, 8) == 0)
        return readPng(unixPath);
    if (in.gcount() >= 3 && magic[0] == 0xFF && magic[1] == 0xD8 && magic[2] == 0xFF) {
        // A file shorter than 8 bytes sets eof and fail on the first read, so the state is cleared
        // before seeking back to the start.
        in.clear();
        in.seekg(0);
        const std::vector<unsigned char> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        return readJpeg(file.data(), file.size());
    }
    if (in.gcount() >= 2 && magic[0] == 'B' && magic[1] == 'M') {
        const std::optional<std::string> bytes = platform::text::readFileBytes(unixPath);
        if (!bytes)
            return std::nullopt;
        return readBmp(std::vector<unsigned char>(bytes->begin(), bytes->end()));
    }
    return std::nullopt;
}

// Writes a PNG with an alpha channel only when picture.hasAlpha; fails when the pixel count isn't
// width times height.
bool writePng(const std::string& unixPath, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return false;
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(picture.width);
    image.height = static_cast<png_uint_32>(picture.height);
    image.format = picture.hasAlpha ? PNG_FORMAT_BGRA : PNG_FORMAT_BGR;
    std::vector<unsigned char> bytes;
    const unsigned channels = picture.hasAlpha ? 4 : 3;
    bytes.reserve(picture.pixels.size() * channels);
    // Each 0xAARRGGBB word becomes bytes B, G, R and, with alpha, A, the order PNG_FORMAT_BGR and
    // PNG_FORMAT_BGRA expect.
    for (uint32_t c : picture.pixels) {
        bytes.push_back(static_cast<unsigned char>(c));
        bytes.push_back(static_cast<unsigned char>(c >> 8));
        bytes.push_back(static_cast<unsigned char>(c >> 16));
        if (picture.hasAlpha)
            bytes.push_back(static_cast<unsigned char>(c >> 24));
    }
    const bool ok = png_image_write_to_file(&image, unixPath.c_str(), 0, bytes.data(), 0, nullptr) != 0;
    png_image_free(&image);
    return ok;
}

// Writes an uncompressed BMP with no colour table: 32 bpp with alpha, else 24 bpp, rows bottom-up.
// Returns false for a size mismatch, otherwise the stream state after writing, which is also false
// when the file could not be opened.
bool writeBmp(const std::string& unixPath, const Picture& picture) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.pixels.size() != static_cast<size_t>(picture.width) * static_cast<size_t>(picture.height))
        return false;
    const int bpp = picture.hasAlpha ? 32 : 24;
    const int stride = gdi::Surface::strideFor(picture.width, bpp);
    const DWORD imageSize = static_cast<DWORD>(stride) * static_cast<DWORD>(picture.height);
    BITMAPFILEHEADER file{};
    file.bfType = 0x4D42;
    // Pixel data starts right after the two headers, since no colour table is written.
    file.bfOffBits = sizeof(BITMAPFILEHEADER) + sizeof(BITMAPINFOHEADER);
    file.bfSize = file.bfOffBits + imageSize;
    BITMAPINFOHEADER info{};
    info.biSize = sizeof info;
    info.biWidth = picture.width;
    info.biHeight = picture.height;
    info.biPlanes = 1;
    info.biBitCount = static_cast<WORD>(bpp);
    info.biCompression = BI_RGB;
    info.biSizeImage = imageSize;
    info.biXPelsPerMeter = info.biYPelsPerMeter = 3780;  // 96 dpi
    // Zero-filled, so the padding at each row's end is written as zeros.
    std::vector<unsigned char> rows(imageSize, 0);
    for (int y = 0; y < picture.height; ++y) {
        // A positive biHeight means bottom-up storage, so picture row y goes to file row
        // height-1-y.
        unsigned char* r = rows.data() + static_cast<size_t>(picture.height - 1 - y) * static_cast<size_t>(stride);
        for (int x = 0; x < picture.width; ++x) {
            const uint32_t c =
                picture.pixels[static_cast<size_t>(y) * static_cast<size_t>(picture.width) + static_cast<size_t>(x)];
            unsigned char* p = r + x * (bpp / 8);
            p[0] = static_cast<unsigned char>(c);
            p[1] = static_cast<unsigned char>(c >> 8);
            p[2] = static_cast<unsigned char>(c >> 16);
            if (bpp == 32)
                p[3] = static_cast<unsigned char>(c >> 24);
        }
    }
    std::ofstream out(unixPath, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(&file), sizeof file);
    out.write(reinterpret_cast<const char*>(&info), sizeof info);
    out.write(reinterpret_cast<const char*>(rows.data()), static_cast<std::streamsize>(rows.size()));
    return static_cast<bool>(out);
}

// In-memory counterpart of readPicture, sniffing the same leading bytes; null data yields nullopt.
std::optional<Picture> decodePicture(const unsigned char* data, size_t size) {
    if (!data)
        return std::nullopt;
    if (size >= 8 && png_sig_cmp(data, 0, 8) == 0) {
        png_image image;
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
        if (!png_image_begin_read_from_memory(&image, data, size))
            return std::nullopt;
        return finishPng(image);
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF)
        return readJpeg(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M')
        return readBmp(std::vector<unsigned char>(data, data + size));
    return std::nullopt;
}

}  // namespace platform::image
