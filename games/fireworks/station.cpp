/*
 * Runs a firework station from the opening of its scene to the end of its show. On creation the
 * station lifts itself, gathers its buttons from left to right and enlarges the camera's view
 * where needed; on start it fits the rockets with explosions and bodies. StartFinalPart lights the
 * fuses, each burnt fuse answers through StartFireworks, and the answer that finds no fuse burning
 * launches the rockets, once. The buttons and the toy in a letter's hand keep their own small
 * state and are driven through their interfaces.
 */
#include "games/fireworks/station.h"

#include <algorithm>

#include "app/world/contexts/contexts.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/levels.h"
#include "engine/animation/bones.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/scene/resources.h"
#include "games/fireworks/features.h"
#include "games/fireworks/older/show.h"
#include "games/fireworks/settings.h"
#include "games/shared/components.h"
#include "games/shared/scene_parts.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using ScriptsFromFireworksOld::Rocket;
using ScriptsFromFireworksOld::TriggerAnimation;
using ScriptsFromFireworksOld::Wick;

// Goes depth first, so the buttons come in the order of the hierarchy and the caller has to sort
// them. An inactive object ends the walk at that branch: a button below it is passed over even if
// it is active itself.
void CollectButtons(const Ref<Transform>& at, std::vector<Ref<Transform>>& found) {
    if (!at->sceneObject->ActiveSelf()) return;
    if (at->sceneObject->tag == FireworkBehaviour::buttonTag) found.push_back(at);
    for (const Ref<Transform>& child : at->Children()) CollectButtons(child, found);
}

}  // namespace

// The strings are the names by which the fields are known outside the code, so a field renamed in
// C++ keeps its string. rocketThatUsing is the one field not listed: it belongs to the running
// level, not to the template.
void PlatformParameters::Describe(Type<PlatformParameters>& type) {
    type.Field("letterSize", &PlatformParameters::letterSize)
        .Field("letterSizeInHorovod", &PlatformParameters::letterSizeInHorovod)
        .Field("letterSizeFinger", &PlatformParameters::letterSizeFinger)
        .Field("horovodPosition", &PlatformParameters::horovodPosition)
        .Field("baseOfObjects", &PlatformParameters::baseOfObjects)
        .Field("positionsOfLetters", &PlatformParameters::positionsOfLetters)
        .Field("rocketPrefabs", &PlatformParameters::rocketPrefabs)
        .Field("rocketBases", &PlatformParameters::rocketBases)
        .Field("buttonsOnPlatform", &PlatformParameters::buttonsOnPlatform)
        .Field("rocketPlatformObjects", &PlatformParameters::rocketPlatformObjects)
        .Field("Lamps", &PlatformParameters::Lamps)
        .Field("startRocketObjects", &PlatformParameters::startRocketObjects)
        .Field("wicks", &PlatformParameters::wicks)
        .Field("letterToButton", &PlatformParameters::letterToButton)
        .Field("letterToJump", &PlatformParameters::letterToJump)
        .Field("endCamSize", &PlatformParameters::endCamSize)
        .Field("cameraSizeLetter", &PlatformParameters::cameraSizeLetter)
        .Field("cameraPositionLetter", &PlatformParameters::cameraPositionLetter)
        .Field("cameraSizeRocket", &PlatformParameters::cameraSizeRocket)
        .Field("cameraPositionRocket", &PlatformParameters::cameraPositionRocket);
}

// A button.

void FireworkButtonBehaviour::OnCreated() { SetUp(); }

