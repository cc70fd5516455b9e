/*
 * Carries one letter from the touch that lifts it to its seat on a silhouette or its run off
 * screen. OnMouseDownMT collects the matching silhouettes in likeThis; Update drags the letter and
 * lets Search store the index of a near one in _autoConnection, then pulls the letter there until
 * Place seats it. A release with nothing bound starts FingerOff instead. accesToActions gates
 * these steps, and both endings look at the finish count in the shared GameProcess.
 */
#include "games/fireworks/older/characters_control.h"

#include <cmath>

#include "engine/animation/clip_player.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "games/fireworks/older/effects.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/older/process.h"
#include "games/fireworks/station.h"
#include "toolkit/engine/older/anim.h"
#include "toolkit/legacy/input/input_mt.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {
namespace {

constexpr Vector3 kAway{10000, 0, 0};

Ref<HighlightingDetail> PulseOf(const Ref<Transform>& silhouette) {
    return silhouette ? silhouette->sceneObject->GetComponent<HighlightingDetail>() : Ref<HighlightingDetail>();
}

}  // namespace

void CharactersControl::Describe(Type<CharactersControl>& type) {
    type.Method("OnMouseDownMT", &CharactersControl::OnMouseDownMT)
        .Method("OnMouseUpMT", &CharactersControl::OnMouseUpMT);
}

// The component sits on the character, but its parent is what gets moved and scaled: distances are
// measured from localPivot and corrections applied to _transformMove. Without a parent, touches
// and updates return early.
void CharactersControl::Start() {
    localPivot = transform;
    if (const Ref<Transform> parent = transform->Parent()) {
        baseParent = parent->sceneObject->GetComponent<LetterCenter>();
        _transformMove = parent;
    }
    if (const Ref<Camera> camera = Camera::Main()) {
        // orthographicSize is half the visible height, so twice it over the screen's pixel height
        // gives world units per pixel. With size 300 on a screen 600 pixels high, a finger moving
        // 10 pixels moves the letter 10 units.
        const float h = camera->orthographicSize;
        _deltaToPx = {2 * h * camera->Aspect() / static_cast<float>(Screen::Width()),
                      2 * h / static_cast<float>(Screen::Height())};
    }
    _baseCenter = FindObjectOfType<GameProcess>();
    // Without parameters _d1 stays 0, and as Search asks for a distance strictly below it, no
    // silhouette can bind.
    if (_baseCenter && _baseCenter->returnParameters()) _d1 = _baseCenter->returnParameters()->baseTakeDistance;
}

void CharactersControl::PlayAnimation(int anim, bool applyAtOnce, bool loop) {
    if (!_baseCenter) return;
    const auto handle = Older::Anim::PlayWithSound(sceneObject, _baseCenter->ReturnAnimationName(anim), 1, false,
                                                   loop ? WrapMode::Loop : WrapMode::Default, 1, {}, true);
    if (handle && applyAtOnce) handle->Update();
}

void CharactersControl::OnMouseDownMT() {
    if (accesToActions == -1 || !_transformMove || !_baseCenter) return;
    accesToActions = 1;
    StopAllRoutines();
    Run(SizeUp());
    PlayAnimation(static_cast<int>(Animations::Zero), true);
    PlayAnimation(static_cast<int>(Animations::Touch), false, true);
    if (baseParent) baseParent->StopAllRoutines();
    // Shifts the letter by 1000 in z while held. OnMouseUpMT adds the 1000 back and Place adds
    // 500, so from z 0 a released letter returns to 0 and a seated one ends at 500, whichever of
    // the two calls comes first.
    _transformMove->SetPosition(_transformMove->Position() - Vector3(0, 0, 1000));
    if (baseParent) _baseCenter->PlaySound(baseParent->letterName);
    // Starting point for the first drag step; with an old value here the letter would jump by the
    // distance between two touches.
    _fingerOldPos = ToolKit::InputMT::mousePosition().XY();
    Run(LetterSpeak());
    _baseCenter->RemoveFromHorovod(baseParent);
    if (baseParent && baseParent->objectInHand) {
        if (const auto toy = baseParent->objectInHand->GetComponent<ObjectInHandBehaviour>()) toy->StartAction();
    }
    for (const Ref<SceneObject>& shadow : _baseCenter->shadowsLettersNow) {
        if (!shadow || !baseParent) continue;
        const Ref<LetterCenter> center = shadow->GetComponent<LetterCenter>();
        const Ref<myAlphaController> alpha = shadow->GetComponent<myAlphaController>();
        if (!center || center->letterID != baseParent->letterID || !alpha || !alpha->targetObject) continue;
        likeThis.push_back(alpha->targetObject->transform);
        if (const Ref<HighlightingDetail> pulse = PulseOf(alpha->targetObject->transform)) pulse->StartProcess();
    }
}

