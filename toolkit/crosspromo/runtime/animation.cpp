/*
 * Finds, resets and plays the intro and background animations of a promo icon or banner.
 * PromoAnimationBehaviour searches its object tree and wraps what it finds in two items: the intro
 * is a single clip, the background either a clip or a pair of scripted scenarios that are copied
 * for every run. Its calls check animationState, then start a routine that awaits the items, and
 * StopRun cuts such routines off. Init or RefreshSettings has to come first, because the playback
 * calls refuse to work in State::Init. Icons also share one static counter of active playbacks.
 */
#include "toolkit/crosspromo/runtime/animation.h"

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "toolkit/crosspromo/runtime/safety.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/engine/animation/animation_extensions.h"
#include "toolkit/scenario/text/text_with_fields.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {

using ToolKit::AnimationExtensions::SetFirstFrameOfAnimation;
using ToolKit::AnimationExtensions::SetLastFrameOfAnimation;
using ToolKit::ColorLogger::MessageType;
using ToolKit::Scenario::ScenarioPlayer;

// A missing player, an empty name or a name the player has no clip for disables the item from the
// start; its methods then do nothing.
PromoAnimationClip::PromoAnimationClip(Ref<ClipPlayer> animation, std::string clipName) {
    _animation = std::move(animation);
    _clipName = std::move(clipName);
    if (!Available()) __disabled = true;
}

bool PromoAnimationClip::Available() const {
    return _animation && !_clipName.empty() && _animation->GetClip(_clipName) != nullptr;
}

// Checks again on each call, since the player or its clip can disappear after construction. The
// result latches: once disabled, the item stays so even if the clip comes back.
bool PromoAnimationClip::_disabled() {
    if (!__disabled && !Available()) __disabled = true;
    return __disabled;
}

void PromoAnimationClip::SetFirstFrame() {
    if (!_disabled()) SetFirstFrameOfAnimation(_animation, _clipName);
}

void PromoAnimationClip::Stop() {
    // Intro and background clips can share one player, so this asks for its own clip by name and
    // leaves the player alone when that clip is not playing.
    if (!_disabled() && _animation->IsPlaying(_clipName)) _animation->Stop();
}

// Sets the pose at once, then waits for the end of the frame, so the awaiting routine does not go
// on to its next step within the same moment.
Task PromoAnimationClip::SetFirstFrameAsync() {
    if (_disabled()) co_return;
    SetFirstFrameOfAnimation(_animation, _clipName);
    co_await EndOfFrame();
}

Task PromoAnimationClip::SetLastFrameAsync() {
    if (_disabled()) co_return;
    SetLastFrameOfAnimation(_animation, _clipName);
    co_await EndOfFrame();
}

Task PromoAnimationClip::PlayAsync() {
    if (_disabled()) co_return;
    isPlaying_ = true;
    _animation->Play(_clipName);
    // The wait holds its own reference to the player instead of reading the member through this. A
    // null player ends the wait, as does one that plays nothing; the test covers the whole player
    // and not just this clip.
    const Ref<ClipPlayer> animation = _animation;
    co_await Until([animation] { return !animation || !animation->IsPlaying(); });
    isPlaying_ = false;
}

// Returns 0 when the item is disabled or the clip cannot be found.
float PromoAnimationClip::GetClipLength() {
    if (_disabled()) return 0;
    const auto clip = _animation->GetClip(_clipName);
    return clip ? clip->Length() : 0;
}

void PromoAnimationScenario::AnimationData::SetFirstFrame() const {
    if (_animation) SetFirstFrameOfAnimation(_animation, _clipName);
}

