#pragma once

// The bubbles game's names, paths, sizes and timings.

#include <string>
#include <string_view>

#include "app/world/components/engine_types.h"
#include "engine/render/shader.h"

namespace Zelk::Quorvane::Games::Bubbles {

struct BubbleStrings {
    static constexpr const char* BaloonsPath = "Balloons/";
    static constexpr const char* JelliesPath = "Jellies/";
    static constexpr const char* BubblesPath = "Bubbles/";
    static constexpr const char* LettersPath = "Letters/";
    static constexpr const char* ColorsDataPath = "AllLettersColors";
    static constexpr const char* LettersOutlinePath = "LettersWithOutline/";
    static constexpr const char* DropsPath = "Drops/LetterDrop";
    static constexpr const char* BackgroundPath = "Background/BACK";
    static constexpr const char* BubbleParentPath = "Bubbles/BubbleParent";
    static constexpr const char* BubbleChildName = "BODY_BALLOON";
    static constexpr const char* BucketPath = "Buckets/VEDRO_CONTROL";
    static constexpr const char* CloudPath = "Clouds/CloudParent";
    static constexpr const char* BlobPath = "Blobs/Blob";
    static constexpr const char* LetterPersPath = "LiveLettersPrefabs/";
    static constexpr const char* BucketAnimLevel = "LEVELS";
    static constexpr const char* BucketAnimJoy1 = "JOY_1";
    static constexpr const char* BucketAnimExit = "EXIT";
    static constexpr const char* BucketAnimPromt = "SHOW_BOARD";
    static constexpr const char* BucketVEDRO_PERS_STARING = "VEDRO_PERS_STARING";
    static constexpr const char* CloudRain = "RAIN";
    static constexpr const char* BubbleIdle = "BALLOON_IDLE";
    static constexpr const char* HandAnimName = "ShowHandHelper";
    static constexpr const char* SvgColorShaderName = "SVG/Color";
    /// The engine's shader of that name.
    static const Shader* SvgColorShader() { return Shader::Find(SvgColorShaderName); }

    static constexpr Vector3 BubbleSize{0.8f, 0.8f, 1};
    static constexpr Vector3 BalloonSize{0.8f, 0.8f, 1};
    static constexpr Vector3 JellySize{0.7f, 0.7f, 1};
    static constexpr Vector3 BubbleLetterSize{0.45f, 0.45f, 1};
    static constexpr Vector3 BalloonLetterSize{0.45f, 0.45f, 1};
    static constexpr Vector3 JellyLetterSize{0.3f, 0.3f, 1};
    static constexpr Vector3 CloudLetterSize{0.45f, 0.45f, 1};
    static constexpr Vector3 LetterLocalPos{0, 0, -5};
    static constexpr Vector3 BalloonLetterLocalPos{0, 233, -5};
    static constexpr float JellyLetterColliderRadius = 200;
    static constexpr float BalloonLetterColliderRadius = 220;
    static constexpr float BubbleLetterColliderRadius = 230;
    static constexpr float MinZBubble = -4000;
    static constexpr float MaxZBubble = -2000;
    static constexpr const char* SoundBlobAppearance = "Sounds/KLYAKSA_PERS_APPEARANCE";
    static constexpr const char* SoundBlobJump = "Sounds/KLYAKSA_CONTROL_JUMP";
    static constexpr const char* SoundBucketGood = "Sounds/VEDRO_PERS_JOY";
    static constexpr const char* SoundBucketBad = "Sounds/VEDRO_PERS_DENIAL";
};

/// The spawners' timing and the letters' sizes.
struct Settings {
    static constexpr float SpawnDelay = 1;
    static constexpr float FirstSpawnDelay = 5;
    static constexpr int RightProbability = 50;
    static constexpr float NumberSpeed = 2;
    static constexpr float NeededScaleForLetter = 0.45f;

    /// Seconds before a mode's first letter, by the mode's name on the settings entity.
    static float GetFirstSpawnDelayDependingOnMode(std::string_view mode) {
        if (mode == "isBalloonMode") return 2;
        if (mode == "isCloudMode") return 5;
        if (mode == "isSoapBubbleMode") return 3;
        if (mode == "isJellyMode") return 4;
        return SpawnDelay;
    }
};

/// The stages of a drop's life that have clips of their own.
enum class DribleAnimationTypes { Appear = 0, Fall = 1, Run = 2, Disappear = 3, Impact = 4 };

class IDribleName {
public:
    virtual ~IDribleName() = default;
    /// Empty for a stage that has no clip.
    virtual std::string GetDriblAnimationName(DribleAnimationTypes type) const = 0;
};

/// The clips of the blot that the bubbles, balloons and jellies leave.
class BlobAnimationName final : public IDribleName {
public:
    std::string GetDriblAnimationName(DribleAnimationTypes type) const override;
};

/// The clips of the drop that the cloud's letters leave.
class FluidAnimationName final : public IDribleName {
public:
    std::string GetDriblAnimationName(DribleAnimationTypes type) const override;
};

struct DribleAnimationName {
    /// By the mode's drop prefix, "Blob_" or "Fluid_"; empty for another.
    static std::string GetBlobAnimationName(DribleAnimationTypes animationType, std::string_view blobType);
};

}  // namespace Zelk::Quorvane::Games::Bubbles