// Finds the nearest matching silhouette closer than _d1, in x and y alone. Squares are compared,
// so with _d1 at 100 the limit is 10000, and an offset of (60, 70) gives 8500 and binds. On equal
// distances the earlier entry stays. Finding nothing leaves _autoConnection as it was, so a
// binding outlives a finger that moves away again.
void CharactersControl::Search() {
    _distance = _d1 * _d1;
    for (std::size_t i = 0; i < likeThis.size(); ++i) {
        if (!likeThis[i]) continue;
        const float s = (localPivot->Position() - likeThis[i]->Position()).XY().SqrMagnitude();
        if (s < _distance) {
            _distance = s;
            _autoConnection = static_cast<int>(i);
        }
    }
}

// Dragging needs state 1, but the pull below depends on _autoConnection alone, so a bound letter
// still glides to its place after the finger is lifted.
void CharactersControl::Update() {
    if (!_transformMove || !localPivot) return;
    if (accesToActions == 1) {
        const Vector2 p = ToolKit::InputMT::mousePosition().XY();
        _fingerdeltaPos = {(p.x - _fingerOldPos.x) * _deltaToPx.x, (p.y - _fingerOldPos.y) * _deltaToPx.y};
        _transformMove->SetPosition(_transformMove->Position() + Vector3(_fingerdeltaPos.x, _fingerdeltaPos.y, 0));
        _fingerOldPos = p;
        Search();
    }
    if (_autoConnection < 0 || _autoConnection >= static_cast<int>(likeThis.size())) return;
    const Ref<Transform> bound = likeThis[static_cast<std::size_t>(_autoConnection)];
    if (!bound) return;
    const Vector3 body = localPivot->Position();
    const float s = (body - bound->Position()).XY().SqrMagnitude();
    // A hundredth of the squared distance is a tenth of _d1 in length: 10 units when _d1 is 100.
    if (s < _d1 * _d1 / 100) {
        Place();
        return;
    }
    // Each axis moves by a fixed step. With _d1 at 100 the step is 4, and a letter left 60 units
    // off in x alone makes 13 moves, down to 8 units, before Place takes over.
    const float step = _d1 / 25;
    const auto move = [&](float dx, float dy) {
        _transformMove->SetPosition(_transformMove->Position() + Vector3(dx, dy, 0));
    };
    if (localPivot->Position().x > bound->Position().x) move(-step, 0);
    if (localPivot->Position().x < bound->Position().x) move(step, 0);
    if (localPivot->Position().y > bound->Position().y) move(0, -step);
    if (localPivot->Position().y < bound->Position().y) move(0, step);
}

