/*
 * Puts one handle over two animation systems and starts animations together with their sounds.
 * Create chooses the subclass by the component it finds and drops a handle that ended up without a
 * name. The base class folds time and changes the wrap mode through virtual calls. The clip
 * player's handle works on a live state, while the animator's keeps a snapshot of state and clip
 * that has to be refreshed. The functions in Anim make a new handle on each call.
 */
#include "toolkit/engine/older/anim.h"

#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/base/text/format.h"
#include "toolkit/core/logging/debug_log.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Modules::ToolKit::Scenario {
namespace {

constexpr int kBaseLayer = 0;

/// One clip of a clip player.
class AnimOld final : public AnimBasic {
public:
    // Looks for the clip in the player first, then in the two resource folders in turn. A name
    // left empty marks failure: Create then returns null, which is why the other methods use
    // state_ without a test.
    AnimOld(Ref<ClipPlayer> animation, std::string_view name) : AnimBasic(animation, name), animation_(animation) {
        if (anim_name.empty()) anim_name = PlayingName();
        if (anim_name.empty()) return;
        state_ = animation_->State(anim_name);
        for (const char* folder : {"Animation/", "Animations/"}) {
            if (state_) break;
            if (auto found = Resources::Find<AnimationClip>(folder + anim_name)) {
                state_ = animation_->AddClip(std::move(found), anim_name);
            }
        }
        if (!state_) anim_name.clear();
    }

    float length() override { return state_->Length(); }
    float speed() override { return state_->speed; }
    void SetSpeed(float speed) override { state_->speed = speed; }
    float time() override { return state_->time; }
    void SetTime(float seconds) override { state_->time = seconds; }
    WrapMode wrapMode() override { return state_->wrapMode; }
    std::shared_ptr<AnimationClip> clip() override { return state_->clip; }
    bool isPlaying() override { return animation_->IsPlaying(); }

    void Play(float anim_speed, bool speed_is_time) override {
        // With `speed_is_time` a 2 second clip at 0.25 passes a second gets speed 0.5 and lasts 4
        // seconds.
        SetSpeed(speed_is_time ? length() * anim_speed : anim_speed);
        if (speed() < 0) SetTime(length());
        animation_->Play(anim_name);
    }
    void Stop() override { animation_->Stop(anim_name); }
    void Update() override { animation_->Sample(anim_name); }

private:
    void ChangeWrapMode(WrapMode mode) override { state_->wrapMode = mode; }

    std::string PlayingName() const {
        for (const Ref<ClipState>& state : animation_->States()) {
            if (animation_->IsPlaying(state->name)) return state->name;
        }
        return {};
    }

    Ref<ClipPlayer> animation_;
    Ref<ClipState> state_;
};

/// One state of an animator's base layer.
class AnimNew final : public AnimBasic {
public:
    // With no name given, the playing clip's name also serves as the state's name, so this relies
    // on the two being equal. A state that does not exist goes unnoticed here and is reported by
    // Play.
    AnimNew(Ref<Animator> animator, std::string_view name) : AnimBasic(animator, name), animator_(animator) {
        if (const auto playing = FirstClip(animator_->CurrentClips(kBaseLayer)); playing && anim_name.empty()) {
            anim_name = playing->name;
        }
        // The hash covers the full path, layer name included, because RefreshState compares it
        // with fullPathHash.
        hash_ = HashName("Base Layer." + anim_name);
        RefreshState();
        FindClip();
        if (clip_) wrapMode_ = clip_->wrapMode;
    }

    float length() override { return asi_.length; }
    float speed() override { return animator_->speed; }
    void SetSpeed(float speed) override { animator_->speed = speed; }
    float time() override {
        // Must come before length(), which reads the same snapshot.
        RefreshState();
        return asi_.normalizedTime * length();
    }
    void SetTime(float seconds) override {
        if (length() > 0) animator_->Play(asi_.fullPathHash, kBaseLayer, seconds / length());
    }
    WrapMode wrapMode() override { return clip_ ? clip_->wrapMode : wrapMode_; }
    std::shared_ptr<AnimationClip> clip() override { return clip_; }
    bool isPlaying() override {
        RefreshState();
        // Forward play ends at 1 and backward play at 0. A speed of 0 counts as forward, so a clip
        // halted midway by Stop still reads as playing.
        return asi_.IsName(anim_name) && (speed() >= 0 ? asi_.normalizedTime < 1 : asi_.normalizedTime > 0);
    }

    void Play(float anim_speed, bool speed_is_time) override {
        if (!animator_->Play(anim_name, kBaseLayer, 0.f)) {
            return Newer::LogDebugError("Animation state '" + anim_name + "' not found (object: '" + animator_->Name() +
                                        "')");
        }
        // Advancing by 0 lets the animator enter the requested state, so that the two calls below
        // see it and its clip. The speed comes after them because it needs the new length.
        Update();
        RefreshState();
        FindClip();
        SetWrapMode(wrapMode_);
        SetSpeed(speed_is_time ? anim_speed * length() : anim_speed);
        if (speed() < 0) SetTime(length());
    }
    void Stop() override { SetSpeed(0); }
    void Update() override { animator_->Advance(0); }

private:
    static std::shared_ptr<AnimationClip> FirstClip(const std::vector<AnimatorClipInfo>& clips) {
        return clips.empty() ? nullptr : clips.front().clip;
    }

