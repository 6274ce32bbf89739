// The sign alias table.
#include "report/SignNamesAliases.h"

#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "frame/TavrixApp.h"
#include "support/FileEntry.h"
#include "support/UI_Path.h"
#include "support/UI_StringArray.h"

namespace {

/// Ordinal, case-sensitive order of the wide characters, over the whole text.
struct OrdinalLess {
    bool operator()(const CString& a, const CString& b) const { return a.Compare(b) < 0; }
};

using AliasTable = std::map<CString, CString, OrdinalLess>;

AliasTable& descriptions()
{
    static AliasTable table;
    return table;
}

AliasTable& extraTexts()
{
    static AliasTable table;
    return table;
}

/// Counts the changes of the descriptions table, so that the find index knows when it is stale.
unsigned& descriptionsGeneration()
{
    static unsigned generation = 0;
    return generation;
}

std::wstring wide(const CString& text)
{
    return std::wstring(text.GetString(), static_cast<size_t>(text.GetLength()));
}

/// The descriptions in upper case, grouped by the lower-case form of their names: names that
/// are equal ignoring case share one entry, so a title finds all of its descriptions at once.
class FindIndex {
public:
    const std::vector<CString>* descriptionsOf(const CString& title)
    {
        if (generation_ != descriptionsGeneration())
            rebuild();
        key_.assign(title.GetString(), static_cast<size_t>(title.GetLength()));
        for (wchar_t& ch : key_)
            ch = lowerCase(ch);
        const auto found = byName_.find(key_);
        return found == byName_.end() ? nullptr : &found->second;
    }

private:
    void rebuild()
    {
        byName_.clear();
        for (const auto& [name, text] : descriptions()) {
            std::wstring key = wide(name);
            for (wchar_t& ch : key)
                ch = lowerCase(ch);
            CString upper(text);
            upper.MakeUpper();
            byName_[key].push_back(upper);
        }
        generation_ = descriptionsGeneration();
    }

    /// The lower-case form the class library gives a character.
    static wchar_t lowerCase(wchar_t ch)
    {
        if (ch < 0x80)
            return ch >= L'A' && ch <= L'Z' ? static_cast<wchar_t>(ch + (L'a' - L'A')) : ch;
        CString one(ch);
        one.MakeLower();
        return one.GetAt(0);
    }

    unsigned generation_ = ~0u;
    std::wstring key_;  // the last title asked for, in lower case
    std::unordered_map<std::wstring, std::vector<CString>> byName_;
};

FindIndex& findIndex()
{
    static FindIndex index;
    return index;
}

}  // namespace

SignNamesAliases::SignNamesAliases(const CString& text) : findText(text)
{
}

bool SignNamesAliases::isLoaded()
{
    return !descriptions().empty();
}

void SignNamesAliases::load()
{
    TavrixApp app;
    load(app.signsDir + L"\\Alias.csv");
}

void SignNamesAliases::load(const CString& aliasFile)
{
    UI_StringArray lines;
    if (!FileEntry(aliasFile).readAnsiLines(lines))
        return;
    AliasTable& names = descriptions();
    AliasTable& extras = extraTexts();
    UI_StringArray fields;
    const int count = static_cast<int>(lines.GetSize());
    for (int i = 0; i < count; ++i) {
        splitText(lines.GetAt(i), L";", fields, false);
        if (fields.GetSize() < 2)
            continue;
        names[fields.GetAt(0)] = fields.GetAt(1);
        ++descriptionsGeneration();
        if (fields.GetSize() > 2)
            extras[fields.GetAt(0)] = fields.GetAt(2);
    }
}

void SignNamesAliases::unload()
{
    descriptions().clear();
    extraTexts().clear();
    ++descriptionsGeneration();
}

CString SignNamesAliases::description(const CString& signName)
{
    AliasTable& table = descriptions();
    const auto found = table.find(signName);
    if (found != table.end())
        return found->second;
    table.emplace(signName, CString());
    ++descriptionsGeneration();
    return CString();
}

CString SignNamesAliases::extraText(const CString& signName)
{
    return extraTexts()[signName];
}

bool SignNamesAliases::matchesFind(const CString& filePath)
{
    CString wanted(findText);
    wanted.MakeUpper();
    return titleMatchesFind(UI_Path(filePath).title(), wanted);
}

const std::vector<CString>* SignNamesAliases::upperDescriptions(const CString& title)
{
    return findIndex().descriptionsOf(title);
}

unsigned SignNamesAliases::tableGeneration()
{
    return descriptionsGeneration();
}

bool SignNamesAliases::titleMatchesFind(const CString& title, const CString& upperFindText)
{
    const std::vector<CString>* texts = findIndex().descriptionsOf(title);
    if (!texts)
        return false;
    for (const CString& upper : *texts)
        if (upper.Find(upperFindText) >= 0)
            return true;
    return false;
}

bool SignNamesAliases::matchesFindByScan(const CString& filePath) const
{
    const CString title = UI_Path(filePath).title();
    CString wanted(findText);
    wanted.MakeUpper();
    for (const auto& [name, text] : descriptions()) {
        // The name test comes first: it is the cheaper one and rules out nearly every entry.
        if (name.CollateNoCase(title) != 0)
            continue;
        CString upper(text);
        upper.MakeUpper();
        if (upper.Find(wanted) >= 0)
            return true;
    }
    return false;
}
