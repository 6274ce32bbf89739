// The runtime's low-level file functions that Windows programs take from <io.h>.
#pragma once

#include "win/WideRuntime.h"
