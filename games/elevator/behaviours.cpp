/*
 * Makes the elevator shafts answer to touch and plays the opening in which letters run into the
 * building. A shaft creates its entity when it is created itself, and touch then reaches the game
 * as flags on that entity; the machine room above a shaft hands its presses to the same methods.
 * The opening is one coroutine: it borrows letters from the pool, hangs them on door containers,
 * animates them, asks for the camera move, releases the elevators and gives the letters back. Its
 * helpers that look up entities go through _game, which the coroutine sets before it calls them.
 */
#include "games/elevator/behaviours.h"

#include <algorithm>
#include <cmath>

#include "app/ui/overlay/app_ui_button.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"
#include "games/shared/elevator_scene.h"
#include "games/shared/elevator_settings.h"
#include "games/shared/letter.h"
#include "toolkit/engine/audio/mixer.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators {
namespace {

using M = GameMatcher;

constexpr float kStartDelayToChangeDirection = 15;
constexpr float kTouchDelay = 0.1f;
constexpr float kMotorVolume = 2;
// Taken off the volume in proportion to pitch, so the motor gets quieter as it runs faster: 2 at a
// standstill, 1.75 at full pitch.
constexpr float kMotorVolumeByPitch = 0.25f;
constexpr Vector3 kContainerAt{0, -1980, 0};
constexpr Vector3 kFarAway{-10000, -10000, 0};
constexpr Vector3 kPool{10000, 0, 0};
constexpr float kRunningScale = 1.3f;
constexpr float kDoorSpeed = 1.2f;
constexpr float kCameraSpeed = 0.0045f;
constexpr float kFirstScroll = 4000;
constexpr float kFirstScrollSpeed = 30;
/// How much further down than the game's buttons a shaft's machine room reaches.
constexpr float kHeadReach = 1.12f;

}  // namespace

void ElevatorBehaviour::Describe(Type<ElevatorBehaviour>& type) {
    type.Method("OnMouseDownMT", &ElevatorBehaviour::OnMouseDownMT)
        .Method("OnMouseUpMT", &ElevatorBehaviour::OnMouseUpMT);
}

void ElevatorBehaviour::OnCreated() {
    _audioClip = ElevatorSounds::GetAudioClip(ElevatorSounds::elevatorSound::elevatorMove);
    _sound = sceneObject->AddComponent<AudioSource>();
    _sound->outputGroup = ToolKit::TolvaneAudioMixer::GetGroup("sfx");
    _sound->clip = _audioClip;
    _sound->loop = true;
    // The loop runs from creation on and is not restarted later; PlaySoundLoop only changes its
    // pitch and volume.
    _sound->Play();
    _collider = GetComponent<BoxCollider>();
    GameContext& game = Contexts::sharedInstance().game;
    GameEntity* entity = game.CreateEntity();
    entity->isElevator(true);
    const Vector3 at = transform->Position();
    // A shaft without a box collider still gets its entity, with an extent of zero size at the
    // shaft's own position.
    const Vector3 centre = _collider ? _collider->center : Vector3();
    const Vector3 size = _collider ? _collider->size : Vector3();
    entity->AddRectValue(Rect(at.x + centre.x, at.y + centre.y, size.x, size.y));
    entity->AddElevatorBehaviour(Ref<IElevatorBehaviour>(this));
    entity->AddElevatorSpeed(0);
    // Presses are turned away in OnMouseDownMT until this flag is set to true elsewhere.
    entity->isInteractable(false);
    // Holds until the opening calls StartElevators, which clears it and gives the elevator its
    // first scroll instead.
    entity->isElevatorOwnMover(true);
    entity->AddDelayToChangeDirectionElevator(kStartDelayToChangeDirection);
    entity->AddElevatorId(InstanceId());
    entity->AddElevatorDeltaDistance(0);
    entity->AddElevatorSpeedSaver(0);
    _entity = entity;
}

// Gives null until OnCreated has stored the entity, so the callers here test the result before
// they use it.
GameEntity* ElevatorBehaviour::Entity() const { return _entity ? _entity.Get() : nullptr; }

// Measures from world x = 0 to the shaft's nearer side, whichever side of the middle it stands on:
// at x = -300 with a width of 200 it gives 300 - 100 = 200. The result is negative when the shaft
// itself spans x = 0. The width is the one stored on the entity, while the position is read
// afresh.
float ElevatorBehaviour::ReturnDistanceToCenter() const {
    const GameEntity* entity = Entity();
    const float width = entity && entity->hasRectValue() ? entity->rectValue().value.width : 0;
    return std::abs(transform->Position().x) - width / 2;
}

void ElevatorBehaviour::TurnCollider(bool state) {
    if (_collider) _collider->SetEnabled(state);
}

