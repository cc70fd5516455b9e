/*
 * Runs the alphabet song from the choice of its film to the screen after its end. AbcSongPlayer
 * loads the clip and holds the music interrupted, while PausePlayButton passes presses on to it.
 * AbcSongUIController listens for the video player's endReached; FinalizeUI then sends the pause
 * button away, dims the screen and starts a glide for each overlay button. Those buttons are
 * borrowed: their isAutoBehavior is off from the end of the film until OnDestroyed turns it on
 * again.
 */
#include "games/abc_song/abc_song.h"

#include <fmt/format.h>

#include "app/core/app.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/sound/sounds.h"
#include "app/maps/island/buttons.h"
#include "app/ui/overlay/app_ui_button.h"
#include "app/ui/overlay/app_ui_controller.h"
#include "engine/audio/video_player.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::AbcSong::Scripts {
namespace {

/// 16:9; a screen of this shape or narrower fits the film's width.
constexpr float kWidestFittedByWidth = 1.777778f;
constexpr float kPressedShare = 0.9f;
// The inverse of kPressedShare: 0.9 * 1.1111112 is about 1, so a release brings width and height
// back to what they were before the press.
constexpr float kReleasedFactor = 1.1111112f;
constexpr float kHideRise = 300;
constexpr float kHideSeconds = 0.5f;
constexpr float kDimmedAlpha = 0.5f;
constexpr float kDimSeconds = 1;
constexpr float kArrivedDistance = 10;
constexpr float kArrivedScale = 0.1f;
const Vector3 kArrivedColliderCentre{250, -250, 0};

// Empty when there is no overlay, so whoever uses the result must check it.
Ref<AppUIController> Overlay() {
    return AppUIController::HasInstance() ? AppUIController::instance() : Ref<AppUIController>();
}

template <class Button>
Ref<Button> OverlayButton() {
    const Ref<AppUIController> overlay = Overlay();
    return overlay ? overlay->GetComponentInChildren<Button>(true) : Ref<Button>();
}

/// The song of the taught language's alphabet, if it has one; else the English one, and that is noted.
std::shared_ptr<VideoClip> SongOfTheLanguage() {
    const std::string own = AbcSongSceneParameters::SongOf(App::GameplayLanguage());
    const std::string song = AbcSongSceneParameters::Song();
    // The two names differ just when the language has no song of its own and Song() fell back.
    if (song != own) Log::Info(fmt::format("There is no {}: the alphabet song is sung in English", own));
    return Resources::Load<VideoClip>(song);
}

// Leaves depth out, so that a difference in z can't keep a glide from arriving.
float DistanceXY(Vector3 a, Vector3 b) { return Vector2(a.x - b.x, a.y - b.y).Magnitude(); }

}  // namespace

// The scene.

void AbcSongBootstrap::Describe(Type<AbcSongBootstrap>& type) {
    type.Field("Background", &AbcSongBootstrap::Background);
}

// The adapter waits in an optional until now because it needs Background, which is still empty
// when the object is constructed.
void AbcSongBootstrap::InitSystems() { adapter_.emplace(Background); }

// The film.

void AbcSongPlayer::Describe(Type<AbcSongPlayer>&) {}

void AbcSongPlayer::OnCreated() {
    player = GetComponent<VideoPlayer>();
    // The scene names no film, so that only the one that plays is read; the player, enabled before this, had none to
    // start.
    if (player) {
        player->clip = SongOfTheLanguage();
        if (player->autoPlay) player->Play();
    }
    // Runs even without a video player, and OnDestroyed ends the interruption just as
    // unconditionally, so the two calls stay paired.
    musicCollisionHandler.InterruptMusic();
}

void AbcSongPlayer::Start() {
    if (!player) return;
    player->fit = VideoFit::FitHeight;
    // 1024 by 768 is 1.33 and fits the width; 2340 by 1080 is 2.17 and keeps the height, as does a
    // scene without a main camera.
    if (const Ref<Camera> camera = Camera::Main(); camera && camera->Aspect() <= kWidestFittedByWidth)
        player->fit = VideoFit::FitWidth;
}

