/*
 * Drives menu widgets with simulated touches, key events and time steps, then checks what they
 * leave behind: view-mode bits and the widget lock in the shared app state, broadcast messages,
 * stored preferences and scene objects. Tests usually build a widget, step a frame, touch it and
 * look at the result either at once or after more frames, so the place of a step is part of what
 * is being checked. Gated widgets are answered through the gate's own controller. Checks made
 * through a scene object reference rely on it turning false once the object is gone.
 */
#include "engine/assets/preferences.h"
#include "engine/audio/audio_source.h"
#include "engine/base/messages/message_bus.h"
#include "engine/input/feed.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/frame.h"
#include "engine/services/device.h"
#include "engine/services/local/records.h"
#include "engine/text/text_label.h"
#include "toolkit/engine/ui/round_rect.h"
#include "toolkit/menus/contact_us/contact_us.h"
#include "toolkit/menus/contact_us/support_engine.h"
#include "toolkit/menus/exit_form/exit_form.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/menus/share/share_menu.h"
#include "toolkit/menus/standard/standard_buttons.h"
#include "toolkit/menus/tests/menus_test.h"
#include "toolkit/menus/views/ui_views.h"
#include "toolkit/services/tests/support/recording_client.h"
#include "toolkit/storage/state/prj_settings.h"

namespace Zelk::ToolKit::StandardMenus {
namespace {

using namespace Widgets;
using Mode = TolvaneAppUIViewMode;

// Adds to the menu fixture the helpers that the tests below share: widget builders, access to the
// open gate, percent decoding and the record of opened links.
class ViewsTest : public MenusTest {
protected:
    // Puts a collider and the widget on a fresh object, with touch and sound effects off so that a
    // touch leaves nothing but the widget's own behaviour to observe.
    template <class T>
    static Ref<T> Button(const char* name) {
        const Ref<SceneObject> object = SceneObject::Create(name);
        object->AddComponent<BoxCollider>();
        const Ref<T> button = object->AddComponent<T>();
        button->widgetSettings.isTouchEffect = false;
        button->widgetSettings.isAudioEffect = false;
        return button;
    }

    // With the gate left off, a touch goes straight on to making the view. With it on, the touch
    // takes the mode bit and then waits for the gate's answer.
    static Ref<UIView::OpenUIView> Opener(const char* view, Mode mode, bool gate = false) {
        const Ref<UIView::OpenUIView> opener = Button<UIView::OpenUIView>("Opener");
        opener->uriUIView = view;
        opener->modeUIView = mode;
        opener->widgetSettings.parentalGate = gate;
        return opener;
    }

    // Reads the gate's current window on each call and gives an empty reference when there is
    // none, so an assertion on the result tells whether a gate is up. Call it again after a touch
    // that opens a new gate instead of keeping an earlier result.
    static Ref<ParentalGate::ParentalGateControllerUni> Gate() {
        const Ref<SceneObject> window = ParentalGate::ParentalGate::GateService().view;
        return window ? window->GetComponent<ParentalGate::ParentalGateControllerUni>()
                      : Ref<ParentalGate::ParentalGateControllerUni>();
    }

    // Turns percent escapes back into bytes: for "a%20b" it reads "20" as hexadecimal 32, appends
    // a space and skips the two digits. A percent sign with fewer than two characters after it is
    // copied as it stands.
    static std::string Unescaped(const std::string& text) {
        std::string plain;
        for (std::size_t index = 0; index < text.size(); ++index) {
            if (text[index] == '%' && index + 2 < text.size()) {
                plain += static_cast<char>(std::stoi(text.substr(index + 1, 2), nullptr, 16));
                index += 2;
            } else {
                plain += text[index];
            }
        }
        return plain;
    }

