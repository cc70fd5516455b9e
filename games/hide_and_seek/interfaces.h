#pragma once

#include <string_view>

namespace Zelk::Quorvane::Games::HideAndSeek {

/// Something that can be switched on and off: a shadow's highlight, or the final scene's object.
class IToggleable {
public:
    virtual ~IToggleable() = default;
    virtual bool enabled() const = 0;
    virtual void enabled(bool value) = 0;
};

/// A playing character, as the game sees it once the child has brought it to its shadow.
class IHideAndSeekCharacter {
public:
    virtual ~IHideAndSeekCharacter() = default;
    virtual void Stick() = 0;
};

/// The screen side from which a character peeks out. The names, underscore included, end the characters' clip names
/// and the keys of their shuffle bags.
enum class Sides { _L = 0, _R = 1, _UF = 2, _DF = 3, _UL = 4, _UR = 5, _DL = 6, _DR = 7 };

constexpr std::string_view NameOf(Sides side) {
    switch (side) {
        case Sides::_L: return "_L";
        case Sides::_R: return "_R";
        case Sides::_UF: return "_UF";
        case Sides::_DF: return "_DF";
        case Sides::_UL: return "_UL";
        case Sides::_UR: return "_UR";
        case Sides::_DL: return "_DL";
        case Sides::_DR: return "_DR";
    }
    return "_L";
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
