/*
 * Declares one class per kind of event over a common base that builds the names and does the
 * tracking. Each subclass offers a SendEvent whose arguments become the event's parameters. Its
 * using line keeps the base's SendEvent without arguments visible beside its own overloads; where
 * a class does not override that one, calling it does nothing. Classes that also implement
 * IQuorvaneSKadNetworkEvent carry a fixed conversion number, which the sending code does not read.
 * Fields in some classes keep the last values, and the shared objects keep them between calls.
 */
#pragma once

// The app's own analytics events. Each kind has one object in `QuorvaneAnalyticsManager`; a sender takes it and calls
// `SendEvent`, which names the event "app_goo_TOPIC_ACTION" and hands it to the toolkit's analytics service.

#include <string>
#include <string_view>

#include "app/core/navigation/scene_name.h"
#include "app/core/settings/qrv_settings.h"
#include "engine/base/ordered_map.h"
#include "toolkit/core/enums/in_app_menus.h"
#include "toolkit/services/analytics/analytics_service.h"

namespace Zelk::Quorvane {

// Events report the enumerator's name and not its number, so renaming one changes the reported
// data. The same holds for GuideType.
enum class AnalyticsShowSource { none = 0, info = 1, meeting = 3, meetingFirst = 5 };
enum class GuideType { standartGuide = 0 };
// The underscore avoids the keyword auto; GuideCloseAnalytics takes it off before sending.
enum class SliderAnalyticsAction { exitBtn = 0, auto_ = 2 };

/// What the settings menu shows as it closes.
struct MenuSettingButtonsStatus {
    TolvaneAppUILang CurrentLanguage = TolvaneAppUILang::none;
    WordsReadingMode ReadingMode = WordsReadingMode::Phonics;
    bool MusicStatus = false;
    bool SoundStatus = false;
    bool OpenSupport = false;
    bool OpenSite = false;
    bool OpenRateUs = false;

    // Like the two below, it only ever sets its flag, so several clicks are reported as a single
    // true until ResetParameters.
    void ClickOpenSupport() { OpenSupport = true; }
    void ClickOpenSite() { OpenSite = true; }
    void ClickOpenRateUs() { OpenRateUs = true; }
    // Clears the three click flags alone. Language, reading mode, music and sound keep their
    // values, so whoever fills the status has to refresh those.
    void ResetParameters() { OpenSupport = OpenSite = OpenRateUs = false; }
};

/// One answer of the survey.
struct QuestionnaireResult {
    // Becomes the action part of the event name, not a parameter, so it must suit an event name.
    std::string Name;
    /// "null" when the question was skipped.
    std::string Answer = "null";
    int Number = 0;
};

// A second interface beside the event base, so that a conversion number can be asked of an event
// without knowing its class.
class IQuorvaneSKadNetworkEvent {
public:
    virtual ~IQuorvaneSKadNetworkEvent() = default;
    virtual int ConversionValue() const = 0;
};

class QuorvaneAnalyticsEvent {
public:
    using Parameters = ToolKit::AnalyticsParameters;
    // The number 1 is unused; cast to this type it makes GetTopicFormat throw.
    enum class TopicType { None = 0, Manual = 2, GamePlay = 3, PopUp = 4, Sc = 5 };

    virtual ~QuorvaneAnalyticsEvent() = default;
    // Does nothing by default. Events that need arguments leave it so, which means that a call on
    // them without arguments compiles but sends nothing.
    virtual void SendEvent() {}

    /// The topic's text; inside a host app it carries "_zqrv".
    static std::string GetTopicFormat(TopicType topic);
    /// "app_goo_" + the topic's text + "_" + the action.
    static std::string EventName(TopicType topic, std::string_view action);
    // Same path as Track, including its check of the settings.
    static void TrackEvent(const std::string& eventName, const Parameters& parameters) { Track(eventName, parameters); }
    /// One parameter "value", with the empty text.
    static void TrackEventEmpty(const std::string& eventName) { Track(eventName, {{"value", std::string()}}); }
    /// Only while the project's analytics are on.
    static void Track(const std::string& eventName, const Parameters& parameters);
    // Writes to the log without checking the settings; Track calls it only after its own check has
    // passed.
    static void LogEvent(const std::string& eventName, const Parameters& parameters);
};

class LogoOpeningAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
};

