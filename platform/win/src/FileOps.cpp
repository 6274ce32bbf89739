// File and folder operations of kernel32 and shlwapi over the mapped file system.
#include "FileInfo.h"
#include "WinInternal.h"
#include "platform/Paths.h"
#include "platform/Session.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

using namespace platform;
using namespace platform::detail;

namespace {

// Always returns FALSE, so callers can return it directly. A missing entry (ENOENT) with a known
// path is split by missingError into path-not-found or file-not-found, depending on whether the
// parent folder exists. Every other errno goes through the generic mapping.
BOOL failErrno(int error, const std::string& unixPath = {}) {
    if (error == ENOENT && !unixPath.empty())
        SetLastError(missingError(unixPath));
    else
        setLastErrorFromErrno(error);
    return FALSE;
}

// Drops trailing separators, then cuts after the last backslash, slash or colon.
// "C:\dir\File.TXT\" gives "File.TXT" and "C:name" gives "name", keeping the caller's spelling and
// case.
std::wstring lastComponent(std::wstring_view path) {
    while (!path.empty() && (path.back() == L'\\' || path.back() == L'/'))
        path.remove_suffix(1);
    const size_t cut = path.find_last_of(L"\\/:");
    return std::wstring(cut == std::wstring_view::npos ? path : path.substr(cut + 1));
}

// "/a/b" gives "/a", "/a" gives "/", and a name without any slash gives ".".
std::string parentOf(const std::string& unixPath) {
    const size_t slash = unixPath.rfind('/');
    if (slash == std::string::npos)
        return ".";
    return slash == 0 ? "/" : unixPath.substr(0, slash);
}

// Two stats name the same file when device and inode match, whatever path led to each.
bool sameFile(const struct stat& a, const struct stat& b) { return a.st_dev == b.st_dev && a.st_ino == b.st_ino; }

// Copies a regular file's bytes, permissions and modification time. On failure the
// partial target is removed and errno describes the failure.
bool copyContents(const std::string& from, const std::string& to, bool failIfExists) {
    const int in = open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return false;
    struct stat st {};
    if (fstat(in, &st) != 0) {
        const int e = errno;
        close(in);
        errno = e;
        return false;
    }
    // A folder cannot be copied as bytes, so it is refused with EACCES before any target exists.
    if (S_ISDIR(st.st_mode)) {
        close(in);
        errno = EACCES;
        return false;
    }
    // With O_EXCL an existing target makes open fail with EEXIST, and that file is left untouched
    // because the cleanup below is never reached; otherwise the target is truncated. Owner write
    // is added to the creation mode so that a read-only source still yields a target this function
    // can write to.
    const int out = open(to.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (failIfExists ? O_EXCL : O_TRUNC),
                         (st.st_mode & 0777) | S_IWUSR);
    if (out < 0) {
        const int e = errno;
        close(in);
        errno = e;
        return false;
    }
    std::vector<char> buffer(1 << 16);
    bool ok = true;
    for (;;) {
        const ssize_t n = read(in, buffer.data(), buffer.size());
        if (n == 0)
            break;
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        // write may store fewer bytes than asked, so the rest of each chunk is written until done
        // reaches n. EINTR on read or write retries without losing data.
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = write(out, buffer.data() + done, static_cast<size_t>(n - done));
            if (w < 0) {
                if (errno == EINTR)
                    continue;
                ok = false;
                break;
            }
            done += w;
        }
        if (!ok)
            break;
    }
    // errno is saved before fchmod, futimens and close can overwrite it, so the caller sees the
    // error of the copy itself.
    int e = errno;
    if (ok) {
        // After the bytes are in, the full source mode is applied, including the bits the creation
        // mode left out, along with the access and modification times. Failures of these two calls
        // are ignored.
        fchmod(out, st.st_mode & 07777);
        const struct timespec times[2] = {st.st_atim, st.st_mtim};
        futimens(out, times);
    }
    // A failing close turns an otherwise complete copy into a failure that carries close's errno.
    if (close(out) != 0 && ok) {
        ok = false;
        e = errno;
    }
    close(in);
    if (!ok) {
        // Only a target this call opened can reach here, so a failed copy leaves no partial file
        // behind.
        unlink(to.c_str());
        errno = e;
    }
    return ok;
}

}  // namespace

DWORD GetFileAttributesW(LPCWSTR lpFileName) {
    std::string path;
    if (!mapPath(lpFileName, path))
        return INVALID_FILE_ATTRIBUTES;
    struct stat st {};
    // stat follows links; lstat is the fallback, so a link that leads nowhere still reports
    // attributes instead of an error.
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0) {
        failErrno(errno, path);
        return INVALID_FILE_ATTRIBUTES;
    }
    // The name tested for the hidden attribute comes from the Windows path, not from the mapped
    // Unix path.
    return attributesFor(st, lastComponent(lpFileName));
}

