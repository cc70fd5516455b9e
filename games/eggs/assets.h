#pragma once

// The eggs game's data that designers make: the eggs' variants and shell pieces, the platforms' colours and the
// effect sounds.

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/base/reflection.h"
#include "engine/render/mesh.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Eggs {

/// The shell pieces that the burst of one egg object shows.
struct EggParts {
    /// The name of the egg's scene object.
    std::string Name;
    std::vector<std::shared_ptr<Mesh>> Meshes;

    static void Describe(Type<EggParts>& type) {
        type.Field("Name", &EggParts::Name).Field("Meshes", &EggParts::Meshes);
    }
};

/// One dress of an egg: which child of the egg object stays, how many presses open it, and the animator state that it
/// reaches once cracked.
struct EggVariant {
    int Variant = 0;
    int TapsToOpen = 1;
    std::string CrackState;

    static void Describe(Type<EggVariant>& type) {
        type.Field("Variant", &EggVariant::Variant)
            .Field("TapsToOpen", &EggVariant::TapsToOpen)
            .Field("CrackState", &EggVariant::CrackState);
    }
};

class EggData final : public SettingsAsset {
public:
    std::vector<EggParts> EggMeshes;
    std::vector<EggVariant> EggVariants;

    static void Describe(Type<EggData>& type) {
        type.Field("EggMeshes", &EggData::EggMeshes).Field("EggVariants", &EggData::EggVariants);
    }
};

/// Colour i belongs to platform template i.
class PlatformColors final : public SettingsAsset {
public:
    std::vector<Color> Colors;

    static void Describe(Type<PlatformColors>& type) { type.Field("Colors", &PlatformColors::Colors); }
};

class EggGameSounds final : public SettingsAsset {
public:
    /// For presses on eggs, walked through in a shuffled order.
    std::vector<std::shared_ptr<AudioClip>> eggTapSounds;
    /// At least three: the start of a grab, a touch of the claw, the claw's motor.
    std::vector<std::shared_ptr<AudioClip>> clawSounds;
    std::shared_ptr<AudioClip> platformTouch;

    static void Describe(Type<EggGameSounds>& type) {
        type.Field("eggTapSounds", &EggGameSounds::eggTapSounds)
            .Field("clawSounds", &EggGameSounds::clawSounds)
            .Field("platformTouch", &EggGameSounds::platformTouch);
    }
};

}  // namespace Zelk::Quorvane::Games::Eggs
