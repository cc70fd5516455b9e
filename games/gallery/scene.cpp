/*
 * Runs the letters gallery scene: it waits for the asset caches, builds the controllers, then
 * animates, colours and voices the active letter in answer to taps. BootStrap owns the parts and
 * routes touches, button clicks and letter changes to ButtonController, the eyes and the hint
 * hand. ButtonController plays its animations through Act, which raises the shared
 * GalleryLetterController::blockInput flag while one runs; an idle timer blinks the face and
 * starts idle animations between taps. Much of the work happens later, in tween callbacks that
 * hold raw pointers, so handles are killed and events unsubscribed when the scene is left.
 */
#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/palette.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/analytics_events.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "app/core/sound/sounds.h"
#include "app/core/startup/fading.h"
#include "app/maps/shared/analytics.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/input/input.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/tween/tweens.h"
#include "games/gallery/gallery.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::GalleryOfLetters {
namespace {

/// Where a hint taps the chosen letter when it stands where most shapes of screen stand it.
constexpr Vector2 kActiveLetterPoint{580, 130};
// BootStrap::Initialize subtracts this from the actual letter position and adds the rest to
// kActiveLetterPoint: a letter at (780, -315) gives a tap at (730, 130).
constexpr Vector2 kUsualLetterPosition{630, -315};
// FindPath compares these paths step by step with the object names of the letter, so they have to
// follow its hierarchy exactly.
constexpr std::string_view kBodyMeshes = "LETTER_PERS/MESHES_FINAL/BODY";
constexpr std::string_view kBodyBone = "LETTER_PERS/BONES/BODY_LOW/BODY_MIDDLE/BODY_HIGH";
constexpr std::string_view kHeadBone = "LETTER_PERS/BONES/BODY_LOW/FACE_CONTROL/FACE_DUMMY/HEAD";
constexpr std::string_view kEyesLayer = "EYES_DIRECTION";
// The animator looks its parameters up by this text, so the spelling can change only together with
// the animation data.
constexpr std::string_view kEyesX = "EYES_DIRECTOIN_X";
constexpr std::string_view kEyesY = "EYES_DIRECTOIN_Y";

// Prefers the animator on the letter's first child and searches further down only when that child
// has none. A null letter gives a null animator, which the callers test for.
Ref<Animator> AnimatorOf(const Ref<SceneObject>& letter) {
    if (!letter) return {};
    if (letter->transform->ChildCount() > 0) {
        if (const Ref<Animator> first = letter->transform->GetChild(0)->GetComponent<Animator>()) return first;
    }
    return letter->GetComponentInChildren<Animator>(true);
}

// Walks down one level for each step between slashes and gives null as soon as a step has no
// match. The root itself is not compared and must not be null.
Ref<Transform> FindPath(const Ref<Transform>& root, std::string_view path) {
    Ref<Transform> at = root;
    for (const std::string& step : Text::Split(path, '/')) {
        Ref<Transform> next;
        for (const Ref<Transform>& child : at->Children()) {
            // The loop does not stop at a match, so among children of the same name the last one
            // wins.
            if (child->sceneObject->name == step) next = child;
        }
        if (!next) return {};
        at = next;
    }
    return at;
}

// Searches depth first: a child is tested, then its whole subtree, before the next sibling. The
// root's own name is not tested.
Ref<Transform> FindDeep(const Ref<Transform>& root, std::string_view name) {
    for (const Ref<Transform>& child : root->Children()) {
        if (child->sceneObject->name == name) return child;
        if (const Ref<Transform> found = FindDeep(child, name)) return found;
    }
    return {};
}

// A finger takes precedence over the mouse, and with several fingers down the first one counts.
Vector2 PointerScreen() {
    if (Input::TouchCount() > 0) return Input::GetTouch(0).position;
    const Vector3 mouse = Input::MousePosition();
    return {mouse.x, mouse.y};
}

}  // namespace

// The dance tune.

void MusicGalleryLetters::Describe(Type<MusicGalleryLetters>& type) {
    type.Field("clips", &MusicGalleryLetters::clips).Field("timeOnAndOff", &MusicGalleryLetters::timeOnAndOff);
}

// Makes sure there is a source to play on and turns its automatic start off, because StartClip
// decides when a tune begins and fades it in from silence.
void MusicGalleryLetters::OnCreated() {
    audioSource = GetComponent<AudioSource>();
    if (!audioSource) audioSource = AddComponent<AudioSource>();
    audioSource->autoPlay = false;
}

void MusicGalleryLetters::OnDestroyed() {
    // The sequence made by MusicOn calls back into this object, so it has to end before the object
    // does.
    tweenMainAnimations.Kill();
    tweenVolume.Kill();
    // A dance cut short gives the background music back by the user's setting.
    if (musicOn && QrvSettings::GetMusicStatus()) Music::TurnOn();
}

void MusicGalleryLetters::StartClip() {
    // The dance tune is music: with the music switched off the letter dances in silence.
    if (!audioSource || clips.empty() || !QrvSettings::GetMusicStatus()) return;
    // The old tune and its fade are ended first; a fade-out still running would otherwise pull the
    // volume down against the new fade-in.
    audioSource->Stop();
    tweenVolume.Kill();
    audioSource->SetVolume(0);
    tweenVolume = Tweens::Volume(audioSource, 1, timeOnAndOff);
    // The upper bound is exclusive, as the index goes straight into clips: three clips give 0, 1
    // or 2.
    int index = Random::Range(0, static_cast<int>(clips.size()));
    // With one clip the same tune plays again: there is no other to take.
    for (int tries = 0; clips.size() > 1 && index == numberLastClip && tries < 100; ++tries) {
        // Draws again while the result equals the previous tune. The limit of 100 tries keeps a
        // long run of bad luck from holding up the frame, at the price of a rare repeat.
        index = Random::Range(0, static_cast<int>(clips.size()));
    }
    numberLastClip = index;
    audioSource->clip = clips[static_cast<std::size_t>(index)];
    audioSource->Play();
}