void AbcSongPlayer::OnDestroyed() { musicCollisionHandler.FinishMusicInterruption(); }

void AbcSongPlayer::Play() {
    if (player) player->Play();
}

void AbcSongPlayer::Pause() {
    if (player) player->Pause();
}

// The pause and play button.

void PausePlayButton::Describe(Type<PausePlayButton>& type) {
    type.Field("boxCollider", &PausePlayButton::boxCollider)
        .Field("offset", &PausePlayButton::offset)
        .Field("buttonBodyHidePosition", &PausePlayButton::buttonBodyHidePosition)
        .Field("player", &PausePlayButton::player)
        .Field("play", &PausePlayButton::play)
        .Field("pause", &PausePlayButton::pause)
        .Method("OnMouseDownMT", &PausePlayButton::OnMouseDownMT)
        .Method("OnMouseUpMT", &PausePlayButton::OnMouseUpMT);
}

void PausePlayButton::OnCreated() {
    if (transform->ChildCount() > 0) buttonBody = transform->GetChild(0)->sceneObject;
    // Without an overlay home stays empty, and Update then leaves the button where it is.
    if (const Ref<AppUIReloadButton> reload = OverlayButton<AppUIReloadButton>()) {
        home = reload->sceneObject;
        transform->SetLocalScale(reload->transform->WorldScale());
    }
}

void PausePlayButton::Update() {
    if (watchForReloadButton && home) transform->SetPosition(home->transform->Position() + offset);
}

void PausePlayButton::OnMouseDownMT() {
    startScale = transform->LocalScale();
    Sounds::PlayClick();
    transform->SetLocalScale({startScale.x * kPressedShare, startScale.y * kPressedShare, startScale.z});
}

void PausePlayButton::OnMouseUpMT() {
    transform->SetLocalScale(transform->LocalScale() * kReleasedFactor);
    // The exchange flips the state and yields the old one. On the first release wasPlaying is
    // true: the film pauses, isPlaying becomes false and the play icon replaces the pause icon, so
    // the icon shows what the next press will do.
    const bool wasPlaying = std::exchange(isPlaying, !isPlaying);
    if (player) {
        if (wasPlaying) {
            player->Pause();
        } else {
            player->Play();
        }
    }
    if (play) play->SetActive(!isPlaying);
    if (pause) pause->SetActive(isPlaying);
}

void PausePlayButton::HideButton(float delay) {
    // The reload button is about to glide to the middle, and Update would carry this button along
    // with it.
    watchForReloadButton = false;
    if (!buttonBody) return;
    Tweens::LocalMove(buttonBody->transform, transform->Position() + Vector3{0, kHideRise, 0}, kHideSeconds)
        .SetDelay(delay)
        .SetEase(Ease::InBack)
        .OnStart([this] {
            // Switched off as the rise begins, so that a press can't start the film again during
            // it. With a delay the button can still be pressed until then.
            if (boxCollider) boxCollider->SetEnabled(false);
        })
        .OnComplete([this] {
            if (boxCollider) boxCollider->SetEnabled(false);
            if (buttonBody) buttonBody->transform->SetLocalPosition(buttonBodyHidePosition);
        });
}

// The end.

void AbcSongUIController::Describe(Type<AbcSongUIController>& type) {
    type.Field("lerpSpeed", &AbcSongUIController::lerpSpeed)
        .Field("lerpPositionCenter", &AbcSongUIController::lerpPositionCenter)
        .Field("backButtonOffset", &AbcSongUIController::backButtonOffset)
        .Field("reloadButtonOffset", &AbcSongUIController::reloadButtonOffset)
        .Field("lerpSize", &AbcSongUIController::lerpSize)
        .Field("lerpSizeSpeed", &AbcSongUIController::lerpSizeSpeed)
        .Field("pausePlay", &AbcSongUIController::pausePlay)
        .Field("player", &AbcSongUIController::player);
}

