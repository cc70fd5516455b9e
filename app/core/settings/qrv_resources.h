#pragma once

#include <memory>

#include "app/core/letters/letter_loader.h"

namespace Zelk::Quorvane {

/// The letter characters of the current language, so that every scene takes the same ones. A change of language drops
/// them, and the next scene that asks loads those of the new language.
namespace QrvResources {

void Initialize();
/// From the letter characters' bundle, which must have been cached.
void CacheLiveLetters();
std::shared_ptr<const LiveLetterTable> GetCachedLetters();
std::shared_ptr<const LetterContainer> GetCachedLetterCollection();
void Reinitialize();
void CleanUp();

}  // namespace QrvResources
}  // namespace Zelk::Quorvane
