/*
 * Prepares what a game start needs: the components of each mode, the choice of mode, the element
 * being taught and the order of right and wrong letters. Modes are built as stacks of deferred
 * component adders, and one is chosen by the scene's environment or, failing that, by a rotation
 * kept in the preferences. The element comes from the active scene's parameters, so it depends on
 * a scene with a bootstrap being active. The letter chooser remembers its last two results to keep
 * runs short.
 */
#include "games/bubbles/settings.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/language/palette.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_utilities.h"
#include "contexts/game.h"
#include "engine/assets/preferences.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/scene/scenes.h"
#include "games/bubbles/components.h"
#include "games/bubbles/constants.h"

namespace Zelk::Quorvane::Games::Bubbles {
namespace {

using L = GameComponentsLookup;

// The adder runs long after this call returns, so it holds its own copy of the index, as `Mode`
// does of the name.
ComponentWrap Flag(int index) {
    return {[index](GameEntity& entity) { entity.AddComponent(index); }, index};
}

ComponentWrap Mode(const std::string& name) {
    return {[name](GameEntity& entity) { entity.AddCurrentMode(name); }, L::CurrentMode};
}

// The prefix is pushed last and so comes off first, then the mode name, then the flag. Reading the
// stack means popping it, which uses the settings up.
BubbleModeSettings ModeSettings(int flag, const char* mode, const char* prefix) {
    BubbleModeSettings settings;
    settings.Settings.push(Flag(flag));
    settings.Settings.push(Mode(mode));
    BubbleGameSettings::AddBlobPrefix(prefix, settings.Settings);
    return settings;
}

}  // namespace

std::string BlobAnimationName::GetDriblAnimationName(DribleAnimationTypes type) const {
    switch (type) {
        case DribleAnimationTypes::Appear: return "KLYAKSA_PERS_APPEARANCE";
        case DribleAnimationTypes::Fall: return "KLYAKSA_PERS_FALL";
        case DribleAnimationTypes::Run: return "KLYAKSA_PERS_CRAWL";
        case DribleAnimationTypes::Disappear: return "KLYAKSA_PERS_DIVES";
        case DribleAnimationTypes::Impact: return "KLYAKSA_PERS_IMPACT";
    }
    // Reached only by a value outside the enum; the caller then gets an empty name.
    return {};
}

std::string FluidAnimationName::GetDriblAnimationName(DribleAnimationTypes type) const {
    switch (type) {
        case DribleAnimationTypes::Appear: return "KAPLYA_POYAVLENIE";
        case DribleAnimationTypes::Fall: return "KAPLYA_PADENIE";
        case DribleAnimationTypes::Run: return "KAPLYA_POLYOT";
        case DribleAnimationTypes::Disappear: return "KAPLYA_ISCHEZNOVENIE";
        case DribleAnimationTypes::Impact: return "KAPLYA_PRIZHOK";
    }
    return {};
}

// The type must match one of the prefixes that `AddBlobPrefix` is given here, letter case and
// underscore included: `Run` with "Fluid_" gives "KAPLYA_POLYOT", while "fluid_" gives an empty
// name.
std::string DribleAnimationName::GetBlobAnimationName(DribleAnimationTypes animationType, std::string_view blobType) {
    static const BlobAnimationName blob;
    static const FluidAnimationName fluid;
    if (blobType == "Blob_") return blob.GetDriblAnimationName(animationType);
    if (blobType == "Fluid_") return fluid.GetDriblAnimationName(animationType);
    return {};
}

// The modes.

BubbleGameSettings::BubbleGameSettings(std::optional<std::string> environment) {
    _bubbleModeSettings[BubbleGameTypes::Soap] = GetSoapModeSettings();
    _bubbleModeSettings[BubbleGameTypes::Balloon] = GetBalloonModeSettings();
    _bubbleModeSettings[BubbleGameTypes::Cloud] = GetCloudModeSettings();
    _bubbleModeSettings[BubbleGameTypes::Jelly] = GetJellyModeSettings();
    gameType = std::move(environment);
}

// `at` finds an entry for each id `GetModeId` can return, as the constructor fills all four.
// During the rotation a second call moves on and gives another mode, so keep the reference instead
// of asking again.
BubbleModeSettings& BubbleGameSettings::GetCurrentMode() { return _bubbleModeSettings.at(GetModeId(gameType)); }

BubbleGameTypes BubbleGameSettings::GetModeId(const std::optional<std::string>& text) {
    const std::string mode = text ? Text::ToLower(*text) : std::string();
    // A named mode, in any letter case, returns before the preferences are touched, so the
    // rotation stays where it was.
    if (mode == "smudge") return BubbleGameTypes::Cloud;
    if (mode == "bubble") return BubbleGameTypes::Soap;
    if (mode == "balloon") return BubbleGameTypes::Balloon;
    if (mode == "jelly") return BubbleGameTypes::Jelly;
    // The rotation. A stored value that no mode follows, as a negative one, counts as none.
    int next = 1;
    if (Preferences::HasKey(BubblePreviousMiniGameId)) {
        const int previous = Preferences::GetInt(BubblePreviousMiniGameId);
        // A stored 2 gives 3, a stored 4 wraps round to 1, and a stored 0 gives 1, so the result
        // stays within the enum's values.
        if (previous >= 0) next = previous + 1 > 4 ? 1 : previous + 1;
    }
    Preferences::SetInt(BubblePreviousMiniGameId, next);
    return static_cast<BubbleGameTypes>(next);
}

bool BubbleGameSettings::IsSecondTypeOfJellyJump() {
    if (!Preferences::HasKey(SecondTypeOfJellyJumpKey)) {
        Preferences::SetInt(SecondTypeOfJellyJumpKey, 0);
        return false;
    }
    // A stored 0 becomes 1 and gives true, and any other value becomes 0 and gives false, so
    // successive starts give false, true, false and so on.
    const int now = Preferences::GetInt(SecondTypeOfJellyJumpKey) == 0 ? 1 : 0;
    Preferences::SetInt(SecondTypeOfJellyJumpKey, now);
    return now == 1;
}

BubbleModeSettings BubbleGameSettings::GetSoapModeSettings() {
    return ModeSettings(L::SoapBubbleMode, "isSoapBubbleMode", "Blob_");
}

BubbleModeSettings BubbleGameSettings::GetBalloonModeSettings() {
    return ModeSettings(L::BalloonMode, "isBalloonMode", "Blob_");
}

// The only mode with the "Fluid_" prefix, which selects the other set of animation names.
BubbleModeSettings BubbleGameSettings::GetCloudModeSettings() {
    return ModeSettings(L::CloudMode, "isCloudMode", "Fluid_");
}

BubbleModeSettings BubbleGameSettings::GetJellyModeSettings() {
    BubbleModeSettings settings;
    settings.Settings.push(Flag(L::JellyMode));
    settings.Settings.push(Mode("isJellyMode"));
    // The call writes to the preferences, so building these settings has a side effect even if
    // another mode is played. The prefix still goes on last, as in the other modes.
    if (IsSecondTypeOfJellyJump()) settings.Settings.push(Flag(L::SecondTypeOfJump));
    AddBlobPrefix("Blob_", settings.Settings);
    return settings;
}

void BubbleGameSettings::AddBlobPrefix(const std::string& prefix, std::stack<ComponentWrap>& settings) {
    settings.push({[prefix](GameEntity& entity) { entity.AddBlobPrefix(prefix); }, L::BlobPrefix});
}

// The element.

MinigameSceneParameters* LetterManager::sceneParameters() {
    // The result owns nothing: use it at once and do not keep it across a scene change. It is null
    // when the active scene has no bootstrap, and the callers below check for that.
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    return bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()).get() : nullptr;
}

