// CFileFind: a folder search with the class library's semantics over FindFirstFileW's listing.
#include <afx.h>
#include <afxfile.h>

#include "platform/FolderSearch.h"
#include "platform/Paths.h"

#include <cstring>

IMPLEMENT_DYNAMIC(CFileFind, CObject)

CFileFind::CFileFind() : m_pSearch(nullptr), m_nCurrent(-1) {}

// Destruction frees the listing through Close.
CFileFind::~CFileFind() { Close(); }

// Resets the cursor to -1, so the getters report nothing until FindNextFile runs again.
void CFileFind::Close() {
    delete m_pSearch;
    m_pSearch = nullptr;
    m_nCurrent = -1;
}

// The flags argument is ignored. A null pattern means "*.*", and a pattern of MAX_PATH characters
// or more fails with ERROR_BAD_ARGUMENTS.
BOOL CFileFind::FindFile(LPCWSTR name, DWORD) {
    Close();
    if (!name)
        name = L"*.*";
    else if (std::wcslen(name) >= MAX_PATH) {
        SetLastError(ERROR_BAD_ARGUMENTS);
        return FALSE;
    }
    m_pSearch = new platform::FolderSearch;
    if (!m_pSearch->start(name)) {
        // Close runs the search's destructor, so the error is saved and restored around it for the
        // caller's GetLastError.
        const DWORD error = GetLastError();
        Close();
        SetLastError(error);
        return FALSE;
    }
    // The root is the folder part of the pattern's full path.
    const std::wstring full = platform::fullWindowsPath(name);
    // For example, "C:\dir\*.txt" gives the root "C:\dir".
    const size_t cut = full.find_last_of(L"\\/");
    m_strRoot = CString(cut == std::wstring::npos ? full : full.substr(0, cut));
    return TRUE;
}

// Each call moves to the next entry and returns whether one more follows it. With three entries
// the calls return TRUE, TRUE, then FALSE while the third entry is current, and later calls stay
// on it. An empty listing leaves the cursor at -1.
BOOL CFileFind::FindNextFile() {
    if (!m_pSearch)
        return FALSE;
    const INT_PTR count = static_cast<INT_PTR>(m_pSearch->size());
    if (m_nCurrent + 1 < count)
        ++m_nCurrent;
    if (m_nCurrent + 1 < count)
        return TRUE;
    SetLastError(ERROR_NO_MORE_FILES);
    return FALSE;
}

CString CFileFind::GetFileName() const {
    return m_pSearch && m_nCurrent >= 0 ? CString(m_pSearch->name(static_cast<size_t>(m_nCurrent)).c_str()) : CString();
}

CString CFileFind::GetFilePath() const {
    CString path = m_strRoot;
    // A separator is added only when the root lacks one, so root "C:" with "a.txt" gives
    // "C:\a.txt".
    if (path.IsEmpty() || (path[path.GetLength() - 1] != L'\\' && path[path.GetLength() - 1] != L'/'))
        path += L'\\';
    path += GetFileName();
    return path;
}

CString CFileFind::GetFileTitle() const {
    const CString name = GetFileName();
    const int dot = name.ReverseFind(L'.');
    return dot < 0 ? name : name.Left(dot);
}

CString CFileFind::GetFileURL() const { return L"file://" + GetFilePath(); }

CString CFileFind::GetRoot() const { return m_strRoot; }

ULONGLONG CFileFind::GetLength() const {
    if (!m_pSearch || m_nCurrent < 0)
        return 0;
    const WIN32_FIND_DATAW& data = m_pSearch->data(static_cast<size_t>(m_nCurrent));
    // For example, high 1 and low 5 give 4294967301 bytes.
    return (static_cast<ULONGLONG>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

BOOL CFileFind::GetLastWriteTime(FILETIME* time) const {
    if (!m_pSearch || m_nCurrent < 0 || !time)
        return FALSE;
    *time = m_pSearch->data(static_cast<size_t>(m_nCurrent)).ftLastWriteTime;
    return TRUE;
}

BOOL CFileFind::IsDots() const {
    if (!IsDirectory())
        return FALSE;
    const std::wstring& name = m_pSearch->name(static_cast<size_t>(m_nCurrent));
    // Only entries named "." or ".." that are also folders count.
    return name == L"." || name == L".." ? TRUE : FALSE;
}

BOOL CFileFind::MatchesMask(DWORD mask) const {
    if (!m_pSearch || m_nCurrent < 0)
        return FALSE;
    const size_t index = static_cast<size_t>(m_nCurrent);
    // Folder, file and hidden are known from the listing; other attributes take a look-up.
    const DWORD attributes = (mask & ~platform::FolderSearch::kListedAttributes) == 0
                                 ? m_pSearch->listedAttributes(index)
                                 : m_pSearch->data(index).dwFileAttributes;
    // TRUE when any bit of the mask is set in the entry's attributes, not only when all of them
    // are.
    return attributes & mask ? TRUE : FALSE;
}
