#pragma once

// The fireworks game's constants, its letters' size by the screen's shape, and the first systems of its tree: the
// defaults, the level, the letter pool, the off-screen waypoints and the letters list.

#include <array>
#include <string>
#include <vector>

#include "contexts/game.h"
#include "contexts/levels.h"
#include "engine/ecs/systems.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {

/// The game's named constants.
struct Statics {
    static constexpr int offsetLetter = 520;
    static constexpr int letterZOffset = -20;
    static constexpr int offsetSilhouette = 350;
    static constexpr int screenUpLetterOffset = 220;
    static constexpr float silhouetteScale = 0.58f;
    static constexpr float additionalScaleUnderTap = 0.1f;
    static constexpr float offsetAfterLetterSet = -30;
    static constexpr int LetterSpeed = 450;
    static constexpr float letterScale = 0.4f;
    static constexpr float letterAnimDelay = 1.5f;
    static constexpr float repeatLetterNameDelay = 1.2f;
    static constexpr float elevatorLetterAnimDelay = 1.0f;
    static constexpr float delayToStartWick = 3.0f;
    static constexpr const char* letterLastAnimName = "LETTER_its_me";
    static constexpr int distToButton = 50;
    static constexpr int finalJumpLetterOffset = 20;
    static constexpr int cameraZOffset = -5000;
    static constexpr const char* letterRunLeftDirectionName = "LETTER_BEG_L";
    static constexpr const char* letterRunRightDirectionName = "LETTER_BEG_R";

    static const std::vector<std::string>& outOfScreenAnims();
    static const std::vector<std::string>& runAnimsL();
    static const std::vector<std::string>& animWithObject();
};

/// The letters' size and offsets by the main camera's shape.
struct LetterSize {
    static constexpr float ScaleOffsetKof = 1075;
    static constexpr float LetterScreenUpOffsetKof = 450;

    /// 0.8 for a view narrower than 1.4 to 1, else 0.65.
    static float LetterStartSize() { return GetLetterSizeByAspect(); }
    static float LetterOffset() { return GetLetterOffset(); }
    /// Higher on a screen twice as wide as high or wider.
    static float LetterScreenUpOffset() { return GetLetterScreenUpOffset(); }

    static float GetLetterSizeByAspect();
    static float GetLetterOffset() { return LetterStartSize() * ScaleOffsetKof; }
    static float GetLetterScreenUpOffset();

    static float SizeForAspect(double aspect) { return aspect < 1.4 ? 0.8f : 0.65f; }
    static float UpOffsetFor(int widthPixels, int heightPixels, float letterSize);
};

class InitGameSettingsFeature final : public Feature {
public:
    InitGameSettingsFeature(GameContext& game, LevelsContext& levels, IEntityIdGenerator& generator);
};

/// Sets each level's letters list: the syllable, as many more of its letters as the screen holds, a fifth as many
/// wrong ones, shuffled so that no two neighbours are alike.
class GenerateLettersListSystem final : public IInitializeSystem {
public:
    GenerateLettersListSystem(GameContext& game, LevelsContext& levels);
    void Initialize() override;
    std::vector<std::string> GenerateList(int level);

    /// Moves a repeated neighbour to the end, and changes the repeats that are left at the end.
    static void SwapIfDuplicate(std::vector<std::string>& list, const std::vector<std::string>& syllable);
    static void ChangeLastDuplicates(std::vector<std::string>& list, const std::vector<std::string>& syllable,
                                     std::size_t i);

private:
    GameContext& _game;
    LevelsContext& _levels;
};

/// The eight places off the screen to which a letter that is let go far from its silhouette runs.
class CreateOutOfScreenWayPointsSystem final : public IInitializeSystem {
public:
    CreateOutOfScreenWayPointsSystem(GameContext& game, IEntityIdGenerator& generator);
    void Initialize() override;

private:
    GameContext& _game;
    IEntityIdGenerator& _generator;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
