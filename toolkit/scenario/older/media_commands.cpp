// The older commands that play animations and sounds.

#include <cmath>
#include <limits>

#include "engine/audio/audio_source.h"
#include "engine/base/text/strings.h"
#include "engine/render/screen.h"
#include "toolkit/engine/older/object_utils.h"
#include "toolkit/scenario/older/commands.h"
#include "toolkit/scenario/older/scenario_utils.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages {
namespace {

using Player = Core::ScenarioPlayer<OlderGeneration>;

/// The fastest an animation plays: more plays a second than this stand for an end that has already passed.
constexpr float kMaxRate = 1000;

// Replay is detected from the player's scene object: any name that contains "REPEATING" counts. In
// a replay, animations still run, but Stage_Anim and Stage_Sound start no sound. Without a player
// the answer is false.
bool IsReplay(const Stage& stage) {
    return stage.ScenarioPlayer && Text::Contains(stage.ScenarioPlayer->sceneObject->name, "REPEATING");
}

float ValueOr(const Stage&, const std::string& text, float fallback) {
    return Stage::ParseFloatDefault(text, fallback);
}

}  // namespace

// Plays one named animation on each gathered object, with a sound of the same name. Init reads the
// arguments, collects the handles and starts the first play. Update then waits for the handles,
// pauses, and starts the next play until the loops run out. An async step is finished at the end
// of Init, so Update returns at once and does no replay or closing reset.
class Stage_Anim final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_Anim>(parent, source);
    }

    void Init(const std::string& commandName, const Args& args) override {
        isReplay = IsReplay(*this);
        // Plain "anim0" resets position, rotation and scale. Otherwise the letters after the fifth
        // character choose: "anim0pr" leaves "pr", which resets position and rotation but not
        // scale.
        if (commandName == "anim0") {
            reset_position = reset_rotation = reset_scale = true;
        } else if (commandName.starts_with("anim0")) {
            const std::string rest = commandName.substr(5);
            reset_position = Text::Contains(rest, "p");
            reset_rotation = Text::Contains(rest, "r");
            reset_scale = Text::Contains(rest, "s");
        }
        anim_name = ArgAt(&args, 0, "");
        // A negative count becomes 0. Since Update only replays while the count is still above 0
        // after its decrement, 0 plays once, the same as 1.
        loops = std::max(FindIntArg(&args, "L", 1), 0);
        // These arguments stay as text and are parsed again for every play or pause, not once
        // here.
        speed_arg = FindArg(&args, "S", "");
        time_arg = FindArg(&args, "T", "");
        pause_arg = FindArg(&args, "P", "");
        time_start_arg = FindArg(&args, "From", "");
        sound_volume_arg = FindArg(&args, "V", "");
        align_sound = FindIntArg(&args, "align_sound", 1) != 0;
        sound_group = FindArg(&args, "group", "");
        // T1 fixes an end on the SyncTime clock instead of a speed. With T0=2, T0_scale=0.5, T1=4
        // and T1_scale=0.5, the start is 1 and the end is 1 + 2 = 3. Without T0 the start is now.
        // A T1 that does not parse puts the end at now, so the play runs at the top rate.
        if (const std::string t1 = FindArg(&args, "T1", ""); !t1.empty()) {
            const float now = Player::SyncTime();
            const float scale0 = FindFloatArg(&args, "T0_scale", 1);
            const float scale1 = FindFloatArg(&args, "T1_scale", 1);
            const float t0 = ParseFloatDefault(FindArg(&args, "T0", ""), now / scale0);
            const float start = scale0 * t0;
            const float length = ParseFloatDefault(t1, (now - start) / scale1);
            endtime = start + scale1 * length;
        }
        const bool silent = ArgsContain(&args, "silent", 1);
        bool async = ArgsContain(&args, "async", 1);
        const bool stop = ArgsContain(&args, "stop", 1);
        WrapMode wrap = WrapMode::Default;
        bool explicitWrap = true;
        // The first matching word wins, so "loop" beats "once". The loop, pingpong and
        // clampforever modes also force async, so the script does not wait in Update for an
        // animation that is meant to go on.
        if (ArgsContain(&args, "loop", 1)) {
            wrap = WrapMode::Loop;
            async = true;
        } else if (ArgsContain(&args, "pingpong", 1)) {
            wrap = WrapMode::PingPong;
            async = true;
        } else if (ArgsContain(&args, "clamp", 1) || ArgsContain(&args, "once", 1)) {
            wrap = WrapMode::Once;
        } else if (ArgsContain(&args, "clampforever", 1)) {
            wrap = WrapMode::ClampForever;
            async = true;
        } else {
            // The mode stays Default here, but writing "default" still counts as an explicit
            // choice, and that changes what "stop" does below.
            explicitWrap = ArgsContain(&args, "default", 1);
        }
        for (const Ref<SceneObject>& target : GatherObjects<SceneObject>()) {
            if (!target) continue;
            std::shared_ptr<AnimBasic> handle = AnimBasic::Create(target, anim_name);
            if (!handle) continue;
            // With "silent" only the animation handle is enabled, and the target's other
            // components keep their state.
            if (silent) {
                handle->SetEnabled(true);
            } else {
                ObjectUtils::EnableAllComponents(target, true, false, true, true);
            }
            // A bare "stop" halts the animation and keeps its handle out of the list, so the
            // resets below skip it. "stop" together with a wrap word does not halt it: "stop once"
            // only changes the wrap mode, and Init returns before anything is played.
            if (stop && !explicitWrap) {
                handle->Stop();
                continue;
            }
            handle->SetWrapMode(wrap);
            anims.push_back(std::move(handle));
        }
        // This must come before PlayWithSpeed, so that the play starts from the cleared local
        // values.
        ApplyResets();
        if (stop) {
            IsFinished = true;
            return;
        }
        PlayWithSpeed();
        if (async) IsFinished = true;
    }

    void Update() override {
        if (IsFinished) return;
        if (!all_anims_finished) {
            for (const auto& handle : anims) {
                // One handle that is both active and playing holds the step. A handle on an
                // inactive object counts as done, otherwise hiding the object would block the
                // script.
                if (handle->isActive() && handle->isPlaying()) return;
            }
            all_anims_finished = true;
            // The pause is measured from the moment the last handle ends. Without P it is 0, so
            // the code below goes on in this same call.
            interloop_time = Time::Now() + ParseFloatDefault(pause_arg, 0);
        }
        if (Time::Now() < interloop_time) return;
        // The reset also runs after the last play, so the parent keeps the final pose. With L=3,
        // Init plays once, the count goes 3 to 2 and 2 to 1 with a replay each time, and 1 to 0
        // ends the step.
        ApplyResets();
        if (loops > 0) --loops;
        if (loops != 0) {
            PlayWithSpeed();
            all_anims_finished = false;
        } else {
            IsFinished = true;
        }
    }

