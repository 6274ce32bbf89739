// Folder searches: FindFirstFileW / FindNextFileW / FindClose with the Windows wildcard rules.
#include "FileInfo.h"
#include "WinInternal.h"
#include "platform/FolderSearch.h"
#include "platform/Paths.h"
#include "platform/Session.h"

#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <vector>

namespace platform::detail {
namespace {

bool hasWildcards(std::wstring_view pattern) { return pattern.find_first_of(L"*?") != std::wstring_view::npos; }

// Adds a slash between the two parts unless the folder is empty or already ends in one.
std::string join(const std::string& folder, const std::string& name) {
    return folder.empty() || folder.back() == '/' ? folder + name : folder + "/" + name;
}

/// stat, or lstat for a link that leads nowhere.
bool statEntry(const std::string& path, struct stat& st) {
    return stat(path.c_str(), &st) == 0 || lstat(path.c_str(), &st) == 0;
}

/// statEntry for an entry of an open folder: the name is looked up in that folder only,
/// not along the whole path again.
bool statEntryAt(int folder, const char* name, struct stat& st) {
    return fstatat(folder, name, &st, 0) == 0 || fstatat(folder, name, &st, AT_SYMLINK_NOFOLLOW) == 0;
}

// Names starting with a dot are hidden, except "." and "..".
DWORD hiddenAttribute(std::wstring_view name) {
    return !name.empty() && name[0] == L'.' && name != L"." && name != L".." ? FILE_ATTRIBUTE_HIDDEN : 0;
}

}  // namespace

FILETIME toFileTime(const struct timespec& time) {
    // 100-nanosecond intervals since 1601-01-01.
    const long long ticks = (static_cast<long long>(time.tv_sec) + 11644473600LL) * 10000000LL + time.tv_nsec / 100;
    FILETIME ft;
    ft.dwLowDateTime = static_cast<DWORD>(ticks & 0xFFFFFFFF);
    ft.dwHighDateTime = static_cast<DWORD>(static_cast<unsigned long long>(ticks) >> 32);
    return ft;
}

DWORD attributesFor(const struct stat& st, std::wstring_view name) {
    // Every non-folder, links and devices included, is marked archive. Read-only follows the owner
    // write bit alone.
    DWORD attributes = S_ISDIR(st.st_mode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(st.st_mode & S_IWUSR))
        attributes |= FILE_ATTRIBUTE_READONLY;
    return attributes | hiddenAttribute(name);
}

void fillFindData(const struct stat& st, std::wstring_view name, WIN32_FIND_DATAW& data) {
    // Zeroing first leaves fields this function never sets, such as a folder's size, at zero. The
    // creation time is taken from st_ctim, the status change time.
    std::memset(&data, 0, sizeof data);
    data.dwFileAttributes = attributesFor(st, name);
    data.ftCreationTime = toFileTime(st.st_ctim);
    data.ftLastAccessTime = toFileTime(st.st_atim);
    data.ftLastWriteTime = toFileTime(st.st_mtim);
    if (!S_ISDIR(st.st_mode)) {
        const unsigned long long size = static_cast<unsigned long long>(st.st_size);
        data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
        data.nFileSizeLow = static_cast<DWORD>(size & 0xFFFFFFFF);
    }
    // A longer name is cut to MAX_PATH - 1 characters so that the terminator always fits.
    const size_t n = std::min(name.size(), static_cast<size_t>(MAX_PATH - 1));
    name.copy(data.cFileName, n);
    data.cFileName[n] = L'\0';
}

DWORD missingError(const std::string& unixPath) {
    std::string parent = unixPath;
    // Trailing slashes are removed first, so "/a/b/" judges "/a". Example: "/a/b/c" gives
    // file-not-found when "/a/b" is an existing folder and path-not-found otherwise; "/x" checks
    // "/" and "x" checks ".".
    while (parent.size() > 1 && parent.back() == '/')
        parent.pop_back();
    const size_t slash = parent.rfind('/');
    parent = slash == 0 ? "/" : (slash == std::string::npos ? "." : parent.substr(0, slash));
    struct stat st {};
    if (stat(parent.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    return ERROR_FILE_NOT_FOUND;
}

bool mapPath(LPCWSTR windowsPath, std::string& unixPath) {
    if (!windowsPath) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    if (!*windowsPath) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    // An empty result from toUnixPath counts as a path that cannot be mapped.
    unixPath = toUnixPath(windowsPath);
    if (unixPath.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }
    return true;
}

}  // namespace platform::detail

namespace platform {

// unixName is the name as listed, used for lookups; name is the wide form shown to callers. listed
// holds the attributes known without a stat. data is filled at most once: on first request, or at
// once when start already needed a stat.
struct FolderSearch::Entry {
    std::string unixName;
    std::wstring name;
    DWORD listed = 0;
    mutable std::unique_ptr<WIN32_FIND_DATAW> data;  // looked up on first use
};

FolderSearch::FolderSearch() = default;

FolderSearch::~FolderSearch() { close(); }

void FolderSearch::close() {
    if (folder_)
        closedir(static_cast<DIR*>(folder_));
    folder_ = nullptr;
}

// While the folder is open, lookups go through its descriptor. When start found the entry by its
// exact name it never opened the folder, so lookups rebuild the full path instead.
bool FolderSearch::lookUp(const std::string& unixName, struct stat& st) const {
    return folder_ ? detail::statEntryAt(dirfd(static_cast<DIR*>(folder_)), unixName.c_str(), st)
                   : detail::statEntry(detail::join(unixFolder_, unixName), st);
}

size_t FolderSearch::size() const { return entries_.size(); }

const std::wstring& FolderSearch::name(size_t index) const { return entries_.at(index).name; }

DWORD FolderSearch::listedAttributes(size_t index) const { return entries_.at(index).listed; }

// If the entry can no longer be looked up, its times and size stay zero and its attributes fall
// back to those taken from the listing.
const WIN32_FIND_DATAW& FolderSearch::data(size_t index) const {
    const Entry& entry = entries_.at(index);
    if (!entry.data) {
        auto data = std::make_unique<WIN32_FIND_DATAW>();
        struct stat st {};
        const bool found = lookUp(entry.unixName, st);
        detail::fillFindData(st, entry.name, *data);
        if (!found)
            data->dwFileAttributes = entry.listed;
        entry.data = std::move(data);
    }
    return *entry.data;
}

bool FolderSearch::start(std::wstring_view path) {
    close();
    entries_.clear();
    // "C:\dir\*.txt" splits into folder "C:\dir\" and pattern "*.txt", and "C:foo" into "C:" and
    // "foo". A bare name searches ".". A path ending in a separator leaves an empty pattern, which
    // fails below.
    const size_t cut = path.find_last_of(L"\\/");
    std::wstring folder;
    std::wstring pattern;
    if (cut != std::wstring_view::npos) {
        folder.assign(path.substr(0, cut + 1));
        pattern.assign(path.substr(cut + 1));
    } else if (path.size() >= 2 && path[1] == L':') {
        folder.assign(path.substr(0, 2));
        pattern.assign(path.substr(2));
    } else {
        folder = L".";
        pattern.assign(path);
    }
    if (pattern.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    unixFolder_ = toUnixPath(folder);
    if (unixFolder_.empty()) {
        SetLastError(ERROR_PATH_NOT_FOUND);
        return false;
    }

    // An entry whose kind the listing does not tell (a link, an unknown type) is looked up
    // at once; it is left out when it cannot be.
    auto add = [&](const std::string& unixName, std::wstring name, unsigned char type,
                   const struct stat* known = nullptr) {
        struct stat st {};
        // DT_DIR and DT_REG entries get attributes from their type and name alone, and their stat
        // waits until data() asks for it.
        if (!known && type != DT_DIR && type != DT_REG) {
            if (!lookUp(unixName, st))
                return;
            known = &st;
        }
        Entry entry;
        if (known) {
            entry.data = std::make_unique<WIN32_FIND_DATAW>();
            detail::fillFindData(*known, name, *entry.data);
            // listed keeps only the bits of the stat-based attributes that are in
            // kListedAttributes.
            entry.listed = entry.data->dwFileAttributes & kListedAttributes;
        } else {
            entry.listed =
                (type == DT_DIR ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE) | detail::hiddenAttribute(name);
        }
        entry.unixName = unixName;
        entry.name = std::move(name);
        entries_.push_back(std::move(entry));
    };
    // A folder that cannot be opened is missing (or no folder) unless it refuses access.
    auto openFolder = [&]() {
        folder_ = opendir(unixFolder_.c_str());
        if (!folder_) {
            if (errno == ENOENT || errno == ENOTDIR)
                SetLastError(ERROR_PATH_NOT_FOUND);
            else
                detail::setLastErrorFromErrno(errno);
        }
        return folder_ != nullptr;
    };

    if (!detail::hasWildcards(pattern)) {
        // One entry: the exact name first, then a case-insensitive scan.
        const std::string exact = toUtf8(pattern);
        struct stat st {};
        // "." and ".." skip the direct stat, so they can only be found by the listing scan. When
        // the exact stat succeeds, the folder is never opened. The scan keeps only the first
        // case-insensitive match.
        if (pattern != L"." && pattern != L".." && detail::statEntry(detail::join(unixFolder_, exact), st)) {
            add(exact, pattern, DT_UNKNOWN, &st);
        } else {
            if (!openFolder())
                return false;
            while (dirent* entry = readdir(static_cast<DIR*>(folder_))) {
                std::wstring name = fromUtf8(entry->d_name);
                if (detail::equalsNoCase(name, pattern)) {
                    add(entry->d_name, std::move(name), entry->d_type);
                    break;
                }
            }
        }
    } else {
        if (!openFolder())
            return false;
        // Windows lists "." and ".." first, except at a drive's root.
        if (fullWindowsPath(folder).size() > 3) {
            // The drive-root test counts characters of the full path: "C:\" has three. The added
            // "." and ".." still have to match the pattern, and the real ones are skipped below so
            // neither appears twice.
            for (const char* dots : {".", ".."})
                if (matchesWildcard(pattern, fromUtf8(dots)))
                    add(dots, fromUtf8(dots), DT_DIR);
        }
        while (dirent* entry = readdir(static_cast<DIR*>(folder_))) {
            if (std::strcmp(entry->d_name, ".") == 0 || std::strcmp(entry->d_name, "..") == 0)
                continue;
            std::wstring name = fromUtf8(entry->d_name);
            if (matchesWildcard(pattern, name))
                add(entry->d_name, std::move(name), entry->d_type);
        }
    }
    // On success the folder stays open so that data() can look entries up through its descriptor;
    // an empty result closes it.
    if (entries_.empty()) {
        close();
        SetLastError(ERROR_FILE_NOT_FOUND);
        return false;
    }
    SetLastError(ERROR_SUCCESS);
    return true;
}

}  // namespace platform

namespace {

// A search owned by a handle, plus the index of the entry FindNextFileW returns next.
class FindObject : public platform::detail::KernelObject {
public:
    platform::FolderSearch search;
    size_t next = 0;
};

}  // namespace

using namespace platform;
using namespace platform::detail;

HANDLE FindFirstFileW(LPCWSTR lpFileName, LPWIN32_FIND_DATAW lpFindFileData) {
    if (!lpFileName || !lpFindFileData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    auto search = std::make_unique<FindObject>();
    // start has already set the last error, and the object, never registered, is destroyed on
    // return.
    if (!search->search.start(lpFileName))
        return INVALID_HANDLE_VALUE;
    *lpFindFileData = search->search.data(0);
    // Entry 0 is returned here, so the cursor starts at 1.
    search->next = 1;
    SetLastError(ERROR_SUCCESS);
    return registerHandle(std::move(search));
}

BOOL FindNextFileW(HANDLE hFindFile, LPWIN32_FIND_DATAW lpFindFileData) {
    auto* search = lookupHandleAs<FindObject>(hFindFile);
    // A null output buffer is also reported as an invalid handle.
    if (!search || !lpFindFileData) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (search->next >= search->search.size()) {
        SetLastError(ERROR_NO_MORE_FILES);
        return FALSE;
    }
    *lpFindFileData = search->search.data(search->next++);
    return TRUE;
}

BOOL FindClose(HANDLE hFindFile) {
    if (!lookupHandleAs<FindObject>(hFindFile)) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    releaseHandle(hFindFile);
    return TRUE;
}
