/*
 * Runs promotion icons, banners and their helpers in a stepped scene, from a template to the store
 * page and back. An original is initialised and becomes ready over some frames; it then hands out
 * a copy, which animates, judges its own visibility and carries the button that a tap triggers.
 * Destruction, waits and animations advance only with Step or StepSeconds, so the order of calls
 * and steps matters in most tests. The manager, remote values, local preferences and the log of
 * opened apps are shared state through which the parts meet. Other tests check the arithmetic of
 * bounds, scales and scrolling directly.
 */
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/shader.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "engine/services/local/records.h"
#include "engine/services/local/settings.h"
#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/bounds.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/crosspromo/ui/promo_buttons.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/menus/parental_gate/parental_gate.h"
#include "toolkit/storage/prefs/local_prefs.h"
#include "toolkit/storage/state/app_state.h"
#include "toolkit/storage/tests/remote_values.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using enum TolvaneAppUILang;

// Adds a shortcut for the state that most tests start from, an original that is loaded and ready
// to give a copy.
class PromoObjectsTest : public PromoTest {
protected:
    static Ref<PromoIconOriginal> ReadyIcon(const char* tag = kTurtle) {
        const Ref<PromoIconOriginal> icon = MakeOriginal<PromoIconOriginal>(tag, "ico");
        icon->Init(tag, en, 1);
        // An EXPECT rather than an ASSERT, because a fatal assertion cannot be used in a function
        // that returns a value. A timeout is therefore recorded, but the icon is still returned.
        EXPECT_TRUE(StepUntil([&] { return icon->IsReady(); }, 2));
        return icon;
    }
};

TEST_F(PromoObjectsTest, AnIconIsFittedToTheStandardSquareAndHidden) {
    const Ref<PromoIconOriginal> icon = ReadyIcon();
    // The scale is set on this inner node and not on the icon's root, so the tests must look it up
    // by path beneath the first child.
    const Ref<Transform> ctrl = icon->transform->GetChild(0)->Find("TOUCH_CTRL/CTRL");
    ASSERT_TRUE(ctrl);
    EXPECT_FLOAT_EQ(ctrl->LocalScale().x, 2) << "anchors 400 apart fill 800";
    // The original serves as a template and stays inactive; what is shown is the copy made from
    // it.
    EXPECT_FALSE(icon->transform->GetChild(0)->sceneObject->ActiveSelf());
    EXPECT_TRUE(icon->transform->GetChild(0)->Find("TOUCH_CTRL")->sceneObject->GetComponent<OpenUIViewPromo>());
    EXPECT_TRUE(icon->boundsForAnalytics()) << "visual analytics boxes by default";
    EXPECT_EQ(icon->animationController->AnimationState(), PromoAnimationBehaviour::State::Stop);
}

TEST_F(PromoObjectsTest, OneCopyAtATimeAndAnUnloadWaitThatARequestCancels) {
    const Ref<PromoIconOriginal> icon = ReadyIcon();
    const Ref<PromoIconCopy> copy = icon->RequestCopy();
    ASSERT_TRUE(copy);
    EXPECT_EQ(icon->RequestCopy(), copy) << "several copies are not allowed";
    icon->MarkAsUnused();
    EXPECT_FALSE(icon->markedAsUnused()) << "a live copy keeps it";
    copy->DestroyThisCopy();
    // Destruction takes effect with a step. Without it the copy would still count as alive and the
    // next mark would be refused.
    Step();
    icon->MarkAsUnused();
    EXPECT_TRUE(icon->markedAsUnused());
    // This is within the unload delay, so the icon is still there and can be asked for a copy.
    StepSeconds(60);
    const Ref<PromoIconCopy> again = icon->RequestCopy();
    EXPECT_TRUE(again) << "a request cancels the wait";
    again->DestroyThisCopy();
    Step();
    icon->MarkAsUnused();
    // The wait starts anew with the second mark. The 60 seconds before did not unload the icon and
    // these 121 do, after which the reference to the destroyed icon tests as false.
    StepSeconds(121);
    EXPECT_FALSE(icon) << "unloaded after the manager's unused delay";
}

