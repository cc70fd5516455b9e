/*
 * Plays the syllables one round at a time. GenerateObjects borrows letters, props and fireworks
 * from GameParameters, StartActions lifts the black screen and sets the letters walking, and
 * FixedUpdate keeps the parade moving. StartEndOfGame, StartRockets, StartStars and EndStars carry
 * the ending, and EndStars resets the state and calls GenerateObjects again while rounds remain. A
 * letter moves between _reserveLetters and _lettersInHorovod; _letterInQueue only names the next
 * one to enter, which stays in the reserve until it does. _horovodDirection is also the switch: at
 * 0 the parade stands still.
 */
#include "games/fireworks/older/process.h"

#include <algorithm>

#include "engine/animation/clip_player.h"
#include "engine/base/math/random.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "games/fireworks/older/characters_control.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/older/show.h"
#include "games/fireworks/station.h"
#include "toolkit/engine/older/anim.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {
namespace {

constexpr Vector3 kParked{10000, 10000, 0};

void PlayClip(const Ref<ClipPlayer>& clips, std::string_view name) {
    if (clips) clips->Play(name);
}

void PlayDefault(const Ref<ClipPlayer>& clips) {
    if (clips) clips->Play();
}

}  // namespace

void GameProcess::Describe(Type<GameProcess>& type) {
    type.Method("StartRockets", &GameProcess::StartRockets)
        .Method("StartStars", &GameProcess::StartStars)
        .Method("EndStars", &GameProcess::EndStars);
}

// Platforms are indexed by syllable length minus two, so a three-letter syllable uses entry 1. A
// length outside the list, such as one letter, gives an empty reference, which callers must test.
Ref<PlatformParameters> GameProcess::CurrentPlatform() const {
    if (!_parameters || _syllableIndex < 0 ||
        _syllableIndex >= static_cast<int>(_parameters->generalLetterParams.size()))
        return {};
    return _parameters->generalLetterParams[static_cast<std::size_t>(_syllableIndex)];
}

void GameProcess::Start() { Run(Begin()); }

Task GameProcess::Begin() {
    _parameters = GetComponent<GameParameters>();
    if (!_parameters) _parameters = FindObjectOfType<GameParameters>();
    if (!_parameters) co_return;
    const Ref<GameParameters> parameters = _parameters;
    // The wait also ends if the reference becomes empty; GenerateObjects then returns without
    // starting a round.
    co_await Until([parameters] { return !parameters || parameters->IsSetUp(); });
    _audioComponent = sceneObject->AddComponent<AudioSource>();
    _localCamera = Camera::Main();
    // Kept for EndStars, which brings the camera back to this size.
    if (_localCamera) _startCameraSize = _localCamera->orthographicSize;
    GenerateObjects();
}

void GameProcess::PlaySound(const std::shared_ptr<AudioClip>& clip) {
    if (_audioComponent && clip) _audioComponent->PlayOneShot(clip);
}

void GameProcess::ResetPose(const Ref<LetterCenter>& letter) {
    if (!letter || !letter->downComponent) return;
    if (const auto handle =
            Older::Anim::PlayWithSound(letter->downComponent->sceneObject, ReturnAnimationName(Animations::Zero), 1))
        handle->Update();
}

// Fits a letter to the current platform and puts it in the reserve. An empty letter is ignored, so
// a pool that runs out only makes the reserve shorter.
void GameProcess::JoinReserve(const Ref<LetterCenter>& letter) {
    if (!letter || !_parameters) return;
    const Ref<PlatformParameters> platform = CurrentPlatform();
    const float size = platform ? platform->letterSize : 1;
    LetterEdit(letter->sceneObject, size, platform ? platform->letterSizeFinger : 1);
    LetterObjectSetting(letter->sceneObject, _parameters->baseContainer, platform ? platform->letterSizeInHorovod : 1);
    _reserveLetters.push_back(letter);
}

