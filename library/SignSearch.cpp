// The find and the filter of the library dialog.
#include "library/SignSearch.h"

#include <shlwapi.h>

#include <vector>

#include "report/SignNamesAliases.h"
#include "support/FileEntry.h"
#include "support/UI_Path.h"
#include "support/UI_StringArray.h"

namespace {

void ensureAliasesLoaded() {
    if (!SignNamesAliases::isLoaded())
        SignNamesAliases::load();
}

/// The folder and title of a sign path as UI_Path gives them: the folder with backslashes
/// and its trailing one, the title as it stands.
struct SignParts {
    CString folder;
    CString title;
};

bool isSeparator(wchar_t ch) { return ch == L'\\' || ch == L'/'; }

SignParts partsOf(const CString& path) {
    // UI_Path reads a doubled backslash as one separator and "/" and "\" alike; the name is
    // the last non-empty component, the folder everything before it. A path written with
    // single backslashes only (nearly every path) is its own unified form.
    CString unified(path);
    if (path.Find(L'/') >= 0 || path.Find(L"\\\\") >= 0) {
        unified.Replace(L"\\\\", L"\\");
        unified.Replace(L'/', L'\\');
    }
    const wchar_t* text = unified.GetString();
    int end = unified.GetLength();
    while (end > 0 && isSeparator(text[end - 1]))
        --end;
    int start = end;
    while (start > 0 && !isSeparator(text[start - 1]))
        --start;
    const int nameLength = end - start;
    // The extension is the last run of characters between dots (trailing dots skipped); the
    // title is the name without it and one character before it, so a name without a dot
    // has an empty title.
    int extensionEnd = end;
    while (extensionEnd > start && text[extensionEnd - 1] == L'.')
        --extensionEnd;
    int extensionStart = extensionEnd;
    while (extensionStart > start && text[extensionStart - 1] != L'.')
        --extensionStart;
    const int titleLength = nameLength - 1 - (extensionEnd - extensionStart);
    SignParts parts;
    parts.folder = unified.Left(unified.GetLength() - nameLength);
    parts.title = titleLength > 0 ? unified.Mid(start, titleLength) : CString();
    return parts;
}

CString upperWindowsPath(const CString& path) {
    CString result = UI_Path(path).windowsPath();
    result.MakeUpper();
    return result;
}

}  // namespace

namespace {

/// A find's text is no search when it is empty or a single space.
bool isSearch(const CString& text) { return !text.IsEmpty() && text != L" "; }

/// The file-name pattern of a find's text.
CString findPattern(const CString& text) { return L"*" + text + L"*.dwg"; }

}  // namespace

void findSignFiles(const CString& libraryRoot, const CStringArray& blockNames, const CStringArray& userFolders,
                   const CString& text, CStringArray& result) {
    if (!isSearch(text))
        return;
    UI_StringArray names;
    names.Copy(blockNames);
    sortList(names);
    const CString pattern = findPattern(text);
    UI_StringArray found;
    findFiles(libraryRoot, pattern, found, true);
    filterContaining(names, text, found);
    const int folders = static_cast<int>(userFolders.GetSize());
    for (int i = 0; i < folders; ++i)
        findFiles(userFolders.GetAt(i), pattern, found, true);
    removeDuplicates(found);
    result.Append(found);
}

SignFinder::SignFinder(const CString& libraryRoot, const CStringArray& blockNames, const CStringArray& userFolders) {
    UI_StringArray names;
    names.Copy(blockNames);
    sortList(names);
    blockNames_.Copy(names);
    auto list = [](const CString& folder, Listing& listing) {
        // Every entry of the walk a find makes, each kept with where its name begins.
        findFiles(folder, L"*", listing.paths, true);
        const int count = static_cast<int>(listing.paths.GetSize());
        listing.nameStarts.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            listing.nameStarts.push_back(listing.paths.GetAt(i).ReverseFind(L'\\') + 1);
    };
    list(libraryRoot, library_);
    for (INT_PTR i = 0; i < userFolders.GetSize(); ++i) {
        userFolders_.push_back(std::make_unique<Listing>());
        list(userFolders.GetAt(i), *userFolders_.back());
    }
}

