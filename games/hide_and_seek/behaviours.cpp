/*
 * Gives the hide-and-seek scene its visible and audible responses: pulsing and fading silhouettes,
 * the pop, ring and stars of a character that sticks, the letter's reactions, the coloured
 * background and the final celebration. The behaviours are driven by the engine's lifecycle calls,
 * and the timed ones run as coroutines. Those that change colours fetch a material from the
 * renderer first and do nothing when there is none.
 */
#include "games/hide_and_seek/behaviours.h"

#include <cmath>
#include <numbers>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/sound/sounds.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/tools/random_service.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scene_object.h"
#include "engine/scene/scenes.h"
#include "games/hide_and_seek/constants.h"
#include "games/hide_and_seek/systems.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

using C = StringConstantsRiravav;
using Param = BasicAnimatorListener::ParamTypes;
using Reaction = BasicAnimatorListener::AnimatorEventData;

constexpr std::string_view kTexInfluence = "_TexInfluence";
constexpr std::string_view kOutlineSize = "_OutlineSize";

// The state goes in the name field, because a raw animation is named there just as a parameter
// would be. Leaving out the sound leaves the audio path empty.
Reaction Play(std::string state, std::string sound = {}) {
    return {.paramName = std::move(state), .paramType = Param::RawAnimation, .value = 1, .audioPath = std::move(sound)};
}

Reaction SetBool(std::string name, float value) {
    return {.paramName = std::move(name), .paramType = Param::Bool, .value = value};
}

// Gives null when the object has no renderer, so callers test the result before using it.
std::shared_ptr<Material> OwnMaterialOf(const SceneObject& object) {
    const Ref<Renderer> renderer = object.GetComponent<Renderer>();
    return renderer ? renderer->OwnMaterial() : nullptr;
}

}  // namespace

void ColorHighlighter::OnCreated() {
    _mat = OwnMaterialOf(*sceneObject);
    // Read at creation, before enabling overwrites the material's colour, so that disabling can
    // put it back.
    if (_mat) baseColor = _mat->GetColor();
}

void ColorHighlighter::OnEnabled() {
    if (!_mat) return;
    _silhouetteShader = kHighlightShader;
    _mat->SetShader(_silhouetteShader);
    // Fully transparent black stands for a first colour that was not set, and the pulse then
    // starts from the object's own colour.
    if (firstColor == Color(0, 0, 0, 0)) firstColor = baseColor;
    _mat->SetColor(firstColor);
    _mat->SetFloat(kTexInfluence, 0);
    _mat->SetFloat(kOutlineSize, 0);
}

void ColorHighlighter::OnDisabled() {
    if (!_mat) return;
    _mat->SetShader(_baseShader);
    _mat->SetColor(baseColor);
}

void ColorHighlighter::Update() {
    if (!_mat) return;
    _time += Time::Delta();
    const float pi = std::numbers::pi_v<float>;
    // The absolute sine keeps the blend between 0 and 1. The slow pulse repeats every 2 seconds
    // and the fast one every second: at 1 second the slow blend is at the second colour, while the
    // fast one is back at the first.
    const Color slow = Color::Lerp(firstColor, secondColor, std::abs(std::sin(_time * pi / 2)));
    const Color fast = Color::Lerp(firstColor, secondColor, std::abs(std::sin(_time * pi)));
    _mat->SetColor(_time < kSlowPulseSeconds ? slow : fast);
}

// The colour is remembered before its alpha is set to zero, because the fade reuses its red, green
// and blue.
void SilhouetteUnFader::Start() {
    _material = OwnMaterialOf(*sceneObject);
    if (!_material) return;
    _baseColor = _material->GetColor();
    _material->SetColor(Color(_baseColor.r, _baseColor.g, _baseColor.b, 0));
}

// Opacity grows by a fixed step per update, so the length of the fade depends on the frame rate.
// The flag puts the removal off to the next update, after the last colour has been written. Only
// this component is destroyed; the object stays.
void SilhouetteUnFader::Update() {
    if (_isDestroySelfNow) {
        Destroy(this);
        return;
    }
    if (_opacity > 0.95f) {
        _isDestroySelfNow = true;
        _opacity = 1;
    }
    _opacity += kStep;
    if (_material) _material->SetColor(Color(_baseColor.r, _baseColor.g, _baseColor.b, _opacity));
}

