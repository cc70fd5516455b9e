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
    // Where the source began its clip last. A tap's answer, the chase of the claw that it sends out and the whirr of
    // an arm that settles come within a few frames of each other, and each, taking the source's clip, ended the one
    // before it before much of it was heard: an effect of another clip plays over the one still playing instead, and
    // the same one starts afresh.
    static struct {
        const AudioSource* source = nullptr;
        int frame = -1;
    } begun;
    const int frame = Time::FrameCount();
    const bool begunNow = begun.source == source.Get() && begun.frame == frame;
    const bool playing = source->clip && source->IsPlaying() && (source->Time() > 0 || begunNow);
    if (playing && clip && clip != source->clip) {
        source->PlayOneShot(clip);
        return;
    }
    source->clip = clip;
    source->Play();
    begun = {source.Get(), frame};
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
