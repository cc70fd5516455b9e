#pragma once

// The level data of the swim-and-catch game: its letter and wrong letters, the character's mode, clips and scale, the
// camera's distances and the wrappers' resources.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/world/components/engine_types.h"
#include "app/world/tools/game_info.h"
#include "contexts/game.h"
#include "engine/base/math/geometry.h"
#include "engine/ecs/systems.h"

namespace Zelk::Quorvane {
class MinigameSceneParameters;
}

namespace Zelk::Quorvane::Games::SwimAndCatch {

enum class WrapperTypes : int {
    Bubble = 0,
    Lollipop = 1,
    Cloud = 2,
    Jelly2 = 3,
    Lollipop2 = 4,
    Jelly = 5,
    Nothing = 9
};

/// The four clips of a character: it swims, is glad, is sad, and an extra loop beside them.
struct CharacterAnimNames {
    std::string move;
    std::string positive;
    std::string negative;
    std::string optionalLoop;
};

class SwimAndCatchInfo final : public GameInfoKvBase {
public:
    static constexpr float BackGroundScroll = -4.31f;
    static constexpr float FlyingObjectScroll = -6.1f;

    /// Reads the main camera, which must be there.
    explicit SwimAndCatchInfo(std::shared_ptr<MinigameSceneParameters> sceneParameters);

    bool IsVerticalMode = false;
    /// By kind: Lollipop2, Jelly1, Jelly2, Bubble, Cloud, Lollipop and Jelly3, as the folders are named.
    std::array<std::vector<std::string>, 7> paths;
    float CameraThirdPartSize = 0;
    float CameraCenter = 0;
    float FirstDistance = 0;
    std::unique_ptr<SeededSymbolPool> pool;
    int LineLength = 7;
    std::map<std::string, WrapperTypes, std::less<>> wrappersConverter;

    /// The old name of the English name is one of the vertical characters.
    bool CheckVerticality(const std::string& englishName) const {
        return CheckVerticality(namesConverter, englishName);
    }
    static bool CheckVerticality(const NamesConverter& converter, const std::string& englishName);
    /// One of the six wrong letters, drawn anew each time.
    std::string GetWrongLetter() const;
    CharacterAnimNames GetAnimName(const std::string& characterName) const;
    /// The local scale that makes the character 450 units high times its factor, mirrored where it must face the other
    /// way.
    Vector3 GetScale(const Ref<Transform>& character) const;
    Vector3 AdoptScale(int mirror, const Ref<Transform>& character, float factor) const;
    /// The box of every renderer below, inactive ones too, that covers more than a square unit.
    Bounds GetBoundsAll(const Ref<Transform>& transform) const;
    static Bounds Add(const Bounds& a, const Bounds& b);
    /// By the parameters' environment; lollipops when it is missing or unknown.
    WrapperTypes GetWrapperType() const;
    std::string GetWrapperPath() const;
    /// One of the kind's resources, drawn anew each time.
    std::string GetWrapperPath(WrapperTypes type) const;

    /// The clips of an English name; four empty ones for a name that has none.
    static CharacterAnimNames AnimNamesOfEnglishName(const std::string& englishName);
    /// The factor and the mirror of a scene object's name; 1 and 1 for one missing.
    static std::pair<float, int> ScaleOfName(const std::string& objectName);
    static const std::vector<std::string>& PathsOf(WrapperTypes type);
};

/// The character's entrance point in vertical mode.
class VerticalSpawnPosition {
public:
    /// The table's point on a screen wider than twice its height, else (0, -500, -3000).
    static Vector3 GetSpawnPositionForCharacter(const std::string& name);
};

/// Pairs the game's 26 characters, one for each letter from A to Z, with their old names.
class CharactersNamingService {
public:
    /// The name itself, logged, for one that is not in the list.
    std::string OldName(const std::string& newName) const;
    std::string NewName(const std::string& oldName) const;

    static const std::vector<std::string>& NewNames();
    static const std::vector<std::string>& OldNames();
};

/// Copies the level's mode onto the screen entity.
class SwimCatchSettingsSystem final : public IInitializeSystem {
public:
    SwimCatchSettingsSystem(GameContext& game, const SwimAndCatchInfo& info) : game_(game), info_(info) {}
    void Initialize() override;

private:
    GameContext& game_;
    const SwimAndCatchInfo& info_;
};

}  // namespace Zelk::Quorvane::Games::SwimAndCatch