class LogoClosingAnalytics final : public QuorvaneAnalyticsEvent, public IQuorvaneSKadNetworkEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
    int ConversionValue() const override { return 1; }
};

class MainScenesOpeningAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // The "type" and "scene" parameters of the "menu" event.
    struct Names {
        std::string type;
        std::string scene;
    };
    // Filled by the constructor and only read by SendEvent; a scene without an entry is reported
    // by its enum name.
    OrderedMap<SceneName, Names> scenes;

    MainScenesOpeningAnalytics();
    void SendEvent(SceneName sceneName, SceneName sourceFrom);
};

class GuideStartAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(GuideType guideType, AnalyticsShowSource source);
};

class GuideCloseAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(SliderAnalyticsAction action, int slideNumber, const std::string& slideName);
};

class SurveyAnalytics final : public QuorvaneAnalyticsEvent, public IQuorvaneSKadNetworkEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(const QuestionnaireResult& result);
    int ConversionValue() const override { return 3; }
};

class SurveyOpeningAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
};

class SurveyClosingAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(const std::string& action, int slideNumber, const std::string& slideName);
};

class OnboardingCloseAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // Kept so that the form without arguments can send them. Use the form with two arguments to
    // set both together: a lone change of one field would be sent with the old value of the other.
    std::string step;
    std::string action;

    // Both arguments are strings, so a swapped call compiles; the step comes first.
    void SendEvent(std::string stepName, std::string actionName);
    void SendEvent() override;
};

class OnboardingOpeningAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
};

class GameOpeningAnalytics final : public QuorvaneAnalyticsEvent, public IQuorvaneSKadNetworkEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // The type of the second argument picks the overload: a number is sent as "gameNum", a text as
    // "nameCharacter".
    void SendEvent(const std::string& gameName, int gameIndex, QuorvaneSceneLaunchSource source);
    void SendEvent(const std::string& gameName, const std::string& character, QuorvaneSceneLaunchSource source);
    int ConversionValue() const override { return 10; }
};

class GameExitAnalytics final : public QuorvaneAnalyticsEvent, public IQuorvaneSKadNetworkEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // A record of the last finish that had a name. The event itself is built from the arguments,
    // so changing these fields does not affect what is sent.
    std::string gameName;
    int gameIndex = 0;
    QuorvaneSceneExitType exitType = QuorvaneSceneExitType::Exit;

    /// Nothing without a game name.
    void SendEvent(const std::string& name, int index, QuorvaneSceneExitType exit, InAppMenus::Source source,
                   int timeSpent);
    // Also sends nothing without a game name; an empty character name does not stop it.
    void SendEvent(const std::string& name, const std::string& nameCharacter, QuorvaneSceneExitType exit,
                   InAppMenus::Source source, int timeSpent);
    int ConversionValue() const override { return 12; }
};

class GameSkipAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    std::string gameName;
    // Overwritten from the globals manager at each send, so setting it beforehand has no effect.
    int gamesPlayed = 0;
    int gameNum = 0;

    void SendEvent(const std::string& name, int minigameGlobalIndex);
};

class YouWinCloseAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    /// Nothing without a game name.
    void SendEvent(const std::string& gameName, int gameIndex, QuorvaneSceneExitType actionType,
                   InAppMenus::Source source);
};

class YouWinOpeningAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(const std::string& gameName, QuorvaneSceneLaunchSource source);
};

class SettingsOpeningAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // Music comes before sound, and as both are bool the compiler does not notice a swap.
    void SendEvent(TolvaneAppUILang currentLanguage, WordsReadingMode readingMode, bool musicStatus, bool soundStatus);
};

class SettingsClosingAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(const MenuSettingButtonsStatus& status);
};

class SelectionSceneClickAnalitics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // Scene to category text, read by ClickButton; SendEvent takes the text as given and does not
    // look here.
    OrderedMap<SceneName, std::string> categories;

    SelectionSceneClickAnalitics();
    // Skips the category table, since this button stands for no scene; -1 fills the number that
    // the other buttons pass.
    void ClickUnicorn() { SendEvent("unicorn", -1); }
    void ClickButton(SceneName typeButton, int value);
    void SendEvent(const std::string& typeButton, int value);
};

class GalleryLetterAnalitics final : public QuorvaneAnalyticsEvent, public IQuorvaneSKadNetworkEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(const std::string& selectLetter, const std::string& language, const std::string& action);
    int ConversionValue() const override { return 10; }
};

class PrivacyPolicyMenuAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent(const std::string& action);
};

class SessionStartAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
};

class ReadingModeAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // Sent by the form without arguments, which reports Phonics if no mode was ever stored.
    WordsReadingMode readingMode = WordsReadingMode::Phonics;

    void SendEvent(WordsReadingMode mode);
    void SendEvent() override;
};

class StarsCountAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // Refreshed from the star counter at every send; afterwards it holds the count that was
    // reported.
    int starsCount = 0;

    void SendEvent() override;
};

class LevelsProgressAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // Looked up from the level index at each send, and empty when the index lies outside the
    // current theme's levels.
    std::string levelName;

    void SendEvent(int levelIndex);
};

class GameRoomCloseAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // These three are refreshed together from the globals manager when the event is sent, so the
    // caller prepares nothing.
    int gameRoomSessions = 0;
    int gameRoomMinigames = 0;
    int gameRoomReplays = 0;

    void SendEvent() override;
};

class GameRoomStandartAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
};

class GameRoomStartAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    void SendEvent() override;
};

class LanguageSwitchAnalytics final : public QuorvaneAnalyticsEvent {
public:
    using QuorvaneAnalyticsEvent::SendEvent;
    // The finished text "from_..._to_...", built by the form with two languages and sent as it
    // stands by the other.
    std::string langChange;

    void SendEvent(TolvaneAppUILang prevLang, TolvaneAppUILang currentLang);
    void SendEvent() override;
};

/// The one object of each event that the screens send.
namespace QuorvaneAnalyticsManager {

// Each accessor returns the same object at every call, and the object lasts until the process
// ends. Callers do not own it; a copy would have fields of its own, apart from the shared ones.
LogoOpeningAnalytics& LogoOpeningEvent();
LogoClosingAnalytics& LogoClosingEvent();
MainScenesOpeningAnalytics& MainSceneOpeningEvent();
GuideStartAnalytics& GuideStartEvent();
GuideCloseAnalytics& GuideCloseEvent();
SurveyAnalytics& SurveyEvent();
SurveyOpeningAnalytics& SurveyOpeningEvent();
SurveyClosingAnalytics& SurveyClosingEvent();
OnboardingCloseAnalytics& OnboardingCloseEvent();
OnboardingOpeningAnalytics& OnboardingOpeningEvent();
GameOpeningAnalytics& GameOpeningEvent();
GameExitAnalytics& GameExitEvent();
GameSkipAnalytics& GameSkipEvent();
YouWinCloseAnalytics& YouWinEvent();
YouWinOpeningAnalytics& YouWinOpeningEvent();
SettingsOpeningAnalytics& SettingsOpeningEvent();
SettingsClosingAnalytics& SettingsClosingEvent();
SelectionSceneClickAnalitics& SelectionSceneClickEvent();
GalleryLetterAnalitics& GalleryLetterAnaliticsEvent();
PrivacyPolicyMenuAnalytics& PrivacyPolicyMenuEvent();

}  // namespace QuorvaneAnalyticsManager
}  // namespace Zelk::Quorvane