void CharactersControl::Place() {
    const Ref<Transform> bound = likeThis[static_cast<std::size_t>(_autoConnection)];
    // State 2 ends the dragging and tells OnMouseUpMT not to search or send the letter away when
    // the finger comes up later.
    accesToActions = 2;
    const Vector3 body = localPivot->Position();
    const Vector3 to = bound->Position();
    _transformMove->SetPosition(_transformMove->Position() + Vector3(to.x - body.x, to.y - body.y, 0));
    StopAllRoutines();
    Run(SizeDown());
    _transformMove->SetPosition(_transformMove->Position() + Vector3(0, 0, 500));
    GameProcess& process = *_baseCenter;
    const Ref<PlatformParameters> platform = process.CurrentPlatform();
    // The slot index i is shared by the silhouettes, seated letters, platform buttons and letter
    // indexes, so finding the silhouette's slot also tells which button to play and which index to
    // clear.
    for (std::size_t i = 0; i < process.shadowsLettersNow.size(); ++i) {
        const Ref<SceneObject> shadow = process.shadowsLettersNow[i];
        if (!shadow) continue;
        const Ref<myAlphaController> alpha = shadow->GetComponent<myAlphaController>();
        if (!alpha || !alpha->targetObject || alpha->targetObject->transform != bound) continue;
        if (i < process.lettersInSyllable.size()) process.lettersInSyllable[i] = baseParent;
        shadow->transform->SetPosition(kAway);
        process.shadowsLettersNow[i] = {};
        if (platform && i < platform->buttonsOnPlatform.size() && platform->buttonsOnPlatform[i])
            platform->buttonsOnPlatform[i]->Play("Lamp");
        // The index is copied before the slot is set to -1, as MakeWrongInReserve still needs it.
        if (i < process.indexesOfLetters.size()) {
            const int id = process.indexesOfLetters[i];
            process.indexesOfLetters[i] = -1;
            process.MakeWrongInReserve(id);
        }
        if (baseParent) process.PlaySound(baseParent->letterName);
    }
    for (const Ref<Transform>& silhouette : likeThis)
        if (const Ref<HighlightingDetail> pulse = PulseOf(silhouette)) pulse->EndProcess();
    process.finish -= 1;
    if (process.finish <= 0) process.Run(process.StartEndOfGame());
    _autoConnection = -1;
    PlayAnimation(static_cast<int>(Animations::Zero), false);
    Run(LetterMoveWithButton(platform ? static_cast<float>(platform->letterToButton) / 1.5f : 0));
}

void CharactersControl::OnMouseUpMT() {
    if (!_transformMove || !_baseCenter) return;
    // A last search from the release position, so a letter dropped near a silhouette between two
    // updates still binds.
    if (accesToActions != 2) Search();
    if (const Ref<Collider> collider = GetComponent<Collider>()) collider->SetEnabled(false);
    _transformMove->SetPosition(_transformMove->Position() + Vector3(0, 0, 1000));
    if (_autoConnection == -1 && accesToActions != 2) Run(FingerOff());
}

Task CharactersControl::FingerOff() {
    for (const Ref<Transform>& silhouette : likeThis)
        if (const Ref<HighlightingDetail> pulse = PulseOf(silhouette)) pulse->EndProcess();
    if (baseParent) {
        baseParent->StopAllRoutines();
        const auto& alphabet = _baseCenter->ReturnAlphabet();
        if (baseParent->letterID >= 0 && baseParent->letterID < static_cast<int>(alphabet.size()))
            _baseCenter->PlaySound(_baseCenter->GetAudioController().ReturnAudio(
                alphabet[static_cast<std::size_t>(baseParent->letterID)], AnimSound::HEAD_NEDOVOLEN));
    }
    if (const auto clips = GetComponent<ClipPlayer>()) clips->Stop();
    // While the state is 1 Update would go on dragging the letter after the finger, against the
    // run-off below.
    accesToActions = 2;
    PlayAnimation(static_cast<int>(Animations::Zero), true);
    const Ref<Camera> main = Camera::Main();
    const Ref<Transform> rig = _baseCenter->transform;
    const Ref<Transform> cameraObject = rig->ChildCount() > 0 ? rig->GetChild(0) : Ref<Transform>();
    Vector2 step;
    if (main && cameraObject) {
        const float h = main->orthographicSize;
        // Fifty steps cover half the screen's diagonal, heading away from the centre, which is
        // enough to take a letter from the centre to a corner. With size 300 and aspect 4:3 the
        // half sides are 300 and 400, half the diagonal is 500 and the step is 10.
        const float halfDiagonal = std::sqrt(h * h + (h * main->Aspect()) * (h * main->Aspect()));
        const Vector2 way = localPivot->Position().XY() - cameraObject->Position().XY();
        // A letter right at the centre runs off to the right.
        step = (way.SqrMagnitude() > 0 ? way.Normalized() : Vector2(1, 0)) * (halfDiagonal / 50);
    }
    PlayAnimation(static_cast<int>(step.x <= 0 ? Animations::RightRun : Animations::LeftRun), false, true);
    for (int i = 0; i < 50; ++i) {
        if (_transformMove) _transformMove->SetPosition(_transformMove->Position() + Vector3(step.x, step.y, 0));
        co_await FixedStep();
    }
    _baseCenter->BackInReserveHorovod(baseParent);
    if (_baseCenter->finish == 0) {
        // Stopping the process's routines first leaves a single end sequence, even where Place has
        // already started one.
        _baseCenter->StopAllRoutines();
        _baseCenter->Run(_baseCenter->StartEndOfGame());
    }
}