// Reads the real state in the hierarchy, not the stored flag, so it is false under an inactive
// parent even after being set to true.
bool SceneObjectToggler::enabled() const { return sceneObject->ActiveInHierarchy(); }

void SceneObjectToggler::enabled(bool value) {
    _enabled = value;
    sceneObject->SetActive(value);
}

void HideAndSeekCharacter::Stick() { Run(StickingRoutine(), "StickingRoutine"); }

// Each wait hands control back to the game: pop, pause, ring with stars, pause, then the stars are
// removed. Without a stars template it ends after the ring.
Task HideAndSeekCharacter::StickingRoutine() {
    PlayPopSound();
    co_await Seconds(waitForSecondsPop);
    PlaySoundRing();
    const Ref<SceneObject> stars = SpawnParticles();
    if (!stars) co_return;
    co_await Seconds(waitForSecondsAfterRing);
    // Tested again because the stars may have been destroyed while the coroutine was waiting.
    if (stars) Destroy(stars);
}

void HideAndSeekCharacter::PlayPopSound() {
    // A clip that is already set is kept; otherwise the default is loaded once and reused.
    if (!attachedClipPop) attachedClipPop = Resources::Load<AudioClip>(C::pathToAttachmentSoundPop);
    SoundController::Instance()->PlaySoundOneShot(attachedClipPop);
}

void HideAndSeekCharacter::PlaySoundRing() {
    if (!attachedClipRing) attachedClipRing = Resources::Load<AudioClip>(C::pathToAttachmentSoundRing);
    SoundController::Instance()->PlaySoundOneShot(attachedClipRing);
}

// The stars get the character's position once and are not made its child, so they do not follow
// it. An empty result means that the template or its copy could not be had.
Ref<SceneObject> HideAndSeekCharacter::SpawnParticles() {
    if (!starsParticles) starsParticles = Resources::LoadTemplate(C::pathParticlesStars);
    if (!starsParticles) return {};
    const Ref<SceneObject> stars = Instantiate(starsParticles);
    if (!stars) return {};
    stars->transform->SetPosition(transform->Position());
    stars->transform->SetLocalScale(stars->transform->LocalScale() * kStarsScale);
    return stars;
}

AnimatorListenerHideAndSeek::AnimatorListenerHideAndSeek() {
    // Each event maps to a list of groups, and each group to the reactions that belong together.
    // The bored event has four groups of one reaction; the stop event has one group of two, which
    // ends the jump loop and sets its ending.
    eventsReactionsData = {
        {C::letterBoredEvent,
         {{Play("IDLE_1", C::pathToLetterCuteBoredSound)},
          {Play("IDLE_2", C::pathToLetterCuteBoredSound)},
          {Play("IDLE_3", C::pathToLetterCuteBoredSound)},
          {Play("IDLE_DANCE", C::pathToLetterCuteBoredSound)}}},
        {C::letterGladEvent,
         {{Play("JOYFULL", C::pathToLetterCuteGlad1Sound)},
          {Play("JOYFULL", C::pathToLetterCuteGlad2Sound)},
          {Play("JOYFULL", C::pathToLetterCuteSurprisedSound)}}},
        {C::letterSadEvent,
         {{Play("WRONG", C::pathToLetterCuteSad1Sound)}, {Play("WRONG", C::pathToLetterCuteSad2Sound)}}},
        {C::letterStartJumpingEvent, {{SetBool("JUMP_MIDDLE", 2)}}},
        {C::letterStopMovingEvent, {{SetBool("JUMP_MIDDLE", 0), SetBool("JUMP_END", 1)}}},
        {C::letterWaveHandEvent, {{Play("INTRODUCE")}}},
        {C::letterTappedEvent, {{Play("DANCE_3")}}},
    };
}

void BackgroundGenerator::Describe(Type<BackgroundGenerator>& type) {
    type.Field("_transforms", &BackgroundGenerator::_transforms).Field("_colors", &BackgroundGenerator::_colors);
}

