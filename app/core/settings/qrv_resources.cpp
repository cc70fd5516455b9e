#include "app/core/settings/qrv_resources.h"

#include "app/core/startup/app_hooks.h"

namespace Zelk::Quorvane::QrvResources {
namespace {

CachedLetters cached;

}  // namespace

void Initialize() { CacheLiveLetters(); }

void CacheLiveLetters() { cached = LetterLoader::CacheLetters(BundleName::PrefabLetterCharacters); }

std::shared_ptr<const LiveLetterTable> GetCachedLetters() {
    if (!cached.liveLetters) CacheLiveLetters();
    return cached.liveLetters;
}

std::shared_ptr<const LetterContainer> GetCachedLetterCollection() {
    if (!cached.collection) CacheLiveLetters();
    return cached.collection;
}

void Reinitialize() {
    CleanUp();
    CacheLiveLetters();
}

void CleanUp() {
    // The bubbles game keeps its letter apart, and reads it anew from its next parameters.
    AppHooks::Run(AppHooks::Get().CleanUpLetterHolders);
    cached = {};
}

}  // namespace Zelk::Quorvane::QrvResources