// Needs the pools filled and the last round's lists cleared, since it appends to them. It returns
// without starting anything when no syllable is left or no platform fits the length.
void GameProcess::GenerateObjects() {
    if (!_parameters || _gameIterations >= static_cast<int>(_parameters->syllableList.size())) return;
    const auto& clip = _parameters->syllableList[static_cast<std::size_t>(_gameIterations)];
    _syllable = clip ? clip->name : "";
    _syllableIndex = static_cast<int>(_syllable.size()) - 2;
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (!platform) return;
    for (const Ref<Wick>& wick : platform->wicks)
        if (wick) wick->SetUp();
    for (const Ref<ClipPlayer>& button : platform->buttonsOnPlatform) PlayClip(button, "Lamp_1");
    for (std::size_t p = 0; p < _syllable.size(); ++p) {
        const int id = SetLetterIndex(std::string(1, _syllable[p]));
        const Ref<LetterCenter> shadow = _parameters->ReturnLetter(id, 0);
        if (shadow) {
            const Vector3 at = p < platform->positionsOfLetters.size() ? platform->positionsOfLetters[p] : Vector3();
            LetterShadowEdit(shadow->sceneObject, at, platform->letterSize);
            shadowsLettersNow.push_back(shadow->sceneObject);
            indexesOfLetters.push_back(shadow->letterID);
        } else {
            // An empty slot keeps shadowsLettersNow and indexesOfLetters in step with the
            // positions in the syllable.
            shadowsLettersNow.push_back({});
            indexesOfLetters.push_back(id);
        }
        for (int copy = 0; copy < 3; ++copy) JoinReserve(_parameters->ReturnLetter(id, 1));
    }
    for (int i = 0; i < _parameters->wrongInHorovod; ++i) JoinReserve(_parameters->ReturnLetter(-1, -1));
    // A working copy: AddInQueue takes props out of it and Park puts them back, without touching
    // the pool's own list.
    _objectsForHands = _parameters->ObjectsToHands;
    for (std::size_t k = 0; k < platform->rocketBases.size(); ++k) {
        const Ref<Rocket> rocket = platform->rocketBases[k];
        if (!rocket || k >= _parameters->Fireworks.size() || !_parameters->Fireworks[k]) continue;
        const Ref<SceneObject> firework = _parameters->Fireworks[k];
        rocket->Explosion = firework->transform;
        firework->transform->SetParent(rocket->transform->Parent(), false);
        firework->transform->SetLocalPosition({});
    }
    for (std::size_t p = 0; p < shadowsLettersNow.size(); ++p) {
        if (const Ref<SceneObject> shadow = shadowsLettersNow[p])
            shadow->transform->SetLocalPosition(shadow->transform->LocalPosition() -
                                                LetterPositionExeptions(indexesOfLetters[p]));
    }
    platform->rocketThatUsing.clear();
    for (const Ref<SceneObject>& body : platform->rocketPrefabs)
        if (body) body->transform->SetParent(_parameters->baseContainer, true);
    for (const Ref<Rocket>& rocket : platform->rocketBases)
        if (rocket && rocket->InCoords) rocket->InCoords->CleanAll();
    const int bodies = static_cast<int>(platform->rocketPrefabs.size());
    // Bodies are dealt from a random start and wrap around, so rockets do not share one while
    // there are at least as many bodies as rockets. With four bodies and a start of 2, three
    // rockets get 2, 3 and 0.
    int c = bodies > 0 ? Random::Range(0, bodies) : 0;
    for (const Ref<Rocket>& rocket : platform->rocketBases) {
        // Comes before the checks so that lettersInSyllable has a slot for each entry of
        // rocketBases, even an empty one, and the indexes match.
        lettersInSyllable.emplace_back();
        if (!rocket || bodies == 0) continue;
        rocket->sceneObject->SetActive(true);
        const Ref<SceneObject> body = platform->rocketPrefabs[static_cast<std::size_t>(c)];
        if (body) {
            body->transform->SetParent(rocket->transform, false);
            body->transform->SetLocalPosition({});
            body->SetActive(true);
            platform->rocketThatUsing.push_back(body);
        }
        c = c + 1 < bodies ? c + 1 : 0;
    }
    // RightFromReserve and ReturnFirstInSyllable search from the front, so this order decides
    // which copies are tried first.
    LettersMix();
    Run(StartActions());
}