private:
    std::vector<std::shared_ptr<AnimBasic>> anims;
    bool all_anims_finished = false;
    float interloop_time = 0;
    std::string anim_name;
    int loops = 1;
    std::string speed_arg, time_arg, pause_arg, time_start_arg, sound_volume_arg;
    // An end on the SyncTime clock; a negative value means that no T1 was given.
    float endtime = -1;
    bool align_sound = true;
    std::string sound_group;
    bool reset_position = false;
    bool reset_rotation = false;
    bool reset_scale = false;
    bool isReplay = false;

    // Hands the object's transform over to its parent, then clears the object's own local values.
    // This lets the next play start from local zero at the place where the last one ended. Objects
    // without a parent are skipped, since nothing could carry the offset.
    void ApplyResets() {
        if (!reset_position && !reset_rotation && !reset_scale) return;
        for (const auto& handle : anims) {
            if (!handle->sceneObject()) continue;
            const Ref<Transform> object = handle->transform();
            const Ref<Transform> parent = object->Parent();
            if (!parent) continue;
            if (reset_position) {
                // The world position has to be copied before the local one is cleared, or the
                // place that the animation reached would be lost.
                parent->SetPosition(object->Position());
                object->SetLocalPosition({});
            }
            if (reset_rotation) {
                parent->SetRotation(object->Rotation());
                object->SetLocalRotation(Quaternion::Identity());
            }
            if (reset_scale) {
                parent->SetLocalScale(object->LocalScale());
                object->SetLocalScale(Vector3::One());
            }
        }
    }

    // Picks the rate by priority: the end time from T1, then T, then S. Only S is multiplied by
    // the shared animation speed, because the other two ask for a duration. It then starts each
    // handle and, outside a replay, the sound.
    void PlayWithSpeed() {
        float rate = 1;
        bool perSecond = false;
        if (endtime >= 0) {
            // The time left is shared among the remaining plays. With 3 loops and 6 seconds left
            // the rate is 0.5, or 2 seconds each. If a 1 second pause follows, 2 loops share 3
            // seconds and take 1.5 each, so the last play still ends on time. The lower bound
            // keeps the divisor positive once the end has passed.
            rate = static_cast<float>(std::max(loops, 1)) /
                   std::max(endtime - Player::SyncTime(), std::numeric_limits<float>::denorm_min());
            perSecond = true;
        } else if (time_arg.empty()) {
            rate = ValueOr(*this, speed_arg, 1) * ScenarioUtils::AnimSpeed();
        } else {
            rate = 1 / ValueOr(*this, time_arg, 1);
            perSecond = true;
        }
        // T=0 gives an infinite rate, which becomes 1000; a large negative rate becomes -1000 and
        // keeps its direction. NaN fails the first comparison, so it needs its own test.
        if (std::abs(rate) > kMaxRate || std::isnan(rate))
            rate = std::isnan(rate) ? kMaxRate : std::copysign(kMaxRate, rate);
        std::optional<float> timeStart;
        if (!time_start_arg.empty()) timeStart = ValueOr(*this, time_start_arg, 1);
        float longest = 0;
        for (const auto& handle : anims) {
            handle->Play(rate, perSecond);
            if (timeStart) handle->SetTime(*timeStart);
            // A rate in plays per second lasts 1/rate seconds, and a speed lasts the clip length
            // divided by it: 3 seconds at speed 2 take 1.5. Speed 0 counts as 0 instead of
            // dividing by zero. The longest handle sets the length.
            const float playTime = perSecond ? std::abs(1 / rate) : (rate != 0 ? handle->length() / std::abs(rate) : 0);
            longest = std::max(longest, playTime);
        }
        if (isReplay) return;
        const float volume = ValueOr(*this, sound_volume_arg, 1);
        if (align_sound) {
            // A duration of 0 has no sound to align; it plays at its own speed.
            if (longest > 0)
                ScenarioUtils::PlaySound(anim_name, volume, longest * (rate < 0 ? -1 : 1), true, false, {},
                                         sound_group);
            else
                ScenarioUtils::PlaySound(anim_name, volume, 1, false, false, {}, sound_group);
        } else {
            ScenarioUtils::PlaySound(anim_name, volume, 1, false, false, {}, sound_group);
        }
    }
};

