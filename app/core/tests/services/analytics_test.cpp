#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/navigation/navigation_analytics.h"
#include "app/core/services/analytics_events.h"
#include "app/core/tests/support/navigation_fixture.h"
#include "engine/base/text/date_time.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Testing {
namespace {

using ::testing::ElementsAre;

class AnalyticsTest : public NavigationTest {
protected:
    struct Sent {
        std::string name;
        ToolKit::AnalyticsParameters parameters;
        std::string Text(const std::string& key) const {
            const auto found = parameters.find(key);
            if (found == parameters.end()) return "<none>";
            return std::visit(
                [](const auto& value) -> std::string {
                    using T = std::decay_t<decltype(value)>;
                    if constexpr (std::is_same_v<T, std::string>) return value;
                    if constexpr (std::is_same_v<T, std::monostate>) return "null";
                    // The branches are not joined by else, so this one has to exclude both types
                    // itself. Otherwise ToText would be compiled for the null type as well.
                    if constexpr (!std::is_same_v<T, std::string> && !std::is_same_v<T, std::monostate>) {
                        return Text::ToText(value);
                    }
                },
                found->second);
        }
    };
    std::vector<Sent> sent;

    AnalyticsTest() {
        // The language is set explicitly so that one left by an earlier test does not matter.
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        // The hook is static and holds this fixture's address, so the destructor has to clear it;
        // an event sent later would otherwise write into a destroyed list.
        ToolKit::AnalyticsService::OnEventSent = [this](const void*, const ToolKit::AnalyticsEventEventArgs& args) {
            sent.push_back({args.EventName, args.Params});
        };
    }
    ~AnalyticsTest() override { ToolKit::AnalyticsService::OnEventSent = nullptr; }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Sent& event : sent) names.push_back(event.name);
        return names;
    }
};

TEST_F(AnalyticsTest, EventsAreNamedByTheirTopicAndAction) {
    QuorvaneAnalyticsManager::LogoOpeningEvent().SendEvent();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].name, "app_goo_sc_openLogo");
    EXPECT_EQ(sent[0].Text("value"), "");
    EXPECT_TRUE(Logged("|Event|: \"app_goo_sc_openLogo"));

    // In this mode the name gets a further segment between the topic and the action.
    App::QuorvaneSettings().servicesSettings.AnalyticsSendMode = QuorvaneProjectStatus::Platform;
    QuorvaneAnalyticsManager::LogoClosingEvent().SendEvent();
    EXPECT_EQ(sent[1].name, "app_goo_sc_zqrv_closeLogo");

    App::QuorvaneSettings().servicesSettings.Analytics = false;
    QuorvaneAnalyticsManager::LogoOpeningEvent().SendEvent();
    // With analytics switched off the third event is dropped, and the count stays at 2.
    EXPECT_EQ(sent.size(), 2u);
}

TEST_F(AnalyticsTest, MenusAreNamedByTheirPseudonyms) {
    auto& menu = QuorvaneAnalyticsManager::MainSceneOpeningEvent();
    menu.SendEvent(SceneName::SelectionScene, SceneName::Logo);
    menu.SendEvent(SceneName::Numbers, SceneName::SelectionScene);
    EXPECT_EQ(sent[0].Text("type"), "headMenu");
    EXPECT_EQ(sent[0].Text("scene"), "unicorn");
    // The source depends on the scene left behind: coming from the logo gives "start", coming from
    // the selection scene gives "btn".
    EXPECT_EQ(sent[0].Text("source"), "start");
    // A scene without a pseudonym is reported under its own name. The click event below writes the
    // same scene in lower case.
    EXPECT_EQ(sent[1].Text("type"), "Numbers");
    EXPECT_EQ(sent[1].Text("source"), "btn");

    QuorvaneAnalyticsManager::SelectionSceneClickEvent().ClickUnicorn();
    QuorvaneAnalyticsManager::SelectionSceneClickEvent().ClickButton(SceneName::Numbers, 2);
    EXPECT_EQ(sent[2].Text("category"), "unicorn");
    // The unicorn has no place among the numbered buttons, so its number is -1.
    EXPECT_EQ(sent[2].Text("number"), "-1");
    EXPECT_EQ(sent[3].Text("category"), "numbers");

    LanguageSwitchAnalytics language;
    language.SendEvent(TolvaneAppUILang::ru, TolvaneAppUILang::en);
    EXPECT_EQ(sent[4].Text("langChange"), "from_ru_to_en");
}