void GameProcess::LettersMix() {
    const std::size_t n = _reserveLetters.size();
    for (std::size_t i = 0; i < n; ++i) std::swap(_reserveLetters[i], _reserveLetters[Random::Index(n)]);
}

Task GameProcess::StartActions() {
    if (_gameIterations == 0) PlayClip(_parameters->backgroundAnimation, "Background Alpha 0");
    const Ref<SpriteRenderer> black = _parameters->blackScreen;
    if (black) {
        const Vector3 at = black->transform->Position();
        black->transform->SetPosition({at.x, at.y, 500});
    }
    if (const Ref<PlatformParameters> platform = CurrentPlatform(); platform && platform->baseOfObjects)
        platform->baseOfObjects->sceneObject->SetActive(true);
    while (black && black->color.a > 0) {
        black->color.a -= 0.03f;
        co_await FixedStep();
    }
    co_await Seconds(0.5);
    const Vector3 at = transform->Position();
    transform->SetPosition({at.x, 0, at.z});
    PlayClip(_parameters->backgroundAnimation, "Background Alpha");
    if (black) black->SetEnabled(false);
    finish = _syllableIndex + 2;
    co_await Seconds(1);
    // Range gives 1 or 2 here, and either result is a non-zero direction, which lets FixedUpdate
    // start moving letters.
    _horovodDirection = Random::Range(1, 3) == 2 ? -1 : 1;
    AddInQueue();
}

// Counts the gap down and calls AddInQueue once it has run out, then moves the whole parade, a new
// letter included. With a gap of 150 and a speed of 8, nineteen steps use it up and the next
// letter enters on the twentieth.
void GameProcess::FixedUpdate() {
    if (_horovodDirection == 0 || !_parameters) return;
    if (_distancesInHorovod > 0) {
        _distancesInHorovod -= _parameters->horovodSpeed;
    } else {
        AddInQueue();
    }
    for (const Ref<LetterCenter>& letter : _lettersInHorovod) {
        if (!letter) continue;
        const Vector3 at = letter->transform->LocalPosition();
        letter->transform->SetLocalPosition({at.x - _parameters->horovodSpeed * _horovodDirection, at.y, at.z});
    }
    const Ref<PlatformParameters> platform = CurrentPlatform();
    // Letters enter in order and move at one speed, so the front one is the first to reach the far
    // edge and the only one tested. With direction 1 they come in at horovodPosition.x and leave
    // below its negative.
    if (_lettersInHorovod.empty() || !_lettersInHorovod.front() || !platform) return;
    const float x = _lettersInHorovod.front()->transform->Position().x;
    const float h = platform->horovodPosition.x;
    if ((x > h && _horovodDirection == -1) || (x < -h && _horovodDirection == 1)) RestarterInQueue();
}

bool GameProcess::RightInReserve() const {
    if (_letterInQueue && !_letterInQueue->isWrong) return true;
    return std::ranges::any_of(_reserveLetters, [](const Ref<LetterCenter>& l) { return l && !l->isWrong; });
}

// Each right letter that differs from lastID is taken with a chance of two in five, as only 3 and
// 4 pass out of 0 to 4. If all are passed over, the result is a random reserve letter, which may
// be wrong or repeat lastID; with three candidates that happens about 22 times in 100. An empty
// reserve gives an empty reference.
Ref<LetterCenter> GameProcess::RightFromReserve(int lastID) const {
    for (const Ref<LetterCenter>& letter : _reserveLetters) {
        if (!letter || letter->isWrong) continue;
        if (Random::Range(0, 5) >= 3 && letter->letterID != lastID) return letter;
    }
    return _reserveLetters.empty() ? Ref<LetterCenter>() : _reserveLetters[Random::Index(_reserveLetters.size())];
}

// For three letters or more the syllable's first letter leads the parade, if the reserve has it.
// Otherwise RightFromReserve chooses, with -1 for no previous letter.
Ref<LetterCenter> GameProcess::ReturnFirstInSyllable() const {
    if (_syllable.size() >= 3 && !indexesOfLetters.empty()) {
        for (const Ref<LetterCenter>& letter : _reserveLetters)
            if (letter && letter->letterID == indexesOfLetters.front()) return letter;
    }
    return RightFromReserve(-1);
}