void SignFinder::match(const Listing& listing, const CString& pattern, CStringArray& found) const {
    const int count = static_cast<int>(listing.paths.GetSize());
    for (int i = 0; i < count; ++i) {
        const CString& path = listing.paths.GetAt(i);
        if (PathMatchSpecW(path.GetString() + listing.nameStarts[static_cast<size_t>(i)], pattern))
            found.Add(path);
    }
}

void SignFinder::find(const CString& text, CStringArray& result) const {
    if (!isSearch(text))
        return;
    const CString pattern = findPattern(text);
    UI_StringArray found;
    match(library_, pattern, found);
    filterContaining(blockNames_, text, found);
    for (const auto& folder : userFolders_)
        match(*folder, pattern, found);
    removeDuplicates(found);
    result.Append(found);
}

void filterSignPaths(const CStringArray& allSigns, const CString& selectedPath, const CString& text,
                     CStringArray& result) {
    // The parts of the signs are worked out once for the list and kept for the next call
    // (each keystroke filters the same list again); a changed list is worked out anew.
    struct Sign {
        CString path;
        CString title;
        CString upperTitle;
        int folder = 0;
        const std::vector<CString>* descriptions = nullptr;
    };
    static std::vector<Sign> signs;
    static std::vector<CString> upperFolders;
    static unsigned aliasGeneration = 0;
    const int count = static_cast<int>(allSigns.GetSize());
    bool same = static_cast<int>(signs.size()) == count;
    for (int i = 0; same && i < count; ++i)
        same = signs[static_cast<size_t>(i)].path == allSigns.GetAt(i);
    if (!same) {
        signs.clear();
        upperFolders.clear();
        signs.reserve(static_cast<size_t>(count));
        CString lastFolder;
        for (int i = 0; i < count; ++i) {
            SignParts parts = partsOf(allSigns.GetAt(i));
            if (upperFolders.empty() || parts.folder != lastFolder) {
                lastFolder = parts.folder;
                parts.folder.MakeUpper();
                upperFolders.push_back(parts.folder);
            }
            Sign sign;
            sign.path = allSigns.GetAt(i);
            sign.upperTitle = parts.title;
            sign.upperTitle.MakeUpper();
            sign.title = parts.title;
            sign.folder = static_cast<int>(upperFolders.size()) - 1;
            signs.push_back(sign);
        }
    }

    // Each sign's descriptions are looked up once per alias table.
    ensureAliasesLoaded();
    if (!same || aliasGeneration != SignNamesAliases::tableGeneration()) {
        for (Sign& sign : signs)
            sign.descriptions = SignNamesAliases::upperDescriptions(sign.title);
        aliasGeneration = SignNamesAliases::tableGeneration();
    }

    CString wanted(text);
    wanted.MakeUpper();
    const CString selected = upperWindowsPath(selectedPath);
    std::vector<char> inside(upperFolders.size());
    for (size_t i = 0; i < upperFolders.size(); ++i)
        inside[i] = upperFolders[i].Find(selected) >= 0;
    for (const Sign& sign : signs) {
        if (!inside[static_cast<size_t>(sign.folder)])
            continue;
        bool matches = sign.upperTitle.Find(wanted) >= 0;
        if (!matches && sign.descriptions) {
            for (const CString& description : *sign.descriptions)
                if (description.Find(wanted) >= 0) {
                    matches = true;
                    break;
                }
        }
        if (matches)
            result.Add(sign.path);
    }
}

void filterSignPathsByScan(const CStringArray& allSigns, const CString& selectedPath, const CString& text,
                           CStringArray& result) {
    CString wanted(text);
    wanted.MakeUpper();
    const CString selected = upperWindowsPath(selectedPath);
    const int count = static_cast<int>(allSigns.GetSize());
    for (int i = 0; i < count; ++i) {
        const CString& path = allSigns.GetAt(i);
        const CString folder = upperWindowsPath(UI_Path(path).folder());
        if (folder.Find(selected) < 0)
            continue;
        CString title = UI_Path(path).title();
        title.MakeUpper();
        if (title.Find(wanted) >= 0) {
            result.Add(path);
            continue;
        }
        SignNamesAliases aliases(text);
        ensureAliasesLoaded();
        if (aliases.matchesFindByScan(path))
            result.Add(path);
    }
}