// Repeats the letter's name every 1.5 seconds while it is held and has no silhouette bound. The
// loop has no exit of its own; StopAllRoutines in Place or at the next touch ends it.
Task CharactersControl::LetterSpeak() {
    while (true) {
        co_await Seconds(1.5);
        if (_autoConnection < 0 && accesToActions == 1 && baseParent && _baseCenter)
            _baseCenter->PlaySound(baseParent->letterName);
    }
}

Task CharactersControl::SizeUp() {
    while (_transformMove && _transformMove->LocalScale().x < startScale) {
        _transformMove->SetLocalScale(_transformMove->LocalScale() + Vector3::One() * 0.02f);
        co_await FixedStep();
    }
    // The last step may overshoot, so the exact size is assigned at the end; a letter already that
    // large gets it at once.
    if (_transformMove) _transformMove->SetLocalScale(Vector3::One() * startScale);
}

Task CharactersControl::SizeDown() {
    while (_transformMove && _transformMove->LocalScale().x > endScale) {
        _transformMove->SetLocalScale(_transformMove->LocalScale() - Vector3::One() * 0.02f);
        co_await FixedStep();
    }
    if (_transformMove) _transformMove->SetLocalScale(Vector3::One() * endScale);
}

Task CharactersControl::LetterMoveWithButton(float move) {
    // A remainder below 2 still takes a full step: 5 becomes three steps and 6 units.
    while (move > 0 && _transformMove) {
        _transformMove->SetPosition(_transformMove->Position() - Vector3(0, 2, 0));
        move -= 2;
        co_await FixedStep();
    }
    PlayAnimation(static_cast<int>(Animations::Zero), false);
}

void CharactersControl::JumpOnButton(Curve control, int size, Ref<Transform> letter) {
    PlayAnimation(static_cast<int>(Animations::Zero), true);
    PlayAnimation(static_cast<int>(Animations::Jump_button), false);
    Run(CurveControlOnButton(std::move(control), size, letter));
}

// Reads the curve from 0 upwards as timer falls from T and adds it to the stored start position,
// so other movement of the letter is overwritten meanwhile. A curve value of 0.5 with size 40
// lifts it 20 units.
Task CharactersControl::CurveControlOnButton(Curve control, int size, Ref<Transform> letter) {
    const float T = control.EndTime();
    if (!letter) co_return;
    const Vector3 start = letter->Position();
    for (float timer = T; timer > 0; timer -= Time::Delta()) {
        if (!letter) co_return;
        letter->SetPosition(start + Vector3(0, control.Evaluate(T - timer) * static_cast<float>(size), 0));
        co_await FixedStep();
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