BOOL GetFileAttributesExW(LPCWSTR lpFileName, GET_FILEEX_INFO_LEVELS fInfoLevelId, LPVOID lpFileInformation) {
    // Only the standard info level is accepted, and the output pointer must be non-null.
    if (fInfoLevelId != GetFileExInfoStandard || !lpFileInformation) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    std::string path;
    if (!mapPath(lpFileName, path))
        return FALSE;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
        return failErrno(errno, path);
    // The data is built exactly as for a folder search, and only the fields
    // WIN32_FILE_ATTRIBUTE_DATA has are copied across.
    WIN32_FIND_DATAW data;
    fillFindData(st, lastComponent(lpFileName), data);
    auto* info = static_cast<WIN32_FILE_ATTRIBUTE_DATA*>(lpFileInformation);
    info->dwFileAttributes = data.dwFileAttributes;
    info->ftCreationTime = data.ftCreationTime;
    info->ftLastAccessTime = data.ftLastAccessTime;
    info->ftLastWriteTime = data.ftLastWriteTime;
    info->nFileSizeHigh = data.nFileSizeHigh;
    info->nFileSizeLow = data.nFileSizeLow;
    return TRUE;
}

BOOL SetFileAttributesW(LPCWSTR lpFileName, DWORD dwFileAttributes) {
    std::string path;
    if (!mapPath(lpFileName, path))
        return FALSE;
    struct stat st {};
    if (stat(path.c_str(), &st) != 0)
        return failErrno(errno, path);
    // Only FILE_ATTRIBUTE_READONLY has an effect. Setting it clears all three write bits; clearing
    // it adds back only owner write. Example: 0664 with READONLY becomes 0444, and 0444 without it
    // becomes 0644. All other attribute bits are ignored.
    mode_t mode = st.st_mode & 07777;
    if (dwFileAttributes & FILE_ATTRIBUTE_READONLY)
        mode &= ~static_cast<mode_t>(S_IWUSR | S_IWGRP | S_IWOTH);
    else
        mode |= S_IWUSR;
    if (chmod(path.c_str(), mode) != 0)
        return failErrno(errno, path);
    return TRUE;
}