// Both OnCreated and the station call this, in whichever order they come; the flag lets the first
// call measure and the second return at once.
void FireworkButtonBehaviour::SetUp() {
    if (std::exchange(_measured, true)) return;
    const float height = BoundsTool::instance().GetBounds(transform).Size().y;
    // Local y scale for one world unit of height: a button 300 units high at scale 1 gives 1/300,
    // so 100 units of height are a scale of a third. A button without height gives 0 rather than a
    // division by zero.
    _scaleKof = height > 0 ? transform->LocalScale().y / height : 0;
    // The lamps are looked for beside the button, under the shared parent. Without them
    // _lightAnimation stays empty and no lamp animation plays, though the lamp sounds still do.
    if (const Ref<Transform> parent = transform->Parent()) {
        if (const Ref<Transform> lights = parent->Find("LIGHT_CONTROL")) _lightAnimation = lights->sceneObject;
    }
}

void FireworkButtonBehaviour::StartAnim() {
    // The flag is set even when there is no parent to animate, so Pushed() tells that the button
    // was pressed, not that the animation ran.
    if (std::exchange(_started, true)) return;
    if (const Ref<Transform> parent = transform->Parent())
        Older::Anim::PlayWithSound(parent->sceneObject, pushAnimation, 1, false, WrapMode::Default, 1, {}, true);
}

float FireworkButtonBehaviour::GetUpDot() const { return BoundsTool::instance().GetBounds(transform).Max().y; }

// Only the height changes, so a pressed button keeps its width.
void FireworkButtonBehaviour::SetYScale(float scale) {
    const Vector3 now = transform->LocalScale();
    transform->SetLocalScale({now.x, scale, now.z});
}

// The two tasks run side by side and both count the delay from this call, so lamps and sounds stay
// in step.
void FireworkButtonBehaviour::StartLights(float delay) {
    Run(StartLightsWithRandomDelay(delay));
    Run(StartLightSoundWithDelay(delay));
}

Task FireworkButtonBehaviour::StartLightsWithRandomDelay(float delay) {
    co_await Seconds(delay);
    if (_lightAnimation)
        Older::Anim::PlayWithSound(_lightAnimation, lampAnimation, 0.5f, false, WrapMode::Loop, 1, {}, true);
}

// Five sounds half a second apart, the first half a second after the lamps: a delay of 1 gives
// sounds at 1.5, 2, 2.5, 3 and 3.5 s.
Task FireworkButtonBehaviour::StartLightSoundWithDelay(float delay) {
    co_await Seconds(delay);
    for (int i = 0; i < 5; ++i) {
        co_await Seconds(0.5);
        Older::Audio::PlaySound(std::string_view(lampSound), 0.05f, 1);
    }
}

// The station.

FireworkBehaviour::FireworkBehaviour()
    : _calculateScreenSizeSystem(
          std::make_unique<Fireworks::RecalculateScreenSizeSystem>(Contexts::sharedInstance().game)) {}

// Defined here because the header only declares RecalculateScreenSizeSystem, and the unique_ptr
// needs the whole type to delete it.
FireworkBehaviour::~FireworkBehaviour() = default;

// A new width class needs a case here, one in BottomOf and its character in the list in OnCreated;
// otherwise the station counts as having no class.
float FireworkBehaviour::SizeOf(char first) {
    switch (first) {
        case '5': return 3200;
        case '4': return 2950;
        case '3': return 2800;
        default: return 0;
    }
}

float FireworkBehaviour::BottomOf(char first) {
    switch (first) {
        case '5': return -190;
        case '4': return -120;
        case '3': return -220;
        default: return 0;
    }
}