TEST_F(PromoObjectsTest, AStaticCopyAnimatesAndReportsItselfSeenOnceAfterASecond) {
    const Ref<PromoIconOriginal> icon = ReadyIcon();
    const Ref<PromoIconCopy> copy = icon->RequestCopy();
    copy->SetPositionForAnalytics(1);
    Step();
    EXPECT_EQ(copy->animationController()->AnimationState(), PromoAnimationBehaviour::State::Play);
    // Together with the single step above this stays just under the one second needed; the further
    // 0.2 takes it to about 1.1.
    StepSeconds(0.9f);
    EXPECT_FALSE(copy->IsVisibleForAnalytics()) << "a state holds a second before it counts";
    StepSeconds(0.2f);
    EXPECT_TRUE(copy->IsVisibleForAnalytics());
    // Half a second inactive is shorter than the time a state must hold, so the copy does not have
    // to earn its visible state again.
    copy->sceneObject->SetActive(false);
    StepSeconds(0.5f);
    copy->sceneObject->SetActive(true);
    EXPECT_TRUE(copy->IsVisibleForAnalytics()) << "a short pause keeps the visible state";
}

TEST_F(PromoObjectsTest, ACopyStartedSoonAfterAVisibleOneWentIsVisibleAtOnceAndLaterMustWaitAgain) {
    const Ref<PromoIconOriginal> icon = ReadyIcon();
    // The time and the state of the last copy are kept under keys made from the app tag and the
    // language, so they outlive the copy itself.
    const std::string timeKey = CPLocalPrefs::CreateKey("icon.destroyTime.turtlecove_en");
    const std::string stateKey = CPLocalPrefs::CreateKey("icon.destroyState.turtlecove_en");
    // Makes a copy and gives it a position at once, before any step, as each phase below needs the
    // same start.
    const auto seenCopy = [&] {
        const Ref<PromoIconCopy> copy = icon->RequestCopy();
        copy->SetPositionForAnalytics(1);
        return copy;
    };
    Ref<PromoIconCopy> copy = seenCopy();
    StepSeconds(1.2f);
    ASSERT_TRUE(copy->IsVisibleForAnalytics());
    copy->DestroyThisCopy();
    // The two keys are looked up only after this step, once the destruction has run.
    Step();
    EXPECT_TRUE(CPLocalPrefs::HasKey(timeKey) && CPLocalPrefs::GetBool(stateKey, false)) << "kept for the next copy";
    copy = seenCopy();
    Step();
    EXPECT_TRUE(copy->IsVisibleForAnalytics()) << "gone for less than the least time on screen";
    // Both keys are removed as they are read, so one disappearance can vouch for one new copy
    // only.
    EXPECT_FALSE(CPLocalPrefs::HasKey(timeKey) || CPLocalPrefs::HasKey(stateKey)) << "read once";

    copy->DestroyThisCopy();
    Step();
    // Only the time is overwritten, and the stored state still says visible. The different outcome
    // below therefore comes from the age of the record alone.
    ToolKit::LocalPrefs::SetBy(timeKey, "2000.01.01 00:00:00.000");
    copy = seenCopy();
    Step();
    EXPECT_FALSE(copy->IsVisibleForAnalytics()) << "gone long ago: seen anew only after the wait";
    StepSeconds(1.1f);
    EXPECT_TRUE(copy->IsVisibleForAnalytics());
}

TEST_F(PromoObjectsTest, TheSequencePlaysTheIntroThenTheBackgroundAndStopsOnTheFirstFrame) {
    const Ref<PromoIconOriginal> icon = ReadyIcon();
    const Ref<PromoIconCopy> copy = icon->RequestCopy();
    const Ref<PromoAnimationBehaviour> animation = copy->animationController();
    const Ref<ClipPlayer> clips = copy->sceneObject->GetComponentInChildren<ClipPlayer>(true);
    // The sequence starts by itself on the first step; the test has not asked for it yet.
    Step();
    EXPECT_TRUE(clips->IsPlaying("intro"));
    // Asking again while the sequence runs returns true and does not disturb it, so the timing
    // below still counts from the first start.
    EXPECT_TRUE(animation->PlayAnimationSequence()) << "already working";
    StepSeconds(0.7f);
    EXPECT_FALSE(clips->IsPlaying("intro"));
    // About 1.2 seconds have passed by now. The intro was over by 0.7, and the switch delay of 0.5
    // has run out since, so the background must be playing.
    StepSeconds(0.5f);
    EXPECT_TRUE(clips->IsPlaying("background")) << "after the switch delay of 0.5 s";
    animation->StopAnimationSequence();
    EXPECT_EQ(animation->AnimationState(), PromoAnimationBehaviour::State::Stop);
    EXPECT_FALSE(clips->IsPlaying());
    // Stopping also puts the object back into a defined pose. The scale of 0.2 belongs to the
    // intro's beginning, so a stop never leaves the icon in the middle of a movement.
    EXPECT_NEAR(clips->transform->LocalScale().x, 0.2f, 1e-4) << "the intro's first frame";
}

