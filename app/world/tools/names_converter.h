#pragma once

#include <string>
#include <string_view>

namespace Zelk::Quorvane {

/// Turns a character's English name into the older one that its animation states still bear.
class NamesConverter {
public:
    /// Names are in capitals. An unknown one is logged, and gives a text that names no character.
    std::string GetOld(std::string_view newName) const;
};

}  // namespace Zelk::Quorvane