// Reads the script's text, without running it, to learn which clips it drives, so that their first
// frames can be set directly. For a line of "*anim Idle" followed by an object tag holding 2, the
// target is entry 2 of the script's Objects and the clip is "Idle". A player with no source code
// gives an empty list.
std::vector<PromoAnimationScenario::AnimationData> PromoAnimationScenario::ReadAnimationsToReset(
    const ScenarioPlayer& player) {
    std::vector<AnimationData> found;
    if (!player.SourceCode) return found;
    const auto& objects = player.SourceCode->Objects;
    for (const auto& line : player.SourceCode->Lines) {
        if (!line || line->empty() || line->find("*anim") == std::string::npos) continue;
        const auto pieces = Text::SplitAny(*line, {" ", "\r", "\n", "\t"}, Text::kRemoveEmpty);
        // The search above matches "*anim" anywhere in the line; this demands it as the first
        // word. "wait *anim Idle" passes the search and is dropped here. Three pieces are the
        // least that can hold the command, a clip name and an object.
        if (pieces.size() < 3 || pieces[0] != "*anim" || pieces[1].empty()) continue;
        Ref<SceneObject> target;
        for (std::string element : ToolKit::Scenario::TextWithFields::ParseElements(*line)) {
            if (!ToolKit::Scenario::TextWithFields::IsTag(element, ToolKit::Scenario::TextWithFields::TagObject))
                continue;
            ToolKit::Scenario::TextWithFields::TagAndData(element);
            const auto index = Text::ParseInt(element);
            // An index that does not parse or lies outside the list is passed over and the next
            // tag is tried. With 3 objects, 0 to 2 are accepted. The first accepted index ends the
            // search, even if its object turns out to be null.
            if (!index || *index < 0 || *index >= objects.Length()) continue;
            target = objects.Item(*index, player.sceneObject).As<SceneObject>();
            break;
        }
        // A line with no target, or whose target has no ClipPlayer, adds nothing to the list; the
        // other lines still count.
        if (!target) continue;
        if (const Ref<ClipPlayer> animation = target->GetComponent<ClipPlayer>())
            found.push_back({animation, pieces[1]});
    }
    return found;
}

// Takes the reset and play objects as templates: they stay inactive, and each run instantiates a
// copy. The item is disabled if an object or its ScenarioPlayer is missing, or if either script
// fails the animation-only check.
PromoAnimationScenario::PromoAnimationScenario(Ref<SceneObject> root, Ref<SceneObject> reset, Ref<SceneObject> play) {
    if (!root || !reset || !play) {
        __disabled = true;
        return;
    }
    // Both are switched off before their scripts are checked, so a rejected script is left
    // inactive too.
    reset->SetActive(false);
    play->SetActive(false);
    const Ref<ScenarioPlayer> resetPlayer = reset->GetComponent<ScenarioPlayer>();
    const Ref<ScenarioPlayer> playPlayer = play->GetComponent<ScenarioPlayer>();
    if (!resetPlayer || !playPlayer || !PromoSafety::IsAnimationOnlyScript(*resetPlayer) ||
        !PromoSafety::IsAnimationOnlyScript(*playPlayer)) {
        __disabled = true;
        return;
    }
    _resetScenarioObj = reset;
    _animationsToReset = ReadAnimationsToReset(*resetPlayer);
    _playScenarioObj = play;
    // Kept so that StopActiveScenario can halt clips under the root, whichever of them a script
    // has started.
    _allAnimations = root->GetComponentsInChildren<ClipPlayer>(true);
}

// Latches like the clip's version: once a template is gone, the item remains disabled.
bool PromoAnimationScenario::_disabled() {
    if (!__disabled && (!_resetScenarioObj || !_playScenarioObj)) __disabled = true;
    return __disabled;
}

// Replaces the current copy, so that one scenario copy at most is held. The former one is
// deactivated and destroyed first; an empty reference merely clears the slot. With keep set, a
// copy without a parent is also kept across scene loads.
void PromoAnimationScenario::SetActiveScenario(Ref<SceneObject> copy, bool keep) {
    if (__activeScenario) {
        __activeScenario->SetActive(false);
        Destroy(__activeScenario);
    }
    __activeScenario = std::move(copy);
    if (!__activeScenario) return;
    if (keep && !__activeScenario->transform->Parent()) KeepAcrossSceneLoads(__activeScenario);
    __activeScenario->SetActive(true);
}

// Does nothing when no copy is held, and then leaves the clip players as they are. Otherwise the
// copy goes first, so its script is no longer active while the players are being stopped.
void PromoAnimationScenario::StopActiveScenario() {
    if (!__activeScenario) return;
    SetActiveScenario({}, false);
    for (const Ref<ClipPlayer>& animation : _allAnimations) {
        if (animation && animation->IsPlaying()) animation->Stop();
    }
}

