#pragma once

#include <string>
#include <vector>

#include "app/world/components/engine_types.h"
#include "app/world/components/hide_and_seek.h"

namespace Zelk::Quorvane::Games::SwimAndCatch {

/// Whether each coming letter is the level's: the first is, a wrong one is always followed by a right one, and never
/// three right ones come in a row.
class LettersQueue final : public Tracked, public HideAndSeek::ICharacterQueue {
public:
    /// The kinds of the letters made last and of the next: true for a right one.
    std::vector<bool> characterQue{true, false, true};

    /// The third element. Throws `RangeError` while there are two or fewer.
    bool isTopCharacterCorrect() const override;
    /// Not supported: throws `NotSupportedError`.
    std::string topCharacter() const override;
    /// Drops the first element, and refills when two or fewer are left.
    void Pop() override;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