// Silences the background music for the length of a dance, starts a tune and schedules its end.
// ButtonController passes the dance's length as timeMusic.
void MusicGalleryLetters::MusicOn(float timeMusic) {
    musicOn = true;
    Music::TurnOff();
    // The wait is shortened by the fade so that the tune falls silent as the dance ends: with a
    // dance of 10 and a fade of 1, MusicOff starts at 9. For a dance of 1.5 the difference would
    // be 0.5, so the fade-in's length of 1 is used and the tune gets to full volume first.
    tweenMainAnimations = Tweens::NewSequence()
                              .Call([this] { StartClip(); })
                              .Wait(std::max(timeMusic - timeOnAndOff, timeOnAndOff))
                              .Call([this] { MusicOff(); })
                              .SetTarget(this);
}

// Reached either from the sequence of MusicOn or from ButtonController::EndDanceEffect. Clearing
// musicOn first lets EndDanceEffect and OnDestroyed see that the background music has already been
// dealt with.
void MusicGalleryLetters::MusicOff() {
    musicOn = false;
    // The background music comes back only where the user has it on.
    if (QrvSettings::GetMusicStatus()) Music::TurnOn();
    // Ends the pending sequence of MusicOn, which would otherwise call MusicOff a second time when
    // the dance is cut short.
    tweenMainAnimations.Kill();
    const Ref<AudioSource> source = audioSource;
    tweenVolume = Tweens::Volume(source, 0, timeOnAndOff);
    // The source is stopped only after the fade has had its full time; stopping it at once would
    // cut the tune off. The callback holds its own reference to the source and tests it, so it
    // does not go through this object.
    tweenMainAnimations = Tweens::NewSequence()
                              .Wait(timeOnAndOff)
                              .Call([source] {
                                  if (source) source->Stop();
                              })
                              .SetTarget(this);
}

// The hint hand.

void GalleryHandHelperBehaviour::Describe(Type<GalleryHandHelperBehaviour>& type) {
    type.Field("timeDelayShowHand", &GalleryHandHelperBehaviour::timeDelayShowHand);
}

void GalleryHandHelperBehaviour::Start() {
    // The delay is set here whatever value the field held before. With the idle time starting at
    // 4.2, the first hint needs just over 2.8 seconds of counting instead of 7.
    timeDelayShowHand = 7;
    timeIdle = 4.2f;
    animatorHand = GetComponent<ClipPlayer>();
    if (const Ref<HandHelperSyncScale> sync = GetComponent<HandHelperSyncScale>()) DestroyImmediate(sync);
    // Parks the hand far from the letters and buttons until the first hint. ClickHand replaces x
    // and y but keeps this depth of -26.
    transform->SetPosition({2000, 2000, -26});
    // The ripple is expected as the first child of the hand's second child. Without it wave stays
    // unset and hints run without a ripple.
    if (transform->ChildCount() > 1 && transform->GetChild(1)->ChildCount() > 0) {
        const Ref<Transform> waveObject = transform->GetChild(1)->GetChild(0);
        wave = waveObject->GetComponent<ParticleSystem>();
        const Vector3 at = waveObject->LocalPosition();
        waveObject->SetLocalPosition({at.x, at.y, -250});
    }
}

// Counts the time without a touch and gives a hint once it exceeds the delay. Counting stands
// still between TouchDown and TouchUp.
void GalleryHandHelperBehaviour::Update() {
    if (!idleNow) return;
    timeIdle += Time::Delta();
    if (timeIdle > timeDelayShowHand) {
        StartHandClick();
        timeIdle = 0;
    }
}

// Keeps the transforms rather than the positions, so a hint goes to where a letter stands at that
// moment. Unlike SetButtons, this does not skip null entries, so the list must hold none.
void GalleryHandHelperBehaviour::SetLearningLetters(const std::vector<Ref<SceneObject>>& letters) {
    positionLearningLetters.clear();
    for (const Ref<SceneObject>& letter : letters) positionLearningLetters.push_back(letter->transform);
}

void GalleryHandHelperBehaviour::SetButtons(const std::vector<Ref<SceneObject>>& buttons) {
    positionButtons.clear();
    for (const Ref<SceneObject>& button : buttons) {
        if (button) positionButtons.push_back(button->transform);
    }
}

void GalleryHandHelperBehaviour::SetPositionActiveLetter(float x, float y, float z) {
    positionActiveLetter = {x, y, z};
}

// Stops the count and sets it back to zero, so a full delay has to pass after the finger lifts
// before a hint appears.
void GalleryHandHelperBehaviour::TouchDown() {
    idleNow = false;
    SetTimeIdle(0);
}

void GalleryHandHelperBehaviour::TouchUp() { idleNow = true; }

// A value above the delay brings a hint at once and starts the count again from zero.
void GalleryHandHelperBehaviour::SetTimeIdle(float value) {
    timeIdle = value;
    if (timeIdle > timeDelayShowHand) {
        StartHandClick();
        timeIdle = 0;
    }
}

// Picks a target by a draw from 0 to 99: 91 to 99 taps the active letter, 51 to 90 a random
// learning letter, 0 to 50 a random button. A target that is not available passes the draw down
// the list, so 95 without an active point goes to a learning letter, and without those to a
// button.
void GalleryHandHelperBehaviour::StartHandClick() {
    const int r = Random::Range(0, 100);
    // The zero vector stands for a point that has not been set, so the exact origin cannot serve
    // as a tap point.
    const bool activePoint = positionActiveLetter != Vector3::Zero();
    if (r >= 91 && activePoint) return ClickHand(positionActiveLetter.x, positionActiveLetter.y);
    if (r >= 51 && !positionLearningLetters.empty()) {
        const Ref<Transform>& letter = positionLearningLetters[static_cast<std::size_t>(
            Random::Range(0, static_cast<int>(positionLearningLetters.size())))];
        if (letter) return ClickHand(letter->Position().x, letter->Position().y);
    }
    if (!positionButtons.empty()) {
        const Ref<Transform>& button =
            positionButtons[static_cast<std::size_t>(Random::Range(0, static_cast<int>(positionButtons.size())))];
        // The hand's fingertip is its origin, so it taps the button's middle.
        if (button) return ClickHand(button->Position().x, button->Position().y);
    }
    timeIdle = 0;
    Log::Error("Нет обьектов для указания рукой-помощника");
}

