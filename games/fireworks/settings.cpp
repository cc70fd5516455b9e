/*
 * Seeds the entities that the rest of the game's setup reads, and works out the letters' size and
 * offset from the view's shape. The systems pass data to each other through entities alone: one
 * makes the level with its syllable, and a later one turns that syllable into a shuffled list of
 * letters. The waypoints and the list also read the screen entity, taking its size as zero when
 * there is none.
 */
#include "games/fireworks/settings.h"

#include <algorithm>

#include "engine/base/math/random.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/scene/scene_object.h"
#include "games/shared/components.h"
#include "games/shared/syllables_factory.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks {
namespace {

using M = GameMatcher;
using L = LevelsMatcher;

constexpr float kInteractionDistance = 450;
constexpr float kBeyondScreen = 1040;

/// Made once, from the run's random stream, and serving every game after.
RandomGenerator& ShuffleGenerator() {
    static RandomGenerator generator;
    return generator;
}

class InitFireworksDefaultsSystem final : public IInitializeSystem {
public:
    explicit InitFireworksDefaultsSystem(GameContext& game) : _game(game) {}
    void Initialize() override {
        GameEntity* defaults = _game.CreateEntity();
        defaults->isDefaultValues(true);
        defaults->AddSilhouetteInteractionDistance(kInteractionDistance);
    }

private:
    GameContext& _game;
};

class InitLevelSystem final : public IInitializeSystem {
public:
    explicit InitLevelSystem(LevelsContext& levels) : _levels(levels) {}
    void Initialize() override {
        const std::vector<std::string> syllables = SyllablesFactory::GetSyllableList(1);
        LevelsEntity* level = _levels.CreateEntity();
        level->isLevel(true);
        level->AddLevelId(0);
        level->isDontAnimateButtons(true);
        level->AddLettersInRoundDance(std::vector<std::string>{});
        level->AddRoundDanceDirection(Random::Range(0, 2) == 1 ? 1 : -1);
        // front() must not be called on an empty list, so without syllables the lookup gets an
        // empty string.
        level->AddLevelSyllable(
            SyllablesFactory::GetLettersBySyllable(syllables.empty() ? std::string() : syllables.front()));
    }

private:
    LevelsContext& _levels;
};

class InitLettersPullSystem final : public IInitializeSystem {
public:
    explicit InitLettersPullSystem(GameContext& game) : _game(game) {}
    void Initialize() override {
        GameEntity* pool = _game.CreateEntity();
        pool->isLettersPool(true);
        const Ref<SceneObject> object = SceneObject::Create("Pool");
        object->SetActive(false);
        pool->AddLettersPoolLink(Ref<ILettersPool>(object->AddComponent<LettersPool>().Get()));
    }

private:
    GameContext& _game;
};

// Also true for the last element, which has nothing after it to differ from. i must be a valid
// index.
bool AllEqualFrom(const std::vector<std::string>& list, std::size_t i) {
    return std::all_of(list.begin() + static_cast<std::ptrdiff_t>(i), list.end(),
                       [&](const std::string& item) { return item == list[i]; });
}

}  // namespace

const std::vector<std::string>& Statics::outOfScreenAnims() {
    static const std::vector<std::string> names{"LETTER_BEG_L", "LETTER_BEG_R"};
    return names;
}
const std::vector<std::string>& Statics::runAnimsL() {
    static const std::vector<std::string> names{"LETTER_beg1_L", "LETTER_beg2_L", "LETTER_beg3_L", "LETTER_beg4_L"};
    return names;
}
const std::vector<std::string>& Statics::animWithObject() {
    static const std::vector<std::string> names{"LETTER_beg1_L", "LETTER_beg1_R"};
    return names;
}

float LetterSize::GetLetterSizeByAspect() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera the view counts as 16:9, about 1.78, which gives 0.65.
    return SizeForAspect(camera ? static_cast<double>(camera->Aspect()) : 16.0 / 9);
}

float LetterSize::UpOffsetFor(int widthPixels, int heightPixels, float letterSize) {
    // Whole-number division: 1920 by 1080 gives 1 and so 450 * letterSize, while 2400 by 1080
    // gives 2 and so 560 * letterSize. A height of 0 falls into the first case.
    const int shape = heightPixels > 0 ? widthPixels / heightPixels : 0;
    return (shape < 2 ? LetterScreenUpOffsetKof : 560) * letterSize;
}

float LetterSize::GetLetterScreenUpOffset() {
    return UpOffsetFor(Screen::Width(), Screen::Height(), LetterStartSize());
}

CreateOutOfScreenWayPointsSystem::CreateOutOfScreenWayPointsSystem(GameContext& game, IEntityIdGenerator& generator)
    : _game(game), _generator(generator) {}