void AbcSongUIController::OnCreated() {
    back = OverlayButton<AppUIBackButton>();
    reload = OverlayButton<AppUIReloadButton>();
    if (!player) return;
    // A looping film would start over instead of staying at its end.
    player->loop = false;
    player->endReached.Add(this, &AbcSongUIController::FinalizeUI);
}

void AbcSongUIController::OnDestroyed() {
    // Must name the same object and method as the Add in OnCreated, or the player would keep
    // calling a destroyed controller.
    if (player) player->endReached.Remove(this, &AbcSongUIController::FinalizeUI);
    // The casts bring both buttons to their common base for one loop; either may be null if the
    // overlay was not found.
    for (AppUIButton* button : {static_cast<AppUIButton*>(back.Get()), static_cast<AppUIButton*>(reload.Get())}) {
        if (!button) continue;
        button->isAutoBehavior = true;
        button->transform->SetLocalScale(Vector3::One());
    }
}

void AbcSongUIController::FinalizeUI(VideoPlayer&) {
    // gliding_ is 0 before the end as well, so Finalized() needs this flag to tell the two states
    // apart.
    ended_ = true;
    if (pausePlay) pausePlay->HideButton(0);
    if (const Ref<MapMain::MainMapFaderBehaviour> fader = GetComponent<MapMain::MainMapFaderBehaviour>()) {
        fader->Initialize(0);
        fader->Fade(0, kDimSeconds, kDimmedAlpha, false);
    }
    if (back) {
        back->isAutoBehavior = false;
        // Both glides share one centre and differ only by their offset in x, which sets the
        // buttons side by side.
        Run(LerpButtonToCenter(back, lerpPositionCenter + Vector3{backButtonOffset, 0, 0}, lerpSize));
    }
    if (reload) {
        reload->isAutoBehavior = false;
        Run(LerpButtonToCenter(reload, lerpPositionCenter + Vector3{reloadButtonOffset, 0, 0}, lerpSize));
    }
}

// A coroutine that outlives the call that started it, so it takes its arguments by value. Each
// step covers a share of what remains, counted in frames and not in seconds.
Task AbcSongUIController::LerpButtonToCenter(Ref<AppUIButton> button, Vector3 finalPosition, Vector3 finalScale) {
    if (!button || button->transform->ChildCount() == 0) co_return;
    // Counted before the first wait, and counted down after the loop however that ends; the early
    // return above leaves the count alone.
    ++gliding_;
    if (button->boxCollider) button->boxCollider->SetEnabled(false);
    const Ref<Transform> visual = button->transform->GetChild(0);
    // Taken before the loop changes the scale. A body going from 1 to 2 gives 2, and the
    // collider's size is doubled on arrival. The starting x must not be zero.
    const float ratio = finalScale.x / visual->LocalScale().x;
    while (true) {
        // Either object may have gone during the wait for the next frame, so both are checked
        // again on every round.
        if (!button || !visual) break;
        const Vector3 position = button->transform->Position();
        const Vector3 scale = visual->LocalScale();
        // Steps that cover a share never quite arrive, so the glide ends once it is near in both
        // place and scale. From 500 away at a share of 0.1, the distance is under 10 after 38
        // steps.
        if (DistanceXY(position, finalPosition) <= kArrivedDistance && DistanceXY(scale, finalScale) <= kArrivedScale) {
            button->transform->SetLocalPosition(finalPosition);
            visual->SetLocalScale(finalScale);
            if (const Ref<BoxCollider> collider = button->boxCollider) {
                collider->size = collider->size * ratio;
                collider->center = {kArrivedColliderCentre.x, kArrivedColliderCentre.y, collider->center.z};
                collider->SetEnabled(true);
            }
            break;
        }
        // The clamp keeps a share above 1 from overshooting. A share of 0 would never arrive, and
        // the loop would go on.
        button->transform->SetPosition(Vector3::Lerp(position, finalPosition, Math::Clamp01(lerpSpeed)));
        visual->SetLocalScale(Vector3::Lerp(scale, finalScale, Math::Clamp01(lerpSizeSpeed)));
        co_await NextFrame();
    }
    --gliding_;
}

}  // namespace Zelk::Quorvane::Games::AbcSong::Scripts
