#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/text/strings.h"

namespace Zelk::Quorvane::WordSplitter {

/// Each character as a string of its own.
inline std::vector<std::string> SplitWord(std::string_view word) { return Engine::Text::Characters(word); }

}  // namespace Zelk::Quorvane::WordSplitter
