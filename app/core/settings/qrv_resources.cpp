/*
 * Loads the letter characters and shares them through two pointers that one load fills together.
 * Either getter starts that load if its own pointer is empty, so `Initialize` only moves the work
 * to an earlier moment. Ownership is shared: after `CleanUp`, a caller that still holds a pointer
 * keeps the old letters alive.
 */
#include "app/core/settings/qrv_resources.h"

#include "app/core/startup/app_hooks.h"

namespace Zelk::Quorvane::QrvResources {
namespace {

std::shared_ptr<const LetterContainer> cachedLetterCollection;
std::shared_ptr<const LiveLetterTable> cachedLiveLetters;

}  // namespace

void Initialize() { CacheLiveLetters(); }

void CacheLiveLetters() {
    CachedLetters letters = LetterLoader::CacheLetters(BundleName::PrefabLetterCharacters);
    cachedLetterCollection = std::move(letters.collection);
    cachedLiveLetters = std::move(letters.liveLetters);
}

std::shared_ptr<const LiveLetterTable> GetCachedLetters() {
    if (!cachedLiveLetters) CacheLiveLetters();
    return cachedLiveLetters;
}

std::shared_ptr<const LetterContainer> GetCachedLetterCollection() {
    if (!cachedLetterCollection) CacheLiveLetters();
    return cachedLetterCollection;
}

// Drops the old letters first, because that step also runs the hook for letters held elsewhere,
// and then loads at once instead of waiting for a getter.
void Reinitialize() {
    CleanUp();
    CacheLiveLetters();
}

void CleanUp() {
    // The bubbles game keeps its letter apart, and reads it anew from its next parameters.
    AppHooks::Run(AppHooks::Get().CleanUpLetterHolders);
    cachedLetterCollection.reset();
    cachedLiveLetters.reset();
}

}  // namespace Zelk::Quorvane::QrvResources
