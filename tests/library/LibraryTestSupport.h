// Test fixture of the library browser: a strict working drawing, a temporary drive C: and a
// per-user application-data folder on it, with helpers to lay out sign files.
#pragma once

#include <initializer_list>
#include <string>

#include "CadTestSupport.h"
#include "TempDrive.h"

#include <afxcoll.h>

namespace librarytest {

class LibraryTest : public cadtest::CadTest {
protected:
    void SetUp() override;
    void TearDown() override;

    /// Makes the per-user folder C:\Users\u\AppData\Roaming\VORANT\Tavrix\2023.
    void makeUserFolder() const;
    /// The per-user folder relative to the drive ("Users/u/AppData/Roaming/VORANT/Tavrix/2023").
    static std::string userFolder();
    /// Files (relative to the drive) with a few bytes each; folders of the paths are made.
    void files(std::initializer_list<const char*> relativePaths) const;
    /// A block definition named name in the working drawing.
    void block(const wchar_t* name);

    tavrix::test::TempDrive drive;
};

/// The elements of a string list, for comparisons.
std::vector<std::wstring> entries(const CStringArray& list);
/// A string list of the texts.
void fill(CStringArray& list, std::initializer_list<const wchar_t*> texts);

}  // namespace librarytest