bool GameProcess::RightInHorovod() const {
    if (_letterInQueue && !_letterInQueue->isWrong) return true;
    return std::ranges::any_of(_lettersInHorovod, [](const Ref<LetterCenter>& l) { return l && !l->isWrong; });
}

// Brings in the queued letter and chooses the one after it in the same call, because the gap and
// the voice both depend on that next letter. When nothing can enter, FixedUpdate tries again
// later.
void GameProcess::AddInQueue() {
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (!platform) return;
    const int lastID = !_lettersInHorovod.empty() && _lettersInHorovod.back() ? _lettersInHorovod.back()->letterID : -1;
    if (!_letterInQueue) {
        _letterInQueue = ReturnFirstInSyllable();
    } else if (_letterInQueue->isWrong && RightInReserve()) {
        _letterInQueue = RightFromReserve(lastID);
    }
    const Ref<LetterCenter> entering = _letterInQueue;
    if (!entering) return;
    // The letter leaves the reserve before the next choice is made, so it cannot be queued behind
    // itself.
    std::erase(_reserveLetters, entering);
    // Six times in ten a right letter is favoured; otherwise any reserve letter may follow, right
    // or wrong.
    if (RightInReserve() && Random::Range(0, 10) < 6) {
        _letterInQueue = RightFromReserve(lastID);
    } else {
        _letterInQueue =
            _reserveLetters.empty() ? Ref<LetterCenter>() : _reserveLetters[Random::Index(_reserveLetters.size())];
    }
    entering->transform->SetLocalPosition(
        {platform->horovodPosition.x * _horovodDirection, platform->horovodPosition.y, 10});
    _lettersInHorovod.push_back(entering);
    const std::string walk =
        ReturnAnimationName(_horovodDirection == 1 ? Animations::RandomRightRun : Animations::RandomLeftRun);
    // Only these two walks carry a prop, and only for a letter with a container to hold it. The
    // chosen entry leaves the working list until the prop is given back.
    if (!_objectsForHands.empty() && (walk == "LETTER_beg1_L" || walk == "LETTER_beg1_R") &&
        entering->objectInHandContainer) {
        const std::size_t pick = Random::Index(_objectsForHands.size());
        const Ref<SceneObject> prop = _objectsForHands[pick];
        if (prop) {
            prop->transform->SetParent(entering->objectInHandContainer, false);
            prop->transform->SetLocalPosition({});
            prop->transform->SetLocalRotation({});
            entering->objectInHand = prop;
        }
        _objectsForHands.erase(_objectsForHands.begin() + static_cast<std::ptrdiff_t>(pick));
    }
    // Half of each width is the distance between the centres of two touching neighbours: widths of
    // 200 and 100 give 150. With no next letter only the entering half counts.
    _distancesInHorovod = 0.5f * entering->widthOfLetter + (_letterInQueue ? 0.5f * _letterInQueue->widthOfLetter : 0);
    ResetPose(entering);
    if (entering->downComponent)
        Older::Anim::PlayWithSound(entering->downComponent->sceneObject, walk, Random::Range(0.7f, 0.9f), false,
                                   WrapMode::Loop);
    // The voice is that of the letter that comes next, not of the one that has just entered. The
    // id indexes the alphabet, so it is checked against both ends.
    if (_letterInQueue && _letterInQueue->letterID >= 0 &&
        _letterInQueue->letterID < static_cast<int>(ReturnAlphabet().size())) {
        const AnimSound voice = Random::Range(0, 7) == 0 ? AnimSound::FON : AnimSound::LETTER_BEG_R;
        PlaySound(GetAudioController().ReturnAudio(ReturnAlphabet()[static_cast<std::size_t>(_letterInQueue->letterID)],
                                                   voice));
    }
}