// The order matters: the station is lifted before its buttons are measured, and the buttons are
// gathered before ButtonsBottom asks for them. Without a main camera the buttons, fuses and sizes
// are still ready, and only the fitting of the view is left out.
void FireworkBehaviour::OnCreated() {
    // A screen twice as wide as high lifts the round dance; the station rises as far, or the file of letters would
    // walk over its bench and buttons.
    const float lift = Fireworks::LetterSize::LetterScreenUpOffset() -
                       Fireworks::LetterSize::LetterScreenUpOffsetKof * Fireworks::LetterSize::LetterStartSize();
    transform->SetPosition(transform->Position() + Vector3(0, lift, 0));
    std::vector<Ref<Transform>> found;
    CollectButtons(transform, found);
    for (const Ref<Transform>& button : found) {
        Ref<FireworkButtonBehaviour> behaviour = button->sceneObject->GetComponent<FireworkButtonBehaviour>();
        if (!behaviour) behaviour = button->sceneObject->AddComponent<FireworkButtonBehaviour>();
        behaviour->SetUp();
        _buttons.push_back(behaviour);
    }
    // From here on index 0 is the leftmost button, the order that GetButtons and Buttons hand out.
    // Buttons at the same x keep their order in the hierarchy.
    std::ranges::stable_sort(_buttons, {}, [](const Ref<FireworkButtonBehaviour>& b) { return b->GetPosition().x; });

    _parameters = GetComponent<PlatformParameters>();
    // The fuses that burn are those found below the station, not the wicks list of the parameters.
    for (const Ref<Wick>& wick : GetComponentsInChildren<Wick>()) _wicks.push_back(wick);

    for (const char first : {'5', '4', '3'}) {
        _sizes[first] = SizeOf(first);
        _botPozs[first] = BottomOf(first);
    }
    // An empty name gives a character that no class has, hence size 0.
    const char first = sceneObject->name.empty() ? '\0' : sceneObject->name.front();
    _size = _sizes.contains(first) ? _sizes[first] : 0;

    _mainCamera = Camera::Main();
    if (!_mainCamera) return;
    // Half the width less 500, scaled for the screen's shape, as a narrower screen needs a higher
    // view to show the same width. Class '5' gives 1600 - 500 = 1100 at an aspect of 1.77 and
    // about 1464 at 1.33. A station without a class gives a negative target and leaves the view
    // alone.
    const float target = (_size * 0.5f - 500) / _mainCamera->Aspect() * 1.77f;
    if (target >= 900) {
        _mainCamera->orthographicSize = target;
        _calculateScreenSizeSystem->Initialize();
    }
    // The file of letters walks along the bottom of the view, and the view's height alone sets how far below the
    // station that is: on a screen of 16:9 or wider a view of the scene's size set the heads of the tallest letters
    // against the bench and its buttons. The view is then made as much larger as keeps them below the bench.
    const float needed = LowestHeadRoom() - ButtonsBottom();
    // The size is half the view's height, so with the view centred on y 0 its bottom is at minus
    // the size. Buttons down to -200 and a head room of 800 need a size of 1000. The view only
    // grows here, so the width fitted above stays in sight.
    if (_mainCamera->orthographicSize < needed) {
        _mainCamera->orthographicSize = needed;
        _calculateScreenSizeSystem->Initialize();
    }
}

float FireworkBehaviour::LowestHeadRoom() {
    // The first letter enters higher than the rest of the file.
    const float walk = std::max(static_cast<float>(Fireworks::Statics::screenUpLetterOffset + 140),
                                Fireworks::LetterSize::LetterScreenUpOffset());
    // At a letter size of 0.65 the letter adds 540 * 0.65 = 351 and the bench 45, so 396 units
    // above the walking height.
    return walk + kTallestLetter * Fireworks::LetterSize::LetterStartSize() + kBenchBelowButtons;
}

// Measures each button's parent, which takes in the collar and lamps beside it. Starting from the
// station's own y gives an answer even without buttons, and the result is never above that y.
float FireworkBehaviour::ButtonsBottom() const {
    float bottom = transform->Position().y;
    for (const Ref<FireworkButtonBehaviour>& button : _buttons) {
        const Ref<Transform> slot = button->transform->Parent() ? button->transform->Parent() : button->transform;
        bottom = std::min(bottom, BoundsTool::instance().GetBounds(slot).Min().y);
    }
    return bottom;
}

float FireworkBehaviour::BotSize() {
    _botPos = GetBotSize();
    return _botPos;
}

