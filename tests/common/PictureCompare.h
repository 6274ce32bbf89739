// Comparing a rendered picture with a reference picture within a tolerance: font
// rasterisation and antialiasing may differ a little between machines.
#pragma once

#include <cstdlib>
#include <cstdint>
#include <cstddef>
#include <optional>
#include <string>

#include "host/render/Render.h"

namespace picture_test {

/// The share (0..1) of pixels of `got` whose colour differs from the reference's by more
/// than `threshold` in some channel; 1 when the sizes differ.
inline double differentShare(const host::render::Image& got, const host::render::Image& reference, int threshold = 64) {
    if (got.width != reference.width || got.height != reference.height || got.empty())
        return 1.0;
    std::size_t different = 0;
    const std::size_t pixels = static_cast<std::size_t>(got.width) * got.height;
    for (std::size_t i = 0; i < pixels; ++i) {
        const std::uint8_t* a = &got.pixels[i * got.channels];
        const std::uint8_t* b = &reference.pixels[i * reference.channels];
        for (int c = 0; c < 3; ++c)
            if (std::abs(a[c] - b[c]) > threshold) {
                ++different;
                break;
            }
    }
    return static_cast<double>(different) / static_cast<double>(pixels);
}

/// The reference picture at `path`; with TAVRIX_UPDATE_REFERENCES set in the environment,
/// `got` is written there first (to renew references after a deliberate change).
inline std::optional<host::render::Image> reference(const std::string& path, const host::render::Image& got) {
    if (std::getenv("TAVRIX_UPDATE_REFERENCES") && host::render::writePng(path, got) != host::render::Status::Ok)
        return std::nullopt;
    return host::render::readPng(path);
}

}  // namespace picture_test