TEST_F(PromoObjectsTest, ABackgroundThatLosesItsClipWithoutPausesEndsTheSequence) {
    const Ref<PromoIconCopy> copy = ReadyIcon()->RequestCopy();
    const Ref<PromoAnimationBehaviour> animation = copy->animationController();
    const Ref<ClipPlayer> clips = copy->sceneObject->GetComponentInChildren<ClipPlayer>(true);
    PromoAnimationSettings backgroundOnly;
    backgroundOnly.useBckg = true;
    // A second Init with explicit settings replaces those the copy started with, leaving a
    // sequence that is made of the background alone.
    animation->Init(1, true, &backgroundOnly);
    ASSERT_TRUE(animation->PlayAnimationSequence());
    Step();
    EXPECT_TRUE(clips->IsPlaying("background"));
    // The clip is taken away while it plays, so the sequence finds nothing to start when it next
    // wants to repeat it.
    clips->RemoveClip("background");
    // With no pause between runs, a background that can no longer play would run again in the same frame for ever.
    Step(10);
    EXPECT_FALSE(clips->IsPlaying());
    EXPECT_EQ(animation->AnimationState(), PromoAnimationBehaviour::State::Play) << "the sequence ended where it was";
}

TEST_F(PromoObjectsTest, AnIconCountsAsSeenByItsShareInViewAndTheLargestSingleCover) {
    // The view is 100 x 100 about the origin; the icon is 10 x 10 x 1, so its area is 100.
    const Ref<SceneObject> cameraObject = SceneObject::Create("camera");
    cameraObject->transform->SetPosition({0, 0, -10});
    const Ref<Camera> camera = cameraObject->AddComponent<Camera>();
    // The orthographic size is half the height, so 50 with an aspect of 1 gives a view from -50 to
    // 50 on both axes.
    camera->orthographicSize = 50;
    camera->SetAspect(1);
    // A covering box by its centre x, its width and its depth; a smaller z is nearer to the
    // camera, which stands at -10. Height 10 and thickness 1 are fixed below, so a cover's width
    // times 10 is the area it can hide.
    struct Cover {
        float x, width, z;
    };
    // Visibility depends on the previous state too, so each case gives it. toHidden is the covered
    // share at which a visible icon becomes hidden, 0.5 unless stated.
    struct Case {
        const char* what;
        float iconX;
        std::vector<Cover> covers;
        bool visibleBefore, visible;
        float toHidden = 0.5f;
        float farClipPlane = 1000;
    };
    // At x 50.05 the icon spans 45.05 to 55.05, so 4.95 of 10 is in view, which passes for half;
    // at 51 it is 4 of 10. With a far limit of 10 the view ends at z 0, inside the icon's depth.
    // The cover at -2.5 spans -5 to 0 and hides exactly 50 of 100, which is enough. Two covers of
    // 40 each are not added up to 80, because the largest single one decides.
    const Case cases[] = {
        {"wholly in view", 0, {}, false, true},
        {"a little under half in view is within the tolerance", 50.05f, {}, false, true},
        {"four tenths in view are not", 51, {}, false, false},
        {"only touching the view's edge is outside", 55, {}, true, false, 1},
        {"reaching past the far limit is outside", 0, {}, false, false, 0.5f, 10},
        {"one object over half of it hides it", 0, {{-2.5f, 5, -1}}, true, false},
        {"two objects over four tenths each do not", 0, {{-3, 4, -1}, {3, 4, -1}}, true, true},
        {"an object wholly behind it never hides it", 0, {{0, 10, 5}}, true, true},
        {"by the animation's thresholds a visible icon stays so under most of a cover",
         0,
         {{-1, 8, -1}},
         true,
         true,
         1},
        {"and is hidden once covered whole", 0, {{0, 10, -1}}, true, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        camera->farClipPlane = c.farClipPlane;
        // The view is built anew in each case, after the far limit has been set on the camera.
        PromoCameraBounds view(camera);
        const Ref<SceneObject> original = SceneObject::Create("original");
        const Ref<SceneObject> copy = SceneObject::Create("copy");
        copy->transform->SetPosition({c.iconX, 0, 0});
        // The box is measured on the original, which stays at the origin, and then carried over to
        // the copy. What is judged is therefore the copy's place at iconX.
        const PromoIconBounds boxes(Bounds({0, 0, 0}, {10, 10, 1}), original, 0.5f, c.toHidden);
        PromoIconBounds icon(boxes, copy);
        std::vector<std::shared_ptr<PromoObjectBounds>> covering;
        for (const Cover& cover : c.covers)
            covering.push_back(
                std::make_shared<PromoObjectBounds>(Bounds({cover.x, 0, cover.z}, {cover.width, 10, 1})));
        EXPECT_EQ(IsIconVisible(icon, view, covering, c.visibleBefore), c.visible);
    }
}

TEST_F(PromoObjectsTest, ADownloadedTemplateTakesTheAppsShadersAndKeepsOnesTheAppLacks) {
    // Materials refer to a shader by its address, so static storage keeps both shaders alive for
    // as long as a renderer may still use them.
    static const Shader bundledSprites(ShaderDefinition{.name = "Sprites/Default"});
    static const Shader unknown(ShaderDefinition{.name = "Bundled/Unknown"});
    const Ref<SceneObject> root = SceneObject::Create("template");
    const Ref<SceneObject> hidden = SceneObject::Create("hidden", root->transform);
    // An inactive child must be reached too, since a template's hidden parts may be shown later
    // with the same materials.
    hidden->SetActive(false);
    const auto known = std::make_shared<Material>(&bundledSprites);
    const auto strange = std::make_shared<Material>(&unknown);
    root->AddComponent<SpriteRenderer>()->materials = {known};
    // One renderer holds both kinds of material, and the known one is shared with the root. Each
    // material has to be decided by itself and not per renderer.
    hidden->AddComponent<SpriteRenderer>()->materials = {strange, known};
    // The work is done when the component runs in the next step, not when it is added, so the
    // shaders are compared after that step.
    root->AddComponent<ReApplyShadersBehaviour>();
    Step();
    EXPECT_EQ(&known->GetShader(), Shader::Find("Sprites/Default")) << "the app's own shader of that name";
    EXPECT_EQ(&strange->GetShader(), &unknown) << "a shader the app does not know is kept";
    EXPECT_FALSE(root->GetComponent<ReApplyShadersBehaviour>()) << "it leaves once done";
}

TEST_F(PromoObjectsTest, TheObjectUtilitiesMeasureByTheNameRulesAndFitWithoutDistortion) {
    // Two pixels at one pixel per unit with a centred pivot: each placed square reaches 1 to every
    // side of its position.
    const auto square = Sprite::Create(std::make_shared<Texture>(2, 2), {0, 0, 2, 2}, {0.5f, 0.5f}, 1);
    // Positions are world positions, so a child's place below can be read off directly without
    // adding its parent's.
    const auto placed = [&](const char* name, const Ref<Transform>& parent, Vector3 position) {
        const Ref<SceneObject> object = SceneObject::Create(name, parent);
        object->transform->SetPosition(position);
        object->AddComponent<SpriteRenderer>()->sprite = square;
        return object;
    };
    const Ref<SceneObject> root = placed("root", {}, {0, 0, 0});
    placed("counted", root->transform, {10, 0, 0});
    // The ending "_excl" leaves out this object only, and its child at y 10 still counts. The
    // ending "_exclgr" further down leaves out the whole branch, including the square at x 30.
    const Ref<SceneObject> own = placed("own_excl", root->transform, {-10, 0, 0});
    placed("child", own->transform, {0, 10, 0});
    const Ref<SceneObject> group = placed("group_exclgr", root->transform, {0, -20, 0});
    placed("inGroup", group->transform, {30, 0, 0});
    // Squeezed to no width at y 40, this one would raise the top to 41 if it were counted.
    placed("flat", root->transform, {0, 40, 0})->transform->SetLocalScale({0, 1, 1});
    // Two squares remain: "counted" spans x 9 to 11 and y -1 to 1, and "child" spans x -1 to 1 and
    // y 9 to 11. Together they give -1 to 11 on both axes.
    const Bounds filtered = CrossUtils::GetBoundsOfFilteredObjectGroup(root);
    EXPECT_EQ(filtered.Min(), Vector3(-1, -1, 0)) << "neither the root, an excluded object nor an excluded group";
    EXPECT_EQ(filtered.Max(), Vector3(11, 11, 0));
    // Without the name rules the excluded ones join in: "own_excl" takes the left edge to -11, the
    // group takes the bottom to -21 and its child takes the right edge to 31.
    const Bounds all = CrossUtils::GetBoundsOfObjectGroup(root);
    EXPECT_EQ(all.Min(), Vector3(-11, -21, 0));
    EXPECT_EQ(all.Max(), Vector3(31, 11, 0)) << "a renderer without width adds nothing";

    const Ref<SceneObject> parent = SceneObject::Create("parent");
    parent->transform->SetLocalScale({4, 4, 1});
    const Ref<Transform> icon = SceneObject::Create("icon", parent->transform)->transform;
    // With false the scale is meant in world terms: 2 under a parent scaled by 4 needs a local
    // 0.5. The depth of 2 is first held to 1.
    CrossUtils::SetScale(icon, {2, 2, 2}, false);
    EXPECT_EQ(icon->LocalScale(), Vector3(0.5f, 0.5f, 1)) << "a world scale, with the depth capped";
    // The ratios are 400/800 = 0.5 and 200/800 = 0.25. Taking the smaller for both axes keeps the
    // picture inside the target and undistorted, and the parent's scale of 4 does not show in the
    // world scale.
    CrossUtils::SetSize(icon, {800, 800, 1}, {400, 200, 1});
    EXPECT_EQ(icon->WorldScale(), Vector3(0.25f, 0.25f, 1)) << "the smaller ratio on both axes";
}

TEST_F(PromoObjectsTest, TheResetScriptNamesTheClipOfTheFirstObjectFieldThatPointsIntoItsTable) {
    namespace Scenario = ToolKit::Scenario;
    const Ref<SceneObject> host = SceneObject::Create("reset");
    const Ref<SceneObject> animated = SceneObject::Create("animated", host->transform);
    const Ref<ClipPlayer> clips = animated->AddComponent<ClipPlayer>();
    const Ref<SceneObject> still = SceneObject::Create("still", host->transform);
    const Ref<Scenario::ScenarioPlayer> player = host->AddComponent<Scenario::ScenarioPlayer>();
    player->SourceCode = std::make_shared<Scenario::TextWithFieldsAsset>();
    auto& table = player->SourceCode->Objects;
    // Three entries, of which only the first two are filled. Index 2 is thus inside the table but
    // names no object, unlike index 7, which lies outside it.
    table.patches.resize(3);
    table.SetItem(0, host, Scenario::Object(animated.Get()));
    table.SetItem(1, host, Scenario::Object(still.Get()));
    // Builds an object field as it stands in a script line, an index between two control
    // characters. The hex escape ends at "&" because that is not a hex digit.
    const auto field = [](int index) { return "\x03&object=" + std::to_string(index) + "\x02"; };
    player->SourceCode->Lines = {
        "*anim wave " + field(7) + " " + field(0),  // past the table, then the animated object
        "*anim hop " + field(2) + " " + field(0),   // the first readable field names nothing
        "*anim stay " + field(1),                   // an object without clips
        std::string("*anim ") + field(0),           // no clip name
        "note *anim x " + field(0),                 // not a clip line
        "*anim jump " + field(0),
    };
    // Names are gathered in the order of the lines, so the final comparison also checks that order
    // and that rejected lines leave no empty entry.
    std::vector<std::string> names;
    for (const auto& data : PromoAnimationScenario::ReadAnimationsToReset(*player)) {
        names.push_back(data._clipName);
        EXPECT_EQ(data._animation, clips);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"wave", "jump"}));
}

