/*
 * Runs a window of bubbles in which a tap pops a bubble and can start its minigame.
 * GameRoomManager hangs the window on the camera, has it load the names for the current language
 * and then switches it on; GameRoom deals those names to the places of a setup and brings the
 * bubbles in pair by pair. A tap reaches two components on the bubble's core, one that pops it and
 * one that loads its scene. BubbleShaker shakes bubbles one at a time after a delay, and its
 * static flag also starts their idle drift. Closing pops what is left and waits until the room's
 * list is empty, so a popped bubble must leave that list.
 */
#include "app/maps/gameroom/bubbles_window.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "app/core/app.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/alphabet_system.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/sound/sounds.h"
#include "app/maps/gameroom/window_fitting.h"
#include "app/ui/menus/menu_manager.h"
#include "engine/base/enums.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "engine/tween/tweens.h"
#include "engine/ui/canvas.h"
#include "toolkit/core/configuration/data_path.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kListPath = "GameRoom/ListGames";
constexpr const char* kCore = "BUBBLES";
constexpr const char* kIconHolder = "BUTTON_ICON";
constexpr const char* kPop = "BUBBLES_DEATH";
constexpr const char* kPopSmall = "BUBBLES_DEATH_FOR_SMALL";
// The x positions of the setups are laid out for this aspect; OnEnabled stretches them by the real
// aspect divided by it.
constexpr float kDesignAspect = 1.77f;

bool LanguageHasSyllables() {
    return QuorvaneGlobalsManager::IsLanguageContainsSyllables(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
}

// Without loaded settings the answer is false, so the ABC games are filtered out.
bool DrawAbc() { return App::HasQuorvaneSettings() && App::QuorvaneSettings().modulesSettings.DrawABC; }

// With no main camera the design aspect stands in, which leaves positions unstretched and gives a
// size factor of 1.
float CameraAspect() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->Aspect() : kDesignAspect;
}

}  // namespace

// Reads the letter from the first piece that starts with 'p': "x=1;p=b" gives "B", and of a longer
// value only the first character counts. If that piece has no '=' or nothing after it, later
// pieces are not tried. Without a usable piece the letter is drawn at random from the alphabet,
// and an empty alphabet gives an empty string.
std::string BubbleGameLauncher::LetterOf(std::string_view additionalParameters) {
    for (const std::string& piece : Engine::Text::Split(additionalParameters, ';')) {
        if (!piece.starts_with('p')) continue;
        const auto equals = piece.find('=');
        if (equals == std::string::npos || equals + 1 == piece.size()) break;
        std::string_view rest = std::string_view(piece).substr(equals + 1);
        return Engine::Text::Encode(Engine::Text::ToUpper(Engine::Text::TakeCharacter(rest)));
    }
    const std::vector<std::string> alphabet = AlphabetSystemManager::GetAlphabet();
    return alphabet.empty() ? std::string() : alphabet[Random::Range(0, static_cast<int>(alphabet.size()))];
}

void LanguageListGames::Describe(Type<LanguageListGames>& type) {
    type.Field("language", &LanguageListGames::language).Field("listGames", &LanguageListGames::listGames);
}

void ListGamesJSON::Describe(Type<ListGamesJSON>& type) { type.Field("language", &ListGamesJSON::language); }

void BubbleDescription::Describe(Type<BubbleDescription>& type) {
    type.Field("position", &BubbleDescription::position)
        .Field("color", &BubbleDescription::color)
        .Field("gameName", &BubbleDescription::gameName)
        .Field("minigameLearningType", &BubbleDescription::minigameLearningType)
        .Field("sceneName", &BubbleDescription::sceneName)
        .Field("scale", &BubbleDescription::scale)
        .Field("particlesMaterial", &BubbleDescription::particlesMaterial)
        .Field("spawnOrderIndex", &BubbleDescription::spawnOrderIndex)
        .Field("SpawnPosition", &BubbleDescription::SpawnPosition);
}

void BubblesSetupData::Describe(Type<BubblesSetupData>& type) {
    type.Field("bubblesFirstLine", &BubblesSetupData::bubblesFirstLine)
        .Field("bubblesSecondLine", &BubblesSetupData::bubblesSecondLine)
        .Field("bubblesThirdLine", &BubblesSetupData::bubblesThirdLine)
        .Field("bubblesFourthLine", &BubblesSetupData::bubblesFourthLine);
}