// Runs an inner Stage_Anim, with "_ipad" added to the animation name on screens close to 4:3, and
// copies its finished flag after Init and after each Update. The inner command is always "anim",
// so no transform reset takes place.
class Stage_AnimDev final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_AnimDev>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        if (_devIs4_3 < 0) {
            const float width = static_cast<float>(Screen::Width());
            const float height = static_cast<float>(Screen::Height());
            // 768 by 1024 gives 0.75 in portrait and 1024 by 768 gives 1.33 in landscape, and both
            // count as 4:3. 1080 by 1920 gives 0.56 and does not.
            _devIs4_3 = (height > width ? width / height > 0.74f : width / height < 1.48f) ? 1 : 0;
        }
        Args inner = args;
        if (_devIs4_3 == 1 && !inner.empty()) inner[0] += "_ipad";
        anim = Stage_Anim::Create(ParentStage, Source);
        anim->Init("anim", inner);
        IsFinished = anim->IsFinished;
    }
    void Update() override {
        anim->Update();
        IsFinished = anim->IsFinished;
    }

private:
    // -1 means not measured yet. The first use decides for all later steps, so a later change of
    // screen size has no effect.
    static inline int _devIs4_3 = -1;
    std::shared_ptr<Stage> anim;
};

// Sets the shared factor that scales S speeds in animations and sounds. Both static hooks put it
// back to 1, so that a script's setting does not outlast them.
class Stage_Animspeed final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_Animspeed>(parent, source);
    }
    static void OnScenarioInit() { ScenarioUtils::SetAnimSpeed(1); }
    static void OnLevelWasLoaded() { ScenarioUtils::SetAnimSpeed(1); }
    void Init(const std::string&, const Args& args) override {
        ScenarioUtils::SetAnimSpeed(FloatArgAt(&args, 0, 0));
        IsFinished = true;
    }
};