// Takes a letter out of sight and gives its prop back to the working list, but leaves the letter
// lists to the caller. The letter must not be empty.
void GameProcess::Park(const Ref<LetterCenter>& letter) {
    if (letter->downComponent)
        if (const auto clips = letter->downComponent->sceneObject->GetComponent<ClipPlayer>()) clips->Stop();
    letter->transform->SetLocalPosition(kParked);
    if (letter->objectInHand) {
        const Ref<SceneObject> prop = letter->objectInHand;
        prop->transform->SetParent(_parameters->baseContainer, true);
        _objectsForHands.push_back(prop);
        prop->transform->SetLocalPosition(kParked);
        letter->objectInHand = {};
    }
}

// Needs a live letter at the front, which FixedUpdate checks before the call. The reference is
// copied before the erase, and the letter joins the end of the reserve, behind the others.
void GameProcess::RestarterInQueue() {
    const Ref<LetterCenter> letter = _lettersInHorovod.front();
    _reserveLetters.push_back(letter);
    Park(letter);
    _lettersInHorovod.erase(_lettersInHorovod.begin());
}

// The letter does not go back to the reserve here, so it neither walks on nor gets chosen until
// BackInReserveHorovod returns it.
void GameProcess::RemoveFromHorovod(const Ref<LetterCenter>& letter) { std::erase(_lettersInHorovod, letter); }

// Restores the walking size, the collider and the pose so that the letter can be used again. It
// does not touch the parade, so a letter still there must go through RemoveFromHorovod first, or
// it would stand in both lists.
void GameProcess::BackInReserveHorovod(const Ref<LetterCenter>& letter) {
    if (!letter) return;
    Park(letter);
    const Ref<PlatformParameters> platform = CurrentPlatform();
    letter->transform->SetLocalScale(Vector3::One() * (platform ? platform->letterSizeInHorovod : 1));
    if (letter->downComponent) {
        if (const auto collider = letter->downComponent->sceneObject->GetComponent<Collider>())
            collider->SetEnabled(true);
        Older::Anim::PlayWithSound(letter->downComponent->sceneObject, ReturnAnimationName(Animations::Zero), 1);
    }
    _reserveLetters.push_back(letter);
}

// Spare copies turn wrong only once their id is gone from indexesOfLetters; while it stands there,
// nothing changes. Copies already walking keep their flag.
void GameProcess::MakeWrongInReserve(int letterID) {
    if (std::ranges::find(indexesOfLetters, letterID) != indexesOfLetters.end()) return;
    for (const Ref<LetterCenter>& letter : _reserveLetters)
        if (letter && letter->letterID == letterID) letter->isWrong = true;
}

void GameProcess::ReturnObjectHandInReserve(Ref<SceneObject> obj) { _objectsForHands.push_back(obj); }

// Changes size and place by an equal share each fixed step: from 500 to 400 in 50 steps takes off
// 2 each time. It moves this object's transform, not the camera's own. The division needs steps
// above zero. With lowerParade the letters sink 4 units a step, or 200 in 50 steps.
Task GameProcess::MoveCamera(int steps, float size, Vector2 place, bool lowerParade) {
    if (!_localCamera) co_return;
    const float sizeSpeed = (size - _localCamera->orthographicSize) / static_cast<float>(steps);
    const Vector3 from = transform->Position();
    const Vector2 placeSpeed = (place - from.XY()) / static_cast<float>(steps);
    for (int i = 0; i < steps; ++i) {
        _localCamera->orthographicSize += sizeSpeed;
        const Vector3 at = transform->Position();
        transform->SetPosition({at.x + placeSpeed.x, at.y + placeSpeed.y, at.z});
        if (lowerParade) {
            for (const Ref<LetterCenter>& letter : _lettersInHorovod)
                if (letter) letter->transform->SetPosition(letter->transform->Position() - Vector3(0, 4, 0));
        }
        co_await FixedStep();
    }
}

