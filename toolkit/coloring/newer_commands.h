#pragma once

namespace Zelk::ToolKit::Coloring::ScenarioCommands {

/// Registers "loadtex", "enddraw", "clear_tmp_saves", "pressbtn" and "gccollect" with the newer scenario library.
void RegisterNewerDrawingCommands();

}  // namespace Zelk::ToolKit::Coloring::ScenarioCommands
