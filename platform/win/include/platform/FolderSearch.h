// FolderSearch: the entries of a folder that match a search pattern, as FindFirstFileW lists
// them. What the listing itself tells (names, folder or file) is there at once; the facts
// that take one file-system look-up per entry (times, size, permissions) are read when first
// asked for, so that a search that only wants names and kinds costs one folder listing.
// FindFirstFileW and CFileFind are built on it.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct stat;

namespace platform {

class FolderSearch {
public:
    FolderSearch();
    ~FolderSearch();
    FolderSearch(const FolderSearch&) = delete;
    FolderSearch& operator=(const FolderSearch&) = delete;

    /// Lists the entries matching pattern, a Windows path whose last component may hold
    /// wildcards (matchesWildcard); without wildcards, the one entry of that name (the exact
    /// name first, then letter case ignored). "." and ".." come first, except at a drive's
    /// root. false with the Windows error set when nothing matches: ERROR_PATH_NOT_FOUND when
    /// the folder is missing or not a folder, ERROR_FILE_NOT_FOUND when it holds no match.
    bool start(std::wstring_view pattern);

    size_t size() const;
    const std::wstring& name(size_t index) const;
    /// FILE_ATTRIBUTE_DIRECTORY or FILE_ATTRIBUTE_ARCHIVE, and FILE_ATTRIBUTE_HIDDEN for a
    /// name starting with a dot: the attributes the listing gives without a look-up.
    DWORD listedAttributes(size_t index) const;
    /// The attributes that listedAttributes answers for.
    static constexpr DWORD kListedAttributes =
        FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN;
    /// The entry's whole find data (all attributes, times, size, name); the first call for
    /// an entry looks it up. An entry gone since the listing keeps its listed attributes,
    /// with no times and size 0.
    const WIN32_FIND_DATAW& data(size_t index) const;

private:
    struct Entry;
    void close();
    /// stat of an entry: in the open folder, or along the folder's path before it is open.
    bool lookUp(const std::string& unixName, struct stat& st) const;

    std::vector<Entry> entries_;
    std::string unixFolder_;
    void* folder_ = nullptr;  // the open folder (DIR*), for the look-ups
};

}  // namespace platform
