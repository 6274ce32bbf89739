// The library browser's test fixture.
#include "LibraryTestSupport.h"

#include <stdlib.h>

#include <zcdbheaders.h>

#include "report/SignNamesAliases.h"

namespace librarytest {

void LibraryTest::SetUp() {
    cadtest::CadTest::SetUp();
    // Points per-user paths at a folder on the temporary drive; the last argument overwrites any
    // value already set.
    setenv("APPDATA", "C:\\Users\\u\\AppData\\Roaming", 1);
    // The alias table is unloaded both before and after each test, so aliases loaded by one test
    // never reach the next.
    SignNamesAliases::unload();
}

void LibraryTest::TearDown() {
    SignNamesAliases::unload();
    unsetenv("APPDATA");
    cadtest::CadTest::TearDown();
}

// Matches the APPDATA value plus the product folders, written without the drive letter and with
// forward slashes, as the drive helpers take them.
std::string LibraryTest::userFolder() { return "Users/u/AppData/Roaming/VORANT/Tavrix/2023"; }

void LibraryTest::makeUserFolder() const { drive.folder(userFolder()); }

void LibraryTest::files(std::initializer_list<const char*> relativePaths) const {
    // Each file gets the same four bytes, so it exists but is no drawing.
    for (const char* path : relativePaths)
        drive.write(path, "sign");
}

void LibraryTest::block(const wchar_t* name) {
    // The block holds a single line from the origin to (1,1).
    defineBlock(name, {new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(1, 1, 0))});
}

std::vector<std::wstring> entries(const CStringArray& list) {
    std::vector<std::wstring> result;
    for (INT_PTR i = 0; i < list.GetSize(); ++i)
        result.emplace_back(list.GetAt(i).GetString());
    return result;
}

void fill(CStringArray& list, std::initializer_list<const wchar_t*> texts) {
    for (const wchar_t* text : texts)
        list.Add(text);
}

}  // namespace librarytest