    // Lists the addresses handed to the system, in the order they were recorded; records without
    // an "openUrl" entry are passed over.
    static std::vector<std::string> OpenedLinks() {
        std::vector<std::string> links;
        for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
            if (const Json* link = record.Find("openUrl")) links.push_back(link->AsString());
        }
        return links;
    }
};

// The two kinds of button differ in what holds them back. An opener refuses while a view is shown,
// but a show-and-hide button looks just at its own execute flag and the widget lock.
TEST_F(ViewsTest, AViewHoldsItsBitUntilItsCloseButtonAndOtherOpenersWait) {
    const Ref<UIView::OpenUIView> opener = Opener("UI/InfoUIViewControl", Mode::InfoView);
    const Ref<UIView::OpenUIView> other = Opener("UI/InfoUIViewControl", Mode::HelpView);
    const Ref<SceneObject> hidden = SceneObject::Create("Hidden");
    const Ref<UIView::ActiveUIView> shower = Button<UIView::ActiveUIView>("Shower");
    shower->UIView = hidden;
    shower->makeActive = false;
    shower->widgetSettings.parentalGate = false;
    Step();
    opener->TriggerTouch();
    EXPECT_TRUE(ViewShown(Mode::InfoView));
    // The copy carries the name of the template's root object, not of its path, with "(Clone)"
    // added.
    const Ref<SceneObject> view = SceneObject::Find("InfoUIView(Clone)");
    ASSERT_TRUE(view);
    // The second opener returns before it sets its own bit, so HelpView stays clear although its
    // template is the same as the first one's.
    other->TriggerTouch();
    EXPECT_FALSE(ViewShown(Mode::HelpView)) << "one view at a time";
    shower->TriggerTouch();
    EXPECT_FALSE(hidden->ActiveSelf()) << "a shown view does not hold back showing and hiding";

    Step();
    // The close button sits directly under the view's root, and that parent is what it closes when
    // no view was assigned to it.
    const Ref<UIView::CloseUIView> close = view->transform->Find("CloseButton")->GetComponent<UIView::CloseUIView>();
    close->TriggerTouch();
    Step(20);
    EXPECT_FALSE(ViewShown(Mode::InfoView));
    EXPECT_FALSE(view);
}

// Follows one opener through two openings: the first view is closed by the back key, the second by
// a fading close button.
TEST_F(ViewsTest, TheBackKeyClosesAViewOnlyWithoutAGateAndAFadingCloseLocksWidgetsMeanwhile) {
    const Ref<UIView::OpenUIView> opener = Opener("UI/InfoUIViewControl", Mode::InfoView);
    Step();
    opener->TriggerTouch();
    Ref<SceneObject> view = SceneObject::Find("InfoUIView(Clone)");
    ASSERT_TRUE(view);
    Step();
    // The close button reacts to the key's release, so press and release are followed by a frame
    // each; without the second frame the release would go unnoticed.
    const auto backKey = [] {
        InputFeed::KeyDown(Key::Escape);
        Step();
        InputFeed::KeyUp(Key::Escape);
        Step();
    };
    // The gate is raised directly through its service, over a view that is already open. While it
    // is up, the view's close button ignores the back key.
    ASSERT_TRUE(
        ParentalGate::ParentalGate::GateService().CreateUIView([](ParentalGate::BaseParentalGateController&) {}));
    backKey();
    EXPECT_TRUE(view) << "the back key was the gate's";
    EXPECT_FALSE(ViewShown(Mode::ParentalGateView));
    // The opener compares modes for equality. A mask that merely contains InfoView, such as
    // InfoView with HelpView, is therefore a different mode and does not free the bit.
    MessageBus::Broadcast(UIViewMessages::CloseUIView, Mode::InfoView | Mode::HelpView);
    EXPECT_TRUE(ViewShown(Mode::InfoView)) << "a close of another mode leaves the bit";
    // The gate is gone by now, so the same key press reaches the view's close button.
    backKey();
    StepSeconds(0.5f);
    EXPECT_FALSE(view);
    EXPECT_FALSE(ViewShown(Mode::InfoView));

    // Both messages go into one list, which lets the checks below see their order as well as their
    // number.
    std::vector<std::string> heard;
    for (const char* message : {UIViewMessages::breakCloseUIView, UIViewMessages::AfterCloseUIView}) {
        MessageBus::AddListener<Mode>(message, Owner::RunLong(),
                                      [&heard, message](Mode) { heard.emplace_back(message); });
    }
    // This touch works because the earlier close gave the bit back; a bit still set would make the
    // opener refuse and leave nothing to find.
    opener->TriggerTouch();
    view = SceneObject::Find("InfoUIView(Clone)");
    Step();
    const Ref<UIView::CloseUIView> close = view->transform->Find("CloseButton")->GetComponent<UIView::CloseUIView>();
    // A close button that may not execute announces the refusal and does nothing more. The single
    // entry in the list shows that no close followed.
    close->widgetSettings.SetCanExecute(false);
    close->TriggerTouch();
    EXPECT_EQ(heard, std::vector<std::string>{UIViewMessages::breakCloseUIView});
    close->widgetSettings.SetCanExecute(true);
    close->fading = true;
    close->widgetSettings.isTouchEffect = false;
    close->TriggerTouch();
    // Checked without a step in between: the lock is set within the touch itself, before the fade
    // starts, while the view stays up until the screen is covered.
    EXPECT_TRUE(AppState::instance()->lockWidgets) << "behind the veil";
    EXPECT_TRUE(view);
    // The wait has to outlast the button's fade-out time plus the 0.2 second pause behind the
    // cover, as the view is destroyed after both.
    StepSeconds(0.8f);
    EXPECT_FALSE(view);
    EXPECT_FALSE(AppState::instance()->lockWidgets) << "as it was before";
    EXPECT_EQ(heard.back(), UIViewMessages::AfterCloseUIView);
}

// The bit is taken before it is known whether a view will appear, so both ways of ending without
// one have to release it.
TEST_F(ViewsTest, AViewThatCannotBeMadeOrAGateThatIsClosedGivesTheBitBack) {
    // No template exists under this path. If the failed opening kept the bit, the gated opener
    // further down would refuse its touch too.
    const Ref<UIView::OpenUIView> missing = Opener("UI/NoSuchView", Mode::InfoView);
    Step();
    missing->TriggerTouch();
    EXPECT_FALSE(ViewShown(Mode::InfoView));

    const Ref<UIView::OpenUIView> gated = Opener("UI/InfoUIViewControl", Mode::InfoView, true);
    int cancelled = 0;
    MessageBus::AddListener<Mode>(UIViewMessages::CancelCreateUIView, Owner::RunLong(), [&](Mode) { ++cancelled; });
    gated->TriggerTouch();
    ASSERT_TRUE(Gate());
    // The bit is already held while the gate waits for an answer, which keeps other openers from
    // starting meanwhile.
    EXPECT_TRUE(ViewShown(Mode::InfoView));
    Step();
    Gate()->SelectAnswer("Close");
    // The opener gives the gate the same refusal handler for two outcomes; a count of exactly one
    // shows that closing the gate runs it a single time.
    EXPECT_EQ(cancelled, 1);
    Step();
    EXPECT_FALSE(ViewShown(Mode::InfoView | Mode::ParentalGateView)) << "a closed gate frees the openers";
    gated->TriggerTouch();
    // The right answer is read from the gate itself, so the test does not depend on which question
    // came up. The view is made within this call, as the opener does not fade.
    Gate()->SelectAnswer(Gate()->_answer);
    EXPECT_TRUE(SceneObject::Find("InfoUIView(Clone)")) << "the right answer opens the view";
}

TEST_F(ViewsTest, TheInformationViewFitsTheScreensShapeAndItsBitGoesWithItsCloseMessage) {
    const Ref<Standard::InfoButton> info = Button<Standard::InfoButton>("Info");
    info->widgetSettings.parentalGate = false;
    Step();
    struct Case {
        int width, height;
        float closeX;
    };
    // A landscape screen of 1280 by 720 expects the close button at x 610, a portrait one of 720
    // by 1280 at x 460. The position thus reveals which template was used.
    for (const Case c : {Case{1280, 720, 610}, Case{720, 1280, 460}}) {
        // The size is set before the touch so that the view opens under the new shape.
        Screen::SetSize(c.width, c.height);
        info->TriggerTouch();
        StepSeconds(1.5f);
        EXPECT_TRUE(ViewShown(Mode::InfoView));
        // A view opened by this button is found under its plain name, without the "(Clone)" that
        // the plain opener's copies carry.
        const Ref<SceneObject> view = SceneObject::Find("InfoUIView");
        ASSERT_TRUE(view) << c.width << "x" << c.height;
        const Ref<Transform> close = view->transform->Find("CloseButton");
        EXPECT_EQ(close->LocalPosition().x, c.closeX) << c.width << "x" << c.height << ": the template of that shape";
        // The close is found and touched inside the loop, so the second shape starts with no view
        // and no bit left from the first.
        close->GetComponent<UIView::CloseUIView>()->TriggerTouch();
        StepSeconds(0.5f);
        EXPECT_FALSE(ViewShown(Mode::InfoView));
        EXPECT_FALSE(view);
    }
}

// The counter in the preferences is checked after a closed gate, a right answer, a locked touch
// and a touch that ignores the lock: 0, 1, 1 and 2.
TEST_F(ViewsTest, AddressButtonsCountOnlyTheOpensThatTheGateLetThrough) {
    const Ref<Standard::UriOpenButton> button = Button<Standard::UriOpenButton>("Page");
    button->defaultUri = "https://example.org/";
    Step();
    button->TriggerTouch();
    ASSERT_TRUE(Gate());
    Step();
    Gate()->SelectAnswer("Close");
    Step();
    EXPECT_EQ(Preferences::GetInt("vexa_UriOpenButton"), 0);
    button->TriggerTouch();
    Gate()->SelectAnswer(Gate()->_answer);
    EXPECT_EQ(Preferences::GetInt("vexa_UriOpenButton"), 1);
    // One entry after two touches: the touch whose gate was closed opened nothing.
    EXPECT_EQ(OpenedLinks(), std::vector<std::string>{"https://example.org/"});
    // A single default address is enough to fill an entry for both platforms.
    EXPECT_EQ(button->uri().size(), 2) << "both platforms have the address";

    AppState::instance()->lockWidgets = true;
    // With the gate off, the widget lock is the one thing left that can stop the next touch.
    button->widgetSettings.parentalGate = false;
    button->TriggerTouch();
    EXPECT_EQ(Preferences::GetInt("vexa_UriOpenButton"), 1) << "locked widgets hold it back";
    button->ignoreLockWidget = true;
    button->TriggerTouch();
    EXPECT_EQ(Preferences::GetInt("vexa_UriOpenButton"), 2) << "unless it ignores the lock";
}

// Takes the mail link apart: first the escaping, then the decoded body line by line, then the
// effect of the language, and last the rule for mailboxes.
TEST_F(ViewsTest, TheSupportMailIsEscapedFollowsTheLanguageAndNeedsAPlainMailbox) {
    // Kept for the end of the language check, where the link built after switching back must equal
    // it.
    const std::string link = ContactUs::SupportEngine::CreateSupportUri();
    ASSERT_TRUE(link.starts_with("mailto:")) << link;
    const std::string query = link.substr(link.find('?'));
    // Spaces, line breaks and semicolons occur in the body's text, so finding one raw in the query
    // would mean that it was not escaped.
    for (const char raw : std::string(" \n;")) EXPECT_EQ(query.find(raw), std::string::npos) << int(raw);
    EXPECT_NE(query.find("TECHNICAL%20INFORMATION"), std::string::npos);
    // The marker "&body=" is six characters long, hence the 6; its ampersand means that another
    // parameter comes before the body.
    const std::string body = Unescaped(query.substr(query.find("&body=") + 6));
    const std::vector<std::string> starts{"-----",
                                          "TECHNICAL INFORMATION FOR SUPPORT:",
                                          " - BUNDLE: ",
                                          " - INTERNAL_NAME: ",
                                          " - OS: ",
                                          " - CPU: ",
                                          " - GPU: ",
                                          " - RAM: ",
                                          " - ENGINE_VER: ",
                                          "-----",
                                          "ENTER YOUR MESSAGE:",
                                          ""};
    std::vector<std::string> lines;
    // Collects the pieces that end in a line break; whatever follows the last break is left out.
    // For "a\nb\nc" it yields "a" and "b".
    for (std::size_t from = 0, end; (end = body.find('\n', from)) != std::string::npos; from = end + 1) {
        lines.push_back(body.substr(from, end - from));
    }
    // Stops the test on a mismatch, since the loop below indexes both lists with the same number.
    ASSERT_EQ(lines.size(), starts.size()) << body;
    for (std::size_t index = 0; index < lines.size(); ++index) {
        EXPECT_TRUE(lines[index].starts_with(starts[index])) << lines[index];
        if (lines[index].starts_with(" - ")) EXPECT_TRUE(lines[index].ends_with(";")) << lines[index];
    }
    // Counting from zero, entry 5 is the processor line: dashes, title, bundle, internal name and
    // system come before it.
    EXPECT_EQ(lines[5], " - CPU: " + Services::Device().Machine().processorType + ";");
    AppState::instance()->SetCurrentLang(TolvaneAppUILang::ru);
    const std::string russian = ContactUs::SupportEngine::CreateSupportUri();
    EXPECT_EQ(russian.find("TECHNICAL"), std::string::npos);
    // In UTF-8 many Russian letters begin with the byte D0, so its escape shows that translated
    // text is present and encoded.
    EXPECT_NE(russian.find("%D0"), std::string::npos) << "Cyrillic is escaped";
    AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
    EXPECT_EQ(ContactUs::SupportEngine::CreateSupportUri(), link);

    // These samples carry, in turn, a query after the address, a space, no at sign, two at signs
    // and a domain without a dot. The first matters because the mailbox goes into a link in which
    // a question mark starts the parameters.
    for (const char* bad : {"a@b.c?cc=x@y.z", "a b@c.d", "nobody", "a@b@c.d", "a@localhost"}) {
        EXPECT_FALSE(ContactUs::SupportEngine::IsMailbox(bad)) << bad;
    }
    // A plus sign in the part before the at sign is allowed.
    EXPECT_TRUE(ContactUs::SupportEngine::IsMailbox("help+kids@example.org"));
}

TEST_F(ViewsTest, TheContactWindowReportsOnceAndItsBackdropCloses) {
    ContactUs::ContactUsMenu menu;
    std::vector<std::string> heard;
    // Both callbacks write to the same list, so a close reported through the two of them would
    // show up as two entries.
    ASSERT_TRUE(menu.Show(
        "Standard", [&](const MenuEventArgs& args) { heard.push_back(args.Action + " " + args.MenuType); },
        [&](const MenuEventArgs& args) { heard.push_back(args.Action + " " + args.MenuType); }));
    // An unknown menu type is refused, and the window that is already open is not disturbed, as
    // the next checks show.
    EXPECT_FALSE(menu.Show("missing", {}, {}));
    Step();
    EXPECT_TRUE(ViewShown(Mode::ContactUsView));
    const Ref<SceneObject> window = menu.viewBehaviour->sceneObject;
    // The backdrop is an ordinary button on the child named "LockScreen"; with its gate off, a tap
    // beside the window closes it without a question.
    const Ref<ButtonWidget> backdrop = window->transform->Find("LockScreen")->GetComponent<ButtonWidget>();
    EXPECT_FALSE(backdrop->widgetSettings.parentalGate);
    backdrop->TriggerTouch();
    Step();
    // Opening is not reported, and the menu type comes back spelled as it was passed in.
    EXPECT_EQ(heard, std::vector<std::string>{"close Standard"});
    EXPECT_FALSE(window);
    EXPECT_FALSE(ViewShown(Mode::ContactUsView));
}

// The client is registered before the analytics are configured, and it records what is sent so
// that the order of events can be compared.
TEST_F(ViewsTest, SharingReportsTheMenuItCameFromAndTheLinkStaysTheSame) {
    const auto client = std::make_shared<Testing::RecordingClient>();
    AnalyticsServiceLocator::Register(client);
    AnalyticsServiceBootstrap::Configure();
    const std::string link = ShareMenu::ShareEngine::Link();
    EXPECT_TRUE(link.starts_with("https://")) << link;
    // No menu has been shown yet in this test, so this share is reported with an empty menu type.
    ShareMenu::ShareEngine::Share(link);
    ShareMenu::ShareMenu menu;
    ASSERT_TRUE(menu.Show("standard", {}, {}));
    // The same call now carries "standard", the type of the menu just shown; showing that menu has
    // added an event of its own in between.
    ShareMenu::ShareEngine::Share(link);
    EXPECT_EQ(ShareMenu::ShareEngine::Link(), link);
    std::vector<std::string> reported;
    for (const auto& [name, parameters] : client->sent) {
        EXPECT_EQ(name, ShareMenu::ShareEngine::AnalyticsKey());
        reported.push_back(AnalyticsValues::ToText(parameters.at("action")) + ":" +
                           AnalyticsValues::ToText(parameters.at("menuType")));
    }
    EXPECT_EQ(reported, (std::vector<std::string>{"openMenu:", "show:standard", "openMenu:standard"}));
}

// Runs three forms: one answered twice, one closed by the back key and one that quits.
TEST_F(ViewsTest, TheExitFormTakesOneAnswerAndCountsAsNoView) {
    const Ref<SceneObject> form = Instantiate(Resources::LoadTemplate("UI/ExitForm"));
    const Ref<ExitForm::ExitFormControllerUni> controller = form->GetComponent<ExitForm::ExitFormControllerUni>();
    EXPECT_TRUE(ViewShown(Mode::DummyView));
    // The form's bit is set, yet the state does not count it as a shown view, so view openers
    // would not be held back by it.
    EXPECT_FALSE(AppState::instance()->isShowUIView());
    controller->SelectAnswer(ExitForm::ExitFormControllerUni::Answer::CloseForm);
    // Sent in the same frame as the first answer, before the form has gone, so the controller
    // itself has to turn it down.
    controller->SelectAnswer(ExitForm::ExitFormControllerUni::Answer::ExitGame);
    Step();
    EXPECT_FALSE(form);
    EXPECT_FALSE(ViewShown(Mode::DummyView));
    EXPECT_FALSE(Application::IsQuitRequested()) << "the second answer came too late";

    int closes = 0;
    // The form announces its closing with the message declared for the parental gate, so a
    // listener to that message hears both.
    MessageBus::AddListener(ParentalGate::kCloseMessage, Owner::RunLong(), [&closes] { ++closes; });
    const Ref<SceneObject> backed = Instantiate(Resources::LoadTemplate("UI/ExitForm"));
    Step();
    InputFeed::KeyDown(Key::Escape);
    Step();
    InputFeed::KeyUp(Key::Escape);
    Step();
    EXPECT_FALSE(backed) << "the back key closes it";
    EXPECT_EQ(closes, 1);

    const Ref<SceneObject> quit = Instantiate(Resources::LoadTemplate("UI/ExitForm"));
    quit->GetComponent<ExitForm::ExitFormControllerUni>()->SelectAnswer(
        ExitForm::ExitFormControllerUni::Answer::ExitGame);
    // The quit request is visible at once, without a frame in between.
    EXPECT_TRUE(Application::IsQuitRequested());
    Step();
    EXPECT_TRUE(quit) << "the app ends with the form still up";
    EXPECT_EQ(closes, 1) << "and nothing is announced";
}

TEST_F(ViewsTest, TheTuneButtonKeepsItsChoiceAndStartsOverAfterALongPause) {
    // The template is supplied from memory; the button below names it by the same path without the
    // extension.
    Resources::Provide("Test/Tune.template", R"({"name": "Tune", "components": [
        {"type": "AudioSource", "clip": "Music/music_ambient", "loop": true}]})");
    const Ref<SceneObject> object = SceneObject::Create("Tune button");
    object->AddComponent<BoxCollider>();
    object->AddComponent<MeshRenderer>();
    const Ref<Standard::AudioModeButton> button = object->AddComponent<Standard::AudioModeButton>();
    button->uriAudioObject = "Test/Tune";
    button->widgetSettings.isTouchEffect = false;
    Step();
    ASSERT_TRUE(button->PreparedAudio());
    // The audio source is reached through a static accessor of the button's type, not through this
    // button.
    const Ref<AudioSource>& tune = Standard::AudioModeButton::SharedAudio();
    StepSeconds(1);
    EXPECT_TRUE(tune->IsPlaying()) << "on unless stored off";

    // Lets the tune run to about four seconds, far enough from zero for the checks below to tell a
    // resume from a restart.
    StepSeconds(3);
    button->TriggerTouch();
    EXPECT_FALSE(tune->IsPlaying());
    // The choice is stored under the clip's name. The fallback is 1, so reading 0 proves that the
    // off state was written.
    EXPECT_EQ(Preferences::GetInt(tune->clip->name, 1), 0);
    const float pausedAt = tune->Time();
    StepSeconds(5);
    button->TriggerTouch();
    EXPECT_TRUE(tune->IsPlaying());
    EXPECT_NEAR(tune->Time(), pausedAt, 0.1f) << "a short pause resumes";

    // This touch pauses again. Five seconds of pause resumed the tune and sixteen restart it, so
    // the limit lies between the two.
    button->TriggerTouch();
    StepSeconds(16);
    button->TriggerTouch();
    EXPECT_LT(tune->Time(), 0.1f) << "a long pause starts from the beginning";
}

