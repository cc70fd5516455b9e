/*
 * Tests the rate-the-app flow without its real windows: when the prompt may come, and where each
 * answer leads. Scripted menus stand in for the gate, contact, share and prompt windows, write
 * their names into one shared list and keep their callbacks until the test answers. A flow is then
 * judged by what it leaves behind: the order of menus, analytics actions, recorded links and
 * shares, the rated mark and the number of times it ended. Counts and marks live in stored
 * preferences, so tests that run several cases reset them in between.
 */
#include <deque>

#include "engine/base/messages/message_bus.h"
#include "engine/physics/collider.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "toolkit/core/system/uri_utilities.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/rate_app/rate_app_logic.h"
#include "toolkit/menus/rate_app/rate_app_views.h"
#include "toolkit/menus/rate_app/review_request.h"
#include "toolkit/menus/tests/menus_test.h"
#include "toolkit/services/tests/support/recording_client.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::ToolKit::StandardMenus::RateApp {
namespace {

using namespace States;
using Mode = TolvaneAppUIViewMode;

/// A menu that shows whatever it is asked, and answers when the test says so.
class ScriptedMenu final : public IMenuDesign {
public:
    // The list is held by reference, so several menus can write into the same one, and it has to
    // outlive them.
    explicit ScriptedMenu(std::string name, std::vector<std::string>& shown) : name_(std::move(name)), shown_(shown) {}

    bool canShow = true;
    Callback success, closed;

    // The name is noted before the refusal, so the list tells of attempts and not of successes. A
    // refused call leaves the stored callbacks as they were.
    bool Show(const std::string& design, Callback onSuccess, Callback onClosed) override {
        shown_.push_back(name_);
        if (!canShow) return false;
        success = std::move(onSuccess);
        closed = std::move(onClosed);
        design_ = design;
        return true;
    }
    /// Presses the menu's main button, or closes it.
    void Answer(bool pass) {
        const MenuEventArgs args{.Action = pass ? "touch" : "close", .MenuType = design_};
        // The slot is emptied before the call because the callback may show this same menu again
        // and store a new callback, as the gate does when it comes before the store and again
        // before sharing. It also makes a second answer without a new Show fail.
        const Callback callback = std::exchange(pass ? success : closed, {});
        ASSERT_TRUE(callback) << name_ << " is not waiting for an answer";
        callback(args);
    }

private:
    std::string name_;
    std::string design_;
    std::vector<std::string>& shown_;
};

class RateAppTest : public MenusTest {
protected:
    // The network is switched on because the rule refuses to prompt when offline, and the listener
    // counts ends so that a flow ending twice is noticed.
    RateAppTest() {
        AnalyticsServiceLocator::Register(analytics);
        AnalyticsServiceBootstrap::Configure();
        Services::LocalSettings::Current().network = true;
        Testing::StartRemoteValues();
        RateAppEngine::Closed().Add(Owner::RunLong(), [this] { ++closed; });
    }

    /// The standard windows, as the app has them.
    static void ConfigureStandard() { RateAppBootstrap::Configure(); }
    /// Scripted windows in place of all four.
    void ConfigureScripted() { RateAppBootstrap::Configure(gate, contact, share, prompt); }

    /// The analytics actions of the rate flow so far.
    std::vector<std::string> FlowActions() const {
        // Other analytics events are skipped. An event of this name without an "action" makes at()
        // throw, which fails the test.
        std::vector<std::string> actions;
        for (const auto& [name, parameters] : analytics->sent) {
            if (name == "vexa_goo_rw_rateUs") actions.push_back(AnalyticsValues::ToText(parameters.at("action")));
        }
        return actions;
    }
    /// What the other apps were asked since record `from`.
    static std::vector<std::string> Records(const char* key, std::size_t from = 0) {
        // Records without the key are passed over, and a start at or past the end gives an empty
        // list.
        std::vector<std::string> found;
        const std::vector<Json> records = Services::Records::Read(Services::Records::kApps);
        for (std::size_t index = from; index < records.size(); ++index) {
            if (const Json* value = records[index].Find(key)) found.push_back(value->AsString());
        }
        return found;
    }
    // Taken before an action and handed to Records as its start, this count hides what earlier
    // cases left: with 4 records before, reading begins at index 4, the first new one.
    static std::size_t RecordCount() { return Services::Records::Read(Services::Records::kApps).size(); }
    static RateAppSettings SettingsWith(const std::function<void(RateAppRemoteSettings&)>& change) {
        RateAppRemoteSettings remote;
        // An empty function means the default settings. Calling it would throw, hence the check.
        if (change) change(remote);
        return RateAppSettings(remote, RateAppPreferences());
    }