TEST_F(PromoObjectsTest, TheIconsPositionChoosesASingleBannerOrTheScrollingGallery) {
    const Ref<PromoIconCopy> copy = ReadyIcon()->RequestCopy();
    // The flag true includes inactive children in the search.
    const Ref<OpenUIViewPromo> button = copy->sceneObject->GetComponentInChildren<OpenUIViewPromo>(true);
    copy->SetPositionForAnalytics(1);
    EXPECT_TRUE(button->IsSingleBanner()) << "below 1 by default: always one banner";
    // A remote value takes effect once the remote values are started, so the default is checked
    // before this point and the limit of 3 after it.
    Services::PutRemoteValue("vexa_cp_positionScroll", Json(3));
    ToolKit::Testing::StartRemoteValues();
    // The limit is inclusive: position 3 still opens the scrolling gallery, and 4 is the first to
    // get a single banner.
    for (const auto& [slot, single] : std::initializer_list<std::pair<int, bool>>{{3, false}, {4, true}}) {
        copy->SetPositionForAnalytics(slot);
        EXPECT_EQ(button->IsSingleBanner(), single) << slot;
    }
}

TEST_F(PromoObjectsTest, AnIconWhoseAppCannotBeOpenedClosesItsBannerAndAwaitsNoReturn) {
    // With the custom banner off, a tap goes to the store directly, which is the step that has to
    // fail here.
    Services::PutRemoteValue("vexa_cp_enableCustomBanner", Json(false));
    ToolKit::Testing::StartRemoteValues();
    const Ref<PromoIconOriginal> icon = MakeOriginal<PromoIconOriginal>(kTurtle, "ico");
    // The object is built for a known app but initialised with a tag that no app has. The icon
    // therefore becomes ready and can be tapped, yet there is nothing to open.
    icon->Init("nobody", en, 1);
    ASSERT_TRUE(StepUntil([&] { return icon->IsReady(); }, 2));
    const Ref<PromoIconCopy> copy = icon->RequestCopy();
    copy->SetPositionForAnalytics(1);
    Step();
    const Ref<OpenUIViewPromo> button = copy->sceneObject->GetComponentInChildren<OpenUIViewPromo>(true);
    ASSERT_TRUE(button);
    // The handlers keep a reference to this list, so it has to outlive each raise of the two
    // events.
    std::vector<std::string> events;
    Tracked token;
    button->BannerOpened.Add(&token, [&](const Tracked*, const PromoItemEventArgs&) { events.push_back("opened"); });
    button->BannerClosed.Add(&token, [&](const Tracked*, const PromoItemEventArgs&) { events.push_back("closed"); });
    button->TriggerTouch();
    Step(30);
    // The failure still closes what the tap opened, so listeners that pause something between the
    // two events are released.
    EXPECT_EQ(events, (std::vector<std::string>{"opened", "closed"}));
    // The return is raised by hand. An icon still listening for it would add a second "closed" and
    // make the count 3.
    CrossManager::instance()->AppStoreProxy()->ReturnFromStore.Raise();
    EXPECT_EQ(events.size(), 2) << "a later return from another store page is not this icon's";
}