// Moves the hand to the point, plays its appearance and a second later the ripple together with
// its withdrawal.
void GalleryHandHelperBehaviour::ClickHand(float x, float y) {
    ++hints_;
    transform->SetPosition({x, y, transform->Position().z});
    // A hint still under way is ended first, or its late HideHand would take away the hand that
    // has just been shown.
    sequence_.Kill();
    const Ref<ParticleSystem> ripple = wave;
    sequence_ = Tweens::NewSequence()
                    .Call([this] { ShowHand(); })
                    .Wait(1)
                    .Call([this, ripple] {
                        if (ripple) ripple->Play();
                        HideHand();
                    })
                    .SetTarget(this);
}

// Plays the hand's clip forwards from its start. Speed and time are set explicitly because
// HideHand runs the same clip backwards and leaves the speed at -1.
void GalleryHandHelperBehaviour::ShowHand() {
    const Ref<ClipPlayer> player = animatorHand;
    if (!player || !player->clip) return;
    if (const Ref<ClipState> state = player->State(player->clip->name)) {
        state->speed = 1;
        state->time = 0;
    }
    player->Play();
    // The hand's sound is named as its clip.
    const std::string& name = player->clip->name;
    // Takes the part after the last slash, so "hand/tap" gives "tap". Without a slash rfind
    // returns npos, adding 1 wraps it to 0, and the whole name is used.
    Sounds::PlaySound(name.substr(name.rfind('/') + 1));
    isHandShow = true;
}

void GalleryHandHelperBehaviour::HideHand() {
    const Ref<ClipPlayer> player = animatorHand;
    // Cleared before the early return, so the flag is right even where there is no clip to play.
    isHandShow = false;
    if (!player || !player->clip) return;
    if (const Ref<ClipState> state = player->State(player->clip->name)) {
        state->speed = -1;
        // Backward play has to begin at the end of the clip; from time zero there would be nothing
        // left to play.
        state->time = state->Length();
    }
    player->Play();
}

// The eyes.

float EyeControl::Weight() const {
    // Without an animator or without the eyes layer the weight reads as 0, and SetWeight does
    // nothing, so letters lacking that layer need no special care from the callers.
    if (!animator) return 0;
    const int layer = animator->LayerIndex(kEyesLayer);
    return layer >= 0 ? animator->LayerWeight(layer) : 0.f;
}

void EyeControl::SetWeight(float weight) {
    if (!animator) return;
    const int layer = animator->LayerIndex(kEyesLayer);
    if (layer >= 0) animator->SetLayerWeight(layer, weight);
}

// Takes over the new letter's animator and records where its head stands. The head is sought by
// its full path, then by name anywhere in the letter, and the letter's own position is the last
// resort.
void EyeControl::SetAnimator(const Ref<SceneObject>& letter) {
    animator = AnimatorOf(letter);
    if (!letter) return;
    Ref<Transform> head = FindPath(letter->transform, kHeadBone);
    if (!head) head = FindDeep(letter->transform, "HEAD");
    const Vector3 at = head ? head->Position() : letter->transform->Position();
    // The position is read once, here, and later gazes are measured from it; a letter moved
    // afterwards needs another call to keep its eyes on the mark.
    positionHead = {at.x, at.y};
}

// Covers the delayed return to rest as well as the running movements, so a new press is not undone
// a second later by the release before it.
void EyeControl::KillAllTween() {
    tweenEyes.Kill();
    tweenWeigth.Kill();
    tweenEyesX.Kill();
    tweenEyesY.Kill();
}

// Raises the eyes layer from its present weight to full in 0.8 seconds, so a press during the
// return to rest carries on without a jump. It has to come before SetPositionEyes, whose tweens
// KillAllTween would end.
void EyeControl::StartEyesMove() {
    if (!animator) return;
    const float from = Weight();
    KillAllTween();
    const Ref<Animator> target = animator;
    tweenWeigth = Tweens::Value(from, 1, 0.8f, [this, target](float value) {
                      if (target) SetWeight(value);
                  }).SetTarget(target);
}

void EyeControl::SetPositionEyes(Vector2 position) {
    if (!animator) return;
    const Vector2 offset = position - positionHead;
    // Only the direction counts, not the distance: a point 300 right of and 400 above the head
    // gives (0.6, 0.8). A point exactly on the head has no direction and gives zero, which centres
    // the gaze.
    const Vector2 direction = offset.SqrMagnitude() > 0 ? offset.Normalized() : Vector2::Zero();
    const Ref<Animator> target = animator;
    const float x = animator->GetFloat(kEyesX), y = animator->GetFloat(kEyesY);
    tweenEyesX = Tweens::Value(x, direction.x, 0.3f, [target](float value) {
                     if (target) target->SetFloat(kEyesX, value);
                 }).SetTarget(target);
    tweenEyesY = Tweens::Value(y, direction.y, 0.3f, [target](float value) {
                     if (target) target->SetFloat(kEyesY, value);
                 }).SetTarget(target);
}