void PromoAnimationScenario::SetFirstFrame() {
    if (_disabled()) return;
    StopActiveScenario();
    for (const AnimationData& data : _animationsToReset) data.SetFirstFrame();
    // This copy is not awaited. It stays in __activeScenario until a later call replaces or clears
    // it.
    SetActiveScenario(Instantiate(_resetScenarioObj, _resetScenarioObj->transform->Parent()), false);
}

Task PromoAnimationScenario::WaitForScenarioEnd(Ref<SceneObject> copy) {
    // A script ends when it deactivates its own object, or when its player has run its last thread.
    const Ref<ScenarioPlayer> player = copy ? copy->GetComponent<ScenarioPlayer>() : Ref<ScenarioPlayer>();
    // Shared between the event handler and the wait condition, so the flag stays valid for
    // whichever of them lives longer.
    auto finished = std::make_shared<bool>(false);
    if (player) player->OnScenarioFinish.Add(Owner(player), [finished](const auto&) { *finished = true; });
    // Gives the new copy a frame to start. Without it, a player that has not begun yet would count
    // as not playing and the wait would end at once.
    co_await NextFrame();
    co_await Until([copy, player, finished] {
        return !copy || !copy->ActiveSelf() || *finished || !player || !player->IsPlaying();
    });
}

// Unlike SetFirstFrame, waits until the reset script has ended, removes its copy and then waits
// for the end of the frame.
Task PromoAnimationScenario::SetFirstFrameAsync() {
    if (_disabled()) co_return;
    StopActiveScenario();
    for (const AnimationData& data : _animationsToReset) data.SetFirstFrame();
    SetActiveScenario(Instantiate(_resetScenarioObj, _resetScenarioObj->transform->Parent()), true);
    co_await WaitForScenarioEnd(__activeScenario);
    SetActiveScenario({}, false);
    co_await EndOfFrame();
}

// Plays the scenario through once; repeating is left to the caller. Any earlier copy is replaced,
// but clips that are already playing are not stopped first.
Task PromoAnimationScenario::PlayAsync() {
    if (_disabled()) co_return;
    isPlaying_ = true;
    SetActiveScenario(Instantiate(_playScenarioObj, _playScenarioObj->transform->Parent()), false);
    co_await WaitForScenarioEnd(__activeScenario);
    SetActiveScenario({}, false);
    isPlaying_ = false;
}

void PromoAnimationScenario::Stop() {
    if (!_disabled()) StopActiveScenario();
}

// The copy is an object of its own, so it has to be destroyed here and not left to the end of this
// item. The clip players are not stopped.
void PromoAnimationScenario::OnDestroy() {
    SetActiveScenario({}, false);
    isPlaying_ = false;
}

// The two animation items are not among these fields. RefreshSettings rebuilds them from the
// listed values through ReadAnimations.
void PromoAnimationBehaviour::Describe(Type<PromoAnimationBehaviour>& type) {
    type.Field("settings", &PromoAnimationBehaviour::settings)
        .Field("hasSettings", &PromoAnimationBehaviour::hasSettings)
        .Field("isIcon", &PromoAnimationBehaviour::isIcon)
        .Field("bundleRevision", &PromoAnimationBehaviour::bundleRevision)
        .Field("logPrefix", &PromoAnimationBehaviour::logPrefix);
}

// One counter for all instances, handed out by reference so that Register can change it.
int& PromoAnimationBehaviour::activeIconAnimationsCounter() {
    static int counter = 0;
    return counter;
}

bool PromoAnimationBehaviour::IsIconBackgroundAnimationEnabled() {
    return CPAnimRemoteSettings::iconSettings().useBckg;
}

template <class... Parts>
void PromoAnimationBehaviour::Log(const Parts&... parts) {
    // The prefix is built at the first message and then kept, so a later change of the object's
    // name does not show in the log.
    if (logPrefix.empty()) logPrefix = "Animation (" + sceneObject->name + ")";
    PromoLogs::Write(PromoLogs::Settings().promoUsageLog.animation, MessageType::Info, logPrefix,
                     Text::Concat(parts...));
}