// The scale shake: steps that swing back and forth about the rest scale, fading out, the last one at rest.
ScaleShake ScaleShake::Make(float duration, float strength, int vibrato, float startAngle, float randomness, bool flat,
                            bool fadeOut, int leastSteps) {
    // Duration times vibrato, cut to a whole number, but no fewer than leastSteps. ColliderShake
    // asks for 2.5 seconds at 3, so 7.5 becomes 7 steps.
    const int steps = std::max(leastSteps, static_cast<int>(duration * static_cast<float>(vibrato)));
    ScaleShake shake;
    float sum = 0;
    for (int i = 0; i < steps; ++i) {
        const float weight = fadeOut ? static_cast<float>(i + 1) / static_cast<float>(steps) * duration
                                     : duration / static_cast<float>(steps);
        shake.durations.push_back(weight);
        sum += weight;
    }
    // The weights grow with each step when fading out, so they must be scaled to fill exactly the
    // duration. For 7 steps over 2.5 seconds they add up to 10, and each is multiplied by 0.25:
    // the first step lasts about 0.09 seconds and the last 0.625.
    for (float& step : shake.durations) step = step * duration / sum;
    float stepStrength = strength;
    float angle = startAngle;
    for (int i = 0; i < steps; ++i) {
        // The offsets are relative to the rest scale, so a zero at the end brings the scale back
        // to where it began.
        if (i == steps - 1) {
            shake.offsets.push_back(Vector3::Zero());
            break;
        }
        // Turning by half a circle sends each swing to the other side, and the random part keeps
        // it off one line. From 90 degrees with a randomness of 90, the second step lies between
        // -180 and 0.
        if (i > 0) angle = angle - 180 + Random::Range(-randomness, randomness);
        const float radians = angle * std::numbers::pi_v<float> / 180;
        Vector3 offset{stepStrength * std::cos(radians), stepStrength * std::sin(radians), 0};
        if (!flat) offset = Quaternion::Euler({0, Random::Range(-randomness, randomness), 0}) * offset;
        shake.offsets.push_back(offset);
        if (fadeOut) stepStrength -= strength / static_cast<float>(steps);
    }
    return shake;
}

void BubbleBehaviour::Describe(Type<BubbleBehaviour>& type) {
    type.Field("GameName", &BubbleBehaviour::GameName)
        .Field("CanBeShakenByColliders", &BubbleBehaviour::CanBeShakenByColliders);
}

// SpawnBubble adds this component to the core, so the parent is the bubble's root. Idle moves
// shift the root while shakes scale the core, which lets both run at once without writing to the
// same transform.
void BubbleBehaviour::OnCreated() {
    transformParent = transform->Parent();
    rigidbody = transformParent ? transformParent->GetComponent<Rigidbody2D>() : GetComponent<Rigidbody2D>();
    animation = GetComponent<ClipPlayer>();
    collider = GetComponent<PolygonCollider2D>();
    if (transformParent) particleSystems = transformParent->sceneObject->GetComponentsInChildren<ParticleSystem>(true);
}

void BubbleBehaviour::Initialize(GameRoom& room, std::string gameName, Vector3 initialPosition,
                                 std::shared_ptr<AudioClip> sound) {
    gameRoom = &room;
    GameName = std::move(gameName);
    InitialPosition = initialPosition;
    BubblesSound = std::move(sound);
}

void BubbleBehaviour::Start() { Run(Flow()); }

// Idles frame by frame until the shaker's flag goes up, then makes one idle move after another.
// Gravity is taken off first, so that it does not pull on the body while the tweens move it.
Task BubbleBehaviour::Flow() {
    while (true) {
        if (BubbleShaker::IsShaking) {
            if (rigidbody && rigidbody->gravityScale != 0) rigidbody->gravityScale = 0;
            co_await Run(IdleMove());
        } else {
            co_await NextFrame();
        }
    }
}