// Keeps the gaze for one second after the release, then brings both eye parameters and the layer
// weight to 0 over 1.2 seconds, handing the eyes back to the letter's other animation.
void EyeControl::EyesInStartPosition() {
    if (!animator) return;
    const Ref<Animator> target = animator;
    const float x = animator->GetFloat(kEyesX), y = animator->GetFloat(kEyesY);
    tweenEyes = Tweens::NewSequence()
                    .Wait(1)
                    .Call([this, target, x, y] {
                        // The tweens of the last press are ended before new ones take the same
                        // parameters, so that two do not write to one value.
                        tweenWeigth.Kill();
                        tweenEyesX.Kill();
                        tweenEyesY.Kill();
                        if (!target) return;
                        tweenEyesX = Tweens::Value(x, 0, 1.2f, [target](float value) {
                                         if (target) target->SetFloat(kEyesX, value);
                                     }).SetTarget(target);
                        tweenEyesY = Tweens::Value(y, 0, 1.2f, [target](float value) {
                                         if (target) target->SetFloat(kEyesY, value);
                                     }).SetTarget(target);
                        tweenWeigth = Tweens::Value(1, 0, 1.2f, [this, target](float value) {
                                          if (target) SetWeight(value);
                                      }).SetTarget(target);
                    })
                    .SetTarget(target);
}

void ClickBackground::Describe(Type<ClickBackground>& type) {
    type.Method("OnMouseDownMT", &ClickBackground::OnMouseDownMT)
        .Method("OnMouseDragMT", &ClickBackground::OnMouseDragMT)
        .Method("OnMouseUpMT", &ClickBackground::OnMouseUpMT);
}

// Turns the pointer's screen position into the world coordinates in which the head's position is
// held. Without a main camera the screen coordinates are passed on unchanged.
Vector2 ClickBackground::PointerWorld() const {
    const Ref<Camera> camera = Camera::Main();
    const Vector2 screen = PointerScreen();
    const Vector3 world = camera ? camera->ScreenToWorldPoint({screen.x, screen.y, 0}) : Vector3(screen.x, screen.y, 0);
    return {world.x, world.y};
}

void ClickBackground::OnMouseDownMT() {
    // A second finger does not start a new gaze; the first one keeps its hold on the eyes.
    if (Input::TouchCount() > 1) return;
    mouseDown = true;
    const Vector2 point = PointerWorld();
    eyeControl.StartEyesMove();
    eyeControl.SetPositionEyes(point);
}

void ClickBackground::OnMouseDragMT() {
    // Follows only a drag whose press was accepted here, so a finger sliding in from elsewhere
    // does not move the eyes.
    if (mouseDown) eyeControl.SetPositionEyes(PointerWorld());
}

void ClickBackground::OnMouseUpMT() {
    mouseDown = false;
    eyeControl.EyesInStartPosition();
}

void ClickBackground::SetNewLetter(Ref<SceneObject> letter) { eyeControl.SetAnimator(letter); }

// The buttons.

ButtonController::ButtonController(DataBaseActLetter& database, Vector3 normalSize, Ref<MusicGalleryLetters> music,
                                   Ref<ParticleSystem> disco, std::vector<Ref<ParticleSystem>> drops)
    : dataBaseActLetter(database),
      musicGalleryLetters(std::move(music)),
      buttonNormalSize(normalSize),
      discoLigth(std::move(disco)),
      watterDrop(std::move(drops)) {
    // Entries may be null, since BootStrap adds whatever GetComponent returned. Besides the drop
    // itself only its direct children get the material, not deeper levels.
    for (const Ref<ParticleSystem>& drop : watterDrop) {
        if (!drop) continue;
        SetMaterial(drop->transform);
        for (const Ref<Transform>& child : drop->transform->Children()) SetMaterial(child);
    }
}

ButtonController::~ButtonController() { KillAll(); }

// The sequences made by Act and Inaction capture this controller and have no target set, so these
// handles are how the controller ends them. A main animation killed midway skips its last step,
// the one that lowers blockInput.
void ButtonController::KillAll() {
    inaction.Kill();
    tweenMainAnimations.Kill();
    tweenDiscoLigth.Kill();
    for (Sequence& drop : drops_) drop.Kill();
    drops_.clear();
}

// The particles and their trails get the database's water drop material, the one SetColor
// recolours before the drops play.
void ButtonController::SetMaterial(const Ref<Transform>& transform) {
    if (const Ref<ParticleSystemRenderer> renderer = transform->GetComponent<ParticleSystemRenderer>()) {
        renderer->SetMaterial(dataBaseActLetter.WaterDropMaterial());
        renderer->trailMaterial = dataBaseActLetter.WaterDropMaterial();
    }
}

void ButtonController::SetLetter(Ref<SceneObject> value) {
    letter = std::move(value);
    animator = AnimatorOf(letter);
}

// Makes the letter the one that buttons and idle animations act on and listens for taps on it.
// There is room for one subscription id, so DeleteActiveLetter has to run for the old letter
// before this runs for the next.
void ButtonController::NewActiveLetter(Ref<SceneObject> value) {
    SetLetter(value);
    if (const Ref<ClickMainLetter> click = value ? value->GetComponent<ClickMainLetter>() : Ref<ClickMainLetter>()) {
        letterTap_ =
            click->mainLetterClick.Add(click.Get(), [this](Ref<SceneObject> tapped) { SetActionLetter(tapped); });
    }
}

// Ends the tap subscription but leaves letter and animator as they are until SetLetter replaces
// them.
void ButtonController::DeleteActiveLetter(Ref<SceneObject> value) {
    if (const Ref<ClickMainLetter> click = value ? value->GetComponent<ClickMainLetter>() : Ref<ClickMainLetter>()) {
        click->mainLetterClick.Remove(letterTap_);
    }
}

void ButtonController::ReactionOnClickButton(const Ref<SceneObject>& button) {
    Sounds::PlayClick();
    if (!button) return;
    Tweens::NewSequence()
        .Insert(0, Tweens::Scale(button->transform, buttonNormalSize * 1.15f, 0.2f))
        .Insert(0.2f, Tweens::Scale(button->transform, buttonNormalSize, 0.2f))
        .SetTarget(button->transform);
}