template <class... Parts>
void PromoAnimationBehaviour::LogError(const Parts&... parts) {
    if (logPrefix.empty()) logPrefix = "Animation (" + sceneObject->name + ")";
    // Errors go straight to the logger, while Log passes through the promo log's animation
    // setting.
    ToolKit::ColorLogger::WriteLine(MessageType::Error, logPrefix, Text::Concat(parts...));
}

void PromoAnimationBehaviour::ChangeState(State state) {
    animationState = state;
    Log("changed state to ", EnumName(state));
}

// Counts an icon once at most; banners are ignored. If two icons register, the counter goes from 0
// to 2, and a second Register(true) from either leaves it at 2. The flag makes repeated calls
// harmless to the count, and the counter does not drop below 0.
void PromoAnimationBehaviour::Register(bool value) {
    if (!isIcon || registeredPlayback == value) return;
    registeredPlayback = value;
    int& counter = activeIconAnimationsCounter();
    if (value) {
        ++counter;
    } else if (counter >= 1) {
        --counter;
    }
}

// Copies the settings, so the caller's object need not outlive the call; null gives defaults and
// an error message. The icon is not counted as active here, as it is in RefreshSettings.
void PromoAnimationBehaviour::Init(int revision, bool icon, const PromoAnimationSettings* newSettings) {
    bundleRevision = revision;
    isIcon = icon;
    if (newSettings) {
        settings = *newSettings;
    } else {
        LogError("Init() call: you passed empty settings set. Default values will be used!");
        settings = {};
    }
    hasSettings = true;
    ReadAnimations();
}

void PromoAnimationBehaviour::RefreshSettings() {
    if (!hasSettings) {
        LogError("RefreshSettings() call: copy has empty settings set. Default values will be used!");
        settings = {};
        hasSettings = true;
    }
    // Registered before the animations are read and taken back if that ends in Disabled, so an
    // icon that cannot animate does not stay in the counter.
    Register(true);
    ReadAnimations();
    if (animationState == State::Disabled) Register(false);
}

// Items built before the failure may remain set; the Disabled state is what keeps the playback
// calls from using them.
void PromoAnimationBehaviour::Fail(const std::string& message) {
    LogError(message);
    ChangeState(State::Disabled);
}

