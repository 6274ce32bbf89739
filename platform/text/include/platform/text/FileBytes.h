// Reading a whole file as bytes without throwing: a folder, an unreadable file or a read
// error gives no bytes at all rather than an exception or a silently empty text.
#pragma once

#include <cstdio>
#include <optional>
#include <string>

namespace platform::text {

/// The bytes of the file at path (a Linux path); empty when it cannot be opened or read
/// to the end (a folder reads as an error).
inline std::optional<std::string> readFileBytes(const std::string& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (file == nullptr)
        return std::nullopt;
    std::string bytes;
    char buffer[1 << 16];
    size_t got;
    while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0)
        bytes.append(buffer, got);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed)
        return std::nullopt;
    return bytes;
}

}  // namespace platform::text