Task BubbleBehaviour::IdleMove() {
    const bool horizontal = Random::Chance(0.5f);
    co_await Seconds(Random::Range(1.5f, 3.5f));
    if (!transformParent) co_return;
    // The position is read after the wait, since the bubble may have been pushed during it.
    const Vector3 at = transformParent->Position();
    const Vector3 out = horizontal ? at + Vector3{kIdleShift, 0, 0} : at + Vector3{0, kIdleShift, 0};
    (horizontal ? Tweens::MoveX(transformParent, out.x, kIdleSeconds)
                : Tweens::MoveY(transformParent, out.y, kIdleSeconds))
        .SetEase(Ease::InOutExpo);
    co_await Seconds(kIdleSeconds);
    // The parent can be destroyed during any of the waits, so it is tested again. The way back is
    // counted from where the bubble is now and not from the starting point, so a push it got
    // meanwhile is kept.
    if (!transformParent) co_return;
    (horizontal ? Tweens::MoveX(transformParent, transformParent->Position().x - kIdleShift, kIdleSeconds)
                : Tweens::MoveY(transformParent, transformParent->Position().y - kIdleShift, kIdleSeconds))
        .SetEase(Ease::InOutExpo);
    co_await Seconds(kIdleSeconds);
}

void BubbleBehaviour::OnCollisionEnter(const Collision& collision) {
    // ColliderShake takes the current scale as its rest scale. A shake begun in the middle of
    // another would remember a distorted scale and return to that.
    if (!CanBeShakenByColliders || IsShaking()) return;
    // Bubbles touching each other do not set off a shake; only other objects do.
    if (collision.sceneObject && collision.sceneObject->GetComponent<BubbleBehaviour>()) return;
    if (rigidbody) rigidbody->drag = GameRoom::kDragSettled;
    Run(ColliderShake());
}

Task BubbleBehaviour::ColliderShake() {
    const Vector3 before = transform->LocalScale();
    // Flat and fading: the first swing, at 90 degrees, adds 0.1 to the y scale alone, and each
    // later one is weaker by 0.1 / 7.
    const ScaleShake shake = ScaleShake::Make(2.5f, 0.1f, 3, 90, 90, true, true, 7);
    const Ref<Transform> self = transform;
    Tweens::Through([self] { return self->LocalScale(); }, [self](Vector3 scale) { self->SetLocalScale(scale); },
                    shake.offsets, shake.durations)
        .SetTarget(transform)
        .SetRelative(true);
    co_await Run(ShakeWait(false, before));
}

Task BubbleBehaviour::ShakerShake() {
    const Vector3 before = transform->LocalScale();
    // The wobble clip is looked for below the first grandchild; both child counts are tested
    // because GetChild is called for index 0 at each level. Without a clip player the bubble still
    // gets its scale shake.
    if (transform->ChildCount() > 0 && transform->GetChild(0)->ChildCount() > 0) {
        const Ref<ClipPlayer> wobble =
            transform->GetChild(0)->GetChild(0)->sceneObject->GetComponentInChildren<ClipPlayer>(true);
        if (wobble && wobble->ClipCount() > 0) {
            const Ref<ClipState> last = wobble->States().back();
            Log::Info("Bubble wobbles with " + last->name);
            wobble->Play(last->name);
        }
    }
    Tweens::ShakeScale(transform, 3, {.strength = 0.15f, .vibrato = 3, .randomness = 60, .fadeOut = true});
    co_await Run(ShakeWait(true, before));
}

// Holds the flag of the given kind up from the start of the hold to the end of the return. The
// closing tween sets the scale back to what it was before the shake, so the caller must read that
// scale before it starts its tween.
Task BubbleBehaviour::ShakeWait(bool byShaker, Vector3 scaleBefore) {
    (byShaker ? isShakingDueToShaker : isShakingDueToColliders) = true;
    co_await Seconds(kShakeHold);
    Tweens::Scale(transform, scaleBefore, kShakeReturn);
    co_await Seconds(kShakeReturn);
    (byShaker ? isShakingDueToShaker : isShakingDueToColliders) = false;
}

void BubbleBehaviour::OnPointerUpAsButton() {
    // Tested here as well as in Pop, so that a second tap on a popping bubble does not play the
    // sound again.
    if (popping_) return;
    Sounds::PlaySound(BubblesSound);
    Pop();
}

void BubbleBehaviour::Pop() {
    if (popping_) return;
    // Raised before the routine starts: a tap and the closing of the window can both ask for the
    // same bubble, and it must pop only once.
    popping_ = true;
    Run(PopRoutine());
}