// Plays one entry for its full time with blockInput raised, then resets the animator and lowers
// the flag. With stopsIdle the idle timer is halted at the start and begun anew at the end. The
// entry must not be null, as its time is read straight away.
void ButtonController::Act(const std::shared_ptr<AnimationGalleryLetter>& entry, std::function<void()> stop,
                           bool stopsIdle) {
    tweenMainAnimations.Kill();
    // The animator is captured so that the reset at the end goes to the one that was animated,
    // even if the active letter has changed by then.
    const Ref<Animator> target = animator;
    tweenMainAnimations = Tweens::NewSequence()
                              .Call([this, entry, target, stop, stopsIdle] {
                                  GalleryLetterController::blockInput = true;
                                  if (target) entry->PlayAnimation(*target, stop);
                                  if (stopsIdle) StopTimerIdle();
                              })
                              .Wait(entry->time)
                              .Call([this, target, stopsIdle] {
                                  dataBaseActLetter.ResetAnimation(target.Get());
                                  GalleryLetterController::blockInput = false;
                                  if (stopsIdle) Inaction();
                              });
}

void ButtonController::SendAnalytics(const Ref<SceneObject>& value, std::string_view action) {
    QuorvaneAnalyticsManager::GalleryLetterAnaliticsEvent().SendEvent(
        value ? value->name : "", ToolKit::AppState::instance()->currentLangStr(), std::string(action));
}

// Shared path of the dance, move and emotion buttons: clear the old animation, choose an entry,
// play it and report it. Any kind other than "dance" or "walk" is treated as an emotion.
void ButtonController::Action(const Ref<SceneObject>& button, std::string_view kind) {
    // Comes before the check of blockInput, so the button still clicks and bounces while an
    // animation keeps it from doing more.
    ReactionOnClickButton(button);
    if (GalleryLetterController::blockInput || !letter) return;
    dataBaseActLetter.ResetAnimation(animator.Get());
    std::shared_ptr<AnimationGalleryLetter> entry;
    std::function<void()> stop;
    if (kind == "dance") {
        entry = dataBaseActLetter.GetDance(animator.Get());
        // The tune and the lights get the entry's own time, so that they last as long as the dance
        // chosen here.
        if (musicGalleryLetters) musicGalleryLetters->MusicOn(entry->time);
        DiscoLigthPlay(entry->time);
        stop = [this] { EndDanceEffect(); };
    } else if (kind == "walk") {
        entry = dataBaseActLetter.GetMove(animator.Get());
    } else {
        entry = dataBaseActLetter.GetEmotion(animator.Get());
    }
    Act(entry, std::move(stop), true);
    SendAnalytics(letter, kind);
}

void ButtonController::SetDance(Ref<SceneObject> button) { Action(button, "dance"); }
void ButtonController::SetMove(Ref<SceneObject> button) { Action(button, "walk"); }
void ButtonController::SetEmotion(Ref<SceneObject> button) { Action(button, "emotions"); }

// Answers a tap on the letter itself with its voice and an animation. The animation runs on the
// animator stored by SetLetter; the tapped object serves only for the name of the sound.
void ButtonController::SetActionLetter(Ref<SceneObject> value) {
    if (GalleryLetterController::blockInput) return;
    dataBaseActLetter.ResetAnimation(animator.Get());
    const std::shared_ptr<AnimationGalleryLetter> entry = dataBaseActLetter.GetActionWhenClickLetter(animator.Get());
    if (value) Sounds::VoiceLetter(GalleryLetters::NamePrefabLetter(value->name));
    Act(entry, nullptr, true);
}

// Paints the letter and the water drops in one colour, then plays the drops and a squash of the
// letter. It does not look at blockInput, so the colour can change while an animation runs.
void ButtonController::SetColor(Ref<SceneObject> button) {
    ReactionOnClickButton(button);
    if (!letter) return;
    const Color colour = DataBaseActLetter::GetMaterialColorLetter();
    dataBaseActLetter.SetColorWaterDropMaterial(colour);
    // The body may come as meshes, as parts hung on bones, or both. Each path is tried by itself,
    // and one that is missing is passed over.
    if (const Ref<Transform> meshes = FindPath(letter->transform, kBodyMeshes)) {
        for (const Ref<Transform>& child : meshes->Children()) {
            for (const Ref<Renderer>& renderer : child->sceneObject->GetComponentsInChildren<Renderer>(true)) {
                const std::shared_ptr<Material> material = renderer->OwnMaterial();
                material->SetShader("SVG/Color");
                material->SetColor(colour);
            }
        }
    }
    if (const Ref<Transform> bone = FindPath(letter->transform, kBodyBone)) {
        for (int i = 0; i < bone->ChildCount(); ++i) {
            const Ref<Transform> child = bone->GetChild(i);
            if (child->ChildCount() == 0) continue;
            const Ref<Transform> part = child->GetChild(0);
            // The expected number follows the bone's place among its siblings: the bone at index 0
            // must hold BODY_PART1 as its first child, the one at index 1 BODY_PART2. Anything
            // else hung on the bones keeps its colour.
            if (part->sceneObject->name != fmt::format("BODY_PART{}", i + 1)) continue;
            if (const Ref<MeshRenderer> renderer = part->GetComponent<MeshRenderer>()) {
                const std::shared_ptr<Material> material = renderer->OwnMaterial();
                material->SetShader("SVG/Color");
                material->SetColor(colour);
            }
        }
    }
    ScaleLetterWherColor(letter);
    WaterDropPlay();
    Inaction();
    SendAnalytics(letter, "color");
}