TEST_F(PromoObjectsTest, TheStoreProxyOpensAnInstalledAppOrTheStoreAndReportsAReturnOnlyInTime) {
    const Ref<AppStoreProxy> proxy = CrossManager::instance()->AppStoreProxy();
    // An empty key, an unknown key and an app without a package id are all refused, and none may
    // leave the proxy waiting for a return.
    EXPECT_FALSE(proxy->OpenApp("", "e", ToolKit::TolvaneAppReferalsSource::Cross, {}));
    EXPECT_FALSE(proxy->OpenApp("nobody", "e", ToolKit::TolvaneAppReferalsSource::Cross, {}));
    EXPECT_FALSE(proxy->OpenApp("bundleonly", "e", ToolKit::TolvaneAppReferalsSource::Cross, {}))
        << "no package id: nothing to open, and no return is awaited";
    EXPECT_FALSE(proxy->IsWaitingForReturn());

    // Only one of the two apps is installed, so the same call takes a different way for each: the
    // app itself for the first and the store page for the second.
    Services::LocalSettings::Current().apps.installed = {PackageOf(kPlanet)};
    EXPECT_TRUE(proxy->OpenApp(kPlanet, "e", ToolKit::TolvaneAppReferalsSource::Cross, {}));
    EXPECT_TRUE(proxy->OpenApp(kTurtle, "e", ToolKit::TolvaneAppReferalsSource::Cross, "icon"));
    std::vector<std::string> opened;
    // The log of opened apps is the evidence here. Addresses are cut at the first "&", which
    // leaves the package id and drops the parameters that follow it.
    for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
        if (const Json* app = record.Find("openApp")) opened.push_back("app " + app->AsString());
        if (const Json* url = record.Find("openUrl"))
            opened.push_back("url " + url->AsString().substr(0, url->AsString().find('&')));
    }
    EXPECT_EQ(opened, (std::vector<std::string>{"app " + PackageOf(kPlanet),
                                                "url market://details?id=com.example.turtlecove"}));
    EXPECT_TRUE(proxy->IsWaitingForReturn());
    // The stored opening time is moved far into the past, so the return that follows comes too
    // late to count.
    ToolKit::LocalPrefs::SetBy("vexa.cp.openLinkTime", "2000.01.01 00:00:00.000");
    proxy->SendComeBackAnalytics();
    EXPECT_FALSE(ToolKit::LocalPrefs::HasKey("vexa.cp.openLinkEvent")) << "an old return is dropped but forgotten";
}