MinigameDesigner* LetterManager::Designer() {
    MinigameSceneParameters* parameters = sceneParameters();
    return parameters ? parameters->Designer.get() : nullptr;
}

std::string LetterManager::CurrentElement(const MinigameDesigner* designer) {
    const MinigameSceneParameters* parameters = sceneParameters();
    if (!parameters) return {};
    // Without a designer the letter is used; without parameters the result above is an empty
    // string.
    return designer && designer->LearningType == SceneLearningType::Numbers ? parameters->Number : parameters->Letter;
}

std::optional<std::string> LetterManager::CurrentGameType() {
    const MinigameSceneParameters* parameters = sceneParameters();
    // An empty environment becomes none, which `GetModeId` answers with the rotation.
    if (!parameters || parameters->Environment.empty()) return std::nullopt;
    return parameters->Environment;
}

const std::vector<std::string>& LetterManager::Letters() {
    // Callers get a reference into this cache, so they must not hold it across `CleanUp`.
    if (!letters_) letters_ = App::StringData().LettersLanguage.Current();
    return *letters_;
}

int LetterManager::LetterIntId() {
    const std::vector<std::string>& letters = Letters();
    const auto found = std::ranges::find(letters, CurrentLetter());
    return found == letters.end() ? -1 : static_cast<int>(found - letters.begin());
}

Color LetterManager::GetCurrentLetterColor() { return GetLetterColor(CurrentLetter()); }

Color LetterManager::GetLetterColor(const std::string& name) { return App::Palette()[name]; }

void LetterManager::CleanUp() { letters_.reset(); }

// The right letter is fixed here, while `GetRandLetter` reads the current element anew, so one
// chooser serves one element only.
BubbleRandomLetter::BubbleRandomLetter()
    : seededLetters(App::StringData().LettersLanguage.Current(), LetterManager::CurrentLetter(), 6) {}

bool BubbleRandomLetter::IsNeedSpawnRightNumber(const std::string& current) const {
    return lastLetter[0] != current && lastLetter[1] != current;
}

bool BubbleRandomLetter::IsNeedSpawnNotRightLetter(const std::string& current) const {
    return lastLetter[0] == current && lastLetter[1] == current;
}

std::string BubbleRandomLetter::GetRandLetter() {
    const std::string current = LetterManager::CurrentLetter();
    // After wrong, wrong the next must be right; after right, right it must be wrong; chance
    // decides only when the last two differ in kind. The starting values "Bad1" and "Bad2" count
    // as two wrong ones, which makes the first result right.
    if (IsNeedSpawnRightNumber(current)) return ReturnLetter(true);
    if (IsNeedSpawnNotRightLetter(current)) return ReturnLetter(false);
    return ReturnLetter(Random::Range(0, 100) > Settings::RightProbability);
}

std::string BubbleRandomLetter::ReturnLetter(bool right) {
    return AddResult(right ? seededLetters.Correct.front() : seededLetters.Wrong());
}

std::string BubbleRandomLetter::AddResult(std::string result) {
    // The older result drops out: A, B followed by C leaves B, C. Each letter handed out must pass
    // through here, or the run checks would look at stale results.
    lastLetter[0] = lastLetter[1];
    lastLetter[1] = result;
    return result;
}

}  // namespace Zelk::Quorvane::Games::Bubbles
