/*
 * Declares the pieces that animate one promo icon or banner. PromoAnimationBehaviour holds an
 * intro, which is a clip, and a background behind the item interface, so the background may be a
 * clip or a pair of scripts. Work that can span frames is returned as a Task, while the public
 * entry points mostly take callbacks. A static counter, shared by the behaviours, tells whether
 * some icon animation is running.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip_player.h"
#include "engine/scene/behaviour.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/scenario/newer/scenario_player.h"

namespace Zelk::Legacy::CrossPromotion {

/// One animation that a promo plays: a clip, or a scripted background.
class IPromoAnimationItem {
public:
    virtual ~IPromoAnimationItem() = default;
    virtual bool isPlaying() const = 0;
    virtual void SetFirstFrame() = 0;
    virtual void Stop() = 0;
    virtual void OnDestroy() = 0;
    virtual Task SetFirstFrameAsync() = 0;
    virtual Task PlayAsync() = 0;
};

/// One named clip of a clip player.
class PromoAnimationClip final : public IPromoAnimationItem {
public:
    PromoAnimationClip(Ref<ClipPlayer> animation, std::string clipName);

    // Reports the flag kept by this object; the clip player itself is not asked.
    bool isPlaying() const override { return isPlaying_; }
    void SetFirstFrame() override;
    void Stop() override;
    // Clears the flag and leaves the clip player untouched.
    void OnDestroy() override { isPlaying_ = false; }
    Task SetFirstFrameAsync() override;
    Task PlayAsync() override;
    // Not part of IPromoAnimationItem, so a caller needs the concrete type, which is how
    // introAnimation is held.
    Task SetLastFrameAsync();
    float GetClipLength();
    bool _disabled();

private:
    bool Available() const;

    Ref<ClipPlayer> _animation;
    std::string _clipName;
    bool isPlaying_ = false;
    bool __disabled = false;
};

/// A background that two scripts drive: "reset" poses the objects, "play" animates them.
class PromoAnimationScenario final : public IPromoAnimationItem {
public:
    struct AnimationData {
        Ref<ClipPlayer> _animation;
        std::string _clipName;
        void SetFirstFrame() const;
    };

    PromoAnimationScenario(Ref<SceneObject> rootAnimGObj, Ref<SceneObject> resetScenarioGObj,
                           Ref<SceneObject> playScenarioGObj);

    bool isPlaying() const override { return isPlaying_; }
    void SetFirstFrame() override;
    void Stop() override;
    void OnDestroy() override;
    Task SetFirstFrameAsync() override;
    Task PlayAsync() override;
    bool _disabled();
    // Hands out a reference into this object, so the caller must not keep it longer than the
    // scenario item lives.
    const std::vector<AnimationData>& AnimationsToReset() const { return _animationsToReset; }
    /// Reads the "*anim CLIP &object=N" lines of the reset script.
    static std::vector<AnimationData> ReadAnimationsToReset(const ToolKit::Scenario::ScenarioPlayer& player);

private:
    void SetActiveScenario(Ref<SceneObject> copy, bool keep);
    void StopActiveScenario();
    Task WaitForScenarioEnd(Ref<SceneObject> copy);

    Ref<SceneObject> _resetScenarioObj;
    std::vector<AnimationData> _animationsToReset;
    Ref<SceneObject> _playScenarioObj;
    std::vector<Ref<ClipPlayer>> _allAnimations;
    bool isPlaying_ = false;
    bool __disabled = false;
    Ref<SceneObject> __activeScenario;
};

/// Animates one promo icon or banner: intro once, then the background again and again.
class PromoAnimationBehaviour final : public Behaviour {
public:
    enum class State { Init = 0, Reset = 1, Play = 2, Stop = 3, Disabled = 4 };

    PromoAnimationSettings settings;
    bool hasSettings = false;
    bool isIcon = false;
    int bundleRevision = -1;
    std::string logPrefix;

    static void Describe(Type<PromoAnimationBehaviour>& type);

    static bool IsIconBackgroundAnimationEnabled();
    static bool IsAnyIconAnimationPlaying() { return activeIconAnimationsCounter() > 0; }
    // Returns a reference, so a caller can change the count that IsAnyIconAnimationPlaying
    // compares with zero. An increment without its matching decrement would keep that answer true.
    static int& activeIconAnimationsCounter();

    // Looks at the state alone: Init, Reset, Stop and Disabled answer false, whatever the items'
    // own isPlaying flags say.
    bool IsPlaying() const { return animationState == State::Play; }
    State AnimationState() const { return animationState; }
    void Init(int revision, bool icon, const PromoAnimationSettings* newSettings);
    void RefreshSettings();
    void ResetToFirstFrameAsync(std::function<void()> callback);
    void ResetToIdleAsync(std::function<void()> callback);
    // PromoIconCopy calls this and StopAnimationSequence when its icon changes visibility, and
    // does not read the result.
    bool PlayAnimationSequence();
    void StopAnimationSequence();
    void PlayBackgroundClipAsync(std::function<void()> callback);
    Task PlayBackgroundClipRoutine(std::function<void()> callback);
    float GetIntroClipLength();

private:
    void OnDestroyed() override;
    void ReadAnimations();
    void Fail(const std::string& message);
    void ChangeState(State state);
    void StopRun();
    void Register(bool value);
    // The callback is passed by value because a coroutine keeps its parameters in its own frame; a
    // reference could dangle when the routine resumes after the caller has returned.
    Task FirstFrameRoutine(std::function<void()> callback);
    Task IdleRoutine(std::function<void()> callback);
    Task SequenceRoutine();
    template <class... Parts>
    void Log(const Parts&... parts);
    template <class... Parts>
    void LogError(const Parts&... parts);

    std::shared_ptr<PromoAnimationClip> introAnimation;
    // Held through the interface because either kind of item can be the background.
    std::shared_ptr<IPromoAnimationItem> backgroundAnimation;
    bool firstAnimationSequencePlaybackStarted = false;
    bool registeredPlayback = false;
    State animationState = State::Init;
};

}  // namespace Zelk::Legacy::CrossPromotion