Task BubbleBehaviour::PopRoutine() {
    // Both sides of the comparison are squared lengths of the root's scale. A root scaled to 0.5
    // on each axis gives 0.75 and one at 0.8 gives 1.92; if those are the only two, the first
    // plays the clip for small bubbles.
    const float squared = transformParent ? transformParent->LocalScale().SqrMagnitude() : 0.f;
    const bool small = gameRoom && std::abs(squared - gameRoom->SmallestScale()) < kSmallScaleTolerance;
    if (animation) animation->Play(small ? kPopSmall : kPop);
    co_await Seconds(kPopSeconds);
    for (const Ref<ParticleSystem>& particles : particleSystems) {
        if (!particles || particles->sceneObject->name.find("FF") != std::string::npos) continue;
        particles->sceneObject->SetActive(true);
        // Taken out of the bubble so that the particles outlive the core destroyed below; they get
        // their own time to live instead.
        particles->transform->SetParent({}, true);
        Destroy(particles->sceneObject, kParticleSeconds);
    }
    // GameRoomTurnOff::Close waits for this list to become empty, so without this step the window
    // would never finish closing.
    if (gameRoom) std::erase(gameRoom->BubbleBehaviours, Ref<BubbleBehaviour>(this));
    Destroy(sceneObject);
}

bool BubbleShaker::IsShaking = false;

void BubbleShaker::OnCreated() {
    gameRoom = GetComponent<GameRoom>();
    Routines.clear();
    bubbleBehaviours.clear();
}

void BubbleShaker::Start() { Routines.push_back(Run(PickRoutine())); }

void BubbleShaker::StopPicking() {
    for (const Routine& routine : Routines) routine.Stop();
}

Ref<BubbleBehaviour> BubbleShaker::Pick() {
    // Null means that the room is gone or has no bubbles left. The draw removes from the shaker's
    // own copy, so the room's list is not shortened by it.
    if (!gameRoom) return {};
    const std::vector<Ref<BubbleBehaviour>>& current = gameRoom->BubbleBehaviours;
    if (bubbleBehaviours.empty() || bubbleBehaviours.size() != current.size()) bubbleBehaviours = current;
    if (bubbleBehaviours.empty()) return {};
    const std::size_t index = Random::Index(bubbleBehaviours.size());
    const Ref<BubbleBehaviour> picked = bubbleBehaviours[index];
    bubbleBehaviours.erase(bubbleBehaviours.begin() + static_cast<std::ptrdiff_t>(index));
    return picked;
}

// Waits out the room's delay, then raises the flag that BubbleBehaviour::Flow polls. From then on
// the shaker is in charge of the shaking, so collisions stop causing it. The loop ends by itself
// when the last bubble has left the room's list.
Task BubbleShaker::PickRoutine() {
    co_await Seconds(gameRoom ? gameRoom->TimeBeforeShake : 0.f);
    IsShaking = true;
    if (!gameRoom) co_return;
    for (const Ref<BubbleBehaviour>& bubble : gameRoom->BubbleBehaviours) {
        if (bubble) bubble->CanBeShakenByColliders = false;
    }
    while (gameRoom && !gameRoom->BubbleBehaviours.empty()) {
        const Ref<BubbleBehaviour> bubble = Pick();
        if (!bubble) {
            // A bubble that popped while the bag held it is passed over at once.
            co_await NextFrame();
            continue;
        }
        // Waiting for the whole shake, with its hold and return, keeps this routine from having
        // two bubbles shaking at the same time.
        co_await bubble->Run(bubble->ShakerShake());
        co_await Seconds(Random::Range(kPauseMin, kPauseMax));
    }
}

void BubbleGameLauncher::Initialize(GameRoom& room, const std::string& name, MinigameLearningType learningType,
                                    std::string scene) {
    gameRoom = &room;
    // Splits the name at its first colon: "Name:p=a" becomes the game "Name" with the parameters
    // "p=a". Without a colon the whole text is the game's name and the parameters are empty.
    const auto colon = name.find(':');
    gameName = name.substr(0, colon);
    additionalParameters = colon == std::string::npos ? std::string() : name.substr(colon + 1);
    minigameLearningType = learningType;
    sceneName = std::move(scene);
}