TEST_F(ViewsTest, TheBrandStyleRestylesTheWindowsPartsByTheirNames) {
    // The brand is set before the switcher is added because the switcher reads it when it starts,
    // which the step brings about. Body, close button and stroke are found by their names; the
    // extras have to be assigned by hand.
    const auto window = [](TolvaneAppBrand brand) {
        PrjSettings::instance().Brand = brand;
        const Ref<SceneObject> object = Spawn(R"({"name": "Window", "children": [
            {"name": "body", "components": [{"type": "RoundRectMesh", "size": [600, 400]}]},
            {"name": "closeButton", "children": [{"name": "Plain"}, {"name": "Branded", "active": false}]},
            {"name": "bodyStroke", "active": false},
            {"name": "Extras", "children": [{"name": "A"}, {"name": "B", "active": false},
                {"name": "C", "active": false}, {"name": "D", "active": false}]}]})");
        object->AddComponent<Shared::UniversalBrandStyleSwitcher>()->Additional = object->transform->Find("Extras");
        Step();
        return object;
    };
    const auto shown = [](const Ref<SceneObject>& object, const char* path) {
        return object->transform->Find(path)->sceneObject->ActiveSelf();
    };
    const Ref<SceneObject> zelk = window(TolvaneAppBrand::ZELKOU);
    EXPECT_TRUE(shown(zelk, "bodyStroke"));
    EXPECT_FALSE(shown(zelk, "closeButton/Plain")) << "a close button without a rounded body still swaps its faces";
    EXPECT_TRUE(shown(zelk, "closeButton/Branded"));
    // The first extra goes off, the second and third come on, and the fourth keeps the inactive
    // state it was built with.
    EXPECT_EQ((std::vector<bool>{shown(zelk, "Extras/A"), shown(zelk, "Extras/B"), shown(zelk, "Extras/C"),
                                 shown(zelk, "Extras/D")}),
              (std::vector<bool>{false, true, true, false}));
    const Ref<RoundRectMesh> body = zelk->transform->Find("body")->GetComponent<RoundRectMesh>();
    // The body of 600 by 400 loses 50 on both sides.
    EXPECT_EQ(body->size, Vector2(550, 350));
    EXPECT_EQ(body->roundRect.borderRadius, 110);

    const Ref<SceneObject> plix = window(TolvaneAppBrand::PLIXDORVILA);
    EXPECT_TRUE(shown(plix, "Extras/D"));
    EXPECT_FALSE(shown(plix, "bodyStroke"));
    // The number 7 has no style, and such a value must throw instead of leaving the window
    // unstyled.
    EXPECT_THROW(plix->GetComponent<Shared::UniversalBrandStyleSwitcher>()->ApplyStyle(static_cast<TolvaneAppBrand>(7)),
                 RangeError);
}

// The labels show 300 and 120, so both get 120 as their largest size. The list also holds an empty
// reference and an object without a label, which must be skipped without harm.
TEST_F(ViewsTest, TextsOfAGroupShareTheSmallestSizeAsTheirLargest) {
    const Ref<SceneObject> group = Spawn(R"({"name": "Group", "children": [
        {"name": "Big", "components": [{"type": "TextLabel", "text": "Yes", "fontSize": 300}]},
        {"name": "Small", "components": [{"type": "TextLabel", "text": "No", "fontSize": 120}]},
        {"name": "Plain"}]})");
    const Ref<Shared::UniversalTextAdaptiveSize> sizes = group->AddComponent<Shared::UniversalTextAdaptiveSize>();
    sizes->TextSceneObjects = {group->transform->Find("Big")->sceneObject,
                               {},
                               group->transform->Find("Plain")->sceneObject,
                               group->transform->Find("Small")->sceneObject};
    Step();
    for (const char* name : {"Big", "Small"}) {
        EXPECT_EQ(group->transform->Find(name)->GetComponent<TextLabel>()->fontSizeMax, 120) << name;
    }
}

}  // namespace
}  // namespace Zelk::ToolKit::StandardMenus
