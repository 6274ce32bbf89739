// Commands of the host program itself, beside those a plug-in registers.
#pragma once

namespace cadhost {

/// Registers the host's own commands (group "HOST"): SCALE.
void registerHostCommands();

}  // namespace cadhost