void BubbleGameLauncher::OnPointerUpAsButton() {
    // One launch per window: once a bubble has started its game, later taps only pop their bubbles.
    if (!gameRoom || gameRoom->IsBusy()) return;
    const std::optional<SceneName> scene = ParseEnum<SceneName>(sceneName);
    if (!scene) {
        Log::Warning(fmt::format("The game room has no game scene '{}'", sceneName));
        return;
    }
    // Set only after the scene name has been recognised, so a bubble with an unknown scene does
    // not block the launches of the others.
    gameRoom->SetBusy();
    const SceneName source = Scenes::Active().name == "QuorvaneMap" ? SceneName::DefaultMainMap : SceneName::GameRoom;
    std::string element;
    if (minigameLearningType == MinigameLearningType::Syllables) {
        element = SyllableLearningSystem::GetUnlearnedFamily();
    } else {
        element = LetterOf(additionalParameters);
    }
    // The index passed on is the bubble's place in the order of spawning, or 0 if this launcher is
    // not in the list.
    const auto& launchers = gameRoom->gameLaunchers;
    const auto place = std::find_if(launchers.begin(), launchers.end(),
                                    [this](const Ref<BubbleGameLauncher>& launcher) { return launcher.Get() == this; });
    const int index = place == launchers.end() ? 0 : static_cast<int>(place - launchers.begin());
    // As from the game room's own places, a launch outside the learning flow carries no full game name.
    App::Navigator().LoadScene(std::make_shared<GameRoomMinigameSceneParameters>(
        *scene, source, "", additionalParameters, index, std::move(element)));
}

void GameRoomTurnOff::Describe(Type<GameRoomTurnOff>& type) {
    type.Field("gameRoomManager", &GameRoomTurnOff::gameRoomManager)
        .Field("gameRoom", &GameRoomTurnOff::gameRoom)
        .Field("bubbleShaker", &GameRoomTurnOff::bubbleShaker)
        .Field("aspect", &GameRoomTurnOff::aspect);
}

void GameRoomTurnOff::OnCreated() {
    const float s = ResolutionScale::ScaleFor(CameraAspect() / aspect);
    startScale = {s * ResolutionScale::kBaseScale.x, s * ResolutionScale::kBaseScale.y, s};
    // Hidden by a zero scale until ShowButton, which GameRoom calls when the last pair has been
    // spawned.
    transform->SetLocalScale(Vector3::Zero());
}

void GameRoomTurnOff::OnEnabled() {
    pressed = false;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    // Viewport x 0 and y 1 is the upper left corner, so the button keeps to it at any aspect. The
    // local z is then set to 0 to keep the button in its parent's plane.
    const Vector3 corner = camera->ViewportToWorldPoint({0, 1, 0});
    transform->SetPosition(Vector3{corner.x, corner.y, camera->transform->Position().z} + kCornerOffset);
    const Vector3 local = transform->LocalPosition();
    transform->SetLocalPosition({local.x, local.y, 0});
}

void GameRoomTurnOff::ShowButton() {
    shown_ = true;
    Tweens::Scale(transform, startScale, kScaleSeconds).SetEase(Ease::OutBack);
}

// Before the button has come the bubbles are still rising, and a touch could not close the window either.
void GameRoomTurnOff::BackKey() {
    if (shown_) ButtonPush();
}

void GameRoomTurnOff::ButtonPush() {
    if (pressed) return;
    DoAction();
    Sounds::PlayClick();
    transform->SetLocalScale({0.9f * startScale.x, 0.9f * startScale.y, startScale.z});
}

void GameRoomTurnOff::ButtonRelease() {
    // After a push the button is shrinking to nothing as the window closes, and growing it on
    // release would work against that.
    if (!pressed) Tweens::Scale(transform, startScale, kScaleSeconds).SetEase(Ease::OutBack);
}

void GameRoomTurnOff::DoAction() {
    pressed = true;
    Run(Close());
    Tweens::Scale(transform, Vector3::Zero(), kScaleSeconds).SetEase(Ease::InBack);
}

Task GameRoomTurnOff::Close() {
    pressed = true;
    // Stopped before the popping starts, so that no new shake is begun on a bubble about to go.
    if (bubbleShaker) bubbleShaker->StopPicking();
    if (gameRoom) {
        // A copy, because each pop takes its bubble out of the room's list while this loop is
        // still waiting between pops. A bubble in the copy may already be gone through a tap,
        // hence the test before Pop.
        std::vector<Ref<BubbleBehaviour>> remaining = gameRoom->BubbleBehaviours;
        Random::Shuffle(remaining);
        for (const Ref<BubbleBehaviour>& bubble : remaining) {
            co_await Seconds(kPopInterval);
            if (bubble) bubble->Pop();
        }
    }
    for (IFader* fader : ScenesFaders()) fader->FadeOut();
    const Ref<GameRoom> room = gameRoom;
    // Pop only starts a routine, so the last bubbles are still playing their clips here. The wait
    // also ends if the room itself has gone.
    co_await Until([room] { return !room || room->BubbleBehaviours.empty(); });
    co_await Seconds(kCloseDelay);
    // The session is ended and the listeners are told before the window's objects are destroyed,
    // which must stay the last step.
    GameRoomManager::SetGameRoomSessionInProgress(false);
    if (gameRoomManager) {
        gameRoomManager->WindowClosed.Raise(*gameRoomManager);
        gameRoomManager->SetIsActive(false);
    }
    if (room && room->transform->Parent()) Destroy(room->transform->Parent()->sceneObject);
}