TEST_F(AnalyticsTest, LeavesWithoutAGameNameAreNotSent) {
    // The game's name is the first argument, and without it neither the exit nor the win event is
    // sent, however complete the rest is.
    QuorvaneAnalyticsManager::GameExitEvent().SendEvent("", 3, QuorvaneSceneExitType::Exit,
                                                        InAppMenus::Source::LineMenu, 5);
    QuorvaneAnalyticsManager::YouWinEvent().SendEvent("", 3, QuorvaneSceneExitType::Next, InAppMenus::Source::LineMenu);
    EXPECT_TRUE(sent.empty());
    QuorvaneAnalyticsEvent::LogEvent("quiet", {});
    EXPECT_TRUE(Logged(" --- "));
}

TEST_F(AnalyticsTest, ASkipReportsTheGameAndTheTimeSpent) {
    // Fixes the wall clock so that the time spent comes from the steps made below and not from how
    // long the test runs.
    WallClock::Set(DateTime(2025, 3, 1, 10, 0, 0));
    ProvideProbeScene("Pairs");
    ProvideProbeScene("Space");  // the path's next game, which the skip opens
    auto game = std::make_shared<GameFlowMinigameSceneParameters>(SceneName::Pairs, "Pairs", "A", "",
                                                                  QuorvaneSceneLaunchSource::LineMenu, 0, 6, false);
    Navigator().LoadScene(game);
    SettleNavigation();
    // One event after settling means that loading the game reported its start and nothing else.
    ASSERT_THAT(Names(), ElementsAre("app_goo_gp_miniGameStart"));
    EXPECT_EQ(sent[0].Text("gameNum"), "6");
    EXPECT_EQ(sent[0].Text("source"), "LineMenu");

    StepSeconds(30.9f);
    overlay.Press(AppUIButtonType::Skip);
    Step(2);
    // The skip also opens the next game, which may report its own start, so more than two events
    // are accepted.
    ASSERT_GE(sent.size(), 2u);
    EXPECT_EQ(sent[1].name, "app_goo_gp_miniGameFinish");
    EXPECT_EQ(sent[1].Text("action"), "Skip");
    // The 30.9 seconds are cut to whole seconds, not rounded: the result is 30, not 31.
    EXPECT_EQ(sent[1].Text("timeSpent"), "30");
}

TEST_F(AnalyticsTest, TheWinMenuOfARoomGameReportsGameZero) {
    ProvideProbeScene("Pairs");
    Navigator().LoadScene(
        std::make_shared<GameRoomMinigameSceneParameters>(SceneName::Pairs, SceneName::GameRoom, "Pairs", "", 4));
    SettleNavigation();
    // Drops what opening the game has sent, so that position 0 is the win menu's event.
    sent.clear();
    winMenu.Press(AppUIButtonType::Forward);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].name, "app_goo_gp_closeWin");
    // The game was created with 4 as its last argument, yet a room game is reported with the
    // number 0.
    EXPECT_EQ(sent[0].Text("gameNum"), "0");
    EXPECT_EQ(sent[0].Text("source"), "GameRoom");
    EXPECT_EQ(sent[0].Text("action"), "Next");
}

TEST_F(AnalyticsTest, ExitAndTheServiceSceneReportNothing) {
    ProvideProbeScene("QuorvaneMap");
    Navigator().LoadScene(std::make_shared<TestSceneParameters>(SceneName::DefaultMainMap));
    SettleNavigation();
    // The map is not a game, so leaving it has no finish to report, and the way out through the
    // service scene adds no event either.
    overlay.Press(AppUIButtonType::Exit);
    Step(2);
    EXPECT_TRUE(sent.empty());
}

}  // namespace
}  // namespace Zelk::Quorvane::Testing
