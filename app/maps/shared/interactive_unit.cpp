#include "app/maps/shared/interactive_unit.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr float kNoClipSeconds = 1;

}  // namespace

void UniversalMapInteractiveUnit::Describe(Type<UniversalMapInteractiveUnit>& type) {
    type.Field("animationComponent", &UniversalMapInteractiveUnit::animationComponent)
        .Field("clipName", &UniversalMapInteractiveUnit::clipName);
}

void UniversalMapInteractiveUnit::OnCreated() {
    if (!animationComponent) animationComponent = GetComponentInChildren<ClipPlayer>(true);
    if (clipName.empty() && animationComponent) {
        const auto states = animationComponent->States();
        if (!states.empty()) clipName = states.front()->name;
    }
}

float UniversalMapInteractiveUnit::TimeIdleAnimation() const {
    if (!animationComponent) return kNoClipSeconds;
    const auto clip = animationComponent->GetClip(clipName);
    return clip ? clip->Length() : kNoClipSeconds;
}

void UniversalMapInteractiveUnit::Interact() {
    if (!animationComponent || clipName.empty()) return;
    animationComponent->Rewind(clipName);
    animationComponent->Play(clipName);
}

}  // namespace Zelk::Quorvane::Games::MapMain
