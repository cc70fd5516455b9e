#include "engine/audio/module.h"

#include "engine/audio/audio_source.h"
#include "engine/audio/mixing/audio_world.h"
#include "engine/audio/video_player.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"

namespace Engine {

void InstallAudio() {
    Types::Register<AudioSource, AudioListener, AudioMixer, VideoPlayer>();
    RegisterAssetLoader<AudioClip>(".ogg", &AudioClip::FromOgg);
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