void ButtonController::ScaleLetterWherColor(const Ref<SceneObject>& value) {
    Tweens::NewSequence()
        .Insert(0, Tweens::Scale(value->transform, Vector3(1.53f, 1.15f, 1), 0.15f))
        .Insert(0.15f, Tweens::Scale(value->transform, Vector3(1.3f, 1.3f, 1), 0.15f))
        .SetTarget(value->transform);
}

void ButtonController::WaterDropPlay() {
    // Only the sequences that still run are kept, however often the colour changes.
    std::erase_if(drops_, [](const Sequence& drop) { return !drop.IsActive(); });
    for (const Ref<ParticleSystem>& drop : watterDrop) {
        if (!drop) continue;
        // Lets the drop play for 3 seconds. The handle is kept so that KillAll can end the
        // sequence before its time.
        drops_.push_back(Tweens::NewSequence()
                             .CallAt(0,
                                     [drop] {
                                         if (drop) drop->Play();
                                     })
                             .CallAt(3,
                                     [drop] {
                                         if (drop) drop->Stop();
                                     })
                             .SetTarget(drop));
    }
}

// Runs the lights for the given time. The earlier sequence is killed first, as its pending stop
// would otherwise darken the new show.
void ButtonController::DiscoLigthPlay(float time) {
    tweenDiscoLigth.Kill();
    if (!discoLigth) return;
    discoLigth->Stop();
    discoLigth->main.duration = 600;
    for (const Ref<Transform>& child : discoLigth->transform->Children()) {
        const Ref<ParticleSystem> system = child->GetComponent<ParticleSystem>();
        if (!system) continue;
        const std::string& name = child->sceneObject->name;
        if (name == "NOTES") system->main.duration = 480;
        // The test is on the beginning of the name, so numbered variants of the rays get the same
        // duration.
        if (name.starts_with("LIGHT_RAYS")) system->main.duration = 1200;
    }
    const Ref<ParticleSystem> disco = discoLigth;
    tweenDiscoLigth = Tweens::NewSequence()
                          .CallAt(0,
                                  [disco] {
                                      if (disco) disco->Play();
                                  })
                          .CallAt(time,
                                  [disco] {
                                      if (disco) disco->Stop();
                                  })
                          .SetTarget(disco);
}

// Handed to the dance's entry as its stop action. The check of musicOn avoids a second fade-out
// where the music's own timer, which runs out before the dance ends, has already called MusicOff.
void ButtonController::EndDanceEffect() {
    if (discoLigth) discoLigth->Stop();
    if (musicGalleryLetters && musicGalleryLetters->musicOn) musicGalleryLetters->MusicOff();
}

void ButtonController::BlinkFace() {
    if (animator) animator->SetTrigger("FACE_BLINK");
}

void ButtonController::OffIdle() { inaction.Kill(); }
void ButtonController::StopTimerIdle() { inaction.Kill(); }

// Starts the idle cycle afresh: a blink, another blink, then an idle animation, 7 to 8.9 seconds
// after the call if nothing interferes. Touches and button actions call it again, which moves the
// whole cycle back to its beginning.
void ButtonController::Inaction() {
    inaction.Kill();
    inaction = Tweens::NewSequence()
                   .Wait(Random::Range(2.5f, 3.2f))
                   .Call([this] { BlinkFace(); })
                   .Wait(Random::Range(2.5f, 3.2f))
                   .Call([this] { BlinkFace(); })
                   .Wait(Random::Range(2.f, 2.5f))
                   .Call([this] {
                       SetIdle();
                       // The cycle renews itself here, because SetIdle asks Act to leave the timer
                       // alone.
                       Inaction();
                   });
}

// Passes false for stopsIdle, since it runs inside the idle sequence. With true, Act would halt
// the timer that Inaction has just renewed and start it again after the animation.
void ButtonController::SetIdle() {
    if (!letter) return;
    dataBaseActLetter.ResetAnimation(animator.Get());
    const std::shared_ptr<AnimationGalleryLetter> entry = dataBaseActLetter.GetIdle(animator.Get());
    Act(entry, nullptr, false);
}

// The bootstrap.

BootStrap::BootStrap() = default;
BootStrap::~BootStrap() = default;

void BootStrap::Describe(Type<BootStrap>& type) {
    type.Field("musicGalleryLetters", &BootStrap::musicGalleryLetters)
        .Field("backGroundLetter", &BootStrap::backGroundLetter)
        .Field("buttonColor", &BootStrap::buttonColor)
        .Field("buttonDance", &BootStrap::buttonDance)
        .Field("buttonMove", &BootStrap::buttonMove)
        .Field("buttonEmotion", &BootStrap::buttonEmotion)
        .Field("sharownLetter", &BootStrap::sharownLetter)
        .Field("discoLigth", &BootStrap::discoLigth)
        .Field("watterDrop", &BootStrap::watterDrop)
        .Field("inputMaterial", &BootStrap::inputMaterial)
        .Field("backGroundColor", &BootStrap::backGroundColor)
        .Field("backGroundTexture", &BootStrap::backGroundTexture)
        .Field("shadowLetter", &BootStrap::shadowLetter)
        .Field("buttonsAction", &BootStrap::buttonsAction);
}

void BootStrap::Start() {
    // A visit that was left another way, or a tap during the last one's fade, must not leave the flags set.
    GalleryLetterController::Clear();
    Fading::Stop();
    Sounds::Initialize();
    Run(WaitForCaches(), "WaitForCaches");
}

// Looks again once a frame and goes on to Initialize when the caches are ready, because Initialize
// reads the silhouettes from the assets.
Task BootStrap::WaitForCaches() {
    while (!App::Assets().AllCachingFinished()) co_await NextFrame();
    Initialize();
}

