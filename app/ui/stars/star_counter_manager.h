#pragma once

#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// The child's total of stars, in "CollectedStars.sav" of the profile. Nothing else reads or writes that file.
namespace StarCounterManager {

/// Whether the file exists: a child who has earned stars before.
bool StarCollectionExist();
/// 0 without a file. A file that cannot be read is set aside and counts as 0.
int GetStarsCount();
/// Saves the total plus `starsCount` in place of the file.
void AddStars(int starsCount);

}  // namespace StarCounterManager
}  // namespace Zelk::Quorvane