int GameRoom::BubblesCount = 20;

void GameRoom::Describe(Type<GameRoom>& type) {
    type.Field("gameNames", &GameRoom::gameNames)
        .Field("minigamesData", &GameRoom::minigamesData)
        .Field("defaultSetupData", &GameRoom::defaultSetupData)
        .Field("shortSetupData", &GameRoom::shortSetupData)
        .Field("bubbleTemplate", &GameRoom::bubbleTemplate)
        .Field("exitButton", &GameRoom::exitButton)
        .Field("bubbleSound", &GameRoom::bubbleSound);
}

// Size factor for the bubbles by screen shape: 16:9 (1.78) gives 1, 16:10 gives 0.97, 4:3 (1.33)
// gives 0.85 and 2:1 or wider gives 1.2.
float GameRoom::AspectFactor(float aspect) {
    if (aspect >= 2) return 1.2f;
    if (aspect >= 1.65f) return 1;
    if (aspect >= 1.45f) return 0.97f;
    if (aspect >= 1.29f) return 0.85f;
    return 1;
}

// Keeps the order of the names. For a language without syllables a name goes if its record is of
// the syllable type or if it contains "Puzzle"; the second test works even without a table. A name
// without a record is otherwise kept.
std::vector<std::string> GameRoom::FilterNames(const std::vector<std::string>& names, const MinigamesData* data,
                                               bool languageHasSyllables, bool drawAbc) {
    std::vector<std::string> kept;
    for (const std::string& name : names) {
        if (!drawAbc && name.find("ABC") != std::string::npos) continue;
        if (!languageHasSyllables) {
            const MinigameData* record = data ? data->GetDataByName(name) : nullptr;
            if (record && record->MinigameLearningType == MinigameLearningType::Syllables) continue;
            if (name.find("Puzzle") != std::string::npos) continue;
        }
        kept.push_back(name);
    }
    return kept;
}

// Returns a squared length, not a scale, to be compared with SqrMagnitude as PopRoutine does; -1
// means there are no bubbles. Roots stay in the list after their cores have popped, so they still
// count.
float GameRoom::SmallestScale() const {
    float smallest = -1;
    for (const Ref<SceneObject>& bubble : Bubbles) {
        if (!bubble) continue;
        const float squared = bubble->transform->LocalScale().SqrMagnitude();
        if (smallest < 0 || squared < smallest) smallest = squared;
    }
    return smallest;
}

void GameRoom::OnCreated() {
    gameNames = FilterNames(gameNames, minigamesData.get(), LanguageHasSyllables(), DrawAbc());
    // The same language test chooses between the default and the short setup in OnEnabled; the two
    // choices must stay in step.
    BubblesCount = LanguageHasSyllables() ? 20 : 14;
    TimeBeforeShake = ShakeDelay(BubblesCount);
    Bubbles.clear();
    BubbleBehaviours.clear();
}

// Must run before OnEnabled deals the names, which is why ShowMenu calls it before activating the
// window. A matching entry replaces the whole list of names; with no file or no match the present
// names stay.
void GameRoom::Initialize(Ref<GameRoomManager> manager) {
    const std::string language = EnumName(QuorvaneGlobalsManager::GetCurrentLaunguage(true));
    const auto list = DataPathStringExtension::LoadFromStreamingAssets<ListGamesJSON>(kListPath);
    if (list) {
        for (const LanguageListGames& entry : list->language) {
            if (entry.language == language) gameNames = entry.listGames;
        }
    } else {
        Log::Warning("The game room has no list of games");
    }
    gameRoomManager = manager;
    gameLaunchers.clear();
    if (exitButton) exitButton->gameRoomManager = std::move(manager);
}