Task GameProcess::StartEndOfGame() {
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (!platform) co_return;
    co_await MoveCamera(50, platform->cameraSizeLetter, platform->cameraPositionLetter, true);
    for (std::size_t k = 0; k < platform->rocketBases.size() && k < platform->Lamps.size(); ++k) {
        if (!platform->Lamps[k]) continue;
        platform->Lamps[k]->Play("Lamp Loop");
        if (const auto state = platform->Lamps[k]->State("Lamp Loop")) state->speed = Random::Range(0.8f, 1.2f);
    }
    // Set only after the camera move, so the letters keep walking while they sink; from here on
    // FixedUpdate leaves them alone.
    _horovodDirection = 0;
    // Each placed letter says its name and has a second to itself before the whole syllable is
    // spoken. Empty slots are passed over without a wait.
    for (std::size_t k = 0; k < lettersInSyllable.size() && k < platform->rocketBases.size(); ++k) {
        const Ref<LetterCenter> letter = lettersInSyllable[k];
        if (!letter) continue;
        PlaySound(letter->letterName);
        if (letter->downComponent)
            Older::Anim::PlayWithSound(letter->downComponent->sceneObject, ReturnAnimationName(Animations::Its_me), 1);
        co_await Seconds(1);
    }
    if (_parameters) PlaySound(_parameters->ReturnCurrentSyllable(_syllable));
    for (const Ref<LetterCenter>& letter : lettersInSyllable)
        if (letter && letter->downComponent)
            letter->downComponent->JumpOnButton(platform->letterToJump, platform->letterToButton / 2,
                                                letter->transform);
    for (std::size_t k = 0; k < platform->rocketBases.size() && k < platform->buttonsOnPlatform.size(); ++k)
        PlayClip(platform->buttonsOnPlatform[k], "Button");
    // Lowers the letters 4 units a step until letterToButton is used up, rounding up: 10 takes
    // three steps and moves them 12.
    for (int n = platform->letterToButton; n > 0; n -= 4) {
        for (const Ref<LetterCenter>& letter : lettersInSyllable)
            if (letter) letter->transform->SetPosition(letter->transform->Position() - Vector3(0, 4, 0));
        co_await FixedStep();
    }
    co_await Seconds(0.8);
    co_await MoveCamera(150, platform->cameraSizeRocket, platform->cameraPositionRocket, false);
}

Task GameProcess::StartRockets() {
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (!platform) co_return;
    for (const Ref<SceneObject>& shown : platform->startRocketObjects)
        if (shown) shown->SetActive(true);
    co_await Seconds(0.3);
    const Ref<SpriteRenderer> black = _parameters->blackScreen;
    if (black) {
        black->SetEnabled(true);
        const Vector3 at = black->transform->Position();
        black->transform->SetPosition({at.x, at.y, 9000});
    }
    for (const Ref<LetterCenter>& letter : _lettersInHorovod)
        if (letter) letter->transform->SetPosition({10000, 0, 0});
    if (_localCamera) PlayDefault(_localCamera->GetComponent<ClipPlayer>());
    const Ref<Rocket> first = platform->rocketBases.empty() ? Ref<Rocket>() : platform->rocketBases.front();
    const int paths = first ? static_cast<int>(first->Curves.size()) : 0;
    // One path is drawn for all rockets, limited by the first rocket's Curves, so the others need
    // at least as many.
    const int v = paths > 0 ? Random::Range(0, paths) : 0;
    for (std::size_t k = 0; k < platform->rocketBases.size(); ++k) {
        const Ref<Rocket> rocket = platform->rocketBases[k];
        if (!rocket) continue;
        rocket->variant = v;
        // The older game flies its rockets from its own launch; the rocket is given its letter as it goes.
        rocket->ToStart(rocket->transform, k < _syllable.size() ? std::string(1, _syllable[k]) : std::string());
        const auto clips = rocket->sceneObject->GetComponentsInChildren<ClipPlayer>();
        if (!clips.empty()) PlayDefault(clips.front());
        for (const Ref<ClipPlayer>& each : clips) PlayDefault(each);
    }
    for (const Ref<ClipPlayer>& objects : platform->rocketPlatformObjects) PlayDefault(objects);
    while (black && black->color.a < 0.86f) {
        black->color.a += 0.01f;
        co_await FixedStep();
    }
}

