#pragma once

// The three looping sounds of tracing, whose volumes follow the finger: drawing, erasing and the warning. Each kind
// has one always-playing source for the whole run, remade silent after a scene change took it away.

#include <memory>
#include <typeindex>
#include <utility>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/behaviour.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

class BaseAudio {
public:
    virtual ~BaseAudio() = default;

    /// The instance of that kind, made with every kind from the first settings given.
    template <class T>
    static T* GetAudio(const RenderedBackgroundSettings& settings) {
        if (!Audios()) InitializeTypes(settings);
        for (const auto& [type, audio] : *Audios()) {
            if (type == std::type_index(typeid(T))) return dynamic_cast<T*>(audio.get());
        }
        return nullptr;
    }
    static void InitializeTypes(const RenderedBackgroundSettings& settings);
    static const RenderedBackgroundSettings& LastUsedSettings();

    virtual std::shared_ptr<AudioClip> GetClip(const RenderedBackgroundSettings& settings) const = 0;
    virtual const char* Name() const = 0;

    void CheckSource();
    void SetVolume(float volume);
    void AddVolume(float volume);
    void SubstractVolume(float volume);
    /// Fades the sound out at 2 a second on a routine of the container, and may destroy its object at the end.
    void Mute(Behaviour& container, bool destroy);
    void Destroy();
    Ref<AudioSource> Source() const { return source; }
    float MaxVolume() const { return maxVolume; }

    static Ref<AudioSource> CreateObject(const char* name, std::shared_ptr<AudioClip> clip);
    /// Forgets every kind, as a new run would; for tests.
    static void Reset();

protected:
    void Init(const RenderedBackgroundSettings& settings, float maxVolume);

private:
    /// In the order in which they are made.
    using Kinds = std::vector<std::pair<std::type_index, std::unique_ptr<BaseAudio>>>;
    static std::unique_ptr<Kinds>& Audios();
    static Task AsyncMute(BaseAudio* audio, bool destroy);

    Ref<AudioSource> source;
    float maxVolume = 1;
};

class DrawingAudio final : public BaseAudio {
public:
    explicit DrawingAudio(const RenderedBackgroundSettings& settings) { Init(settings, settings.audioDrawVolume); }
    std::shared_ptr<AudioClip> GetClip(const RenderedBackgroundSettings& settings) const override {
        return settings.drawSound;
    }
    const char* Name() const override { return "DrawingAudio"; }
};

class EraseAudio final : public BaseAudio {
public:
    explicit EraseAudio(const RenderedBackgroundSettings& settings) { Init(settings, settings.audioEraceVolume); }
    std::shared_ptr<AudioClip> GetClip(const RenderedBackgroundSettings& settings) const override {
        return settings.eraseSound;
    }
    const char* Name() const override { return "EraseAudio"; }
};

class BadAudio final : public BaseAudio {
public:
    explicit BadAudio(const RenderedBackgroundSettings& settings) { Init(settings, settings.audioErrorVolume); }
    std::shared_ptr<AudioClip> GetClip(const RenderedBackgroundSettings& settings) const override {
        return settings.badSound;
    }
    const char* Name() const override { return "BadAudio"; }
};

}  // namespace Zelk::ToolKit::Calligraphy
