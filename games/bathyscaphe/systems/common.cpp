#include "games/bathyscaphe/systems/common.h"

#include <cmath>

#include "app/core/sound/sounds.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "games/bathyscaphe/components.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {

Vector2 ScreenToWorld(Vector2 screen) {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}).XY() : screen;
}

Vector2 ViewCentre() { return ScreenToWorld(Screen::Size() * 0.5f); }

Vector2 CameraPosition() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->transform->Position().XY() : Vector2::Zero();
}

Vector2 TurnClockwise(Vector2 v, float degrees) {
    const float radians = -degrees * Math::kDeg2Rad;
    const float c = std::cos(radians);
    const float s = std::sin(radians);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}

void PlayEffect(const Ref<AudioSource>& source, const std::shared_ptr<AudioClip>& clip) {
    if (!source) return;
    // The effects keep to the sound setting, as every other effect of the app does.
    source->mute = !Sounds::IsOn();
    if (source->mute) return;
    source->clip = clip;
    source->Play();
}

void PlayEffect(BathyscapheGameContext& context, Effect effect) {
    const Entity* sounds = context.soundsBathyscapheEntity();
    if (!sounds) return;
    std::shared_ptr<AudioClip> clip;
    switch (effect) {
        case Effect::Catching: clip = sounds->soundsBathyscapheCatching().value; break;
        case Effect::Chase: clip = sounds->soundsBathyscapheChase().value; break;
        case Effect::MechHands: clip = sounds->soundsBathyscapheMechHands().value; break;
        case Effect::SlideRight: clip = sounds->soundsBathyscapheSlideRight().value; break;
    }
    PlayEffect(sounds->soundsBathyscaphe().value, clip);
}

Ref<Animator> BathyscapheAnimator(BathyscapheGameContext& context) {
    const Entity* holder = context.animatorBathyscapheEntity();
    return holder ? holder->animatorBathyscaphe().animator : Ref<Animator>();
}

void TriggerBathyscaphe(BathyscapheGameContext& context, const std::string& trigger) {
    if (const Ref<Animator> animator = BathyscapheAnimator(context)) animator->SetTrigger(trigger);
}

void DescribeEntities(BathyscapheGameContext& context) {
    context.DescribeEntitiesWith([](const Entity& entity) -> std::string {
        if (entity.isBathyscaphe() && entity.hasSpeedBathyscaphe())
            return fmt::format("Bathyscaphe ({})", static_cast<long long>(std::trunc(entity.speedBathyscaphe().value)));
        if (entity.isGroupSpawnBubbles()) return "SpawnBubbleGroup";
        return {};
    });
}

double Now() { return Time::NowExact(); }

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