// Starts a sound or a voice line. Without "sync" the step ends at once and the sound plays on by
// itself; with it, Update holds the script until the sound has played that many passes.
class Stage_Sound final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_Sound>(parent, source);
    }
    void Init(const std::string& commandName, const Args& args) override {
        if (IsReplay(*this)) {
            IsFinished = true;
            return;
        }
        std::shared_ptr<AudioClip> clip;
        if (const auto* asset = MainObject<EngineObject>().Get()) {
            if (const auto* found = dynamic_cast<const AudioClip*>(asset)) {
                // Takes shared ownership of the clip that the step's main object refers to. When a
                // clip is found, it is played instead of the path.
                clip = std::static_pointer_cast<AudioClip>(const_cast<AudioClip*>(found)->shared_from_this());
            }
        }
        std::string path = ArgAt(&args, 0, "");
        std::string group = FindArg(&args, "group", "");
        // A voice ignores the "group" argument and any clip. Its path gets the language in front:
        // with "en", "hello" becomes "en/hello". Voices in the group are faded before the new one
        // starts, and a negative fade time skips that.
        if (commandName == "voice") {
            group = Audio::GroupName_Voice;
            if (const float fade = ScenarioUtils::VoiceFadeTime(); fade >= 0)
                AudioController::GetGroup(group).FadeAll(fade, -1);
            path = Zelk::ToolKit::AppState::instance()->currentLangStr() + "/" + path;
            clip = nullptr;
        }
        const float volume = FindFloatArg(&args, "V", 1);
        const std::string time = FindArg(&args, "T", "");
        float speed = 1;
        bool speedIsTime = false;
        if (time.empty()) {
            speed = ParseFloatDefault(FindArg(&args, "S", ""), 1) * ScenarioUtils::AnimSpeed();
        } else {
            speed = 1 / ParseFloatDefault(time, 1);
            speedIsTime = true;
        }
        std::optional<float> timeStart;
        if (const std::string from = FindArg(&args, "From", ""); !from.empty()) timeStart = ParseFloatDefault(from, 1);
        sync_time = FindFloatArg(&args, "sync", -1);
        const bool loop = ArgsContain(&args, "loop", 1);
        sound = clip ? ScenarioUtils::PlaySound(clip, volume, speed, speedIsTime, loop, timeStart, group)
                     : ScenarioUtils::PlaySound(path, volume, speed, speedIsTime, loop, timeStart, group);
        IsFinished = sync_time < 0 || !sound;
    }

    void Update() override {
        if (IsFinished) return;
        if (!sound || !sound->Source()) {
            IsFinished = true;
            return;
        }
        if (sound->Stopped() || !sound->IsPlaying()) IsFinished = true;
        const float length = sound->Length();
        // The position is a fraction of the length. A sound of length 0 counts as complete, which
        // also avoids a division by zero.
        const float p = length > 0 ? sound->Time() / length : 1;
        if (p == 1 && !sound->Loop()) IsFinished = true;
        // A fraction that drops means that the sound has wrapped around. From 0.9 to 0.1 the
        // counter becomes 1 and the total 1.1, so sync=1.5 waits for the middle of the second
        // pass.
        if (p < prev_time) ++loop_counter;
        prev_time = p;
        loop_time = p + static_cast<float>(loop_counter);
        // Publishes the played time in seconds over all passes: a quarter into the second pass of
        // a 4 second sound gives 1.25 * 4 = 5.
        RootStage()->SetFloatVar("[SoundSyncTime]", (p + static_cast<float>(loop_counter)) * length, false);
        if (loop_time > sync_time) IsFinished = true;
    }