void GameRoom::OnEnabled() {
    Bubbles.clear();
    BubbleBehaviours.clear();
    const std::shared_ptr<BubblesSetupData> setup = LanguageHasSyllables() ? defaultSetupData : shortSetupData;
    if (setup) {
        bubblesFirstLine = BubblesSetupData::GetNewLineInstance(setup->bubblesFirstLine);
        bubblesSecondLine = BubblesSetupData::GetNewLineInstance(setup->bubblesSecondLine);
        bubblesThirdLine = BubblesSetupData::GetNewLineInstance(setup->bubblesThirdLine);
        bubblesFourthLine = BubblesSetupData::GetNewLineInstance(setup->bubblesFourthLine);
    }
    for (IFader* fader : ScenesFaders()) fader->FadeIn();
    bubblesData.clear();
    for (const auto* line : {&bubblesFirstLine, &bubblesSecondLine, &bubblesThirdLine, &bubblesFourthLine})
        bubblesData.insert(bubblesData.end(), line->begin(), line->end());
    // A list shorter than the setup would leave records without a game: the names are dealt round again.
    for (std::size_t k = 0; k < bubblesData.size() && !gameNames.empty(); ++k)
        bubblesData[k].gameName = gameNames[k % gameNames.size()];
    // The names were dealt in the order of the lines, before this sort, so a bubble's game goes
    // with its place in the setup and not with its turn to appear. Records with equal indices keep
    // the order of the lines.
    std::ranges::stable_sort(bubblesData, {}, &BubbleDescription::spawnOrderIndex);
    const float aspect = CameraAspect() / kDesignAspect;
    // On a 4:3 camera the factor is about 0.75, so an x of 4 becomes about 3. The records are
    // rebuilt from the setup at each enabling, so the factor is not applied twice.
    for (BubbleDescription& record : bubblesData) record.position.x *= aspect;
    prepearedForAspect = true;
    isBusy = false;
    // At the first enabling the parent does not exist yet and Start does the spawning; later
    // enablings spawn from here. Without the test the first one would start two spawning routines.
    if (bubblesParent) Run(SpawnBubbles());
}

void GameRoom::OnDisabled() {
    if (bubblesParent) {
        for (const Ref<Transform>& child : bubblesParent->Children()) Destroy(child->sceneObject);
    }
    // Also ends a spawning that is still under way, which would otherwise go on adding bubbles to
    // the emptied parent.
    StopAllRoutines();
}

void GameRoom::Start() {
    bubblesParent = SceneObject::Create("Bubbles", transform)->transform;
    bubblesParent->SetLocalScale(Vector3::One());
    bubblesParent->SetLocalPosition(Vector3::Zero());
    Run(SpawnBubbles());
}

// Each pair takes 0.175 seconds, so 20 bubbles need about 1.75 seconds and 14 about 1.2 before the
// exit button appears.
Task GameRoom::SpawnBubbles() {
    for (int pair = 0; pair < BubblesCount / 2; ++pair) {
        SpawnBubble();
        co_await Seconds(0.025);
        SpawnBubble();
        co_await Seconds(0.15);
    }
    if (exitButton) exitButton->ShowButton();
}