// Rebuilds both items from the object tree and ends in State::Stop or State::Disabled. The
// background comes from a clip on the main player if there is one, and otherwise from scenarios
// when the bundle revision supports them.
void PromoAnimationBehaviour::ReadAnimations() {
    introAnimation.reset();
    backgroundAnimation.reset();
    if (settings.disabled()) {
        Log("Init(): animation playback disabled through settings");
        ChangeState(State::Disabled);
        return;
    }
    const Ref<Transform> ctrl = transform->FindDeep(CrossConstants::PromoScalingContainerObjName);
    if (!ctrl)
        return Fail(Text::Concat("GetAnimation() failed: No child object named '",
                                 CrossConstants::PromoScalingContainerObjName,
                                 "' found. Animation playback is disabled"));
    const char* mainName = isIcon ? CrossConstants::IcoMainAnimObjName : CrossConstants::BannerMainAnimObjName;
    const Ref<Transform> main = ctrl->Find(mainName);
    if (!main)
        return Fail(Text::Concat("GetAnimation() failed: No child object named '", mainName,
                                 "' found. Animation playback is disabled"));
    const Ref<ClipPlayer> animation = main->sceneObject->GetComponentInChildren<ClipPlayer>(true);
    if (!animation)
        return Fail(Text::Concat("GetAnimation() failed: No animation component found on object '", mainName,
                                 "'. Animation playback is disabled"));
    // Leaves the player idle, with no default clip and no automatic start, so that playback begins
    // when an item asks for it.
    animation->Stop();
    animation->playAutomatically = false;
    animation->clip = nullptr;
    if (settings.useIntro) {
        // A missing intro that the settings ask for disables the whole playback, the background
        // included.
        if (!animation->GetClip(CrossConstants::AnimIntroClipName))
            return Fail("GetAnimation() failed: No intro animation found. Animation playback is disabled");
        introAnimation = std::make_shared<PromoAnimationClip>(animation, CrossConstants::AnimIntroClipName);
    }
    if (!settings.useBckg) {
        Log("GetAnimation(): Successfully initialized");
        return ChangeState(State::Stop);
    }
    if (animation->GetClip(CrossConstants::AnimBackgroundClipName)) {
        backgroundAnimation = std::make_shared<PromoAnimationClip>(animation, CrossConstants::AnimBackgroundClipName);
        Log("GetAnimation(): Successfully initialized");
        return ChangeState(State::Stop);
    }
    if (!PromoBundleRevisions::DoesRevisionSupportScenario(bundleRevision))
        return Fail(
            "GetAnimation() failed: background animation should consist of single clip, which can't be found! "
            "Animation playback is disabled");
    const Ref<Transform> scenarios = ctrl->Find(CrossConstants::ScenariosPObjName);
    if (!scenarios)
        return Fail(Text::Concat("GetAnimation() failed: can not find scenarios parent ('",
                                 CrossConstants::ScenariosPObjName, "')! Animation playback is disabled"));
    const Ref<Transform> background = scenarios->Find(CrossConstants::AnimBackgroundClipName);
    if (!background)
        return Fail(Text::Concat("GetAnimation() failed: can not find background scenarios parent ('",
                                 CrossConstants::AnimBackgroundClipName, "')! Animation playback is disabled"));
    const Ref<Transform> reset = background->Find("reset");
    const Ref<Transform> play = background->Find("play");
    if (!reset || !play)
        return Fail(
            "GetAnimation() failed: background animation should have both 'reset' and 'play' scenarios! Animation "
            "playback is disabled");
    // The constructor may still disable this item, for instance over a missing ScenarioPlayer,
    // while the state becomes Stop. SequenceRoutine therefore checks the item again before each
    // play.
    backgroundAnimation =
        std::make_shared<PromoAnimationScenario>(main->sceneObject, reset->sceneObject, play->sceneObject);
    Log("GetAnimation(): Successfully initialized");
    ChangeState(State::Stop);
}

// Routines are stopped before the items, so none of them can go on and start the next animation. A
// routine cut off here does not get to its callback. The icon counter is left unchanged.
void PromoAnimationBehaviour::StopRun() {
    StopAllRoutines();
    if (settings.useIntro && introAnimation) introAnimation->Stop();
    if (settings.useBckg && backgroundAnimation) backgroundAnimation->Stop();
    ChangeState(State::Stop);
}

void PromoAnimationBehaviour::ResetToFirstFrameAsync(std::function<void()> callback) {
    if (animationState == State::Disabled || animationState == State::Init || !sceneObject->ActiveInHierarchy()) {
        if (animationState == State::Disabled) {
            Log("ResetToFirstFrameAsync() won't be started: animation playback is disabled");
        } else if (animationState == State::Init) {
            LogError("ResetToFirstFrameAsync() call is prohibited. Call Init() or RefreshSettings() first!");
        }
        // In these two states the callback runs before the call returns; otherwise the routine
        // calls it after the frames are set.
        if (animationState == State::Disabled || animationState == State::Init) {
            if (callback) callback();
            return;
        }
    }
    Log("ResetToFirstFrameAsync() started");
    StopRun();
    Run(FirstFrameRoutine(std::move(callback)));
}

void PromoAnimationBehaviour::ResetToIdleAsync(std::function<void()> callback) {
    if (animationState == State::Disabled) {
        Log("ResetToIdleAsync() won't be started: animation playback is disabled");
        if (callback) callback();
        return;
    }
    if (animationState == State::Init) {
        LogError("ResetToIdleAsync() call is prohibited. Call Init() or RefreshSettings() first!");
        if (callback) callback();
        return;
    }
    Log("ResetToIdleAsync() started");
    StopRun();
    Run(IdleRoutine(std::move(callback)));
}

// The routines below hold the items they await: settings read anew replace the items while one of them plays.

