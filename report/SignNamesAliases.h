// SignNamesAliases: the descriptions of the signs by block name, read from the library's
// "Alias.csv" once and shared by every object while the plug-in is loaded.
#pragma once

#include <afxstr.h>

#include <vector>

/// Questions about sign names. The tables are class-wide: the first asker loads them
/// (load when isLoaded is false) and unload empties them when the plug-in unloads.
class SignNamesAliases {
public:
    /// findText is what matchesFind looks for in the descriptions (empty for the report).
    explicit SignNamesAliases(const CString& findText = CString());

    /// Whether the sign file at path has a description that contains the find text, ignoring
    /// case, under a name equal to the file's title, ignoring case. Answered from an index of
    /// the table that is built again after each change of the table, so a question costs one
    /// lookup rather than a walk over every name.
    virtual bool matchesFind(const CString& filePath);
    /// The description stored under exactly that name (case-sensitive); empty text when there
    /// is none, and the name is then recorded with an empty description.
    virtual CString description(const CString& signName);
    /// The extra text (third field) under exactly that name; a missing name is recorded.
    virtual CString extraText(const CString& signName);

    /// matchesFind for a sign's title, with the find text given in upper case: for callers
    /// that ask about many signs with one text.
    static bool titleMatchesFind(const CString& title, const CString& upperFindText);
    /// The descriptions, in upper case, stored under names equal to title ignoring case; null
    /// when there are none. Valid until the table changes (see tableGeneration).
    static const std::vector<CString>* upperDescriptions(const CString& title);
    /// A number that changes with every change of the descriptions table.
    static unsigned tableGeneration();
    /// The same answer as matchesFind by walking the whole table, name by name, in key order.
    bool matchesFindByScan(const CString& filePath) const;

    /// True when the descriptions table is not empty.
    static bool isLoaded();
    /// Reads "Alias.csv" of the installation's signs folder into the tables.
    static void load();
    /// Reads the given alias file into the tables: every line "name;description[;extra]"
    /// (fields split at ";", empty fields vanish); lines with fewer than two fields are
    /// skipped; a later line for a name replaces the earlier one. A missing file adds nothing.
    static void load(const CString& aliasFile);
    /// Empties both tables (the plug-in's unload calls it).
    static void unload();

    CString findText;
};