TEST_F(PromoObjectsTest, TheGallerysScrollArithmetic) {
    BannerGallery& gallery = *BannerGallery::instance();
    // The gallery has not been opened in this test, so it is given default options of its own
    // before its calculations are used.
    gallery.Options = CreateSettings<BannerGalleryOptions>();
    EXPECT_FLOAT_EQ(BannerGallery::SnapIconsHeight(216, Rect(0, 0, 1920, 1080)), 240);
    EXPECT_FLOAT_EQ(BannerGallery::SnapIconsHeight(0, Rect(0, 0, 1920, 1080)), 0);
    // The margins are applied and then read back from the two rectangles. The results have to
    // agree with what went in, within rounding.
    const Rect rect(10, 20, 400, 200);
    const Rect inset = BannerGallery::ApplyMargins(rect, Rect(0.1f, 0.2f, 0.3f, 0.1f));
    const Rect back = BannerGallery::GetMargins(rect, inset);
    EXPECT_NEAR(back.x, 0.1f, 1e-5);
    EXPECT_NEAR(back.height, 0.1f, 1e-5);
    Rect slot(5000, 0, 100, 100);
    // The ring repeats every 400. From 5000, 12 turns back give 200 and 13 give -200. With a width
    // of 100 the middles lie at 250 and -150, so the thirteenth turn is the nearer one.
    BannerGallery::PlaceClosestForInfiniteScroll(slot, 400, 0);
    EXPECT_FLOAT_EQ(slot.x, 5000 - 13 * 400) << "the copy of the ring nearest the centre";
    // The rate times the time step is 30 * 0.05 = 1.5, which is taken off the size while the sign
    // is kept: -2 becomes -0.5. A value smaller than that, such as 0.1, stops at 0 and does not
    // swing to the other side.
    EXPECT_FLOAT_EQ(BannerGallery::ReduceMagnitude(-2, 30, 0.05f), -0.5f);
    EXPECT_FLOAT_EQ(BannerGallery::ReduceMagnitude(0.1f, 30, 0.05f), 0);
    // The % operator would give -1 here, which is no valid index, so stepping back from the first
    // item has to land on the last.
    EXPECT_EQ(BannerGallery::Wrap(-1, 4), 3);
}

