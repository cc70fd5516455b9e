#pragma once

#include <string>

namespace Zelk::Drive {

/// Measures the app as it runs, drawing every frame on the renderer it has: the time from the process's start to its
/// first frame, each scene's load and its frames while the path's games are played, memory at its peak, over 200
/// scene changes and over ten minutes of scrolling the island map, and how much faster than real time a play-through
/// runs without drawing. Gives the table as Markdown.
std::string Bench();

}  // namespace Zelk::Drive
