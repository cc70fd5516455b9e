#pragma once

// The letter characters at the head of each element of the alphabet and words themes: each notices when it comes
// into view and answers a tap with its name, and one controller per map decides which waves and which fidgets.

#include <memory>
#include <string>
#include <vector>

#include "app/core/language/gallery_animations.h"
#include "app/maps/universal/paths/elements.h"
#include "engine/animation/animator.h"
#include "engine/base/event.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::MapMain {

using UniversalMap::IHasLiveLetter;

/// The gallery's five idle fidgets, played on one animator.
class LiveLetterAnimations {
public:
    Ref<Animator> animator;
    std::array<std::shared_ptr<GalleryOfLetters::ListAnimations::AnimationGalleryLetter>, 5> idle;

    explicit LiveLetterAnimations(Ref<Animator> animator);
    /// One of the five, at random.
    std::shared_ptr<GalleryOfLetters::ListAnimations::AnimationGalleryLetter> GetIdleAnimation() const;
    /// Plays one at random for its time, then ends it.
    void PlayIdleAnimation();
};

/// The letter character of one element: it reports coming into view and leaving it, and says its name when tapped.
class ReactionLetter final : public Behaviour {
public:
    static constexpr float kHelloDelay = 0.75f;  // seconds from the turn to the wave

    Event<ReactionLetter&> eventDeleteLetter;
    Event<ReactionLetter&> eventShowLetter;
    Event<ReactionLetter&> eventHideLetter;
    Ref<Animator> animator;
    std::unique_ptr<LiveLetterAnimations> liveLetterAnimations;
    std::string name;
    /// What a touch voices: the name, or the letter that the character of a word's element is.
    std::string voicedName;
    float timeAftrerClickLetter = 3;
    float maxTimeAfterClickLetter = 3;
    bool isRendering = false;
    Ref<SkinnedMeshRenderer> skinedMeshRender;

    /// Whether a camera sees the body.
    bool IsVisible() const { return skinedMeshRender && skinedMeshRender->IsVisible(); }

    void Initialize(const std::string& letterName);
    /// The press that the touch input sends to the object under the finger.
    void OnMouseDownMT() { ClickOnLetter(); }
    void ClickOnLetter();
    void ReactionHello();
    void IdleAnimation();

    static void Describe(Type<ReactionLetter>& type);

private:
    void Update() override;
    void OnDestroyed() override;
};

/// Three coarse clocks of the controller; each stops a little above a minute until it is reset.
class TimerControllerLiveLetter {
public:
    static constexpr float kCeiling = 60;  // seconds

    float TimeLastHelloAnim = 0;
    float TimeLastAnim = 0;
    float TimeCoolDown = 0;

    void Update();
    void AddTimeLastHelloAnim() { Add(TimeLastHelloAnim); }
    void AddTimeLastAnim() { Add(TimeLastAnim); }
    void AddTimeCoolDown() { Add(TimeCoolDown); }
    void ResetTimeLastHelloAnim() { TimeLastHelloAnim = 0; }
    void ResetTimeLastAnim() { TimeLastAnim = 0; }
    void ResetTimeCoolDown() { TimeCoolDown = 0; }

private:
    static void Add(float& timer);
};

/// Gathers the characters that the map's constructor makes and, every half second, lets the next one that came into
/// view wave hello, or a visible one fidget when nothing moved for a while.
class ControllerLiveLetters final : public Behaviour {
public:
    IHasLiveLetter* constructor = nullptr;
    std::vector<Ref<ReactionLetter>> listLetters;
    std::vector<Ref<ReactionLetter>> lettersHello;
    TimerControllerLiveLetter timer;
    float timeCoolDown = 0.5f;
    float timeBetweenHello = 1.5f;
    float timeBetweenAnimation = 5;

    void Initialize(IHasLiveLetter& hasLiveLetter);
    void AddLetter(Ref<Transform> letter);
    void RemoveLetter(ReactionLetter& letter);
    void AddShowLetter(ReactionLetter& letter);
    void HideLetter(ReactionLetter& letter);
    std::vector<Ref<ReactionLetter>> VisibleLetter() const;

    static void Describe(Type<ControllerLiveLetters>& type);

private:
    void Update() override;
};

}  // namespace Zelk::Quorvane::Games::MapMain