// The direction of travel makes no difference and speeds above 1 count as 1. A speed of -0.4 gives
// pitch 0.4 and volume 2 - 0.25 * 0.4 = 1.9; a speed of 3 gives pitch 1 and volume 1.75.
void ElevatorBehaviour::PlaySoundLoop(float speed) {
    if (!_sound) return;
    const float pitch = std::min(std::abs(speed), 1.f);
    _sound->pitch = pitch;
    _sound->SetVolume(kMotorVolume - kMotorVolumeByPitch * pitch);
}

void ElevatorBehaviour::OnMouseDownMT() {
    GameEntity* entity = Entity();
    // A touch delay still on the entity means that an earlier press is being held off, so a second
    // press within it is dropped and the component is not added twice.
    if (!entity || !entity->isInteractable() || entity->hasTouchDelay()) return;
    entity->AddTouchDelay(kTouchDelay);
    entity->isElevatorUnderTap(true);
    entity->isElevatorFirstTouch(true);
}

// Unlike the press, the release is marked without looking at the interactable flag or the touch
// delay, so it is also set after a press that was turned away.
void ElevatorBehaviour::OnMouseUpMT() {
    if (GameEntity* entity = Entity()) entity->isElevatorEndOfTouch(true);
}

void ShaftHeadBehaviour::Describe(Type<ShaftHeadBehaviour>& type) {
    type.Method("OnMouseDownMT", &ShaftHeadBehaviour::OnMouseDownMT)
        .Method("OnMouseUpMT", &ShaftHeadBehaviour::OnMouseUpMT);
}

float ShaftHeadBehaviour::HeightFor(float orthographicSize, Vector2 screen) {
    // A screen without height would make the division below fail, so the room gets no height then.
    if (screen.y <= 0) return 0;
    // Both top corners' buttons hang equally far down; the room reaches a little below them.
    const Rect button = AppUIButton::ScreenArea(AppUIButton::ButtonPosition::TopLeft, screen);
    // Turns the pixels from the top of the screen down to the button's lower edge into world
    // units, the whole screen being 2 * orthographicSize high. With a screen 1000 high, the edge
    // at 850 and a size of 500, this is 150 * 1.12 * 1000 / 1000 = 168.
    return (screen.y - button.YMin()) * kHeadReach * 2 * orthographicSize / screen.y;
}

// Every state but sleep counts as begun, including whatever follows the cut-scene's end. A missing
// settings entity, settings object or cut-scene counts as still in play.
bool ShaftHeadBehaviour::FinaleBegun() {
    const GameEntity* holder = Contexts::sharedInstance().game.settingsEntity();
    if (!holder || !holder->hasElevatorSettings() || !holder->elevatorSettings().value) return false;
    const Ref<FinalCutsceneBehaviour>& finale = holder->elevatorSettings().value->finalCutscene;
    return finale && finale->State() != FinalCutsceneBehaviour::CutsceneState::sleep;
}

void ShaftHeadBehaviour::LateUpdate() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const float size = camera->orthographicSize;
    float height = HeightFor(size, {static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())});
    // In the finale the camera draws back to the whole building, and the band of the buttons, which no letter then
    // needs to keep out of, spans ever more of the building: the room keeps the size that it had in play and caps its
    // shaft at the top of the picture as the building shrinks away.
    if (FinaleBegun()) {
        // If no frame of play has stored a height yet, the present one is taken; otherwise the
        // minimum below would shrink the room to nothing.
        if (_heightInPlay <= 0) _heightInPlay = height;
        // With 168 kept from play, a view twice as high asks for 336 and still gets 168. A view
        // smaller than in play gets the smaller height.
        height = std::min(height, _heightInPlay);
    } else {
        // Stored anew in each frame of play, so the finale starts from the last height and follows
        // changes of screen or zoom made before it.
        _heightInPlay = height;
    }
    // A height of 168 gives 168 / 200 = 0.84.
    const float scale = height / kArtHeight;
    const Vector3 at = transform->Position();
    // Sits half its height below the upper edge of the view: with the camera at y = 0, size 500
    // and height 168, the middle is at 416 and the room spans 332 to 500. Its x and z stay as they
    // were.
    transform->SetPosition({at.x, camera->transform->Position().y + size - height / 2, at.z});
    // Only the height is stretched, so the room stays as wide as the shaft. The children are
    // narrowed by the same factor below, which makes their overall scale 0.84 both ways in the
    // example.
    transform->SetLocalScale({1, scale, 1});
    // What is round in it keeps its shape.
    for (int i = 0; i < transform->ChildCount(); ++i) transform->GetChild(i)->SetLocalScale({scale, 1, 1});
}