BOOL CreateDirectoryW(LPCWSTR lpPathName, LPSECURITY_ATTRIBUTES) {
    std::string path;
    if (!mapPath(lpPathName, path))
        return FALSE;
    // Security attributes are ignored, and the 0777 mode is reduced by the process umask. ENOENT
    // means a parent folder is missing, so it is reported as path-not-found rather than split by
    // failErrno.
    if (mkdir(path.c_str(), 0777) != 0) {
        if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            setLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

BOOL RemoveDirectoryW(LPCWSTR lpPathName) {
    std::string path;
    if (!mapPath(lpPathName, path))
        return FALSE;
    if (rmdir(path.c_str()) != 0) {
        // rmdir may report a non-empty folder as EEXIST or ENOTEMPTY. Only EEXIST is mapped here;
        // anything else goes through failErrno.
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else if (errno == EEXIST)
            SetLastError(ERROR_DIR_NOT_EMPTY);
        else
            failErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

BOOL DeleteFileW(LPCWSTR lpFileName) {
    std::string path;
    if (!mapPath(lpFileName, path))
        return FALSE;
    struct stat st {};
    // lstat lets a link be judged and removed as itself rather than its target. Links also skip
    // the read-only test below.
    if (lstat(path.c_str(), &st) != 0)
        return failErrno(errno, path);
    // Windows refuses folders and read-only files.
    if (S_ISDIR(st.st_mode) || (!S_ISLNK(st.st_mode) && !(st.st_mode & S_IWUSR))) {
        SetLastError(ERROR_ACCESS_DENIED);
        return FALSE;
    }
    if (unlink(path.c_str()) != 0)
        return failErrno(errno, path);
    return TRUE;
}

BOOL MoveFileExW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, DWORD dwFlags) {
    std::string from, to;
    if (!mapPath(lpExistingFileName, from) || !mapPath(lpNewFileName, to))
        return FALSE;
    struct stat fromStat {
    }, toStat{};
    // Both ends use lstat, so a link is moved as itself and an existing link at the target counts
    // as an existing target.
    if (lstat(from.c_str(), &fromStat) != 0)
        return failErrno(errno, from);
    const bool targetExists = lstat(to.c_str(), &toStat) == 0;
    // The rebuilt path joins the mapped parent with the caller's final name in UTF-8, so rename
    // gives the entry exactly the spelling that was asked for.
    if (targetExists && sameFile(fromStat, toStat)) {
        // A change of letter case only: the target resolved to the source itself.
        to = parentOf(to) + "/" + toUtf8(lastComponent(lpNewFileName));
        if (rename(from.c_str(), to.c_str()) != 0)
            return failErrno(errno, to);
        return TRUE;
    }
    int result;
    // After the folder and read-only checks pass, a plain rename replaces the target in one step.
    if (dwFlags & MOVEFILE_REPLACE_EXISTING) {
        // Windows replaces neither a folder nor a read-only file.
        if (targetExists && (S_ISDIR(toStat.st_mode) || !(toStat.st_mode & S_IWUSR))) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
        result = rename(from.c_str(), to.c_str());
    } else {
        // RENAME_NOREPLACE lets the kernel refuse an existing target with EEXIST. EINVAL or ENOSYS
        // mean the flag is unsupported there, and the fallback decides from the lstat taken above.
        result = renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
        if (result != 0 && (errno == EINVAL || errno == ENOSYS)) {
            // File systems without RENAME_NOREPLACE.
            if (targetExists) {
                errno = EEXIST;
                result = -1;
            } else {
                result = rename(from.c_str(), to.c_str());
            }
        }
    }
    if (result == 0)
        return TRUE;
    // A cross-device move (EXDEV) becomes copy then unlink, only for non-folders and only with
    // MOVEFILE_COPY_ALLOWED. The copy refuses an existing target unless replacing was allowed. If
    // unlinking the source fails, the copy stays in place and the call still reports failure.
    if (errno == EXDEV && (dwFlags & MOVEFILE_COPY_ALLOWED) && !S_ISDIR(fromStat.st_mode)) {
        if (!copyContents(from, to, !(dwFlags & MOVEFILE_REPLACE_EXISTING)))
            return failErrno(errno == EEXIST ? EEXIST : errno, to);
        if (unlink(from.c_str()) != 0)
            return failErrno(errno, from);
        return TRUE;
    }
    // ENOENT at this point is reported as path-not-found without checking which end is missing.
    if (errno == ENOENT)
        SetLastError(ERROR_PATH_NOT_FOUND);
    else
        setLastErrorFromErrno(errno);
    return FALSE;
}

BOOL MoveFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName) {
    // Moves without replacing an existing target, copying across devices when rename cannot.
    return MoveFileExW(lpExistingFileName, lpNewFileName, MOVEFILE_COPY_ALLOWED);
}

BOOL CopyFileW(LPCWSTR lpExistingFileName, LPCWSTR lpNewFileName, BOOL bFailIfExists) {
    std::string from, to;
    if (!mapPath(lpExistingFileName, from) || !mapPath(lpNewFileName, to))
        return FALSE;
    struct stat fromStat {
    }, toStat{};
    // stat follows links on both sides, so a link's target is what gets copied and compared.
    if (stat(from.c_str(), &fromStat) != 0)
        return failErrno(errno, from);
    if (stat(to.c_str(), &toStat) == 0) {
        if (bFailIfExists) {
            SetLastError(ERROR_FILE_EXISTS);
            return FALSE;
        }
        // Copying a file onto itself would truncate it before reading, so matching device and
        // inode are refused with a sharing violation. Folders and read-only targets are refused
        // with access denied.
        if (sameFile(fromStat, toStat)) {
            SetLastError(ERROR_SHARING_VIOLATION);
            return FALSE;
        }
        if (S_ISDIR(toStat.st_mode) || !(toStat.st_mode & S_IWUSR)) {
            SetLastError(ERROR_ACCESS_DENIED);
            return FALSE;
        }
    }
    // copyContents can still return EEXIST if a target appears between the check above and its
    // exclusive create.
    if (!copyContents(from, to, bFailIfExists)) {
        if (errno == EEXIST)
            SetLastError(ERROR_FILE_EXISTS);
        else if (errno == ENOENT)
            SetLastError(ERROR_PATH_NOT_FOUND);
        else
            setLastErrorFromErrno(errno);
        return FALSE;
    }
    return TRUE;
}

UINT GetTempFileNameW(LPCWSTR lpPathName, LPCWSTR lpPrefixString, UINT uUnique, LPWSTR lpTempFileName) {
    if (!lpPathName || !lpTempFileName) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    std::string folder;
    if (!mapPath(lpPathName, folder))
        return 0;
    struct stat st {};
    if (stat(folder.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) {
        SetLastError(ERROR_DIRECTORY);
        return 0;
    }
    // The name is built from the caller's own Windows path: the folder, a backslash if it lacks a
    // separator, up to three prefix characters, the number in upper-case hex, then ".tmp".
    std::wstring base(lpPathName);
    if (!base.empty() && base.back() != L'\\' && base.back() != L'/')
        base += L'\\';
    if (lpPrefixString)
        base += std::wstring_view(lpPrefixString).substr(0, 3);
    // At most four hex digits plus ".tmp" fit the 16-character buffer; 0x2A gives "2A.tmp".
    auto nameFor = [&](UINT number) {
        wchar_t hex[16];
        std::swprintf(hex, 16, L"%X.tmp", number);
        return base + hex;
    };
    auto store = [&](const std::wstring& name) -> bool {
        // The caller's buffer is taken to hold MAX_PATH characters, so a longer name fails instead
        // of being written.
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return false;
        }
        name.copy(lpTempFileName, name.size());
        lpTempFileName[name.size()] = L'\0';
        return true;
    };
    // A nonzero uUnique keeps only its low 16 bits and is used as is: no file is created and
    // nothing checks for an existing one. Example: 0x12345 gives "...\pre2345.tmp" and returns
    // 0x2345.
    if (uUnique != 0) {
        uUnique &= 0xFFFF;
        return store(nameFor(uUnique)) ? uUnique : 0;
    }
    // Otherwise numbers are tried from a start derived from the time and process id. The search
    // wraps through all 16-bit values and skips zero, which callers would read as failure.
    UINT start = static_cast<UINT>((std::time(nullptr) ^ getpid()) & 0xFFFF);
    for (UINT i = 0; i < 0x10000; ++i) {
        UINT number = (start + i) & 0xFFFF;
        if (number == 0)
            continue;
        const std::wstring name = nameFor(number);
        if (name.size() >= MAX_PATH) {
            SetLastError(ERROR_FILENAME_EXCED_RANGE);
            return 0;
        }
        const std::string unixName = toUnixPath(name);
        // O_EXCL makes the create itself the existence test, so a name is only returned for a file
        // this call created. EEXIST moves on to the next number, and any other error ends the
        // search. The created file is left empty and closed.
        const int fd = open(unixName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            close(fd);
            store(name);
            return number;
        }
        if (errno != EEXIST) {
            setLastErrorFromErrno(errno);
            return 0;
        }
    }
    // Every nonzero 16-bit number already names a file in that folder.
    SetLastError(ERROR_FILE_EXISTS);
    return 0;
}

DWORD GetTempPathW(DWORD nBufferLength, LPWSTR lpBuffer) {
    // TMPDIR is used when it is set and non-empty, otherwise /tmp. The result always ends in a
    // backslash.
    const char* tmp = std::getenv("TMPDIR");
    std::wstring path = toWindowsPath(tmp && *tmp ? tmp : "/tmp");
    if (path.empty() || path.back() != L'\\')
        path += L'\\';
    return copyOut(path, lpBuffer, nBufferLength);
}

DWORD GetCurrentDirectoryW(DWORD nBufferLength, LPWSTR lpBuffer) {
    return copyOut(fullWindowsPath(L"."), lpBuffer, nBufferLength);
}

BOOL SetCurrentDirectoryW(LPCWSTR lpPathName) {
    std::string path;
    if (!mapPath(lpPathName, path))
        return FALSE;
    if (chdir(path.c_str()) != 0) {
        // A path that exists but is not a folder gives ERROR_DIRECTORY; other failures are split
        // by failErrno.
        if (errno == ENOTDIR)
            SetLastError(ERROR_DIRECTORY);
        else
            failErrno(errno, path);
        return FALSE;
    }
    return TRUE;
}

DWORD GetFullPathNameW(LPCWSTR lpFileName, DWORD nBufferLength, LPWSTR lpBuffer, LPWSTR* lpFilePart) {
    if (!lpFileName || !*lpFileName) {
        SetLastError(ERROR_INVALID_NAME);
        return 0;
    }
    const std::wstring full = fullWindowsPath(lpFileName);
    const DWORD result = copyOut(full, lpBuffer, nBufferLength);
    // lpFilePart is set only when the returned count is below the buffer size and the path does
    // not end in a backslash. It then points into lpBuffer just after the last backslash, for
    // example at "b.txt" in "C:\a\b.txt".
    if (lpFilePart) {
        *lpFilePart = nullptr;
        if (result < nBufferLength && !full.empty() && full.back() != L'\\') {
            const size_t cut = full.find_last_of(L'\\');
            *lpFilePart = lpBuffer + (cut == std::wstring::npos ? 0 : cut + 1);
        }
    }
    return result;
}

BOOL PathFileExistsW(LPCWSTR pszPath) {
    if (!pszPath)
        return FALSE;
    return GetFileAttributesW(pszPath) != INVALID_FILE_ATTRIBUTES;
}

BOOL PathIsDirectoryW(LPCWSTR pszPath) {
    if (!pszPath)
        return FALSE;
    const DWORD attributes = GetFileAttributesW(pszPath);
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) ? TRUE : FALSE;
}

LPWSTR PathFindFileNameW(LPCWSTR pszPath) {
    if (!pszPath)
        return nullptr;
    // name moves past a backslash, slash or colon only when the next character is neither a
    // separator nor the end, so trailing separators stay with the last name. "C:\dir\file" gives
    // "file" and "C:\dir\" gives "dir\".
    const wchar_t* name = pszPath;
    for (const wchar_t* p = pszPath; *p; ++p)
        if ((*p == L'\\' || *p == L'/' || *p == L':') && p[1] && p[1] != L'\\' && p[1] != L'/')
            name = p + 1;
    return const_cast<LPWSTR>(name);
}

LPWSTR PathFindExtensionW(LPCWSTR pszPath) {
    if (!pszPath)
        return nullptr;
    // A separator or a space forgets any earlier dot, so only a dot in the last segment counts.
    // "a.tar.gz" gives ".gz", while "a.b\c" and "a.b c" give the empty string at the terminator.
    const wchar_t* dot = nullptr;
    const wchar_t* p = pszPath;
    for (; *p; ++p) {
        if (*p == L'\\' || *p == L'/' || *p == L' ')
            dot = nullptr;
        else if (*p == L'.')
            dot = p;
    }
    return const_cast<LPWSTR>(dot ? dot : p);
}

BOOL PathRemoveFileSpecW(LPWSTR pszPath) {
    if (!pszPath)
        return FALSE;
    // cut ends on the last backslash or slash: "C:\a\b" and "C:\a\" both become "C:\a".
    wchar_t* cut = nullptr;
    wchar_t* p = pszPath;
    for (; *p; ++p)
        if (*p == L'\\' || *p == L'/')
            cut = p;
    // With no separator the whole text is a file name and is cleared. A bare drive such as "C:"
    // stays and returns FALSE, and an empty string also returns FALSE.
    if (!cut) {
        if (pszPath[0] && pszPath[1] == L':' && pszPath[2] == L'\0')
            return FALSE;
        const bool changed = *pszPath != L'\0';
        *pszPath = L'\0';
        return changed;
    }
    // Keep the backslash of a root ("C:\", "\").
    if (cut == pszPath || (cut == pszPath + 2 && pszPath[1] == L':')) {
        // A root alone ("\" or "C:\") is left as is and returns FALSE, while "C:\dir" becomes
        // "C:\" and "\dir" becomes "\".
        if (cut[1] == L'\0')
            return FALSE;
        cut[1] = L'\0';
        return TRUE;
    }
    *cut = L'\0';
    return TRUE;
}

LPWSTR PathAddBackslashW(LPWSTR pszPath) {
    if (!pszPath)
        return nullptr;
    size_t length = std::wcslen(pszPath);
    // An empty string gets no backslash. The result points at the terminating null; nullptr means
    // adding one would reach MAX_PATH, and the buffer is left unchanged.
    if (length > 0 && pszPath[length - 1] != L'\\') {
        if (length + 1 >= MAX_PATH)
            return nullptr;
        pszPath[length++] = L'\\';
        pszPath[length] = L'\0';
    }
    return pszPath + length;
}

BOOL PathAppendW(LPWSTR pszPath, LPCWSTR pszMore) {
    if (!pszPath || !pszMore)
        return FALSE;
    // Leading backslashes of pszMore are dropped. One backslash is added only when pszPath is
    // non-empty, lacks a trailing backslash and pszMore has text, so "C:\a" with "\b" gives
    // "C:\a\b". A result of MAX_PATH or more leaves pszPath unchanged.
    while (*pszMore == L'\\')
        ++pszMore;
    std::wstring result(pszPath);
    if (!result.empty() && result.back() != L'\\' && *pszMore)
        result += L'\\';
    result += pszMore;
    if (result.size() >= MAX_PATH)
        return FALSE;
    result.copy(pszPath, result.size());
    pszPath[result.size()] = L'\0';
    return TRUE;
}