    void ChangeWrapMode(WrapMode mode) override {
        if (!clip_) {
            // Without a clip the mode waits in wrapMode_, and Play hands it on once it has found
            // one.
            wrapMode_ = mode;
        } else if (mode != WrapMode::Default) {
            clip_->wrapMode = mode;
        }
    }

    // During a transition the wanted state may still be the next one. If neither matches, the
    // snapshot describes the next state, which is why isPlaying also checks the name.
    void RefreshState() {
        asi_ = animator_->CurrentState(kBaseLayer);
        if (asi_.fullPathHash != hash_) asi_ = animator_->NextState(kBaseLayer);
    }

    void FindClip() {
        clip_ = FirstClip(animator_->CurrentClips(kBaseLayer));
        if (!clip_ || clip_->name != anim_name) clip_ = FirstClip(animator_->NextClips(kBaseLayer));
    }

    Ref<Animator> animator_;
    AnimatorStateInfo asi_;
    int hash_ = 0;
    std::shared_ptr<AnimationClip> clip_;
    WrapMode wrapMode_ = WrapMode::Default;
};

}  // namespace

// A clip player wins over an animator when the object has both.
std::shared_ptr<AnimBasic> AnimBasic::Create(Ref<SceneObject> obj, std::string_view anim_name) {
    std::shared_ptr<AnimBasic> anim;
    if (!obj) {
        Log::Error(Text::Format("Attempt to get \"{0}\" animation state of null object", anim_name));
    } else if (const auto animation = obj->GetComponent<ClipPlayer>()) {
        anim = std::make_shared<AnimOld>(animation, anim_name);
    } else if (const auto animator = obj->GetComponent<Animator>()) {
        anim = std::make_shared<AnimNew>(animator, anim_name);
    } else {
        Newer::LogDebugError(
            Text::Format("anim {0}: object {1} has no Animation or Animator component!", anim_name, obj->name));
    }
    return anim && !anim->anim_name.empty() ? anim : nullptr;
}

void AnimBasic::SetWrapMode(WrapMode mode) {
    // Folds under the old mode before it changes. At 5 seconds in a 2 second loop this gives 1
    // second, whereas a clamping mode applied first would jump to the end.
    const float folded = WrapAnimTime();
    ChangeWrapMode(mode);
    // Setting an animator's time enters its state anew, which is worth avoiding.
    if (folded != time()) SetTime(folded);
}

float AnimBasic::WrapAnimTime() {
    // Read first, because for an animator this refreshes the state that length() reports on. For a
    // 2 second clip, 3.5 seconds becomes 0.5 with PingPong, 1.5 with Loop and 2 otherwise.
    const float now = time();
    if (length() <= 0) return 0;
    const WrapMode mode = wrapMode() == WrapMode::Default && clip() ? clip()->wrapMode : wrapMode();
    if (mode == WrapMode::PingPong) return Math::PingPong(now, length());
    if (mode == WrapMode::Loop) return Math::Repeat(now, length());
    return Math::Clamp(now, 0.f, length());
}

std::shared_ptr<AnimBasic> Anim::PlayWithSound(Ref<SceneObject> obj, std::string_view name, float anim_speed,
                                               bool speed_is_time, WrapMode wrap_mode, float sound_volume,
                                               std::optional<float> time_start, bool align_sound) {
    std::shared_ptr<Newer::Sound> unused;
    return PlayWithSound(unused, obj, name, anim_speed, speed_is_time, wrap_mode, sound_volume, time_start,
                         align_sound);
}

std::shared_ptr<AnimBasic> Anim::PlayWithSound(std::shared_ptr<Newer::Sound>& sound, Ref<SceneObject> obj,
                                               std::string_view name, float anim_speed, bool speed_is_time,
                                               WrapMode wrap_mode, float sound_volume, std::optional<float> time_start,
                                               bool align_sound) {
    // Cleared before anything can fail, so the caller is not left holding an earlier sound.
    sound = nullptr;
    const std::shared_ptr<AnimBasic> anim = AnimBasic::Create(obj, name);
    if (!anim) return nullptr;

    anim->SetEnabled(true);
    anim->SetWrapMode(wrap_mode);
    // Play wants passes a second, so a wished duration of 4 seconds goes in as 0.25.
    anim->Play(speed_is_time ? 1 / anim_speed : anim_speed, speed_is_time);
    // Has to follow Play, which may itself set the time.
    if (time_start) anim->SetTime(*time_start);

    const auto clip = Resources::Find<AudioClip>(Audio::kSoundsFolder + std::string(name));
    // The seconds one pass takes: a 3 second clip at speed 1.5 gives 2. The sound below loops only
    // if the caller asked for Loop, not because the clip's own mode does.
    const float playTime = speed_is_time ? anim_speed : anim->length() / anim_speed;
    sound = Audio::PlaySound(clip, sound_volume, align_sound ? playTime : 1, align_sound, wrap_mode == WrapMode::Loop);
    return anim;
}

void Anim::SetAnimTime(Ref<SceneObject> obj, std::string_view name, float time, bool is_normalized) {
    const std::shared_ptr<AnimBasic> anim = AnimBasic::Create(obj, name);
    if (!anim) return;
    anim->SetTime(is_normalized ? time * anim->length() : time);
    // Setting the time alone does not pose the object; this applies it at once.
    anim->Update();
}

}  // namespace Zelk::Modules::ToolKit::Scenario
