/*
 * Drives the scrolling banner gallery, the items and elements it lays out and the manager that
 * hands out icon copies, by stepping frames and feeding made-up touches. The fixtures build on
 * each other: one puts the ready art of three apps under the manager, the next opens the gallery
 * on them and slides a finger over it. The tests of placing and opacity need neither and work on
 * objects of their own. Within a test the gallery stays as the last step left it, so a loop over
 * cases either starts from the current index or sets new options and closes the gallery at its
 * end.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/base/files.h"
#include "engine/base/text/format.h"
#include "engine/input/feed.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/services/local/settings.h"
#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/gallery/gallery_element.h"
#include "toolkit/crosspromo/gallery/gallery_item.h"
#include "toolkit/crosspromo/lists/state.h"
#include "toolkit/crosspromo/loaders/item_loader.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/crosspromo/ui/promo_buttons.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/services/tests/support/recording_client.h"
#include "toolkit/storage/apps/apps_identifiers.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using enum TolvaneAppUILang;
namespace Feed = ::Engine::InputFeed;

/// A third app, shown with the second one's art, so that a move to either side lands on a different item.
constexpr const char* kMoon = "moonmaze";

/// Three apps whose icons and banners are loaded under the manager.
class SisterAppsTest : public PromoTest {
protected:
    SisterAppsTest() {
        ToolKit::InputMT::Instance();
        std::string registry = RegistryJson();
        // The third app goes in before the last closing bracket of the text, so the registry's
        // list of apps must be the last array to close in that JSON.
        registry.insert(registry.rfind(']'), R"(, {"_tag": "moonmaze", "_googlePackageName": "com.example.moonmaze"})");
        Files::Save(ToolKit::AppsIdentifiersState::LocalUri(), registry);
        UseLists(BundlesJson({{kTurtle}, {kPlanet}, {kMoon}}),
                 StateJson({{1, {{kTurtle, 1}, {kPlanet, 1}, {kMoon, 1}}}}));
        // The first of each pair is the app's tag, the second the sample whose art it wears. Both
        // lists below end up in this order: turtle, planet, moon.
        for (const auto& [tag, sample] : {std::pair{kTurtle, kTurtle}, {kPlanet, kPlanet}, {kMoon, kPlanet}}) {
            icons.push_back(MakeOriginal<PromoIconOriginal>(tag, "ico", sample));
            icons.back()->Init(tag, en, 1);
            banners.push_back(MakeOriginal<PromoBannerOriginal>(tag, "banner", sample));
            banners.back()->appTag = tag;
            banners.back()->bundleRevision = 1;
        }
    }

    // Kept so that a test can give these originals to the loader's items; they are found there by
    // the start of their object's name, not by their place in the list.
    std::vector<Ref<PromoIconOriginal>> icons;
    std::vector<Ref<PromoBannerOriginal>> banners;
};

/// The scrolling gallery of the three apps, as a tap on a promo icon opens it.
class GalleryTest : public SisterAppsTest {
protected:
    static BannerGallery& Gallery() { return *BannerGallery::instance(); }

    /// Opens the strip on the first app and waits until every item has grown in.
    void OpenStrip() {
        // A failed ASSERT in this helper returns from the helper alone; the test that called it
        // still runs on.
        const auto records = StateProvider::CurrentState()->GetPromoTagsListForLanguage(en);
        ASSERT_TRUE(Gallery().Open(CPAnalytics::BannerScrollEvent(), en, records, kTurtle, true, false, false, false));
        ASSERT_TRUE(StepUntil(
            [] {
                // The count is checked first because all_of is true for an empty list: without it
                // the wait could end before there is a single item.
                return Gallery().ItemsCount() == 3 &&
                       std::ranges::all_of(Gallery().Items(), [](const auto& item) { return item->Progress >= 1; });
            },
            5));
        ASSERT_EQ(Gallery().CurrentIndex(), 0);
        ASSERT_FALSE(Gallery().IsScrolling());
    }

    static float Width() { return static_cast<float>(Screen::Width()); }
    static float Height() { return static_cast<float>(Screen::Height()); }
    /// A point of the banner area and one of the icon strip along the bottom edge.
    static Vector2 InBanners(float x) { return {x, Height() * 0.6f}; }
    // Heights count from the bottom edge, so 4 lies inside the icon strip, while six tenths of the
    // height lies well up among the banners.
    static Vector2 InIcons(float x) { return {x, 4}; }

    /// A finger that goes down, moves evenly over so many frames, rests for so many more and lifts.
    static void Slide(Vector2 from, Vector2 to, int frames, int restFrames) {
        // Every event is followed by a step, so the gallery sees one touch position a frame. The
        // fraction runs from 1/frames to 1, so the last move lands exactly on the end point and
        // the lift adds no movement of its own.
        Feed::TouchDown(1, from);
        Step();
        for (int i = 1; i <= frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(frames);
            Feed::TouchMove(1, {from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t});
            Step();
        }
        Step(restFrames);
        Feed::TouchUp(1, to);
        Step();
    }

    // The offset is a float that comes back towards zero, so it is compared within a
    // ten-thousandth of an item. Both halves are needed: a strip at rest between two items is not
    // settled.
    static bool Settled() { return !Gallery().IsScrolling() && std::abs(Gallery().CurrentOffset()) < 1e-4f; }
};

// The cases share one open gallery and each starts where the one before ended. From index 0 the
// five shifts lead to 1, 0, 0, 1 and 0, so a case put in or moved changes the starting points of
// those after it.
TEST_F(GalleryTest, ABannerDragFollowsTheFingerAndEndsOnTheNeighbourOrBack) {
    OpenStrip();
    const float w = Width();
    struct Case {
        const char* what;
        float distance;  // of the screen's width, leftward positive
        int frames;
        int rest;
        int shift;
    };
    // Distance and speed are told apart here. The drags of 0.3 pass an eighth of an item (0.125)
    // and move on even after 12 frames of rest. Both 0.08 and 0.1 fall short of it: the first
    // creeps at 0.004 of the width a frame and springs back, the second runs at about 0.033 a
    // frame, lifts without a rest and moves on by its speed.
    for (const Case& c :
         {Case{"a slow drag past an eighth of an item moves on", 0.3f, 20, 12, 1},
          Case{"a slow drag back the other way", -0.3f, 20, 12, -1},
          Case{"a short slow drag springs back", 0.08f, 20, 12, 0}, Case{"a short quick swipe moves on", 0.1f, 3, 0, 1},
          Case{"a short quick swipe to the right goes back", -0.1f, 3, 0, -1}}) {
        SCOPED_TRACE(c.what);
        const int start = Gallery().CurrentIndex();
        const Vector2 from = InBanners(w / 2);
        // Subtracted because a positive distance means leftward: on a screen 1000 wide, 0.3 takes
        // the finger from 500 to 200 and brings in the item to the right.
        const Vector2 to = InBanners(w / 2 - c.distance * w);
        Feed::TouchDown(1, from);
        Step();
        for (int i = 1; i <= c.frames; ++i) {
            const float t = static_cast<float>(i) / static_cast<float>(c.frames);
            Feed::TouchMove(1, {from.x + (to.x - from.x) * t, from.y});
            Step();
        }
        Step(c.rest);
        // Only the slow cases are compared while held. An item of the banner area is as wide as
        // the screen, so the offset in items can be set against the distance in screen widths; the
        // tolerance takes up the first pixels that do not count.
        if (c.frames > 5) {
            // The offset counts from where the finger passed the least distance, some 20 pixels in.
            EXPECT_NEAR(Gallery().CurrentOffset(), c.distance, 0.03f) << "the strip follows the finger";
            // The index changes once the strip is past the middle between two items, and 0.3 is
            // still short of 0.5.
            EXPECT_EQ(Gallery().CurrentIndex(), start) << "nothing moves on while the finger holds";
        }
        Feed::TouchUp(1, to);
        Step();
        ASSERT_TRUE(StepUntil(Settled, 2));
        // Wrapping keeps the expected index within 0 to 2 should a case start at an end of the
        // ring: 2 + 1 gives 0, and 0 - 1 gives 2.
        EXPECT_EQ(Gallery().CurrentIndex(), BannerGallery::Wrap(start + c.shift, 3));
        EXPECT_TRUE(StepUntil([] { return Gallery().BannerTargetIndex() == Gallery().CurrentIndex(); }, 1))
            << "the banner follows";
        // Leaves the banner's own slide time to end. A press during it is dropped, as the next
        // test shows, and the next case would then not move at all.
        StepSeconds(0.6f);
    }
}

TEST_F(GalleryTest, APressMovesNothingBeforeTwoItemsHaveGrownOrDuringABannerSlide) {
    const auto records = StateProvider::CurrentState()->GetPromoTagsListForLanguage(en);
    // Opened here and not through OpenStrip, which would wait until the items have grown and so
    // miss the state under test.
    ASSERT_TRUE(Gallery().Open(CPAnalytics::BannerScrollEvent(), en, records, kTurtle, true, false, false, false));
    Step();
    // The drag covers 0.4 of the width, far beyond the eighth that moves a ready gallery on, so an
    // offset of zero can only mean that the press was not taken.
    Slide(InBanners(Width() / 2), InBanners(Width() * 0.1f), 10, 0);
    EXPECT_FLOAT_EQ(Gallery().CurrentOffset(), 0) << "items still growing in";
    EXPECT_FALSE(Gallery().IsScrolling());

    ASSERT_TRUE(StepUntil([] { return Gallery().Items().back()->Progress >= 1; }, 3));
    Gallery().OnTouchRightArrow();
    Step(3);
    ASSERT_TRUE(Gallery().IsScrolling());
    Slide(InBanners(Width() / 2), InBanners(Width() * 0.1f), 10, 0);
    // The arrow alone accounts for index 1. Had the drag counted as well, it would have asked for
    // one more item to the right.
    EXPECT_EQ(Gallery().CurrentIndex(), 1) << "a press in the banners during a scroll is dropped";
    ASSERT_TRUE(StepUntil(Settled, 2));
}

// Unlike the banners, the icon strip must not stop at the neighbour: it has to carry on by at
// least half an item after the lift and still come to rest exactly on one.
TEST_F(GalleryTest, AFlickOfTheIconStripGlidesOnAfterTheFingerLiftsAndSettlesOnAnItem) {
    OpenStrip();
    const float w = Width();
    Feed::TouchDown(1, InIcons(w / 2));
    Step();
    for (int i = 1; i <= 4; ++i) {
        Feed::TouchMove(1, InIcons(w / 2 - 60.f * static_cast<float>(i)));
        Step();
    }
    // No rest comes before the lift, so the finger leaves while moving 60 pixels a frame, after
    // 240 pixels in all; that speed is what the glide lives on.
    Feed::TouchUp(1, InIcons(w / 2 - 240));
    Step();
    const float atRelease = Gallery().CurrentOffset();
    EXPECT_GT(atRelease, 0.5f) << "the strip moves by its own height per item";
    float furthest = atRelease;
    int index = Gallery().CurrentIndex();
    float travelled = 0;
    // The frame limit keeps a strip that never settles from hanging the test; the check of Settled
    // after the loop then reports it.
    for (int frame = 0; frame < 120 && !Settled(); ++frame) {
        Step();
        // Past an item's middle the view is named from the next item on; add up the items passed.
        if (Gallery().CurrentIndex() != index) {
            // Keeps the sum continuous where the index changes: 0.6 past item 0 reads as -0.4 from
            // item 1, and 1 - 0.4 is 0.6 again. Wrap also covers the step from 2 to 0, as -2
            // becomes 1. It counts forward only, which suits a flick in one direction.
            travelled += static_cast<float>(BannerGallery::Wrap(Gallery().CurrentIndex() - index, 3));
            index = Gallery().CurrentIndex();
        }
        furthest = std::max(furthest, travelled + Gallery().CurrentOffset());
    }
    EXPECT_GT(furthest, atRelease + 0.5f) << "the strip glides on by itself";
    EXPECT_TRUE(Settled()) << "and comes to rest on an item";
    EXPECT_TRUE(StepUntil([] { return Gallery().BannerTargetIndex() == Gallery().CurrentIndex(); }, 1));
}

TEST_F(GalleryTest, OpensOneBannerOrTheStripOfTheAppsItMayShowAndReportsWhatItShows) {
    const auto analytics = std::make_shared<ToolKit::Testing::RecordingClient>();
    ToolKit::AnalyticsServiceLocator::Register(analytics);
    ToolKit::AnalyticsServiceBootstrap::Configure();
    // What the gallery reported, as "action tag appIcon".
    const auto reports = [&] {
        // Takes only events with "_cp_banner" in their name, and leaves out a tag or appIcon that
        // is absent or empty. An opening from an icon thus gives three words, one without an icon
        // gives two, and a closing gives just "close". Each such event must carry an action.
        std::vector<std::string> found;
        for (const auto& [name, parameters] : analytics->sent) {
            if (name.find("_cp_banner") == std::string::npos) continue;
            std::string report = ToolKit::AnalyticsValues::ToText(parameters.at("action"));
            for (const char* key : {"tag", "appIcon"}) {
                const auto* value = parameters.Find(key);
                if (value && !ToolKit::AnalyticsValues::ToText(*value).empty())
                    report += " " + ToolKit::AnalyticsValues::ToText(*value);
            }
            found.push_back(report);
        }
        return found;
    };
    const auto records = StateProvider::CurrentState()->GetPromoTagsListForLanguage(en);
    ::Engine::Services::LocalSettings::Current().apps.installed = {PackageOf(kTurtle)};
    // The fifth argument chooses between one banner (false) and the whole strip (true). A single
    // banner for an app that is installed is refused, and the two checks below make sure that the
    // refusal leaves neither the object active nor the app's state changed.
    EXPECT_FALSE(Gallery().Open(CPAnalytics::BannerAdsEvent(), en, records, kTurtle, false, true, true, true))
        << "the one app asked for is installed";
    EXPECT_FALSE(Gallery().sceneObject->ActiveSelf());
    EXPECT_FALSE(ToolKit::AppState::instance()->isShowCrossPromotion());

    ASSERT_TRUE(Gallery().Open(CPAnalytics::BannerAdsEvent(), en, records, "", false, true, true, true));
    ASSERT_EQ(Gallery().ItemsCount(), 1);
    EXPECT_EQ(Gallery().Items().front()->BundleInfo->AppTag(), kPlanet) << "the first app not installed";
    EXPECT_TRUE(ToolKit::AppState::instance()->isShowCrossPromotion());
    StepSeconds(1);
    // A new opening over the open one starts afresh, and says nothing of closing the first.
    const auto twice = std::vector{records[1], records[1], records[2], records[0]};
    // The four records are planet twice, moon and turtle. The repeat and the installed turtle drop
    // out, which leaves planet at 0 and moon at 1, and moon is the app asked for.
    ASSERT_TRUE(Gallery().Open(CPAnalytics::BannerScrollEvent(), en, twice, kMoon, true, false, false, true));
    EXPECT_EQ(Gallery().ItemsCount(), 2) << "each app once, and not the installed one";
    StepSeconds(1);
    EXPECT_EQ(Gallery().CurrentIndex(), 1) << "on the app whose icon opened it";
    Gallery().Close();
    EXPECT_FALSE(ToolKit::AppState::instance()->isShowCrossPromotion());
    // Three events from four calls of Open and Close so far: the refused opening reports nothing,
    // and the second opening reports its own show without a close for the first.
    EXPECT_EQ(reports(), (std::vector<std::string>{"show planetplay", "show moonmaze moonmaze", "close"}));

    // A limit of zero leaves no place for an item, so a call that opens the strip elsewhere
    // returns false here.
    Gallery().ItemsLimit = 0;
    EXPECT_FALSE(Gallery().Open(CPAnalytics::BannerScrollEvent(), en, records, kMoon, true, false, false, false));
}

TEST_F(GalleryTest, TakesTheShorterWayRoundTheRingAndCountsOnlyReadyItems) {
    // A fourth app whose art never arrives: it counts in the ring but is never stopped at.
    const auto more = Bundles::CreateFromString(BundlesJson({{"starmaze"}}), false)->GetBundleWithTag("starmaze");
    auto records = StateProvider::CurrentState()->GetPromoTagsListForLanguage(en);
    records.push_back(more);
    ASSERT_TRUE(Gallery().Open(CPAnalytics::BannerScrollEvent(), en, records, kTurtle, true, false, false, false));
    // Waits for the third item only. The fourth never grows, so waiting for every item, as
    // OpenStrip does, would run into its time limit.
    ASSERT_TRUE(StepUntil([] { return Gallery().Items()[2]->Progress >= 1; }, 3));
    ASSERT_EQ(Gallery().ItemsCount(), 4);
    struct Case {
        int from, to, direction;
    };
    // The distance is counted in all four places of the ring, ready or not. From 0 to 3 is one
    // step left against three right, so -1; from 0 to 2 is two steps either way, and the tie goes
    // right; the same index gives 0.
    for (const Case& c : {Case{0, 3, -1}, {0, 2, 1}, {0, 1, 1}, {3, 0, 1}, {1, 1, 0}})
        EXPECT_EQ(Gallery().CalculateAutoDirection(c.from, c.to), c.direction) << c.from << " to " << c.to;
    // One step right of 2 is 3, which is not ready, so the shift goes on to 0. The same gap is
    // jumped leftward, from 0 to 2.
    EXPECT_EQ(Gallery().ShiftInitializedIndex(2, 1), 0) << "past the one that is not ready";
    EXPECT_EQ(Gallery().ShiftInitializedIndex(0, -1), 2);
    // Five steps from 0 would pass the start again; the shift stops at 2, the last ready item
    // before the ring closes.
    EXPECT_EQ(Gallery().ShiftInitializedIndex(0, 5), 2) << "round the ring once at most";
    // Item units: three ready items of size one, the fourth takes no room.
    for (const auto& [index, offset, nearest, rest] : std::initializer_list<std::tuple<int, float, int, float>>{
             {0, 1.2f, 1, 0.2f}, {0, -0.7f, 2, 0.3f}, {2, 1.6f, 1, -0.4f}}) {
        // From item 0, 1.2 is 0.2 past item 1. Leftward the empty fourth place adds nothing, so
        // item 2 lies at -1 and -0.7 is 0.3 to the right of it. From item 2, items 0 and 1 lie at
        // 1 and 2, and 1.6 is 0.4 short of the latter.
        const auto [i, o] = Gallery().ToNearestIndexOffset(index, offset);
        EXPECT_EQ(i, nearest) << index << " " << offset;
        EXPECT_NEAR(o, rest, 1e-5f) << index << " " << offset;
    }

    // Without the ring the way from 0 to 3 is rightward, though it is the longer one on the ring,
    // and a shift to the left of the first item stays on it.
    Gallery().Options->UseInfiniteScroll = false;
    EXPECT_EQ(Gallery().CalculateAutoDirection(0, 3), 1) << "no ring";
    EXPECT_EQ(Gallery().ShiftInitializedIndex(0, -1), 0) << "nothing before the first";
    EXPECT_FLOAT_EQ(Gallery().ClampOffset(0, -0.5f), 0);
    EXPECT_FLOAT_EQ(Gallery().ClampOffset(1, 5), 2);
    // The ring checks at the top need this switched on, so the options are left as they were
    // found.
    Gallery().Options->UseInfiniteScroll = true;
}

// Runs once with a plain icon and once with a backdrop, because the tappable part sits in a
// different place in each: under the icon itself, or on the backdrop's own object.
TEST_F(GalleryTest, ACopyKeepsNothingOfTheOriginalsButItsOwnButtonWhichScrollsToIt) {
    for (const char* backdrop : {"", "RoundBackdrop"}) {
        SCOPED_TRACE(backdrop);
        // The options are replaced before the strip opens, since the items checked below come from
        // that opening. A new object for each pass keeps the first pass's settings out of the
        // second.
        Gallery().Options = CreateSettings<BannerGalleryOptions>();
        Gallery().Options->IconBackdropName = backdrop;
        OpenStrip();
        for (const auto& item : Gallery().Items()) {
            EXPECT_TRUE(item->IconCopy->GetComponentsInChildren<PromoIconOriginal>(true).empty());
            EXPECT_TRUE(item->IconCopy->GetComponentsInChildren<OpenUIViewPromo>(true).empty())
                << "a tap must not open another gallery";
            EXPECT_TRUE(item->BannerCopy->GetComponentsInChildren<PromoBannerOriginal>(true).empty());
            ASSERT_TRUE(item->IconWidget);
            // With a backdrop the icon hangs under the backdrop's animated part and must keep no
            // collider, or it would compete with the backdrop's button for the tap. Without one,
            // the button has to lie beneath the icon's own transform.
            if (*backdrop) {
                EXPECT_TRUE(item->IconCopy->GetComponentsInChildren<Collider>(true).empty())
                    << "the backdrop's button takes the taps";
                EXPECT_EQ(item->IconWidget->sceneObject, item->Backdrop->SceneObject);
                EXPECT_TRUE(item->IconTransform->IsChildOf(item->Backdrop->AnimationRoot()));
            } else {
                EXPECT_TRUE(item->IconWidget->transform->IsChildOf(item->IconTransform));
            }
        }
        // Goes to the button directly instead of through a touch, so this checks what the button
        // does: it scrolls the open gallery to its item.
        Gallery().Items()[1]->IconWidget->TriggerTouch();
        EXPECT_TRUE(StepUntil([] { return Gallery().CurrentIndex() == 1 && Settled(); }, 3)) << "its icon's tap";
        Gallery().Close();
    }
}

// The 8 seconds reach one period of 7 but not a second, so a case moves by one item at most.
// Leftward from 0 the ring leads to 2. A direction of 0 and a negative period both leave the
// gallery where it is.
TEST_F(GalleryTest, MovesByItselfAfterAQuietSpellUnlessSwitchedOff) {
    struct Case {
        const char* what;
        float period;
        int direction;
        int index;  // after 8 s
    };
    for (const Case& c : {Case{"to the right after 7 s", 7, 1, 1}, Case{"to the left", 7, -1, 2},
                          Case{"in no direction", 7, 0, 0}, Case{"never", -1, 1, 0}}) {
        SCOPED_TRACE(c.what);
        Gallery().Options = CreateSettings<BannerGalleryOptions>();
        Gallery().Options->AutoMovePeriod = c.period;
        Gallery().Options->AutoMoveDirection = c.direction;
        OpenStrip();
        StepSeconds(6);
        EXPECT_EQ(Gallery().CurrentIndex(), 0) << "not before the period";
        StepSeconds(2);
        EXPECT_EQ(Gallery().CurrentIndex(), c.index);
        Gallery().Close();
    }
}

using ItemsTest = PromoTest;

TEST_F(ItemsTest, ACopyIsFittedIntoItsRectangleAndANonFinitePlacementCollapsesIt) {
    const Ref<SceneObject> item = SceneObject::Create("turtlecove");
    const Ref<Transform> icon = SceneObject::Create("Icon", item->transform)->transform;
    // Twice as wide as tall, off its centre by 10: fitted at scale 2, and pushed up as far as the spare room allows.
    Rect placed = BannerGalleryItem::Display(icon, Bounds({10, 0, 0}, {50, 25, 1}), Rect(0, 0, 100, 100), {0, 30});
    // The scale is the smaller of 100 / 50 and 100 / 25, so 2, and the icon becomes 100 by 50.
    // Across, the middle at 50 less the off-centre 10 times 2 gives 30. Upwards, the spare 50
    // allows a shift of 25 from the middle, so the 30 asked for is cut and 50 + 25 gives 75.
    EXPECT_EQ(icon->LocalPosition(), Vector3(30, 75, -0.5f));
    EXPECT_EQ(icon->LocalScale(), Vector3(2, 2, 1));
    // The rectangle returned starts at the position given to the icon, not at the lower left
    // corner of the picture, and has the scaled size.
    EXPECT_EQ(placed, Rect(30, 75, 100, 50));

    // A picture without width or height has no finite scale to fit 100 units. The icon is then
    // scaled to zero, and the warning names its parent, the item, rather than the icon.
    const Bounds empty({0, 0, 0}, {0, 0, 1});
    placed = BannerGalleryItem::Display(icon, empty, Rect(0, 0, 100, 100), {});
    EXPECT_EQ(placed.width, 0);
    EXPECT_EQ(icon->LocalScale(), Vector3(0, 0, 0)) << "collapsed instead of moved";
    EXPECT_TRUE(Logged(Text::Concat("Non-finite values in BannerGalleryItem.Display(): turtlecove, ", ToString(empty),
                                    ", ", ToString(Rect(0, 0, 100, 100)), ", ", ToString(Vector2(0, 0)))));
}

using ElementsTest = PromoTest;

/// A rectangle of "SVG/Color", or of a material of that shader, under the object.
Ref<MeshRenderer> AddQuad(const Ref<SceneObject>& parent, Rect area, std::shared_ptr<Material> material) {
    // The renderer shares the material with a caller that keeps its own pointer, which lets the
    // opacity test look at the material after the element has faded.
    const Ref<MeshRenderer> renderer = SceneObject::Create("Quad", parent->transform)->AddComponent<MeshRenderer>();
    renderer->mesh = Mesh::Quad(area);
    renderer->SetMaterial(std::move(material));
    return renderer;
}

TEST_F(ElementsTest, APictureIsFittedOrStretchedIntoItsRectangleAndItsTouchAreaCoversTheWholeRectangle) {
    const Ref<SceneObject> elements = SceneObject::Create("Elements");
    const Ref<SceneObject> wide = SceneObject::Create("Wide");
    // Of this position only the depth of 7 survives: every placement below sets x and y anew and
    // leaves z as it is.
    wide->transform->SetPosition({300, 200, 7});
    // Twice as wide as tall, its origin a quarter in from the left and from the bottom.
    AddQuad(wide, Rect(-10, -5, 40, 20), Material::Create("SVG/Color"));
    wide->AddComponent<ToolKit::StandardMenus::Widgets::ButtonWidget>();
    wide->AddComponent<BoxCollider2D>()->edgeRadius = 30;
    BannerGalleryElement element(wide->transform, elements->transform);
    EXPECT_FALSE(element.Enabled()) << "elements start hidden";
    const Ref<BoxCollider2D> collider = wide->GetComponent<BoxCollider2D>();
    struct Case {
        BannerGalleryElement::ScaleMode mode;
        Vector3 position, scale;
        Vector2 offset, size;
        float radius;
    };
    using enum BannerGalleryElement::ScaleMode;
    // The picture's middle is (10, 5), and each position is the rectangle's middle less that
    // middle scaled: Fit gives 50 - 25 = 25 and 50 - 12.5 = 37.5. In the picture's units the
    // rectangle measures 40 by 40, 40 by 20 and 20 by 20. The radius is capped at the shorter
    // side, so 30, 20 and 20, and the size is what remains: 10 by 10, 20 by 0 and nothing.
    for (const Case& c : {Case{Fit, {25, 37.5f, 7}, {2.5f, 2.5f, 1}, {10, 5}, {10, 10}, 30},
                          Case{Stretch, {25, 25, 7}, {2.5f, 5, 1}, {10, 5}, {20, 0}, 20},
                          Case{Crop, {0, 25, 7}, {5, 5, 1}, {10, 5}, {0, 0}, 20}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        // The same element is placed three times over, so the result must follow from the
        // picture's own area and not build on the scale of the case before.
        element.Display(Rect(0, 0, 100, 100), c.mode);
        EXPECT_EQ(wide->transform->LocalPosition(), c.position);
        EXPECT_EQ(wide->transform->LocalScale(), c.scale);
        EXPECT_EQ(collider->offset, c.offset) << "centred on the whole rectangle";
        EXPECT_EQ(collider->size, c.size);
        EXPECT_FLOAT_EQ(collider->edgeRadius, c.radius) << "no larger than the rectangle allows";
    }
}

TEST_F(ElementsTest, OpacityGoesThroughEachRendererOwnOverridesAndLeavesTheSharedMaterials) {
    const auto coloured = Material::Create("SVG/Color");
    coloured->SetColor(Color(0.2f, 0.4f, 0.6f, 1));
    const auto faded = Material::Create("SVG/Complex/Alpha");
    // Makes sure that the shader has the property, as the checks on the second quad would
    // otherwise not exercise the fade through alpha.
    ASSERT_TRUE(faded->HasProperty(PropertyId("_Alpha")));
    const Ref<SceneObject> glow = SceneObject::Create("Glow");
    const Ref<MeshRenderer> byColour = AddQuad(glow, Rect(0, 0, 10, 10), coloured);
    const Ref<MeshRenderer> byAlpha = AddQuad(glow, Rect(0, 0, 10, 10), faded);
    BannerGalleryElement element(glow->transform, SceneObject::Create("Elements")->transform);
    element.SetOpacity(0.25f);
    EXPECT_FLOAT_EQ(element.Opacity(), 0.25f);
    // FindValue gives null for a property without an override, so the pointer is asserted before
    // it is read. The last check of the test uses that same null to show that no colour was set.
    const Vector4* colour = byColour->propertyBlock.FindValue(PropertyId("_Color"));
    ASSERT_TRUE(colour);
    EXPECT_EQ(*colour, Vector4(0.2f, 0.4f, 0.6f, 0.25f)) << "the material's colour, with the new alpha";
    EXPECT_FLOAT_EQ(coloured->GetColor(PropertyId("_Color")).a, 1) << "the shared material is untouched";
    ASSERT_TRUE(byAlpha->propertyBlock.FindValue(PropertyId("_Alpha")));
    // A single number is stored in the first component of the override's vector.
    EXPECT_FLOAT_EQ(byAlpha->propertyBlock.FindValue(PropertyId("_Alpha"))->x, 0.25f);
    EXPECT_FALSE(byAlpha->propertyBlock.FindValue(PropertyId("_Color"))) << "faded through its alpha alone";
}

using ManagerTest = SisterAppsTest;

TEST_F(ManagerTest, HandsOutAsManyIconsAsThereArePlacesAndFollowsEachViewOnce) {
    const Ref<CrossManager> manager = CrossManager::instance();
    EXPECT_FALSE(manager->GetIconCopyByIndex(0)) << "before any count";
    // The loader has all three apps' icons and banners, as after their downloads.
    manager->CrossItemLoader()->SetBundleInfos(CrossManager::CrossPromoName, en,
                                               StateProvider::CurrentState()->GetPromoTagsListForLanguage(en), false);
    for (const auto& item : manager->CrossItemLoader()->Enumerate(CrossManager::CrossPromoName, en)) {
        // Matches by the start of the object's name. Each of the three tags has an icon and a
        // banner from the fixture, so the searches below find one and their results can be
        // dereferenced.
        const auto same = [&](const auto& original) { return original->sceneObject->name.starts_with(item->AppTag()); };
        item->Icon = *std::ranges::find_if(icons, same);
        item->Banner = *std::ranges::find_if(banners, same);
    }
    ASSERT_TRUE(
        StepUntil([&] { return std::ranges::all_of(icons, [](const auto& icon) { return icon->IsReady(); }); }));
    // Two places for three apps: the number limits how many icons are handed out, while the count
    // of apps to download stays at three.
    manager->SetNumberOfPromosForLanguage(en, 2);
    int returned = 0;
    const Tracked listener;
    CrossManager::IconsReturned().Add(listener, [&] { ++returned; });
    // Counting the icons raises the event once. All the copies fetched after it, singly and
    // together, add just one more by the end of the test.
    EXPECT_EQ(manager->CountIconsForCurrentLanguage(), 2) << "two places";
    EXPECT_EQ(returned, 1);
    EXPECT_EQ(manager->GetPromosCountForCurrentLanguage(), 3) << "three apps to download";
    EXPECT_EQ(manager->FallbackLanguagePlacesCount(), 3);

    EXPECT_FALSE(manager->GetIconCopyByIndex(-1));
    // With two places, 0 and 1 are the valid indices; a third ready app does not widen the range.
    EXPECT_FALSE(manager->GetIconCopyByIndex(2)) << "only two are available";
    const Ref<PromoIconCopy> copy = manager->GetIconCopyByIndex(0);
    ASSERT_TRUE(copy);
    EXPECT_EQ(manager->GetIconCopyByIndex(0), copy) << "one copy of an original at a time";
    EXPECT_EQ(manager->iconSubscriptions.size(), 1) << "its view is followed once";
    Destroy(copy->sceneObject);
    // The manager lets go of the view within a frame of the destruction, so a step has to pass
    // before the subscriptions are looked at.
    Step();
    EXPECT_TRUE(manager->iconSubscriptions.empty()) << "and no longer once it is gone";

    const auto copies = manager->GetIconCopiesForCurrentLanguage();
    EXPECT_EQ(copies.size(), 2);
    EXPECT_EQ(returned, 2);
    // The earlier subscription is gone, so these two belong to the new copies alone.
    EXPECT_EQ(manager->iconSubscriptions.size(), 2);
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
