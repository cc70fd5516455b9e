/*
 * Turns moments in the app into named analytics events with parameters. A SendEvent call picks a
 * topic and an action, fills the parameters and goes through Send or SendEmpty, which build the
 * event name and pass it to Track. Track hands the event to the toolkit's service and then logs
 * it, or drops it when the project settings are absent or have analytics off. Some events first
 * keep their arguments or fresh counters in fields of the object. Objects reached through
 * QuorvaneAnalyticsManager are shared, so those fields carry over from one call to the next.
 */
#include "app/core/services/analytics_events.h"

#include "app/core/app.h"
#include "app/core/flow/game_flow.h"
#include "app/core/settings/globals_manager.h"
#include "app/ui/stars/star_counter_manager.h"
#include "engine/base/text/strings.h"
#include "toolkit/core/analytics/analytics_key.h"
#include "toolkit/core/logging/color_logger.h"

namespace Zelk::Quorvane {
namespace {

using Topic = QuorvaneAnalyticsEvent::TopicType;
using Parameters = QuorvaneAnalyticsEvent::Parameters;

// Goes after the topic and before the action, so "sc" becomes "sc_zqrv" and the action text is the
// same in both cases.
constexpr std::string_view kPlatformSuffix = "_zqrv";
// A starting reservation for the log text, not a limit: the string grows past it when an event has
// many parameters.
constexpr std::size_t kLogCapacity = 50;

// Applied to character and language names, so that one name is reported alike whatever case its
// source uses.
std::string Lower(std::string_view text) { return Text::ToLower(text); }

// Serves the log alone; the service receives the values with their own types.
std::string ValueText(const ToolKit::AnalyticsValue& value) {
    return std::visit(
        [](const auto& held) -> std::string {
            using T = std::decay_t<decltype(held)>;
            // The branches are settled at compile time for each alternative of the variant. bool
            // needs its own branch ahead of the last one to read True or False, and whatever type
            // is left over must be one that Text::ToText accepts.
            if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else if constexpr (std::is_same_v<T, std::string>) {
                return held;
            } else if constexpr (std::is_same_v<T, bool>) {
                return held ? "True" : "False";
            } else {
                return Text::ToText(held);
            }
        },
        value);
}

// An empty parameter list is allowed and goes out as it is, whereas SendEmpty adds one parameter
// named "value".
void Send(Topic topic, std::string_view action, const Parameters& parameters) {
    QuorvaneAnalyticsEvent::TrackEvent(QuorvaneAnalyticsEvent::EventName(topic, action), parameters);
}

void SendEmpty(Topic topic, std::string_view action) {
    QuorvaneAnalyticsEvent::TrackEventEmpty(QuorvaneAnalyticsEvent::EventName(topic, action));
}

}  // namespace

// Without project settings the plain topic comes back. A number that names no enumerator, such as
// 1, which TopicType skips, throws RangeError, so a new topic needs a case here as well.
std::string QuorvaneAnalyticsEvent::GetTopicFormat(TopicType topic) {
    std::string text;
    switch (topic) {
        case TopicType::None: text = "non"; break;
        case TopicType::Manual: text = "mn"; break;
        case TopicType::GamePlay: text = "gp"; break;
        case TopicType::PopUp: text = "pu"; break;
        case TopicType::Sc: text = "sc"; break;
        default: throw RangeError(fmt::format("topic: {} is no topic of an event", static_cast<int>(topic)));
    }
    // The presence test has to stand first: the && keeps QuorvaneSettings() from being called when
    // there are no settings.
    if (App::HasQuorvaneSettings() &&
        App::QuorvaneSettings().servicesSettings.AnalyticsSendMode == QuorvaneProjectStatus::Platform) {
        text += kPlatformSuffix;
    }
    return text;
}

// Sc with "openLogo" gives "app_goo_sc_openLogo", or "app_goo_sc_zqrv_openLogo" in the Platform
// send mode. A bad topic throws from GetTopicFormat before the key is made.
std::string QuorvaneAnalyticsEvent::EventName(TopicType topic, std::string_view action) {
    ToolKit::AppAnalyticsKey key(GetTopicFormat(topic), action);
    key.SetStore();
    return key.ToString();
}

// The senders here all end up in this method, so its one check switches off the service call and
// the log together. By then the sender has already stored its fields and built the name, so those
// effects happen with analytics off too.
void QuorvaneAnalyticsEvent::Track(const std::string& eventName, const Parameters& parameters) {
    if (!App::HasQuorvaneSettings() || !App::QuorvaneSettings().servicesSettings.Analytics) return;
    ToolKit::AnalyticsService::TrackEvent(eventName, parameters);
    LogEvent(eventName, parameters);
}

// Builds a single message: the event name, then one "name : value;" line for each parameter, for
// example "music : True;". With no parameters, dashes take their place.
void QuorvaneAnalyticsEvent::LogEvent(const std::string& eventName, const Parameters& parameters) {
    std::string text;
    text.reserve(kLogCapacity);
    text += "|Event|: \"" + eventName + "\n|Parameter(s)|: ";
    if (parameters.empty()) text += " --- ";
    for (const auto& [name, value] : parameters) text += fmt::format("{} : {};\n", name, ValueText(value));
    ToolKit::ColorLogger::LogMsg(ToolKit::ColorLogger::MessageType::Info, Color::Green(), "Analytics", text);
}

void LogoOpeningAnalytics::SendEvent() { SendEmpty(Topic::Sc, "openLogo"); }
void LogoClosingAnalytics::SendEvent() { SendEmpty(Topic::Sc, "closeLogo"); }

// Holds the scenes whose reported names differ from their enum names. Adding or removing an entry
// changes what the "menu" event reports for that scene.
MainScenesOpeningAnalytics::MainScenesOpeningAnalytics() {
    scenes[SceneName::Logo] = {"", ""};
    // The four maps share one pair of names, so the event tells that a map was opened but not
    // which one.
    for (const SceneName map :
         {SceneName::DefaultMainMap, SceneName::SnakeMap, SceneName::SquareMap, SceneName::CircleMap}) {
        scenes[map] = {"gameMenu", "lineMenu"};
    }
    scenes[SceneName::SelectionScene] = {"headMenu", "unicorn"};
    scenes[SceneName::GalleryOfLetters] = {"gameMenu", "letterGallery"};
    scenes[SceneName::GameRoom] = {"gameMenu", "gameRoom"};
    scenes[SceneName::Alphabet] = {"gameMenu", "alphabet"};
    scenes[SceneName::Words] = {"gameMenu", "words"};
}

// The first scene chooses the reported names; the second only decides the source, "start" when it
// is Logo and "btn" for any other. Both have the same type, so a call with them swapped still
// compiles.
void MainScenesOpeningAnalytics::SendEvent(SceneName sceneName, SceneName sourceFrom) {
    const auto found = scenes.find(sceneName);
    // Held by value because the fallback is a temporary. SceneName::Colors, for one, has no entry,
    // so its enum name goes out as both type and scene.
    const Names names = found != scenes.end() ? found->second : Names{EnumName(sceneName), EnumName(sceneName)};
    Send(Topic::Sc, "menu",
         {{"type", names.type},
          {"scene", names.scene},
          {"source", std::string(sourceFrom == SceneName::Logo ? "start" : "btn")}});
}

void GuideStartAnalytics::SendEvent(GuideType guideType, AnalyticsShowSource source) {
    Send(Topic::PopUp, "openGuide", {{"source", EnumName(source)}, {"guideType", EnumName(guideType)}});
}

void GuideCloseAnalytics::SendEvent(SliderAnalyticsAction action, int slideNumber, const std::string& slideName) {
    // The enumerator ends in an underscore because auto is a keyword; the event reports the plain
    // word. Other actions go out under their enum names.
    const std::string type = action == SliderAnalyticsAction::auto_ ? "auto" : EnumName(action);
    Send(Topic::PopUp, "closeGuide", {{"type", type}, {"pageIndex", slideNumber}, {"slide", slideName}});
}

void SurveyAnalytics::SendEvent(const QuestionnaireResult& result) {
    // The question's name serves as the action, so each question is an event of its own: a Name of
    // "q1" under the plain topic gives "app_goo_pu_q1".
    Send(Topic::PopUp, result.Name, {{"number", result.Number}, {"answer", result.Answer}});
}

void SurveyOpeningAnalytics::SendEvent() { SendEmpty(Topic::PopUp, "openSurvey"); }

void SurveyClosingAnalytics::SendEvent(const std::string& action, int slideNumber, const std::string& slideName) {
    Send(Topic::PopUp, "closeSurvey", {{"action", action}, {"number", slideNumber}, {"slide", slideName}});
}

// Both fields must be set before the call without arguments, which reads them.
void OnboardingCloseAnalytics::SendEvent(std::string stepName, std::string actionName) {
    step = std::move(stepName);
    action = std::move(actionName);
    SendEvent();
}

// Sends the step and action stored last; called again, it repeats them, and before the first store
// both are empty.
void OnboardingCloseAnalytics::SendEvent() {
    Send(Topic::PopUp, "closeBlackout", {{"action", action}, {"step", step}});
}
void OnboardingOpeningAnalytics::SendEvent() { SendEmpty(Topic::PopUp, "openBlackout"); }

// For games known by number. It shares the "miniGameStart" action with the overload below; the
// parameters tell them apart, "gameNum" here and "nameCharacter" there.
void GameOpeningAnalytics::SendEvent(const std::string& gameName, int gameIndex, QuorvaneSceneLaunchSource source) {
    Send(Topic::GamePlay, "miniGameStart",
         {{"source", EnumName(source)}, {"gameName", gameName}, {"gameNum", gameIndex}});
}

// For games known by a character, whose name is lowered first: "A" is reported as "a".
void GameOpeningAnalytics::SendEvent(const std::string& gameName, const std::string& character,
                                     QuorvaneSceneLaunchSource source) {
    Send(Topic::GamePlay, "miniGameStart",
         {{"source", EnumName(source)}, {"gameName", gameName}, {"nameCharacter", Lower(character)}});
}

void GameExitAnalytics::SendEvent(const std::string& name, int index, QuorvaneSceneExitType exit,
                                  InAppMenus::Source source, int timeSpent) {
    // Leaves before the fields are written, so they still describe the last finish that had a game
    // name.
    if (name.empty()) return;
    gameName = name;
    gameIndex = index;
    exitType = exit;
    Send(Topic::GamePlay, "miniGameFinish",
         {{"gameName", name},
          {"gameNum", index},
          {"action", EnumName(exit)},
          {"source", EnumName(source)},
          {"timeSpent", timeSpent}});
}

// The character counterpart of the overload above, under the same "miniGameFinish" action. It
// leaves gameIndex untouched, since it has no index to store.
void GameExitAnalytics::SendEvent(const std::string& name, const std::string& nameCharacter, QuorvaneSceneExitType exit,
                                  InAppMenus::Source source, int timeSpent) {
    if (name.empty()) return;
    gameName = name;
    exitType = exit;
    Send(Topic::GamePlay, "miniGameFinish",
         {{"gameName", name},
          {"nameCharacter", Lower(nameCharacter)},
          {"action", EnumName(exit)},
          {"source", EnumName(source)},
          {"timeSpent", timeSpent}});
}

// The count of played games is read at the moment of the skip, so the caller passes only the
// game's name and its global index.
void GameSkipAnalytics::SendEvent(const std::string& name, int minigameGlobalIndex) {
    gameName = name;
    gamesPlayed = QuorvaneGlobalsManager::GetGameFlowTotalPlayedGames();
    gameNum = minigameGlobalIndex;
    Send(Topic::GamePlay, "skip", {{"gameName", gameName}, {"gamesPlayed", gamesPlayed}, {"gameNum", gameNum}});
}

// Unlike YouWinOpeningAnalytics, which sends whatever name it gets, this drops the event when the
// name is empty.
void YouWinCloseAnalytics::SendEvent(const std::string& gameName, int gameIndex, QuorvaneSceneExitType actionType,
                                     InAppMenus::Source source) {
    if (gameName.empty()) return;
    Send(Topic::GamePlay, "closeWin",
         {{"action", EnumName(actionType)},
          {"gameName", gameName},
          {"gameNum", gameIndex},
          {"source", EnumName(source)}});
}

void YouWinOpeningAnalytics::SendEvent(const std::string& gameName, QuorvaneSceneLaunchSource source) {
    Send(Topic::GamePlay, "openWin", {{"source", EnumName(source)}, {"gameName", gameName}});
}

// The sound switch is reported as "voicePrompt". SettingsClosingAnalytics uses the same four keys,
// so the state at opening can be compared with the state at closing.
void SettingsOpeningAnalytics::SendEvent(TolvaneAppUILang currentLanguage, WordsReadingMode readingMode,
                                         bool musicStatus, bool soundStatus) {
    Send(Topic::Sc, "openInfo",
         {{"language", EnumName(currentLanguage)},
          {"readingMode", EnumName(readingMode)},
          {"music", musicStatus},
          {"voicePrompt", soundStatus}});
}

// Adds to the four settings the three links, each true if it was clicked since the status was last
// reset.
void SettingsClosingAnalytics::SendEvent(const MenuSettingButtonsStatus& status) {
    Send(Topic::Sc, "closeInfo",
         {{"language", EnumName(status.CurrentLanguage)},
          {"readingMode", EnumName(status.ReadingMode)},
          {"music", status.MusicStatus},
          {"voicePrompt", status.SoundStatus},
          {"support", status.OpenSupport},
          {"site", status.OpenSite},
          {"rateUs", status.OpenRateUs}});
}

// Category texts for the buttons of the selection scene. Among the maps only DefaultMainMap has an
// entry; another map would be reported by its enum name.
SelectionSceneClickAnalitics::SelectionSceneClickAnalitics() {
    categories = {{SceneName::Alphabet, "alphabet"},      {SceneName::Colors, "colors"},
                  {SceneName::Numbers, "numbers"},        {SceneName::Phonics, "phonics"},
                  {SceneName::Shapes, "shapes"},          {SceneName::Words, "words"},
                  {SceneName::GameRoom, "gameRoom"},      {SceneName::GalleryOfLetters, "galleryOfLetters"},
                  {SceneName::DefaultMainMap, "lineMenu"}};
}

// Translates the scene into its category and leaves the sending to SendEvent. A scene without an
// entry is still reported, under its enum name.
void SelectionSceneClickAnalitics::ClickButton(SceneName typeButton, int value) {
    const auto found = categories.find(typeButton);
    SendEvent(found != categories.end() ? found->second : EnumName(typeButton), value);
}

void SelectionSceneClickAnalitics::SendEvent(const std::string& typeButton, int value) {
    Send(Topic::Sc, "subMenuClicks", {{"category", typeButton}, {"number", value}});
}

void GalleryLetterAnalitics::SendEvent(const std::string& selectLetter, const std::string& language,
                                       const std::string& action) {
    Send(Topic::GamePlay, "letterGallery", {{"letter", selectLetter}, {"lang", language}, {"action", action}});
}

void PrivacyPolicyMenuAnalytics::SendEvent(const std::string& action) {
    Send(Topic::PopUp, "terms", {{"action", action}});
}

// The empty braces mean no parameters at all, so the log shows dashes for this event.
void SessionStartAnalytics::SendEvent() { Send(Topic::Manual, "sessionStart", {}); }

// Stores the mode first, because the form without arguments reads it from the field.
void ReadingModeAnalytics::SendEvent(WordsReadingMode mode) {
    readingMode = mode;
    SendEvent();
}

void ReadingModeAnalytics::SendEvent() { Send(Topic::Sc, "readingMode", {{"mode", EnumName(readingMode)}}); }

// Fetches the count on each call, so whatever was in the field before is overwritten and never
// sent.
void StarsCountAnalytics::SendEvent() {
    starsCount = StarCounterManager::GetStarsCount();
    Send(Topic::GamePlay, "stars", {{"stars", starsCount}});
}

void LevelsProgressAnalytics::SendEvent(int levelIndex) {
    const auto& levels = GameFlow::GetGameFlowConstructInformationCurrentTheme().Levels;
    // The bounds are checked before indexing. With three levels, indexes 0 to 2 give a name; -1 or
    // 3 gives an empty one, and the event is still sent.
    levelName = levelIndex >= 0 && levelIndex < std::ssize(levels) ? levels[levelIndex].LevelName : std::string();
    Send(Topic::GamePlay, "progress", {{"level", levelName}});
}

// Reads three counters afresh at closing. The keys differ from the field names: sessions go out as
// "gameRoom", replays as "gamesRestart" and all played games as "gamesPlayed".
void GameRoomCloseAnalytics::SendEvent() {
    gameRoomSessions = QuorvaneGlobalsManager::GetGameRoomSessionsCount();
    gameRoomReplays = QuorvaneGlobalsManager::GetTotalReplayedGameRoomGamesInSession();
    gameRoomMinigames = QuorvaneGlobalsManager::GetGameRoomTotalPlayedGames();
    Send(Topic::Sc, "closeGameRoom",
         {{"gameRoom", gameRoomSessions}, {"gamesRestart", gameRoomReplays}, {"gamesPlayed", gameRoomMinigames}});
}

void GameRoomStandartAnalytics::SendEvent() { Send(Topic::Sc, "gameRoom", {{"type", std::string("gameRoom")}}); }
void GameRoomStartAnalytics::SendEvent() { Send(Topic::Sc, "openGameRoom", {}); }

// Joins both names in lower case; a previous language of none gives a text that begins
// "from_none_to_". The order of the arguments sets the direction.
void LanguageSwitchAnalytics::SendEvent(TolvaneAppUILang prevLang, TolvaneAppUILang currentLang) {
    langChange = "from_" + Lower(EnumName(prevLang)) + "_to_" + Lower(EnumName(currentLang));
    SendEvent();
}

// Repeats the last stored switch; before the first one the text is empty.
void LanguageSwitchAnalytics::SendEvent() { Send(Topic::Sc, "languageChange", {{"langChange", langChange}}); }

namespace QuorvaneAnalyticsManager {
namespace {

/// Every event object, made together on first use.
struct Registry {
    // A new shared event needs a member here, an accessor below and its declaration in the header.
    // The classes from SessionStartAnalytics to LanguageSwitchAnalytics have no member, so their
    // senders need an object of their own.
    LogoOpeningAnalytics logoOpening;
    LogoClosingAnalytics logoClosing;
    MainScenesOpeningAnalytics mainSceneOpening;
    GuideStartAnalytics guideStart;
    GuideCloseAnalytics guideClose;
    SurveyAnalytics survey;
    SurveyOpeningAnalytics surveyOpening;
    SurveyClosingAnalytics surveyClosing;
    OnboardingCloseAnalytics onboardingClose;
    OnboardingOpeningAnalytics onboardingOpening;
    GameOpeningAnalytics gameOpening;
    GameExitAnalytics gameExit;
    GameSkipAnalytics gameSkip;
    YouWinCloseAnalytics youWin;
    YouWinOpeningAnalytics youWinOpening;
    SettingsOpeningAnalytics settingsOpening;
    SettingsClosingAnalytics settingsClosing;
    SelectionSceneClickAnalitics selectionSceneClick;
    GalleryLetterAnalitics galleryLetter;
    PrivacyPolicyMenuAnalytics privacyPolicyMenu;
};

// The registry is allocated once and never deleted, so its events stay usable while other static
// objects are destroyed at exit. The language makes the first creation safe across threads; that
// guard does not cover later writes to the fields.
Registry& The() {
    static auto* registry = new Registry;
    return *registry;
}

}  // namespace

LogoOpeningAnalytics& LogoOpeningEvent() { return The().logoOpening; }
LogoClosingAnalytics& LogoClosingEvent() { return The().logoClosing; }
MainScenesOpeningAnalytics& MainSceneOpeningEvent() { return The().mainSceneOpening; }
GuideStartAnalytics& GuideStartEvent() { return The().guideStart; }
GuideCloseAnalytics& GuideCloseEvent() { return The().guideClose; }
SurveyAnalytics& SurveyEvent() { return The().survey; }
SurveyOpeningAnalytics& SurveyOpeningEvent() { return The().surveyOpening; }
SurveyClosingAnalytics& SurveyClosingEvent() { return The().surveyClosing; }
OnboardingCloseAnalytics& OnboardingCloseEvent() { return The().onboardingClose; }
OnboardingOpeningAnalytics& OnboardingOpeningEvent() { return The().onboardingOpening; }
GameOpeningAnalytics& GameOpeningEvent() { return The().gameOpening; }
GameExitAnalytics& GameExitEvent() { return The().gameExit; }
GameSkipAnalytics& GameSkipEvent() { return The().gameSkip; }
// Gives the closing event of the win screen, although its name does not say so; the opening one
// has its own accessor.
YouWinCloseAnalytics& YouWinEvent() { return The().youWin; }
YouWinOpeningAnalytics& YouWinOpeningEvent() { return The().youWinOpening; }
SettingsOpeningAnalytics& SettingsOpeningEvent() { return The().settingsOpening; }
SettingsClosingAnalytics& SettingsClosingEvent() { return The().settingsClosing; }
SelectionSceneClickAnalitics& SelectionSceneClickEvent() { return The().selectionSceneClick; }
GalleryLetterAnalitics& GalleryLetterAnaliticsEvent() { return The().galleryLetter; }
PrivacyPolicyMenuAnalytics& PrivacyPolicyMenuEvent() { return The().privacyPolicyMenu; }

}  // namespace QuorvaneAnalyticsManager
}  // namespace Zelk::Quorvane
