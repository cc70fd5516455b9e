#include "engine/audio/module.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/mixing/audio_world.h"
#include "engine/audio/mixing/sample_data.h"
#include "engine/audio/video_player.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"

namespace Engine {

void InstallAudio() {
    Types::Register<AudioSource, AudioListener, AudioMixer, VideoPlayer>();
    // Its header is read where the bytes were read, so that a sound read ahead costs the main thread nothing. The
    // shipped sounds are read again whenever they are next heard, rather than kept: most lie unheard most of the time.
    AssetLoader ogg{&typeid(AudioClip), [](Bytes bytes) { return AudioClip::FromOgg(std::move(bytes)); }};
    ogg.decodeReadingAgain = [](Bytes bytes, AssetLoader::ReadAgain again) -> AssetLoader::Made {
        std::shared_ptr<SampleData> data = SampleData::FromOgg(std::move(bytes), std::move(again));
        return [data] { return std::make_shared<AudioClip>(data); };
    };
    // Where the store can read parts of its files, only those that hold the header and the length are read.
    ogg.decodeFromParts = [](std::uint64_t size, const AssetLoader::ReadPart& part,
                             AssetLoader::ReadAgain again) -> AssetLoader::Made {
        std::shared_ptr<SampleData> data = SampleData::FromOggParts(size, part, std::move(again));
        return [data] { return std::make_shared<AudioClip>(data); };
    };
    AssetLoader::Register(".ogg", std::move(ogg));
    RegisterAssetLoader<AudioClip>(".wav", &AudioClip::FromWav);
    RegisterAssetLoader<VideoClip>(".ogv", &VideoClip::FromOgg);

    Frame::AddStage(Phase::Animation, [] { AudioWorld::Get().StepVideos(); });
    Frame::AddStage(Phase::End, [] { AudioWorld::Get().StepSounds(); });
    Application::PauseChanged().Add(Owner::RunLong(), [](bool paused) {
        if (paused) AudioWorld::Get().Hold();
    });
    Application::Quitting().Add(Owner::RunLong(), &AudioOutput::Close);
}

}  // namespace Engine
