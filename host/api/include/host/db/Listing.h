// Entities as one line of text each: what cadhost's ".list" prints and session tests compare.
#pragma once

#include <string>
#include <vector>

#include "zcdbmain.h"

namespace host::db {

/// The entities of a block record (model space by default: the working drawing's), one line
/// each in drawing order: the type, then its main properties, e.g.
///   LINE layer=0 color=BYLAYER 0,0 -> 100,0
///   INSERT layer=0 color=BYLAYER E001 at 10,20 scale=60 rotation=0 CODE="E001"
/// Numbers have at most four decimals, trailing zeros dropped; texts are quoted.
ZCAD_PORT std::vector<std::wstring> entityListing(ZcDbObjectId blockRecord = ZcDbObjectId::kNull);

}  // namespace host::db