    std::shared_ptr<Testing::RecordingClient> analytics = std::make_shared<Testing::RecordingClient>();
    std::vector<std::string> shown;
    // All four menus write into the list above, so its order is the order of the whole flow across
    // menus.
    std::shared_ptr<ScriptedMenu> gate = std::make_shared<ScriptedMenu>("gate", shown);
    std::shared_ptr<ScriptedMenu> contact = std::make_shared<ScriptedMenu>("contact", shown);
    std::shared_ptr<ScriptedMenu> share = std::make_shared<ScriptedMenu>("share", shown);
    std::shared_ptr<ScriptedMenu> prompt = std::make_shared<ScriptedMenu>("prompt", shown);
    int closed = 0;
};

// --- When the prompt comes ---

TEST_F(RateAppTest, ThePromptWaitsForGamesAndTheCounterThatLetItComeStartsAgain) {
    ConfigureScripted();
    // Taken before the first game, yet the checks below see later changes through it, so it reads
    // the stored counts and is no snapshot.
    const RateAppPreferences prefs = RateAppEngine::Preferences();
    const auto finish = [](int games) {
        for (int game = 0; game < games; ++game) RateAppEngine::IncrementGameFinished();
    };
    // The first prompt needs three finished games: two are refused, the third lets it come and
    // sets the counter back to 0.
    finish(2);
    EXPECT_FALSE(RateAppEngine::TryShow()) << "two games are not enough for the first prompt";
    finish(1);
    EXPECT_TRUE(RateAppEngine::TryShow());
    EXPECT_TRUE(prefs.IsFirstShowed());
    EXPECT_EQ(prefs.GameFinishedCount(), 0);
    EXPECT_EQ(prefs.ShowedCount(), 1);

    // Neither counter is full at 4 unfinished and 2 finished games. The fifth unfinished game
    // opens the prompt and clears its own counter only, so one more finished game makes 2 + 1 = 3
    // and opens it again.
    for (int game = 0; game < 4; ++game) RateAppEngine::IncrementGameNotFinished();
    finish(2);
    EXPECT_FALSE(RateAppEngine::TryShow()) << "two finished and four unfinished games";
    RateAppEngine::IncrementGameNotFinished();
    EXPECT_TRUE(RateAppEngine::TryShow()) << "five unfinished games";
    EXPECT_EQ(prefs.GameNotFinishedCount(), 0);
    EXPECT_EQ(prefs.GameFinishedCount(), 2) << "the other counter keeps counting";
    finish(1);
    EXPECT_TRUE(RateAppEngine::TryShow());
    EXPECT_EQ(prefs.GameFinishedCount(), 0);

    // Three finished games would be enough by themselves, so the refusal can only come from the
    // limit of five. Forcing passes over the limit but still counts, which gives 6.
    prefs.SetShowedCount(5);
    finish(3);
    EXPECT_FALSE(RateAppEngine::TryShow()) << "five prompts are the most";
    EXPECT_TRUE(RateAppEngine::ForceShow());
    EXPECT_EQ(prefs.ShowedCount(), 6);
    // Three allowed tries and one forced show. The scripted prompt would have noted a refused Show
    // too, so the rule turned the other tries away before reaching the menu.
    EXPECT_EQ(shown, std::vector<std::string>(4, "prompt"));
}

TEST_F(RateAppTest, TheRuleRefusesWhenRatedShutDownOrOfflineAndForcingStillShows) {
    struct Case {
        const char* name;
        std::function<void(RateAppRemoteSettings&)> remote;
        std::function<void()> setUp;
    };
    // The offline case has to stay last: it leaves the network off, and the forced show after the
    // loop relies on that.
    const Case cases[] = {
        {"rated", {}, [] { RateAppPreferences().MarkAsRated(); }},
        {"shut down", [](RateAppRemoteSettings& r) { r.Settings.Shutdown = true; }, {}},
        {"offline", {}, [] { Services::LocalSettings::Current().network = false; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the rated mark and the lost network of the case before, so that one reason for
        // refusal stands at a time.
        LocalPrefs::Reset();
        Services::LocalSettings::Current().network = true;
        RateAppPreferences prefs;
        // Ten is above both thresholds, 3 finished and 5 unfinished, so missing games cannot be
        // the cause of the refusal.
        prefs.SetGameFinishedCount(10);
        prefs.SetGameNotFinishedCount(10);
        // Has to follow the reset, which would wipe the rated mark again.
        if (c.setUp) c.setUp();
        const RateAppSettings settings = SettingsWith(c.remote);
        EXPECT_FALSE(settings.CanShowRateApp());
        EXPECT_EQ(prefs.GameFinishedCount(), 10) << "a refusal resets nothing";
    }
    ConfigureScripted();
    EXPECT_TRUE(RateAppEngine::ForceShow()) << "offline, the settings menu still shows it";
    prompt->canShow = false;
    EXPECT_FALSE(RateAppEngine::ForceShow());
    // The first forced prompt is still unanswered and has not ended anything, so this one end
    // belongs to the prompt that failed.
    EXPECT_EQ(closed, 1) << "a prompt that cannot be shown ends the flow at once";
    // The last reset put the count at 0 and the successful show made it 1. A failed show is not
    // counted.
    EXPECT_EQ(RateAppPreferences().ShowedCount(), 1);
}

/// Nothing of the toolkit's files is read before the other run has written them.
class RateAppRestartTest : public EngineTest {
protected:
    // MenusTest would not do as a base, because its constructor already touches AppState before
    // the test body runs.
    RateAppRestartTest() {
        Core::RegisterTypes();
        Storage::RegisterTypes();
    }
};

TEST_F(RateAppRestartTest, TheGameCountsSurviveARestartAndTheRuleActsOnThem) {
    // The lambda captures nothing, so no variable of the test carries the counts over. They have
    // to come back from what was stored.
    InAnotherRun([] {
        RateAppEngine::IncrementGameFinished();
        RateAppEngine::IncrementGameFinished();
        RateAppEngine::IncrementGameNotFinished();
    });
    const RateAppPreferences prefs = RateAppEngine::Preferences();
    EXPECT_EQ(prefs.GameFinishedCount(), 2);
    EXPECT_EQ(prefs.GameNotFinishedCount(), 1);
    EXPECT_FALSE(prefs.IsFirstShowed());

    Services::LocalSettings::Current().network = true;
    std::vector<std::string> shown;
    // Only the prompt is given. The test never answers it, so the flow does not get as far as the
    // other three menus.
    RateAppBootstrap::Configure({}, {}, {}, std::make_shared<ScriptedMenu>("prompt", shown));
    EXPECT_FALSE(RateAppEngine::TryShow());
    RateAppEngine::IncrementGameFinished();
    EXPECT_TRUE(RateAppEngine::TryShow()) << "the third game, two of them in the run before";
    EXPECT_EQ(shown.size(), 1u);
    // The finished games let the prompt come, so the unfinished counter keeps its 1.
    EXPECT_EQ(prefs.GameNotFinishedCount(), 1);
}

TEST_F(RateAppTest, RemoteTextReplacesTheSettingsAndBadTextKeepsThem) {
    Services::PutRemoteValue("vexa_rw_rateUs",
                             Json::Parse(R"({"Periodicity": {"First": 1}, "MenuType": {"RateUs": "stars_panda"}})"));
    // A new remote value takes effect in steps: the clients update, some frames pass, and then the
    // engine is told to read it. Reading earlier could still find the old value.
    for (const auto& client : RemoteConfigServiceLocator::All()) client->Update();
    Step(3);
    RateAppEngine::UpdateRemoteData();
    const auto settings = RateAppEngine::Settings();
    EXPECT_EQ(settings->RateUsMenuDesign(), "stars_panda");
    // The cast is to a reference, so settings of another type throw here instead of giving a null
    // pointer.
    EXPECT_EQ(dynamic_cast<const RateAppSettings&>(*settings).remoteSettings.Periodicity.First, 1);
    EXPECT_EQ(settings->ContactUsMenuDesign(), "contact_now_rabbit") << "what the text leaves out keeps its default";
    EXPECT_TRUE(settings->ShouldUseParental());

    Services::PutRemoteValue("vexa_rw_rateUs", Json("not a record {"));
    for (const auto& client : RemoteConfigServiceLocator::All()) client->Update();
    Step(3);
    RateAppEngine::UpdateRemoteData();
    // Compares the pointers: after bad text the engine still holds the very same settings object,
    // not an equal copy.
    EXPECT_EQ(RateAppEngine::Settings(), settings) << "text that is no record keeps the settings";
}

TEST_F(RateAppTest, TheStorePageFollowsTheRemoteAddressAndOpensOnlyWebAndStoreAddresses) {
    const std::string store = UriUtilities::GetAppStoreUriWithoutReferral(AppSettings::instance().appInfo.appId());
    // Gives the first expected link, the store page with the added parameter. The loop then makes
    // four more calls.
    ReviewRequestProxy::OpenStore();
    const char* remotes[] = {"APPpage", "https://example.org/review", "intent://settings#Intent;end",
                             "file:///etc/passwd"};
    for (const char* remote : remotes) {
        Services::PutRemoteValue("vexa_rw_url", Json(remote));
        for (const auto& client : RemoteConfigServiceLocator::All()) client->Update();
        Step(3);
        ReviewRequestProxy::OpenReview();
    }
    // Five calls leave three links: "APPpage" stands for the plain store page, the web address is
    // opened as it is, and the last two remote values open nothing.
    EXPECT_EQ(Records("openUrl"),
              (std::vector<std::string>{store + "&reviewId=0", store, "https://example.org/review"}));
}

// --- What follows an answer ---

TEST_F(RateAppTest, EachAnswerTakesItsRoadAndEveryRoadEndsOnce) {
    // Inside this test the struct hides the fixture's Step function, which is why the frames below
    // are stepped through the fully qualified name.
    struct Step {
        const char* menu;
        bool pass;
    };
    // The three flags come last and default to false, so a row names them only up to the last one
    // that is true. They must be given in the order store, mail, shared.
    struct Case {
        const char* name;
        std::function<void(RateAppRemoteSettings&)> remote;
        RateButtonEventArgs answer;
        std::vector<Step> steps;
        std::vector<std::string> actions;
        bool store = false;
        bool mail = false;
        bool shared = false;
    };
    const auto yes = [] {
        RateButtonEventArgs a;
        a.Rated = true;
        return a;
    }();
    const auto no = [] {
        RateButtonEventArgs a;
        a.Rated = false;
        return a;
    }();
    const auto stars = [](int count) {
        RateButtonEventArgs a;
        a.Stars = count;
        return a;
    };
    // A yes and four or five stars take the road to the store, a no and one or three stars the
    // road to the contact menu. "request" is reported only once the gate has passed: it is missing
    // where the gate failed and where there was none. Turning the gate off concerns the store
    // alone, since in that row sharing still asks it.
    const Case cases[] = {
        {"rated, then the share menu closed",
         {},
         yes,
         {{"gate", true}, {"share", false}},
         {"well", "request", "openStore"},
         true},
        {"rated and shared",
         {},
         yes,
         {{"gate", true}, {"share", true}, {"gate", true}},
         {"well", "request", "openStore"},
         true,
         false,
         true},
        {"five stars", {}, stars(5), {{"gate", true}, {"share", false}}, {"well", "request", "openStore"}, true},
        {"four stars", {}, stars(4), {{"gate", true}, {"share", false}}, {"well", "request", "openStore"}, true},
        {"the gate before the store failed", {}, yes, {{"gate", false}}, {"well"}},
        {"no gate before the store",
         [](RateAppRemoteSettings& r) { r.Settings.Parental = false; },
         yes,
         {{"share", true}, {"gate", false}},
         {"well", "openStore"},
         true},
        {"no share menu",
         [](RateAppRemoteSettings& r) { r.Settings.SharingMenuLink = false; },
         yes,
         {{"gate", true}},
         {"well", "request", "openStore"},
         true},
        {"a no, then writing to us", {}, no, {{"contact", true}, {"gate", true}}, {"badly"}, false, true},
        {"three stars, and contact closed", {}, stars(3), {{"contact", false}}, {"badly"}},
        {"one star, the gate before the mail failed", {}, stars(1), {{"contact", true}, {"gate", false}}, {"badly"}},
        {"no contact menu",
         [](RateAppRemoteSettings& r) { r.Settings.ContactUs = false; },
         no,
         {{"gate", true}},
         {"badly"},
         false,
         true},
    };
    ConfigureScripted();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LocalPrefs::Reset();
        // The records are not cleared between cases like the rest, so the position is remembered
        // instead.
        const std::size_t from = RecordCount();
        analytics->sent.clear();
        shown.clear();
        closed = 0;
        const auto settings = std::make_shared<const RateAppSettings>(SettingsWith(c.remote));
        // Puts the case's own settings into the flow. This must happen before the answer, and for
        // every case, because each flow ends by making a new evaluation state.
        RateAppServiceLocator::RateApplicationLogic().SetState(
            std::make_shared<EvaluationState>(settings, RateAppPreferences()));
        RateAppEngine::AppRated(c.answer);
        // The prompt is missing because each case starts with its answer. The pointers are
        // borrowed from the fixture, which keeps the menus alive.
        const std::map<std::string, ScriptedMenu*> menus = {
            {"gate", gate.get()}, {"contact", contact.get()}, {"share", share.get()}};
        for (std::size_t index = 0; index < c.steps.size(); ++index) {
            ::Engine::EngineTest::Step();
            EXPECT_EQ(closed, 0) << "the flow ended early, before step " << index;
            // Exactly one more menu may have appeared since the last answer. For the rated and
            // shared case the list grows as gate, share, gate.
            ASSERT_EQ(shown.size(), index + 1) << "step " << index;
            // Asserted, since answering after a mismatch would press a menu that may not be
            // waiting.
            ASSERT_EQ(shown[index], c.steps[index].menu) << "step " << index;
            menus.at(c.steps[index].menu)->Answer(c.steps[index].pass);
        }
        ::Engine::EngineTest::Step(2);
        EXPECT_EQ(shown.size(), c.steps.size()) << "no menu after the last";
        EXPECT_EQ(closed, 1);
        EXPECT_EQ(FlowActions(), c.actions);
        // The rated mark goes with opening the store: a yes that fails at the gate does not count
        // as rated.
        EXPECT_EQ(RateAppPreferences().IsRated(), c.store);
        const std::vector<std::string> links = Records("openUrl", from);
        // The flag is compared as a number, so true asks for exactly one link and two would fail
        // as well.
        EXPECT_EQ(std::ranges::count_if(links, [](const auto& l) { return l.starts_with("market:"); }), c.store);
        EXPECT_EQ(std::ranges::count_if(links, [](const auto& l) { return l.starts_with("mailto:"); }), c.mail);
        EXPECT_EQ(Records("share", from).size(), c.shared ? 1u : 0u);
        // The cast gives null for another kind of state and for no state at all, so both fail
        // here.
        EXPECT_TRUE(dynamic_cast<EvaluationState*>(RateAppState().get())) << "every road ends at a fresh judgement";
    }
}

TEST_F(RateAppTest, PausesChangeNothingBeforeTheStoreAndAClosedPromptReportsClose) {
    ConfigureScripted();
    // A pause may come before there is a state to tell, and it must not create one.
    RateAppServiceLocator::RateApplicationLogic().ApplicationPaused(true);
    EXPECT_FALSE(RateAppState()) << "no state before the first answer";
    ASSERT_TRUE(RateAppEngine::ForceShow());
    prompt->Answer(false);
    EXPECT_EQ(FlowActions(), std::vector<std::string>{"close"});
    EXPECT_EQ(closed, 1);
    EXPECT_FALSE(RateAppState()) << "closing the prompt makes no state";

    ASSERT_TRUE(RateAppEngine::ForceShow());
    RateButtonEventArgs yes;
    yes.Rated = true;
    yes.MenuType = "yes_no_panda";
    // Called directly because Answer builds plain menu arguments, which carry no rating. Here the
    // prompt has to say yes.
    prompt->success(yes);
    ASSERT_EQ(shown.back(), "gate");
    const auto waiting = RateAppState();
    // Leaving the app and coming back while the gate is open must not be taken for a return from
    // the store, so the state object stays the same.
    for (bool paused : {true, false}) RateAppServiceLocator::RateApplicationLogic().ApplicationPaused(paused);
    EXPECT_EQ(RateAppState(), waiting) << "the gate still waits";
    gate->Answer(false);
    // The closed prompt was the first end, the failed gate is the second.
    EXPECT_EQ(closed, 2);
}

TEST_F(RateAppTest, AGateThatCannotBeShownEndsTheFlowAndTheNextAnswerStartsAfresh) {
    ConfigureScripted();
    gate->canShow = false;
    RateButtonEventArgs yes;
    yes.Rated = true;
    RateAppEngine::AppRated(yes);
    EXPECT_EQ(closed, 1);
    // The store was never reached, so the user may still be asked later.
    EXPECT_FALSE(RateAppPreferences().IsRated());
    EXPECT_TRUE(Logged("Couldn't show ParentalGate with design standard"));
    gate->canShow = true;
    RateAppEngine::AppRated(yes);
    // The first entry is the refused attempt, which the scripted menu notes as well. The second
    // shows that the failed flow did not block the next one.
    EXPECT_EQ(shown, (std::vector<std::string>{"gate", "gate"}));
}

}  // namespace
}  // namespace Zelk::ToolKit::StandardMenus::RateApp