// Going through the shaft's own method keeps its checks and touch delay in force here too. A room
// without a parent, or whose parent is not a shaft, ignores the press.
void ShaftHeadBehaviour::OnMouseDownMT() {
    if (const Ref<ElevatorBehaviour> shaft = transform->Parent()
                                                 ? transform->Parent()->sceneObject->GetComponent<ElevatorBehaviour>()
                                                 : Ref<ElevatorBehaviour>())
        shaft->OnMouseDownMT();
}

void ShaftHeadBehaviour::OnMouseUpMT() {
    if (const Ref<ElevatorBehaviour> shaft = transform->Parent()
                                                 ? transform->Parent()->sceneObject->GetComponent<ElevatorBehaviour>()
                                                 : Ref<ElevatorBehaviour>())
        shaft->OnMouseUpMT();
}

Ref<SceneObject> ElevatorLetterRunToBuildingSystem::ReturnContainerInDoor() const {
    return SceneObjectFactory().Instantiate(std::string_view(kDoorContainer));
}

// Clearing the flag takes the letter out of the matched group, so the next call cannot draw it
// again. The index relies on the integer Range leaving out its upper bound. Gives null when the
// pool is empty.
GameEntity* ElevatorLetterRunToBuildingSystem::ReturnLetterFromPool() const {
    const auto pooled = _game->GetEntities(M::LetterInPool);
    if (pooled.empty()) return nullptr;
    GameEntity* letter = pooled[static_cast<std::size_t>(Random::Range(0, static_cast<int>(pooled.size())))];
    letter->isLetterInPool(false);
    return letter;
}

// The left side takes the lower half of the animations, rounded down, and the right side the rest:
// 5 split into 0 to 1 and 2 to 4, 6 into 0 to 2 and 3 to 5.
int ElevatorLetterRunToBuildingSystem::ReturnAnimInDoor(bool left) const {
    const int count =
        _settingsEntityElevatorSettings ? _settingsEntityElevatorSettings->countOfAnimationRunInDoor() : 5;
    return left ? Random::Range(0, count / 2) : Random::Range(count / 2, count);
}

// Whatever an earlier move left on the camera is removed first, so the new move does not begin
// with old working values.
void ElevatorLetterRunToBuildingSystem::AddResourcesToCamera(float size, float height, float speed) const {
    GameEntity* camera = _game->elevatorCameraEntity();
    if (!camera) return;
    if (camera->hasElevatorCameraMoveSettings()) camera->RemoveElevatorCameraMoveSettings();
    if (camera->hasElevatorCameraMoveResources()) camera->RemoveElevatorCameraMoveResources();
    camera->AddElevatorCameraMoveSettings(size, height, speed);
}

// Stores the view in world units for the size passed in, not the camera's present one, so the
// entity already holds the view that the move leads to. Size 500 at an aspect of 1.5 gives 1500 by
// 1000.
void ElevatorLetterRunToBuildingSystem::CalculateScreenParameters(float size) const {
    GameEntity* screen = _game->screenEntity();
    const Ref<Camera> camera = Camera::Main();
    if (!screen || !camera) return;
    screen->ReplaceScreenSize(Vector2(2 * size * camera->Aspect(), 2 * size));
}

void ElevatorLetterRunToBuildingSystem::StartElevators() const {
    for (GameEntity* elevator : _game->GetEntities(M::Elevator)) {
        elevator->isElevatorOwnMover(false);
        elevator->isElevatorUnderTap(false);
        elevator->ReplaceElevatorFirstScrollDelta(kFirstScroll);
        // Each elevator draws its own top speed between 24 and 36, so they do not scroll in step.
        elevator->ReplaceElevatorFirstScrollMaxSpeed(Random::Range(0.8f, 1.2f) * kFirstScrollSpeed);
    }
    if (GameEntity* settings = _game->settingsEntity()) settings->isElevatorFirstScroll(true);
}

float ElevatorLetterRunToBuildingSystem::ReturnSizeOfLetters() const {
    if (!_settingsEntityElevatorSettings) return 1;
    const ElevatorSettings& settings = *_settingsEntityElevatorSettings;
    return settings.GetLetterSizeByCurrentSyllable(0);
}

void ElevatorLetterRunToBuildingSystem::ReturnBackLetters(const std::vector<Ref<GameEntity>>& letters,
                                                          Ref<SceneObject> container) const {
    const float size = ReturnSizeOfLetters();
    for (const Ref<GameEntity>& held : letters) {
        GameEntity* letter = held.Get();
        if (!letter || !letter->hasLetterBehaviour()) continue;
        const Ref<ILetter> character = letter->letterBehaviour().value;
        // The letter has to leave its door container before the containers are destroyed at the
        // end, or it would go with them.
        character->ChangeParent({}, false);
        character->ReplaceScale(Vector3::One() * size);
        // From here on ReturnLetterFromPool can draw the letter again.
        letter->isLetterInPool(true);
        letter->ReplacePosition(kPool);
        character->ReplacePosition(kPool);
    }
    if (container) Destroy(container);
}

