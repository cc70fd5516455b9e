#pragma once

// What a bubbles game is about: its letter or number, its mode, and the choice of right and wrong letters.

#include <functional>
#include <map>
#include <optional>
#include <stack>
#include <string>
#include <vector>

#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/navigation/scene_parameters.h"
#include "contexts/fwd.h"
#include "engine/base/math/color.h"

namespace Zelk::Quorvane::Games::Bubbles {

/// The four ways the letters come. There is no 0.
enum class BubbleGameTypes { Soap = 1, Balloon = 2, Cloud = 3, Jelly = 4 };

/// A component made ready before the entity that takes it, with its place in the Game context's table.
struct ComponentWrap {
    std::function<void(GameEntity&)> Component;
    int Index = 0;
};

/// What a mode puts on the settings entity, the last pushed first.
struct BubbleModeSettings {
    std::stack<ComponentWrap> Settings;
};

/// The settings of all four modes, and which one this game plays.
class BubbleGameSettings {
public:
    static constexpr const char* BubblePreviousMiniGameId = "BubblePreviousMiniGameId";
    static constexpr const char* SecondTypeOfJellyJumpKey = "isSecondTypeOfJellyJump";

    /// Switches the jelly hop for this start, whatever the mode.
    explicit BubbleGameSettings(std::optional<std::string> environment);

    /// Decides the mode now: an environment that names none moves the rotation on.
    BubbleModeSettings& GetCurrentMode();

    /// The mode an environment names, else the next of the rotation, which is stored.
    static BubbleGameTypes GetModeId(const std::optional<std::string>& text);
    /// Flips the stored jelly hop and says whether it is now the second kind; the first start stores the first kind.
    static bool IsSecondTypeOfJellyJump();
    static BubbleModeSettings GetSoapModeSettings();
    static BubbleModeSettings GetBalloonModeSettings();
    static BubbleModeSettings GetCloudModeSettings();
    static BubbleModeSettings GetJellyModeSettings();
    static void AddBlobPrefix(const std::string& prefix, std::stack<ComponentWrap>& settings);

private:
    std::map<BubbleGameTypes, BubbleModeSettings> _bubbleModeSettings;
    std::optional<std::string> gameType;
};

/// The element of the running game, read anew from the active scene's parameters at each use.
class LetterManager {
public:
    static MinigameSceneParameters* sceneParameters();
    static MinigameDesigner* Designer();
    /// The number for the numbers designer, else the letter.
    static std::string CurrentElement(const MinigameDesigner* designer);
    static std::string CurrentLetter() { return CurrentElement(Designer()); }
    /// The scene's environment; none when it was opened with none.
    static std::optional<std::string> CurrentGameType();
    /// The app language's letters, kept until `CleanUp`.
    static const std::vector<std::string>& Letters();
    /// The element's place in `Letters`; -1 for one that is not there, as a number.
    static int LetterIntId();
    static Color GetCurrentLetterColor();
    static Color GetLetterColor(const std::string& name);
    static void CleanUp();

private:
    static inline std::optional<std::vector<std::string>> letters_;
};

/// Chooses each new element: the first is right, and never three right or three wrong follow each other.
class BubbleRandomLetter {
public:
    BubbleRandomLetter();

    std::string GetRandLetter();
    /// The six wrong letters, then the right one.
    const std::vector<std::string>& All() const { return seededLetters.All; }

private:
    bool IsNeedSpawnRightNumber(const std::string& current) const;
    bool IsNeedSpawnNotRightLetter(const std::string& current) const;
    std::string ReturnLetter(bool right);
    std::string AddResult(std::string result);

    SeededSymbolPool seededLetters;
    std::string lastLetter[2] = {"Bad1", "Bad2"};
};

}  // namespace Zelk::Quorvane::Games::Bubbles