Task PromoAnimationBehaviour::FirstFrameRoutine(std::function<void()> callback) {
    ChangeState(State::Reset);
    const auto intro = introAnimation;
    const auto background = backgroundAnimation;
    // The background comes first because both items may pose the same objects: the intro's first
    // frame is set last and is the one that stays.
    if (settings.useBckg && background) co_await background->SetFirstFrameAsync();
    if (settings.useIntro && intro) co_await intro->SetFirstFrameAsync();
    ChangeState(State::Stop);
    if (callback) callback();
}

// Idle is the look after the intro: its last frame, then the background's first frame on top. The
// order is the reverse of FirstFrameRoutine's, so here the background has the last word.
Task PromoAnimationBehaviour::IdleRoutine(std::function<void()> callback) {
    ChangeState(State::Reset);
    const auto intro = introAnimation;
    const auto background = backgroundAnimation;
    if (settings.useIntro && intro) co_await intro->SetLastFrameAsync();
    if (settings.useBckg && background) co_await background->SetFirstFrameAsync();
    ChangeState(State::Stop);
    if (callback) callback();
}

// Returns true if the sequence was started or is already playing, and false in Disabled and Init.
// A second call during playback starts no second loop.
bool PromoAnimationBehaviour::PlayAnimationSequence() {
    switch (animationState) {
        case State::Disabled: Log("Play() won't be started: animation playback is disabled"); return false;
        case State::Play: Log("Play() is already working!"); return true;
        case State::Init: LogError("Play() call is prohibited. Call Init() or RefreshSettings() first!"); return false;
        default: break;
    }
    Log("Play() started");
    // A reset under way would go on setting frames beneath the new sequence, so it is cut off
    // first.
    if (animationState == State::Reset) StopRun();
    Run(SequenceRoutine());
    return true;
}

// Plays the intro once, waits the optional switch delay, then repeats the background until the
// routine is stopped or the background is found unavailable.
Task PromoAnimationBehaviour::SequenceRoutine() {
    ChangeState(State::Play);
    // Opens the way for PlayBackgroundClipRoutine, which refuses before this. It is set as the
    // sequence starts, not when the intro ends.
    firstAnimationSequencePlaybackStarted = true;
    if (const auto intro = introAnimation; settings.useIntro && intro) {
        Log("play intro animation");
        co_await intro->PlayAsync();
    } else {
        Log("intro animation is disabled");
    }
    // Under manual control an icon's sequence ends after the intro and gives up its place in the
    // counter; PlayBackgroundClipRoutine takes a place again for each single play.
    if (isIcon && ToolKit::AppSettings::instance().promo.iconAnimationControlType ==
                      ToolKit::IconAnimationControlType::ManualBckg) {
        Log("animation sequence stopped. Switching to manual control.");
        ChangeState(State::Stop);
        Register(false);
        co_return;
    }
    if (settings.useIntro && settings.useSwitchDelay()) {
        const float delay = settings.switchDelay.GetRandomValue();
        Log("wait switch delay (", delay, " sec)");
        co_await Seconds(delay);
    }
    if (!settings.useBckg || !backgroundAnimation) {
        Log("bckg animation is disabled");
        co_return;
    }
    while (true) {
        // A background that cannot play would otherwise spin without ever waiting.
        const auto background = backgroundAnimation;
        // The disabled check belongs to the concrete item kinds, hence the casts. The one that
        // does not match gives null and is skipped.
        auto* clip = dynamic_cast<PromoAnimationClip*>(background.get());
        auto* scenario = dynamic_cast<PromoAnimationScenario*>(background.get());
        if (!background || (clip && clip->_disabled()) || (scenario && scenario->_disabled())) {
            Log("bckg animation is disabled");
            co_return;
        }
        Log("play bckg animation");
        co_await background->PlayAsync();
        if (settings.useBckgDelay()) {
            // Drawn again for each repeat, so the pauses can differ within the interval.
            const float delay = settings.bckgDelay.GetRandomValue();
            Log("wait bckg delay (", delay, " sec)");
            co_await Seconds(delay);
        } else {
            // Yields at least one frame per pass, even when PlayAsync returns without waiting.
            co_await NextFrame();
        }
    }
}