// Runs across many frames. The animation service is taken by value, so the coroutine shares its
// ownership and keeps it alive through the waits.
Task ElevatorLetterRunToBuildingSystem::StartRunInDoor(std::shared_ptr<AnimationService> animationService) {
    ElevatorSounds::PlaySound(ElevatorSounds::elevatorSound::cutsceneStart, false);
    _game = &Contexts::sharedInstance().game;
    _levels = &Contexts::sharedInstance().levels;
    co_await FixedStep();

    for (GameEntity* background : _game->GetEntities(M::BackgroundSound)) background->isPlayingSound(true);
    GameEntity* holder = _game->settingsEntity();
    if (holder && holder->hasElevatorSettings()) _settingsEntityElevatorSettings = holder->elevatorSettings().value;
    if (_settingsEntityElevatorSettings && _settingsEntityElevatorSettings->AnimatedDoor)
        Older::Anim::PlayWithSound(_settingsEntityElevatorSettings->AnimatedDoor,
                                   _settingsEntityElevatorSettings->animationOfDoor, 1, false, WrapMode::Default, 1, {},
                                   true);

    const Ref<SceneObject> parent = SceneObject::Create("Container for letters to floors");
    parent->transform->SetPosition(kContainerAt);
    std::vector<Ref<SceneObject>> doors;
    std::vector<Ref<GameEntity>> letters;
    for (int i = 0; i < kLettersRunningIn; ++i) {
        const Ref<SceneObject> door = ReturnContainerInDoor();
        if (!door) break;
        door->transform->SetParent(parent->transform, true);
        // Parked far outside the view, so the letters do not show while they wait for their turn.
        door->transform->SetPosition(kFarAway);
        GameEntity* letter = ReturnLetterFromPool();
        // A pool that runs dry just means fewer runners. The door made for the missing letter
        // already hangs under the parent and is destroyed with it.
        if (!letter) break;
        const Ref<ILetter> character = letter->letterBehaviour().value;
        character->ChangeParent(door, false);
        character->ReplaceLocalPosition({});
        character->ReplaceScale({kRunningScale, kRunningScale, 1});
        // Door and letter are stored together, and only once both exist, so one index serves both
        // lists below.
        doors.push_back(door);
        letters.emplace_back(letter);
    }

    // Chance picks the first side and the sides then alternate. True means left, with an animation
    // from the lower half and -1 passed to the letter's loop.
    bool side = Random::Range(0, 2) == 1;
    for (std::size_t i = 0; i < doors.size(); ++i) {
        const int index = ReturnAnimInDoor(side);
        if (_settingsEntityElevatorSettings && doors[i])
            Older::Anim::PlayWithSound(doors[i], _settingsEntityElevatorSettings->ReturnAnimationRunInBuilding(index),
                                       kDoorSpeed, false, WrapMode::Default, 1, {}, true);
        if (GameEntity* letter = letters[i].Get(); letter && letter->hasAnimationQueue())
            animationService->RunLoop(letter->animationQueue().value, side ? -1.f : 1.f, 0);
        co_await Seconds(Random::Range(0.14f, 0.15f));
        GameEntity* camera = _game->elevatorCameraEntity();
        const LevelsEntity* level = _levels->currentLevelEntity();
        // The camera is sent off from the fourth letter on, 0.56 to 0.6 seconds after the first
        // one starts. Later passes leave it alone while it holds its move settings. With fewer
        // than four runners no move is asked for here.
        if (camera && !camera->hasElevatorCameraMoveSettings() && i > 2 && level) {
            const float size = level->cameraLevelSize().value;
            const float height = level->cameraPositionUnderLevel().value + level->elevatorLevelPosition().position.y;
            AddResourcesToCamera(size, height, kCameraSpeed);
            CalculateScreenParameters(size);
        }
        side = !side;
    }

    StartElevators();
    co_await Seconds(Random::Range(1.1f, 2.f));
    // The settings entity is looked up again because it may have gone during the waits. The door
    // plays its opening animation at speed -1, that is, backwards.
    if (_game->settingsEntity() && _settingsEntityElevatorSettings && _settingsEntityElevatorSettings->AnimatedDoor)
        Older::Anim::PlayWithSound(_settingsEntityElevatorSettings->AnimatedDoor,
                                   _settingsEntityElevatorSettings->animationOfDoor, -1, false, WrapMode::Default, 1,
                                   {}, true);
    // Comes after the last wait, so the runners have had at least 1.1 seconds more to finish
    // before their containers vanish.
    ReturnBackLetters(letters, parent);
    finished_ = true;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Elevators