/// The apps opened so far, as "app <package>" or "url <address without its query>".
std::vector<std::string> Opened() {
    // The whole log is read on every call, so the result grows during a test and callers that open
    // several apps must compare with an earlier count.
    std::vector<std::string> opened;
    for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
        if (const Json* app = record.Find("openApp")) opened.push_back("app " + app->AsString());
        if (const Json* url = record.Find("openUrl"))
            opened.push_back("url " + url->AsString().substr(0, url->AsString().find('&')));
    }
    return opened;
}

TEST_F(PromoObjectsTest, WithTheGalleryOffATapGoesStraightToTheStoreAndTheReturnClosesTheBanner) {
    // Only this value keeps the gallery shut, as the lists and a banner for the app are supplied
    // below. A gallery that opened would show in the view flag.
    Services::PutRemoteValue("vexa_cp_enableCustomBanner", Json(false));
    ToolKit::Testing::StartRemoteValues();
    // Everything that the gallery would need is there.
    UseLists(BundlesJson({{kTurtle}}), StateJson({{1, {{kTurtle, 1}}}}));
    const Ref<PromoBannerOriginal> banner = MakeOriginal<PromoBannerOriginal>(kTurtle, "banner");
    banner->appTag = kTurtle;
    banner->bundleRevision = 1;
    // The copy is requested through the manager, whose shared events are the ones listened to
    // below.
    const Ref<PromoIconCopy> copy = CrossManager::instance()->RequestIconCopy(ReadyIcon());
    ASSERT_TRUE(copy);
    std::vector<std::string> heard;
    const Tracked listener;
    // Makes a handler that notes the event's word and the app tag. The word is captured by value
    // because this function's parameter is gone by the time the handler runs; the list is captured
    // by reference.
    const auto hear = [&](const char* what) {
        return [&heard, what](const Tracked*, const PromoItemEventArgs& args) { heard.push_back(what + args.Tag); };
    };
    CrossManager::IconClicked().Add(listener, hear("clicked "));
    CrossManager::BannerOpened().Add(listener, hear("opened "));
    CrossManager::BannerClosed().Add(listener, hear("closed "));
    copy->SetPositionForAnalytics(1);
    Step();
    // The device leaves for the store page and comes back, as the phone does when the child returns.
    copy->sceneObject->GetComponentInChildren<OpenUIViewPromo>(true)->TriggerTouch();
    // One second covers both the leaving and the coming back, so by now the banner must have been
    // closed again.
    StepSeconds(1);
    EXPECT_FALSE(ToolKit::AppState::instance()->isShowCrossPromotion()) << "no gallery";
    EXPECT_EQ(Opened(), (std::vector<std::string>{"url market://details?id=com.example.turtlecove"}));
    EXPECT_EQ(heard, (std::vector<std::string>{"clicked turtlecove", "opened turtlecove", "closed turtlecove"}));
    // The return has been used up, so a later one cannot close this banner a second time.
    EXPECT_FALSE(CrossManager::instance()->AppStoreProxy()->IsWaitingForReturn());
}