// Builds the scene in order of dependence: database, buttons, letters, hint hand, subscriptions,
// first letter, layout. If the parameters are of another type it throws before anything is built,
// and Update then finds no galleryLetters and does nothing.
void BootStrap::Initialize() {
    gallerySceneParameters = std::dynamic_pointer_cast<LettersGallerySceneParameters>(SceneParameters());
    if (!gallerySceneParameters) throw InvalidOperationError("The letters gallery needs the gallery's parameters");
    MapMain::MainScenesOpeningAnalytics::SendEvent(SceneName::GalleryOfLetters, gallerySceneParameters->SourceFrom);
    // A scene opened without a designer falls back to the letters' own one, which also decides the
    // silhouette bundle read below.
    const std::shared_ptr<MinigameDesigner> designer = gallerySceneParameters->Designer
                                                           ? gallerySceneParameters->Designer
                                                           : std::make_shared<LettersMinigameDesigner>();
    silhouettesDatabase = std::make_shared<SilhouettesDatabase>();
    for (const auto& [name, silhouette] : App::Assets().GetDictionary<SceneObject>(designer->SilhouetteBundle)) {
        silhouettesDatabase->Silhouettes.push_back({name, silhouette});
    }
    dataBaseActLetter = std::make_unique<DataBaseActLetter>(inputMaterial);
    // The backgrounds are switched off together first, so that the randomly chosen one is the only
    // one showing.
    for (const Ref<SceneObject>& texture : backGroundTexture) {
        if (texture) texture->SetActive(false);
    }
    if (!backGroundTexture.empty()) {
        mainBackGroundTexture =
            backGroundTexture[static_cast<std::size_t>(Random::Range(0, static_cast<int>(backGroundTexture.size())))];
        if (mainBackGroundTexture) mainBackGroundTexture->SetActive(true);
    }
    if (backGroundColor) {
        if (const Ref<Renderer> renderer = backGroundColor->GetComponent<Renderer>()) {
            renderer->SetMaterial(dataBaseActLetter->MainMaterial());
        }
    }
    const std::vector<Ref<SceneObject>> buttons{buttonColor, buttonDance, buttonMove, buttonEmotion};
    // Has to be read before the loop below shrinks the buttons to zero, or they would later grow
    // to nothing. The colour button's size serves for the other three as well.
    buttonNormalSize = buttonColor ? buttonColor->transform->LocalScale() : Vector3::One();
    for (const Ref<SceneObject>& button : buttons) {
        if (button) button->transform->SetLocalScale(Vector3::Zero());
    }
    std::vector<Ref<ParticleSystem>> drops;
    for (const Ref<SceneObject>& drop : watterDrop) {
        if (drop) drops.push_back(drop->GetComponent<ParticleSystem>());
    }
    // The controller receives the database by reference, so the database has to outlive it.
    buttonController = std::make_unique<ButtonController>(
        *dataBaseActLetter, buttonNormalSize, musicGalleryLetters,
        discoLigth ? discoLigth->GetComponent<ParticleSystem>() : Ref<ParticleSystem>(), drops);
    if (backGroundLetter) {
        if (const Ref<Renderer> renderer = backGroundLetter->GetComponent<Renderer>()) {
            renderer->SetMaterial(dataBaseActLetter->SecondMaterial());
        }
    }
    settingsGalleryAspect = std::make_unique<SettingsGalleryAspect>(Camera::Main());
    galleryLetters = std::make_unique<GalleryLetters>(silhouettesDatabase, backGroundLetter, sharownLetter, designer,
                                                      settingsGalleryAspect->GetSettings());
    // The hand is optional; the later uses of handHelper test it for null.
    if (const Ref<SceneObject> hand = SceneObject::Find("HandHelper"))
        handHelper = hand->GetComponent<GalleryHandHelperBehaviour>();
    if (handHelper) {
        handHelper->SetLearningLetters(galleryLetters->GetLearningLetters());
        handHelper->SetButtons(buttons);
        // (580, 130) for the letter where most screens stand it, moved with it where the screen's shape stands it
        // elsewhere: the widest screens stand it 150 units further right, and a fixed point fell beside a narrow one.
        const Vector3 letter = settingsGalleryAspect->GetSettings().LetterPosition;
        handHelper->SetPositionActiveLetter(kActiveLetterPoint.x + letter.x - kUsualLetterPosition.x,
                                            kActiveLetterPoint.y + letter.y - kUsualLetterPosition.y, 0);
    }
    if (backGroundColor) clickBackGround = backGroundColor->GetComponent<ClickBackground>();
    // The handlers use the controller, the letters, the hand and the background, so those are set
    // up above. Subscribing before the first letter is chosen lets the handlers catch what that
    // choice raises.
    Subscription();
    galleryLetters->SetFirstLearningLetter();
    // Moves the camera on screens close to 4:3, and does so before ConstructorGallery is given
    // that camera.
    SetAspect();
    constructorGallery = std::make_unique<ConstructorGallery>(
        Camera::Main(), *settingsGalleryAspect,
        galleryLetters->ActiveLetter() ? galleryLetters->ActiveLetter()->transform : Ref<Transform>(), shadowLetter,
        buttonsAction, galleryLetters->Alphabet()->transform);
    constructorGallery->SetupPositionsWithAspect();
}

