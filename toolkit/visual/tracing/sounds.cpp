/*
 * Keeps one looping source for each kind of tracing sound and changes its volume on request. The
 * first GetAudio call makes all three kinds, and their constructors go through Init, which creates
 * a silent source that already plays. Volume changes pass through CheckSource first, so a source
 * that is gone is made again from the settings stored at initialization.
 */
#include "toolkit/visual/tracing/sounds.h"

#include <algorithm>

namespace Zelk::ToolKit::Calligraphy {
namespace {

constexpr float kMuteSpeed = 2;  // volume a second

RenderedBackgroundSettings& LastSettings() {
    static RenderedBackgroundSettings settings;
    return settings;
}

}  // namespace

std::unique_ptr<BaseAudio::Kinds>& BaseAudio::Audios() {
    static std::unique_ptr<Kinds> audios;
    return audios;
}

void BaseAudio::InitializeTypes(const RenderedBackgroundSettings& settings) {
    LastSettings() = settings;
    Audios() = std::make_unique<Kinds>();
    Audios()->emplace_back(typeid(DrawingAudio), std::make_unique<DrawingAudio>(settings));
    Audios()->emplace_back(typeid(EraseAudio), std::make_unique<EraseAudio>(settings));
    Audios()->emplace_back(typeid(BadAudio), std::make_unique<BadAudio>(settings));
}

const RenderedBackgroundSettings& BaseAudio::LastUsedSettings() { return LastSettings(); }

void BaseAudio::Reset() { Audios().reset(); }

// Runs in the constructors of the final classes, where the virtual Name and GetClip already
// resolve to their own versions.
void BaseAudio::Init(const RenderedBackgroundSettings& settings, float ceiling) {
    source = CreateObject(Name(), GetClip(settings));
    maxVolume = ceiling;
}

Ref<AudioSource> BaseAudio::CreateObject(const char* name, std::shared_ptr<AudioClip> clip) {
    const Ref<SceneObject> holder = SceneObject::Create(name);
    const Ref<AudioSource> source = holder->AddComponent<AudioSource>();
    source->clip = std::move(clip);
    source->SetVolume(0);
    source->loop = true;
    source->Play();
    return source;
}

void BaseAudio::CheckSource() {
    if (!source) source = CreateObject(Name(), GetClip(LastSettings()));
}

void BaseAudio::SetVolume(float volume) {
    CheckSource();
    // The ceiling comes before the clamp: with a ceiling of 0.7, a request of 0.9 gives 0.7 and
    // one of -0.2 gives 0.
    source->SetVolume(std::clamp(std::min(volume, maxVolume), 0.f, 1.f));
}

void BaseAudio::AddVolume(float volume) {
    CheckSource();
    source->SetVolume(std::clamp(std::min(source->Volume() + volume, maxVolume), 0.f, 1.f));
}

void BaseAudio::SubstractVolume(float volume) {
    CheckSource();
    source->SetVolume(std::clamp(std::min(source->Volume() - volume, maxVolume), 0.f, 1.f));
}

void BaseAudio::Mute(Behaviour& container, bool destroy) { container.Run(AsyncMute(this, destroy)); }

void BaseAudio::Destroy() {
    if (source) ::Engine::Destroy(source->sceneObject);
}

Task BaseAudio::AsyncMute(BaseAudio* audio, bool destroy) {
    // The source is tested again after every wait, as it can vanish during the fade. From a volume
    // of 0.5 the fade takes a quarter of a second.
    while (audio->source && audio->source->Volume() > 0) {
        audio->source->SetVolume(std::max(audio->source->Volume() - kMuteSpeed * Time::Delta(), 0.f));
        if (audio->source->Volume() <= 0) break;
        co_await EndOfFrame();
    }
    if (destroy) audio->Destroy();
}

}  // namespace Zelk::ToolKit::Calligraphy