TEST_F(PromoObjectsTest, TheAppLinkButtonAsksForTheGateOnlyOutsideThePromotionAndForAnAppNotInstalled) {
    using ToolKit::TolvaneAppReferalsSource;
    using namespace ToolKit::StandardMenus::ParentalGate;
    // The source of the button and whether the app is installed together decide if the gate is
    // asked for.
    struct Case {
        const char* what;
        TolvaneAppReferalsSource source;
        bool installed;
        bool gate;
    };
    // How many openings the log already held before the current case, as it is not emptied between
    // cases.
    int seen = 0;
    for (const Case& c : {Case{"a promo banner's button opens at once", TolvaneAppReferalsSource::Cross, false, false},
                          Case{"another source passes the gate first", TolvaneAppReferalsSource::Other, false, true},
                          Case{"an installed app needs no gate", TolvaneAppReferalsSource::Other, true, false}}) {
        SCOPED_TRACE(c.what);
        // The list of installed apps is shared by the cases, so it is emptied before each one sets
        // its own.
        Services::LocalSettings::Current().apps.installed.clear();
        if (c.installed) Services::LocalSettings::Current().apps.installed.push_back(PackageOf(kTurtle));
        const Ref<OpenAppLinkButton> button =
            SceneObject::Create("button_open_app_link")->AddComponent<OpenAppLinkButton>();
        button->appKey = kTurtle;
        button->referalsSource = c.source;
        // The gate is switched on in every case, so its absence can come only from the source or
        // from the app being installed.
        button->widgetSettings.parentalGate = true;
        // The new button gets a frame with its settings in place before it is tapped.
        Step();
        button->TriggerTouch();
        StepSeconds(1);
        const Ref<SceneObject> view = ParentalGate::GateService().view;
        // There may be no view at all when no gate was asked for, so it is tested before its
        // component is looked up.
        const Ref<ParentalGateControllerUni> gate = view ? view->GetComponent<ParentalGateControllerUni>() : nullptr;
        EXPECT_EQ(static_cast<bool>(gate), c.gate);
        if (gate) {
            EXPECT_EQ(static_cast<int>(Opened().size()), seen) << "nothing opens behind the gate";
            // The gate's own stored answer is given, which is the way to pass a question that the
            // test does not know beforehand.
            gate->SelectAnswer(gate->_answer);
            Step();
        }
        const std::vector<std::string> opened = Opened();
        // Exactly one new opening is expected per case. This has to be an ASSERT, since back() on
        // an empty list below would be undefined.
        ASSERT_EQ(static_cast<int>(opened.size()), seen + 1);
        EXPECT_EQ(opened.back(),
                  c.installed ? "app " + PackageOf(kTurtle) : "url market://details?id=com.example.turtlecove");
        seen = static_cast<int>(opened.size());
        // The button is removed, and a step lets that take effect, before the next case creates
        // another under the same name.
        Destroy(button->sceneObject);
        Step();
    }
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