private:
    std::shared_ptr<Newer::Sound> sound;
    float sync_time = -1;
    float prev_time = 0;
    float loop_time = 0;
    int loop_counter = 0;
};

// Fades a sound that is already known by name and never waits for the fade. A name that is not
// found does nothing.
class Stage_SoundFade final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_SoundFade>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        IsFinished = true;
        float duration = FloatArgAt(&args, 1, 0);
        float target = 0;
        if (args.size() > 2) {
            target = FloatArgAt(&args, 2, 0);
        } else {
            // With no third argument the sign gives the direction: 2 fades to full volume in 2
            // seconds, -2 fades to silence in 2 seconds, and 0 goes to silence.
            target = duration <= 0 ? 0 : 1;
            duration = std::abs(duration);
        }
        if (const auto sound = Audio::FindSound(ArgAt(&args, 0, ""))) sound->Fade(duration, target);
    }
};

class Stage_SoundStop final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_SoundStop>(parent, source);
    }
    void Init(const std::string&, const Args& args) override {
        Audio::AbortSound(ArgAt(&args, 0, ""));
        IsFinished = true;
    }
};

// One class serves four commands, and the command name picks the volume to set. The master volume
// goes to the listener, the others through Audio.
class Stage_Soundvolume final : public Stage {
public:
    static std::shared_ptr<Stage> Create(Stage* parent, ScenarioEntry* source) {
        return Stage::Make<Stage_Soundvolume>(parent, source);
    }
    void Init(const std::string& commandName, const Args& args) override {
        const float volume = FloatArgAt(&args, 0, 0);
        if (commandName == "soundvolume") Audio::SetSoundVolume(volume);
        if (commandName == "voicevolume") Audio::SetVoiceVolume(volume);
        if (commandName == "musicvolume") Audio::SetMusicVolume(volume);
        if (commandName == "mastervolume") AudioListener::SetVolume(volume);
        IsFinished = true;
    }
};

// The names here must agree with what each Init tests for. All three resets together are plain
// "anim0", so no name carries all three letters.
void RegisterMediaCommands() {
    Registry::Register<Stage_Anim>(
        {{"anim"}, {"anim0"}, {"anim0p"}, {"anim0r"}, {"anim0s"}, {"anim0pr"}, {"anim0ps"}, {"anim0rs"}});
    Registry::Register<Stage_AnimDev>({{"animdev"}});
    Registry::Register<Stage_Animspeed>({{"animspeed"}});
    Registry::Register<Stage_Sound>({{"sound"}, {"voice"}});
    Registry::Register<Stage_SoundFade>({{"soundfade"}});
    Registry::Register<Stage_SoundStop>({{"soundstop"}});
    Registry::Register<Stage_Soundvolume>({{"mastervolume"}, {"soundvolume"}, {"voicevolume"}, {"musicvolume"}});
}

}  // namespace Zelk::Modules::ToolKit::Scenario::ScenarioStages