void CreateOutOfScreenWayPointsSystem::Initialize() {
    const GameEntity* screen = _game.screenEntity();
    const Vector2 size = screen && screen->hasScreenSize() ? screen->screenSize().value : Vector2();
    const float w = size.x / 2;
    const float h = size.y / 2;
    const auto& anims = Statics::outOfScreenAnims();
    // The third number is an index into outOfScreenAnims, so the order of that list matters: 1 for
    // the places left of the centre, 0 for the rest. On a 1920 by 1080 screen the first place is
    // at x = 960 + 1040 = 2000. The corner places go beyond the screen in y only.
    const struct {
        float x, y;
        int anim;
    } places[] = {{w + kBeyondScreen, 0, 0},  {-w - kBeyondScreen, 0, 1}, {0, h + kBeyondScreen, 0},
                  {0, -h - kBeyondScreen, 0}, {-w, h + kBeyondScreen, 1}, {w, h + kBeyondScreen, 0},
                  {w, -h - kBeyondScreen, 0}, {-w, -h - kBeyondScreen, 1}};
    for (const auto& place : places) {
        GameEntity* waypoint = _game.CreateEntity();
        waypoint->AddTargetWaypointId(_generator.GenerateUniqueId());
        waypoint->AddPosition({place.x, place.y, 0});
        waypoint->AddAnimationName(anims[static_cast<std::size_t>(place.anim)]);
    }
}

GenerateLettersListSystem::GenerateLettersListSystem(GameContext& game, LevelsContext& levels)
    : _game(game), _levels(levels) {}

void GenerateLettersListSystem::Initialize() {
    for (LevelsEntity* level : _levels.GetEntities()) {
        if (level->hasLevelId()) level->ReplaceListString(GenerateList(level->levelId().value));
    }
}

// For a syllable of 2 letters and a width of 1920, letters is 2 + 3 + 2 = 7. One wrong letter is
// asked for (7 / 5), and 5 more syllable letters join the 2 already there. An empty syllable
// returns early, which also keeps i % n from dividing by zero.
std::vector<std::string> GenerateLettersListSystem::GenerateList(int levelId) {
    const LevelsEntity* level = _levels.GetEntityWithLevelId(levelId);
    const std::vector<std::string> syllable =
        level && level->hasLevelSyllable() ? level->levelSyllable().value : std::vector<std::string>();
    std::vector<std::string> list = syllable;
    const int n = static_cast<int>(syllable.size());
    if (n == 0) return list;
    const GameEntity* screen = _game.screenEntity();
    const int width = screen && screen->hasScreenSize() ? static_cast<int>(screen->screenSize().value.x) : 0;
    const int letters = n + width / Statics::offsetLetter + 2;
    const std::vector<std::string> wrong = SyllablesFactory::GetFakeLetters(list, letters / 5);
    list.insert(list.end(), wrong.begin(), wrong.end());
    for (int i = 0; i < letters - n; ++i) list.push_back(syllable[static_cast<std::size_t>(i % n)]);
    RandomGenerator& random = ShuffleGenerator();
    // Shuffles from the end: each pass picks one of the first k items for place k - 1. It relies
    // on Range leaving out its upper bound, as list[k] may be past the end.
    for (std::size_t k = list.size(); k >= 2; --k) {
        const auto j = static_cast<std::size_t>(random.Range(0, static_cast<int>(k)));
        std::swap(list[j], list[k - 1]);
    }
    SwapIfDuplicate(list, syllable);
    return list;
}

// Moving list[i + 1] to the end and trying the same i again rotates the tail until a different
// letter comes up. This ends because AllEqualFrom has shown that the tail holds one. With the
// syllable A, B, the list A A A B becomes A A B A, then A B A A; the equal pair left at the end is
// then changed, giving A B A B.
void GenerateLettersListSystem::SwapIfDuplicate(std::vector<std::string>& list,
                                                const std::vector<std::string>& syllable) {
    for (std::size_t i = 0; i < list.size();) {
        const bool last = i + 1 == list.size();
        if (!last && list[i] == list[i + 1] && !AllEqualFrom(list, i)) {
            std::string moved = list[i + 1];
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i) + 1);
            list.push_back(std::move(moved));
            continue;
        }
        if (AllEqualFrom(list, i)) ChangeLastDuplicates(list, syllable, i);
        ++i;
    }
}

// Changes every later copy of list[i], so A A A may become A B B; the caller's next step then sees
// B B and changes the last one again.
void GenerateLettersListSystem::ChangeLastDuplicates(std::vector<std::string>& list,
                                                     const std::vector<std::string>& syllable, std::size_t i) {
    for (std::size_t k = i + 1; k < list.size(); ++k) {
        if (list[k] != list[i]) continue;
        const std::string repeated = list[k];
        // A syllable letter gives way to another letter of the syllable, a wrong one to a letter
        // from the factory. front() needs the check for an empty string.
        if (std::ranges::find(syllable, repeated) != syllable.end()) {
            std::vector<std::string> others;
            for (const std::string& letter : syllable)
                if (letter != repeated) others.push_back(letter);
            // A syllable of one letter has no other to put there: the repeat stays.
            if (!others.empty()) list[k] = others[Random::Index(others.size())];
        } else if (!repeated.empty()) {
            list[k] = SyllablesFactory::GetRandLetter(repeated.front());
        }
    }
}

InitGameSettingsFeature::InitGameSettingsFeature(GameContext& game, LevelsContext& levels,
                                                 IEntityIdGenerator& generator) {
    // InitLevelSystem has to come before GenerateLettersListSystem, which goes through the levels
    // that exist when it runs. The other three do not depend on each other.
    Add<InitFireworksDefaultsSystem>(game);
    Add<InitLevelSystem>(levels);
    Add<InitLettersPullSystem>(game);
    Add<CreateOutOfScreenWayPointsSystem>(game, generator);
    Add<GenerateLettersListSystem>(game, levels);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::Fireworks