// The table is filled in OnCreated; before that, and for a name without a class, the answer is 0.
float FireworkBehaviour::GetBotSize() {
    const char first = sceneObject->name.empty() ? '\0' : sceneObject->name.front();
    return _botPozs.contains(first) ? _botPozs[first] : 0;
}

std::vector<Ref<IFireworkButton>> FireworkBehaviour::GetButtons() {
    std::vector<Ref<IFireworkButton>> buttons;
    for (const Ref<FireworkButtonBehaviour>& button : _buttons) buttons.emplace_back(button.Get());
    return buttons;
}

void FireworkBehaviour::ChangeParent(Ref<Transform> newParent) { transform->SetParent(newParent, true); }

void FireworkBehaviour::Start() {
    if (!_parameters) return;
    for (const Ref<Rocket>& rocket : _parameters->rocketBases) {
        if (!rocket) continue;
        // A reference, so the bodies are drawn out of the parameters' own list and none is used
        // twice. With three bodies and five rockets the last two get an explosion but no body.
        auto& bodies = _parameters->rocketPrefabs;
        const int index = bodies.empty() ? -1 : Random::Range(0, static_cast<int>(bodies.size()));
        // Range leaves out its upper end, as the index above relies on, so this gives exp1 to
        // exp4.
        const int n = Random::Range(1, 5);
        if (const Ref<SceneObject> explosion =
                Resources::LoadTemplate(std::string(_expPath) + "exp" + std::to_string(n)))
            rocket->Explosion = Instantiate(explosion, rocket->transform)->transform;
        if (index < 0) continue;
        const Ref<SceneObject> body = bodies[static_cast<std::size_t>(index)];
        // Taken out before the check for null, so an empty entry is used up and cannot be drawn
        // again.
        bodies.erase(bodies.begin() + index);
        if (!body) continue;
        body->transform->SetParent(rocket->transform, false);
        body->transform->SetLocalPosition({});
        rocket->sceneObject->SetActive(true);
        body->SetActive(true);
    }
}

void FireworkBehaviour::StartFinalPart() {
    if (_isStarted) return;
    for (const Ref<Wick>& wick : _wicks) {
        // The fuse gets a plain pointer to the station, which therefore has to outlive the
        // burning.
        if (wick) wick->StartFire(this);
    }
    _isStarted = true;
    // Kept before StartFireworks can run, because that call ends this sound and puts the rockets'
    // sound in its place.
    _playSound = Older::Audio::PlaySound(std::string_view(cordSound), 1, 1, false, false);
    // A station without fuses goes straight to its rockets.
    if (_wicks.empty()) StartFireworks();
}

// Comes once for each burnt fuse: of three fuses the first two only start the flying sound anew,
// and the third finds none enabled and launches. A fuse must be disabled before it calls, or it
// would count itself as still burning.
void FireworkBehaviour::StartFireworks() {
    if (_playSound) _playSound->Destroy();
    _playSound = Older::Audio::PlaySound(std::string_view(flyingSound), 1, 1);
    const bool burning = std::ranges::any_of(_wicks, [](const Ref<Wick>& wick) { return wick && wick->Enabled(); });
    if (!burning && !std::exchange(_launched, true)) Run(StartRockets());
}