// Start must have registered the three collections first. The colour list needs an entry for every
// index that can be drawn, as at() throws beyond its end.
Color32 BackgroundGenerator::RandomColor(const std::vector<Color32>& colors) {
    Color32 color = colors.at(static_cast<std::size_t>(RandomService<int>::GetRandomObject(RandomColorsIndexKey)));
    const auto add = [](std::uint8_t channel, int amount) {
        // In C++ the remainder of a negative number is negative, so 256 is added before the second
        // one. A channel of 5 moved by -15 gives -10 and then 246; 240 moved by 34 gives 274 and
        // then 18.
        return static_cast<std::uint8_t>(((channel + amount) % 256 + 256) % 256);
    };
    color.a = add(color.a, RandomService<int>::GetRandomObject(RandomColorOpacityRangeKey));
    color.r = add(color.r, RandomService<int>::GetRandomObject(RandomColorRangeKey));
    color.g = add(color.g, RandomService<int>::GetRandomObject(RandomColorRangeKey));
    color.b = add(color.b, RandomService<int>::GetRandomObject(RandomColorRangeKey));
    return color;
}

void BackgroundGenerator::Start() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    const auto parameters = bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters())
                                      : std::shared_ptr<MinigameSceneParameters>();
    if (!parameters || _colors.empty()) return;
    const Ref<SceneObject> letter =
        App::Assets().Get<SceneObject>(BundleName::PrefabLetterSilhouettes, Text::ToUpper(parameters->Letter));
    if (!letter) return;
    // Done on the loaded letter before copying, so that the copies do not inherit an offset.
    letter->transform->SetPosition(Vector3::Zero());
    // Both ends are included: -15 to -1 gives fifteen values.
    const auto range = [](int from, int to) {
        std::vector<int> values;
        for (int value = from; value <= to; ++value) values.push_back(value);
        return values;
    };
    // The collections are kept by key outside this object, so each is added only if it is not
    // there already.
    if (!RandomService<int>::HasCollection(RandomColorRangeKey)) {
        RandomService<int>::AddCollection(range(-15, -1), RandomColorRangeKey);
    }
    if (!RandomService<int>::HasCollection(RandomColorOpacityRangeKey)) {
        RandomService<int>::AddCollection(range(-20, 34), RandomColorOpacityRangeKey);
    }
    if (!RandomService<int>::HasCollection(RandomColorsIndexKey)) {
        RandomService<int>::AddCollection(range(0, kBaseColours - 1), RandomColorsIndexKey);
    }
    for (const Ref<Transform>& place : _transforms) {
        if (!place) continue;
        const Ref<SceneObject> copy = Instantiate(letter, place);
        // The colour goes to the first child if there is one, otherwise to the copy itself.
        const Ref<Transform> body = copy->transform->ChildCount() > 0 ? copy->transform->GetChild(0) : copy->transform;
        if (const std::shared_ptr<Material> material = OwnMaterialOf(*body->sceneObject)) {
            material->SetColor(Color(RandomColor(_colors)));
        }
    }
}

void HideAndSeekFinal::Describe(Type<HideAndSeekFinal>& type) {
    type.Field("seconds", &HideAndSeekFinal::seconds)
        .Field("sound", &HideAndSeekFinal::sound)
        .Field("stars", &HideAndSeekFinal::stars);
}

// Runs at each enabling. The routine ends by switching its object off, so enabling it again
// replays the final.
void HideAndSeekFinal::OnEnabled() { Run(Play(), "Play"); }

Task HideAndSeekFinal::Play() {
    if (!sound.empty()) Sounds::PlaySound(Resources::Load<AudioClip>(sound));
    // The seated characters are the children of the containers beside this object.
    if (const Ref<Transform> preset = transform->Parent()) {
        for (int i = 0; i < preset->ChildCount(); ++i) {
            // This object is a child of the same parent and is passed over.
            if (preset->GetChild(i) == transform) continue;
            for (const Ref<ClipPlayer>& player : preset->GetChild(i)->GetComponentsInChildren<ClipPlayer>()) {
                player->Play("YES");
            }
        }
    }
    if (stars) stars->SetActive(true);
    // The glad event is one of those in the listener's table, where it leads to a joyful animation
    // with a sound.
    SendToLetter(C::letterGladEvent);
    co_await Seconds(seconds);
    sceneObject->SetActive(false);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