void GameRoom::SpawnBubble() {
    if (bubblesData.empty() || !bubbleTemplate) return;
    // Copied, since the next line removes the record from the list and a reference would be left
    // dangling. A record whose game is unknown is used up as well.
    const BubbleDescription record = bubblesData.front();
    bubblesData.erase(bubblesData.begin());
    const MinigameData* data = minigamesData ? minigamesData->GetDataByName(record.gameName) : nullptr;
    if (!data) {
        // A name that the table does not know has no icon to show; its place stays empty.
        Log::Warning("The game room has no game " + record.gameName);
        return;
    }
    const Ref<SceneObject> root = Instantiate(bubbleTemplate, bubblesParent);
    const Ref<Transform> core = root->transform->Find(kCore);
    if (!core) {
        Destroy(root);
        return;
    }
    const Ref<BubbleBehaviour> bubble = core->sceneObject->AddComponent<BubbleBehaviour>();
    // The record's color is a mesh; without one the template's own mesh stays.
    if (const Ref<MeshRenderer> body = core->GetComponent<MeshRenderer>(); body && record.color)
        body->mesh = record.color;

    Log::Info("game name == " + record.gameName);
    if (const Ref<Transform> holder = TransformDeepChildExtension::FindDeepChild(root->transform, kIconHolder);
        holder && data->MinigameIcoSceneObject) {
        const Ref<SceneObject> icon = Instantiate(data->MinigameIcoSceneObject, holder);
        icon->transform->SetLocalPosition(Vector3::Zero());
        icon->transform->SetLocalScale(kIconScale);
        // Only the children of the icon's first child are switched, so that the icon shows its
        // game room look and not the one for the main map.
        if (icon->transform->ChildCount() > 0) {
            for (const Ref<Transform>& child : icon->transform->GetChild(0)->Children()) {
                if (child->sceneObject->name.find("GAME_ROOM") != std::string::npos)
                    child->sceneObject->SetActive(true);
                if (child->sceneObject->name.find("MAIN_MAP") != std::string::npos)
                    child->sceneObject->SetActive(false);
            }
        }
    }
    BubbleDescription placed = record;
    // The learning type and the scene come from the table of minigames and override whatever the
    // setup's record holds.
    placed.minigameLearningType = data->MinigameLearningType;
    placed.sceneName = data->SceneName;
    // Bubbles meant for y of 0 or above start at kRiseFrom and the others at its negative,
    // straight above or below their places; the tween at the end brings them in.
    placed.SpawnPosition = {record.position.x, record.position.y >= 0 ? kRiseFrom : -kRiseFrom};
    root->transform->SetLocalPosition({placed.SpawnPosition.x, placed.SpawnPosition.y, 0});
    const float size = record.scale * AspectFactor(CameraAspect());
    root->transform->SetLocalScale({size, size, size});

    bubble->Initialize(*this, record.gameName, {record.position.x, record.position.y, 0}, bubbleSound);
    BubbleBehaviours.push_back(bubble);
    Bubbles.push_back(root);
    root->name = std::to_string(record.spawnOrderIndex) + "  " + record.gameName;
    const Ref<BubbleGameLauncher> launcher = core->sceneObject->AddComponent<BubbleGameLauncher>();
    launcher->Initialize(*this, record.gameName, placed.minigameLearningType, placed.sceneName);
    gameLaunchers.push_back(launcher);

    const Ref<Rigidbody2D> body = root->GetComponentInChildren<Rigidbody2D>(true);
    // The drag differs while the tween carries the bubble and is set to its settled value on
    // arrival, or earlier by a collision. The callback tests the body because it may be gone by
    // then.
    if (body) body->drag = kDragRising;
    Tweens::LocalMove(root->transform, {record.position.x, record.position.y, 0}, kRiseSeconds)
        .SetEase(Ease::OutCubic)
        .OnComplete([body] {
            if (body) body->drag = kDragSettled;
        });
}

void GameRoomManager::Initialize(Ref<SceneObject> window) {
    // Taken before the next line moves the window away; in the other order there would be nothing
    // left to take it from.
    windowTemplate_ = window ? Template::Of(*window) : nullptr;
    gameRoomSourceObject = std::move(window);
}

bool GameRoomManager::GameRoomSessionInProgress() { return QuorvaneGlobalsManager::GetGameRoomSessionProgressStatus(); }

void GameRoomManager::SetGameRoomSessionInProgress(bool value) {
    if (value) {
        QuorvaneGlobalsManager::EnableGameRoomSession();
    } else {
        QuorvaneGlobalsManager::DisableGameRoomSession();
    }
}

// Turns on the session and the active state, and GameRoomTurnOff::Close turns both off again.
void GameRoomManager::ShowMenu(QuorvaneSceneLaunchSource) {
    if (!GameRoomSessionInProgress()) SetGameRoomSessionInProgress(true);
    SetIsActive(true);
    const Ref<Camera> camera = Camera::Main();
    if (!gameRoomSourceObject || !camera) {
        Log::Warning("The game room has no window to open");
        return;
    }
    // As a child of the camera at local zero the window moves along with the view. The room and
    // the canvas get what they need while the window is still to be activated, and listeners hear
    // of the opening last.
    gameRoomInstance = Instantiate(gameRoomSourceObject, camera->transform);
    gameRoomInstance->transform->SetLocalPosition(Vector3::Zero());
    if (const Ref<GameRoom> room = gameRoomInstance->GetComponentInChildren<GameRoom>(true)) room->Initialize(this);
    if (const Ref<Canvas> canvas = gameRoomInstance->GetComponentInChildren<Canvas>(true)) canvas->worldCamera = camera;
    gameRoomInstance->SetActive(true);
    WindowOpened.Raise(*this);
}

Ref<GameRoomManager> GameRoomManager::Instance() {
    // Null if the menu registered as the game room is of another type, so callers must test the
    // result.
    return dynamic_cast<GameRoomManager*>(QuorvaneMenuManager::GameRoom().Get());
}

}  // namespace Zelk::Quorvane::Games::MapMain