Task FireworkBehaviour::StartRockets() {
    if (_parameters) {
        for (const Ref<SceneObject>& shown : _parameters->startRocketObjects) {
            if (shown) shown->SetActive(true);
        }
    }
    co_await Seconds(0.3);
    if (const Ref<BlackScreenBehavior> black = BlackScreenBehavior::Instance()) black->EnableScreen(0);
    if (_mainCamera) {
        if (const auto shake = _mainCamera->GetComponent<ClipPlayer>()) shake->Play();
    }
    if (!_parameters || _parameters->rocketBases.empty()) co_return;
    // The path is drawn once, from the first rocket's curves, and given to all, so the rockets fly
    // the same variant. The others need at least as many curves as the first.
    const Ref<Rocket> first = _parameters->rocketBases.front();
    const int paths = first ? static_cast<int>(first->Curves.size()) : 0;
    const int variant = paths > 0 ? Random::Range(0, paths) : 0;
    const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
    const std::vector<std::string> syllable =
        level && level->hasLevelSyllable() ? level->levelSyllable().value : std::vector<std::string>();
    for (std::size_t i = 0; i < _parameters->rocketBases.size(); ++i) {
        const Ref<Rocket> rocket = _parameters->rocketBases[i];
        if (!rocket) continue;
        // Rockets take the syllable's letters in order: with "A", "T" and three rockets the third
        // gets an empty string.
        rocket->ToStart(rocket->transform, i < syllable.size() ? syllable[i] : std::string());
        rocket->variant = variant;
        for (const Ref<ClipPlayer>& clips : rocket->sceneObject->GetComponentsInChildren<ClipPlayer>()) clips->Play();
    }
}

// Letting go of the sound makes a second call harmless.
void FireworkBehaviour::DestroySound() {
    if (_playSound) _playSound->Destroy();
    _playSound.reset();
}

void FireworkBehaviour::FinishedFireworks() {
    const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
    if (level && !level->hasNextLevelLink()) Log::Info("FIREWORKS PROMO NOT!!! STARTED SHOW");
    Run(EnableSecondScreen());
}

Task FireworkBehaviour::EnableSecondScreen() {
    co_await Seconds(1);
    // The level is looked up after the wait, not carried across it, since the current level can
    // change within that second.
    if (LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity()) level->isFinishedFireworks(true);
    if (const Ref<TriggerAnimation> sweep = TriggerAnimation::Instance()) sweep->SetEnabled(false);
}

// The toy in a letter's hand.

void ObjectInHandBehaviour::Describe(Type<ObjectInHandBehaviour>& type) {
    type.Field("speed", &ObjectInHandBehaviour::speed)
        .Field("rotation", &ObjectInHandBehaviour::rotation)
        .Field("distance", &ObjectInHandBehaviour::distance);
}

void ObjectInHandBehaviour::Start() {
    transform->SetLocalPosition({});
    // With the local position at zero this is the hand's own world x, which tells the side of the
    // screen; the offset then differs for the right and the left side. An x of exactly 0 counts as
    // left.
    const float x = transform->Position().x;
    transform->SetLocalPosition(x > 0 ? Vector3(-92, -85, 0) : Vector3(118, -85, 0));
    transform->SetLocalEulerAngles({});
    transform->SetLocalScale(Vector3::One() * 1.4f);
    if (const Ref<Transform> parent = transform->Parent()) _armBound = parent->sceneObject->GetComponent<CcdSolver2D>();
}

// The arm's solver is let go first, then the toy leaves the hand, so it no longer follows the
// letter as it falls. The distance is copied, which keeps the setting itself unchanged.
void ObjectInHandBehaviour::StartAction() {
    if (_armBound) _armBound->weight = 0;
    _state = 1;
    _distanceUsing = distance;
    _directionRotate = Random::Range(-1.1f, 1.1f);
    transform->SetParent({}, true);
}

// Counted in frames, not seconds: 900 at 15 a frame is 60 frames of falling, and the next one
// destroys the toy. It drifts at most 1.5 sideways a frame and turns by at most 1.1 * 9 = 9.9, in
// the one direction drawn at the tap.
void ObjectInHandBehaviour::Update() {
    if (_state != 1 || type != ObjectKind::Fall) return;
    if (_distanceUsing > 0) {
        _distanceUsing -= speed;
        transform->SetPosition(transform->Position() + Vector3(speed * Random::Range(-0.1f, 0.1f), -speed, 0));
        transform->Rotate(Vector3(0, 0, 1), _directionRotate * rotation);
    } else {
        Destroy(sceneObject);
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
