/*
 * Finds the clip an object plays when idle, reports its length to whoever schedules it and plays
 * it from the beginning on request.
 */
#include "app/maps/shared/interactive_unit.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kNoClipSeconds = 1;

}  // namespace

void UniversalMapInteractiveUnit::Describe(Type<UniversalMapInteractiveUnit>& type) {
    type.Field("animationComponent", &UniversalMapInteractiveUnit::animationComponent)
        .Field("clipName", &UniversalMapInteractiveUnit::clipName);
}

void UniversalMapInteractiveUnit::Start() {
    // Found when the object starts, so that a unit added before its picture still finds the picture's clip.
    if (!animationComponent) animationComponent = GetComponentInChildren<ClipPlayer>(true);
    if (!animationComponent || animationComponent->IsPlaying()) return;
    clipName.clear();
    // The last state's name wins. A player without states leaves clipName empty, and Interact then
    // does nothing; one that was already playing keeps the name it was given.
    for (const auto& state : animationComponent->States()) clipName = state->name;
}

float UniversalMapInteractiveUnit::TimeIdleAnimation() const {
    if (!animationComponent) return kNoClipSeconds;
    const auto clip = animationComponent->GetClip(clipName);
    return clip ? clip->Length() : kNoClipSeconds;
}

void UniversalMapInteractiveUnit::Interact() {
    if (!animationComponent || clipName.empty()) return;
    // Without the rewind, a repeated request could carry on from the middle of the clip.
    animationComponent->Rewind(clipName);
    animationComponent->Play(clipName);
}

}  // namespace Zelk::Quorvane::Games::MapMain