// Acts in the Play and Reset states. After stopping, it sets the first frames directly, background
// before intro as in FirstFrameRoutine, without waiting for a frame.
void PromoAnimationBehaviour::StopAnimationSequence() {
    switch (animationState) {
        case State::Init: LogError("Stop() call is prohibited. Call Init() or RefreshSettings() first!"); return;
        case State::Stop: Log("Stop() won't be executed: animation isn't playing"); return;
        case State::Disabled: Log("Stop() won't be started: animation playback is disabled"); return;
        default: break;
    }
    StopRun();
    if (settings.useBckg && backgroundAnimation) backgroundAnimation->SetFirstFrame();
    if (settings.useIntro && introAnimation) introAnimation->SetFirstFrame();
}

void PromoAnimationBehaviour::PlayBackgroundClipAsync(std::function<void()> callback) {
    Run(PlayBackgroundClipRoutine(std::move(callback)));
}

// Plays the background once on request, for icons under manual control. Refusals also go through
// end, so a caller waiting for the callback is told in those cases too.
Task PromoAnimationBehaviour::PlayBackgroundClipRoutine(std::function<void()> callback) {
    const auto end = [&] {
        if (callback) callback();
    };
    if (!isIcon) {
        LogError("PlayBackgroungClip() won't be started: manual animation control is not available for banners.");
        co_return end();
    }
    if (ToolKit::AppSettings::instance().promo.iconAnimationControlType !=
        ToolKit::IconAnimationControlType::ManualBckg) {
        LogError(
            "PlayBackgroungClip() won't be started: you need to enable bckg animation manual playback in "
            "AppSettings (set 'iconAnimationControlType' option to 'ManualBckg').");
        co_return end();
    }
    if (animationState == State::Disabled) {
        Log("PlayBackgroungClip() won't be started: animation playback is disabled");
        co_return end();
    }
    if (animationState == State::Init) {
        LogError("PlayBackgroungClip() call is prohibited. Call Init() or RefreshSettings() first!");
        co_return end();
    }
    if (!settings.useBckg || !backgroundAnimation) {
        Log("bckg animation is disabled");
        co_return end();
    }
    Log("PlayBackgroungClip() started");
    if (animationState == State::Reset) StopRun();
    if (!firstAnimationSequencePlaybackStarted) {
        Log("intro animation has not been played yet");
        co_return end();
    }
    if (animationState != State::Play) {
        // The icon counts as active for the length of this single play and is taken out again
        // afterwards.
        Register(true);
        ChangeState(State::Play);
        Log("play bckg animation");
        const auto background = backgroundAnimation;
        co_await background->PlayAsync();
        ChangeState(State::Stop);
        Register(false);
        co_return end();
    }
    // Something is already playing, so no new play is started. If two requests follow each other,
    // the second waits for the first one's animation, and then each calls its own callback.
    Log("waiting for playing animation to stop");
    const auto intro = introAnimation;
    const auto background = backgroundAnimation;
    // The intro is looked at first; the background is waited for only when the intro is not
    // playing. If neither plays, the routine goes straight on.
    if (settings.useIntro && intro && intro->isPlaying()) {
        co_await Until([intro] { return !intro->isPlaying(); });
    } else if (background->isPlaying()) {
        co_await Until([background] { return !background->isPlaying(); });
    }
    ChangeState(State::Stop);
    end();
}

// Returns 0 whenever no intro could be played, so a caller can use the result as a waiting time
// without checking the state.
float PromoAnimationBehaviour::GetIntroClipLength() {
    if (animationState == State::Init || animationState == State::Disabled || !settings.useIntro || !introAnimation)
        return 0;
    return introAnimation->GetClipLength();
}

// Lets the items remove a scenario copy they still hold. Register(false) returns this icon's
// place; otherwise the static counter would go on counting an object that is gone.
void PromoAnimationBehaviour::OnDestroyed() {
    if (backgroundAnimation) backgroundAnimation->OnDestroy();
    if (introAnimation) introAnimation->OnDestroy();
    Register(false);
}

}  // namespace Zelk::Legacy::CrossPromotion