// Connects the scene's events to the controllers. The lambdas hold a raw pointer to the button
// controller, so they must be gone before it is destroyed; UnSubscription sees to that.
void BootStrap::Subscription() {
    if (AppUIController* overlay = AppUIController::instance().Get()) {
        overlay_ = overlay->ButtonClicked.Add(
            this,
            [this](IAppUIButtonSource&, const AppUIButtonClickedEventArgs& args) { UnloadScene(args.ButtonType); });
    }
    ButtonController* controller = buttonController.get();
    if (buttonColor) {
        if (const Ref<ClickColorButton> click = buttonColor->GetComponent<ClickColorButton>()) {
            click->colorClick.Add(this, [controller](Ref<SceneObject> button) { controller->SetColor(button); });
        }
    }
    if (buttonDance) {
        if (const Ref<ClickDanceButton> click = buttonDance->GetComponent<ClickDanceButton>()) {
            click->danceClick.Add(this, [controller](Ref<SceneObject> button) { controller->SetDance(button); });
        }
    }
    if (buttonMove) {
        if (const Ref<ClickMoveButton> click = buttonMove->GetComponent<ClickMoveButton>()) {
            click->moveClick.Add(this, [controller](Ref<SceneObject> button) { controller->SetMove(button); });
        }
    }
    if (buttonEmotion) {
        if (const Ref<ClickEmotionButton> click = buttonEmotion->GetComponent<ClickEmotionButton>()) {
            click->emotionClick.Add(this, [controller](Ref<SceneObject> button) { controller->SetEmotion(button); });
        }
    }
    galleryLetters->eventchangeFirstLetter.Add(this, [this] { SetButtonNormalSize(); });
    galleryLetters->eventDeleteActiveLetter.Add(
        this, [controller](Ref<SceneObject> letter) { controller->DeleteActiveLetter(letter); });
    // A new letter has to reach three places: the buttons that act on it, a fresh idle cycle, and
    // the background whose touches steer its eyes.
    galleryLetters->eventNewActiveLetter.Add(this, [this, controller](Ref<SceneObject> letter) {
        controller->NewActiveLetter(letter);
        controller->Inaction();
        if (clickBackGround) clickBackGround->SetNewLetter(letter);
    });
    // A finger on the screen pauses both kinds of idle behaviour, the letter's animations and the
    // hand's hints; lifting it starts their counts again.
    eventDownTouch.Add(this, [this, controller] {
        controller->OffIdle();
        if (handHelper) handHelper->TouchDown();
    });
    eventUpTouch.Add(this, [this, controller] {
        controller->Inaction();
        if (handHelper) handHelper->TouchUp();
    });
}

// Runs both on the Back button and on destruction, so it has to bear being called twice. The
// overlay is shared, so just this scene's handler is taken from it by its id, while the gallery's
// own events are cleared outright.
void BootStrap::UnSubscription() {
    if (overlay_) {
        if (AppUIController* overlay = AppUIController::instance().Get()) overlay->ButtonClicked.Remove(overlay_);
        // Zero marks the subscription as gone, so a second call does not remove the same id again.
        overlay_ = 0;
    }
    for (const Ref<SceneObject>& button : {buttonColor, buttonDance, buttonMove, buttonEmotion}) {
        if (!button) continue;
        if (const auto click = button->GetComponent<ClickColorButton>()) click->colorClick.Clear();
        if (const auto click = button->GetComponent<ClickDanceButton>()) click->danceClick.Clear();
        if (const auto click = button->GetComponent<ClickMoveButton>()) click->moveClick.Clear();
        if (const auto click = button->GetComponent<ClickEmotionButton>()) click->emotionClick.Clear();
    }
    if (galleryLetters) {
        galleryLetters->eventchangeFirstLetter.Clear();
        galleryLetters->eventDeleteActiveLetter.Clear();
        galleryLetters->eventNewActiveLetter.Clear();
    }
    eventDownTouch.Clear();
    eventUpTouch.Clear();
}

// Brings the buttons in over one second from the zero scale that Initialize gave them, once the
// letters report their first change.
void BootStrap::SetButtonNormalSize() {
    for (const Ref<SceneObject>& button : {buttonColor, buttonDance, buttonMove, buttonEmotion}) {
        if (button) Tweens::Scale(button->transform, buttonNormalSize, 1);
    }
}

void BootStrap::SetAspect() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    const float aspect = camera->Aspect();
    // Lets through only shapes strictly between 1.3 and 1.4: 1024 by 768 gives about 1.33 and is
    // adjusted, while 3:2 gives 1.5 and keeps the scene's own layout.
    if (aspect <= 1.3f || aspect >= 1.4f) return;
    const Vector3 at = camera->transform->Position();
    camera->transform->SetPosition({at.x, 176, at.z});
    // The background and the chosen texture are shifted and enlarged together, so that they still
    // match under the raised view.
    for (const Ref<SceneObject>& object : {backGroundColor, mainBackGroundTexture}) {
        if (!object) continue;
        const Vector3 position = object->transform->Position();
        object->transform->SetPosition({position.x, 155, position.z});
        const Vector3 scale = object->transform->LocalScale();
        object->transform->SetLocalScale({1.3f, 1.3f, scale.z});
    }
}

// Turns raw touch and mouse input into the two events. Until Initialize has created the letters
// there is nobody to hear them, so input is ignored.
void BootStrap::Update() {
    if (!galleryLetters) return;
    if (Input::TouchCount() > 0) {
        const Touch touch = Input::GetTouch(0);
        if (touch.phase == TouchPhase::Began) eventDownTouch.Raise();
        if (touch.IsLifted()) eventUpTouch.Raise();
    }
    if (Input::GetMouseButtonDown(0)) eventDownTouch.Raise();
    if (Input::GetMouseButtonUp(0)) eventUpTouch.Raise();
}

// The overlay reports its other buttons here as well; only Back ends the gallery. Handlers go
// first, so a late tap cannot start a new sequence after the running ones have been killed.
void BootStrap::UnloadScene(AppUIButtonType type) {
    if (type != AppUIButtonType::Back) return;
    UnSubscription();
    GalleryLetterController::Clear();
    if (buttonController) buttonController->KillAll();
    Tweens::KillAll();
}

// Repeats the cleanup of UnloadScene, because the scene can also end without the Back button.
void BootStrap::OnDestroyed() {
    UnSubscription();
    // However the gallery is left, it leaves no flag set for the next visit and no tween of its own running.
    GalleryLetterController::Clear();
    if (buttonController) buttonController->KillAll();
    // The letters go after UnSubscription, which still has to reach their events to clear them.
    galleryLetters.reset();
    Tweens::KillAll();
}

}  // namespace Zelk::Quorvane::Games::GalleryOfLetters