Task GameProcess::StartStars() {
    // Copied because EndStars can start the next round and replace _syllable while this task
    // waits.
    const std::string syllable = _syllable;
    const Ref<TriggerAnimation> sweep = GetComponent<TriggerAnimation>();
    int n = 0;
    if (sweep) {
        sweep->ToStart();
        // The zoom lasts as many fixed steps as the sweep. Without a sweep n stays 0, the zoom is
        // skipped and the syllable is spoken at once.
        n = sweep->CountFUpdates();
    }
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (_localCamera && platform && n > 0) {
        const float from = _localCamera->orthographicSize;
        for (int i = 1; i <= n; ++i) {
            // Worked out from the start size each time rather than added up, so the last step
            // lands on endCamSize: 400 to 600 in 4 steps gives 450, 500, 550 and 600.
            _localCamera->orthographicSize = from + (static_cast<float>(platform->endCamSize) - from) * i / n;
            co_await FixedStep();
        }
    }
    if (_parameters) PlaySound(_parameters->ReturnCurrentSyllable(syllable));
}

Task GameProcess::ScreenUpBeforeStart() {
    const Ref<SpriteRenderer> black = _parameters ? _parameters->blackScreen : Ref<SpriteRenderer>();
    while (black && black->color.a > 0) {
        black->color.a -= 0.02f;
        co_await FixedStep();
    }
    if (_parameters) PlayClip(_parameters->backgroundAnimation, "Background Alpha Up");
}

Task GameProcess::EndStars() {
    // Not awaited, so the fade runs alongside the camera move, which is given the current place
    // and so changes only the size.
    Run(ScreenUpBeforeStart());
    if (_localCamera) co_await MoveCamera(50, _startCameraSize, transform->Position().XY(), false);
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (platform) {
        for (const Ref<Rocket>& rocket : platform->rocketBases)
            if (rocket && rocket->InCoords) rocket->InCoords->Run(rocket->InCoords->DeleteThis());
        for (const Ref<SceneObject>& body : platform->rocketThatUsing) {
            if (!body) continue;
            body->SetActive(false);
            body->transform->SetParent(platform->baseOfObjects, true);
        }
    }
    // Must rise before GenerateObjects, which uses it to pick the syllable. After the last round
    // the reset is skipped.
    ++_gameIterations;
    if (_parameters && _gameIterations < _parameters->gameIterations) {
        // Comes before GenerateObjects, since it still needs the old _syllableIndex to find the
        // platform that was used.
        ResetPartOfParameters();
        if (_localCamera) _startCameraSize = _localCamera->orthographicSize;
        _horovodDirection = 0;
        GenerateObjects();
    }
}

void GameProcess::ResetPartOfParameters() {
    const Ref<PlatformParameters> platform = CurrentPlatform();
    if (platform) {
        for (const Ref<Rocket>& rocket : platform->rocketBases) {
            if (!rocket) continue;
            if (rocket->Fire) rocket->Fire->Stop();
            if (rocket->Sparks) rocket->Sparks->Stop();
            rocket->Condition = 0;
            rocket->sceneObject->SetActive(true);
        }
        for (const Ref<Rocket>& rocket : platform->rocketBases)
            if (rocket && rocket->Explosion) _parameters->RevertFireworks(rocket->Explosion->sceneObject);
    }
    _parameters->RevertStars();
    _parameters->RevertLetters();
    _parameters->RevertObjectsForHands();
    // Hides all platforms, since the next syllable may have another length; StartActions shows the
    // one it needs.
    for (const Ref<PlatformParameters>& each : _parameters->generalLetterParams)
        if (each && each->baseOfObjects) each->baseOfObjects->sceneObject->SetActive(false);
    if (platform) {
        for (const Ref<Wick>& wick : platform->wicks)
            if (wick && wick->particleFire()) wick->particleFire()->SetPosition(kParked);
        for (const Ref<SceneObject>& shown : platform->startRocketObjects)
            if (shown) shown->SetActive(false);
    }
    // Only the references go; the letters stay in the pools that RevertLetters has just freed. Old
    // entries left here would mix with those that the next GenerateObjects appends.
    shadowsLettersNow.clear();
    indexesOfLetters.clear();
    lettersInSyllable.clear();
    _reserveLetters.clear();
    _lettersInHorovod.clear();
    _objectsForHands.clear();
    _letterInQueue = {};
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
