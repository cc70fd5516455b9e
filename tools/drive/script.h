#pragma once

#include <string_view>

namespace Zelk::Drive {

/// Runs the lines of a script on the started app; `drive --help` lists the commands. An error names its line.
void RunScript(std::string_view text, std::string_view source = "script");

}  // namespace Zelk::Drive
