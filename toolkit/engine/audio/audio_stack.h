#pragma once

// What the two generations of the audio library have in common. Callers include audio.h or older/audio.h.

#include <list>
#include <optional>

#include "engine/base/immortal.h"
#include "engine/scene/resources.h"
#include "toolkit/engine/audio/sound.h"

namespace Zelk::ToolKit {

/// The groups of one generation, and the listener whose loss ends their sounds.
class AudioStack {
public:
    /// The behaviour whose object carries the sources; none while the app quits.
    Ref<Component> (*const Controller)();

    explicit AudioStack(Ref<Component> (*controller)()) : Controller(controller) {}

    Group& GetGroup(std::string_view name);
    std::list<Group>& Groups() { return groups_; }
    int SoundsCount() const;
    /// `key` is a clip or a clip's name.
    SoundList Find(const auto& key) const {
        SoundList found;
        for (const Group& group : groups_) std::ranges::copy(group.Find(key), std::back_inserter(found));
        return found;
    }

    /// Looks for another listener if need be. If the last one was destroyed, its scene's sounds are faded out first.
    Ref<AudioListener> Listener();
    void Update();

private:
    void Unload();

    std::list<Group> groups_;
    Ref<AudioListener> listener_;
    bool listenerExisted_ = false;
};

/// The static operations of an audio controller `T`, over a stack of its own.
template <class T>
class AudioControllerOperations {
public:
    using Group = ToolKit::Group;
    using Sound = ToolKit::Sound;
    using FadeInfo = ToolKit::FadeInfo;

    /// Makes it if it is missing.
    static Group& GetGroup(std::string_view name) { return Stack().GetGroup(name); }
    /// In the order made.
    static std::list<Group>& IterGroups() { return Stack().Groups(); }
    static int SoundsCount() { return Stack().SoundsCount(); }
    static SoundList Find(const auto& clipOrName) { return Stack().Find(clipOrName); }
    static Ref<AudioListener> Listener() { return Stack().Listener(); }

    /// After the group's name come the arguments of `Group::Play`.
    template <class... Args>
    static std::shared_ptr<Sound> Play(std::string_view groupName, const Args&... args) {
        return GetGroup(groupName).Play(args...);
    }
    /// Leaves persistent sounds alone.
    static void StopAll() {
        for (Group& group : IterGroups()) group.StopAll();
    }
    static void FadeAll(float duration, float volume) {
        for (Group& group : IterGroups()) group.FadeAll(duration, volume);
    }

protected:
    static AudioStack& Stack() {
        static Immortal<AudioStack> stack([]() -> Ref<Component> { return T::Instance(); });
        return *stack;
    }
};

/// The three standard groups of a controller, and playing by path.
template <class Controller>
class AudioFacade {
public:
    static constexpr const char* GroupNameSound = "sfx";
    static constexpr const char* GroupNameVoice = "voice_main";
    static constexpr const char* GroupNameMusic = "music";
    static constexpr const char* kSoundsFolder = "Sounds/";

    static float SoundVolume() { return Controller::GetGroup(GroupNameSound).Volume(); }
    static float VoiceVolume() { return Controller::GetGroup(GroupNameVoice).Volume(); }
    static float MusicVolume() { return Controller::GetGroup(GroupNameMusic).Volume(); }
    static void SetSoundVolume(float volume) { Controller::GetGroup(GroupNameSound).SetVolume(volume); }
    static void SetVoiceVolume(float volume) { Controller::GetGroup(GroupNameVoice).SetVolume(volume); }
    static void SetMusicVolume(float volume) { Controller::GetGroup(GroupNameMusic).SetVolume(volume); }

    static void AbortAllSounds() { Controller::StopAll(); }
    static void AbortSound(const auto& clipOrName) {
        for (const auto& sound : Controller::Find(clipOrName)) sound->Destroy();
    }
    static std::shared_ptr<Sound> FindSound(const auto& clipOrName) {
        const SoundList found = Controller::Find(clipOrName);
        return found.empty() ? nullptr : found.front();
    }

    /// With `speedIsTime`, `speed` is the seconds that the clip is to take. The group is "sfx" unless named.
    static std::shared_ptr<Sound> PlaySound(const std::shared_ptr<AudioClip>& clip, float volume = 1, float speed = 1,
                                            bool speedIsTime = false, bool loop = false,
                                            std::optional<float> timeStart = {}, std::string_view groupName = {}) {
        if (!clip) return nullptr;
        const float pitch = speedIsTime ? clip->Length() / speed : speed;
        const auto sound = Controller::Play(groupName.empty() ? GroupNameSound : groupName, clip, pitch, loop);
        if (sound && timeStart) sound->SetTime(*timeStart);
        if (sound) sound->SetVolume(volume);
        return sound;
    }
    /// The clip at that path below "Sounds/". One that is not there is noted as missing.
    static std::shared_ptr<Sound> PlaySound(std::string_view clipPath, float volume = 1, float speed = 1,
                                            bool speedIsTime = false, bool loop = false,
                                            std::optional<float> timeStart = {}, std::string_view groupName = {}) {
        if (clipPath.empty()) return nullptr;
        const auto clip = Resources::Load<AudioClip>(kSoundsFolder + std::string(clipPath));
        return PlaySound(clip, volume, speed, speedIsTime, loop, timeStart, groupName);
    }
};

}  // namespace Zelk::ToolKit
