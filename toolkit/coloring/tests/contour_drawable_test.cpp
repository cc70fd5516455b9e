/*
 * Drives colouring zones through opening, painting, measuring, saving and closing, in an engine
 * whose frames the tests step by hand. A typical test builds a zone with the fixture, opens it
 * with SetDrawingEnabled, steps until FadeAlpha reaches 1, then paints with simulated fingers or
 * with direct stamps. MySave starts a measurement on the thread pool; its result reaches the zone
 * through TakeOverMeasurement or while frames step. The settings object is new for each test, but
 * the press blocker, the measured-speed values and the save files are reached through statics, so
 * the tests that touch those put them back or clear them.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <future>
#include <mutex>
#include <thread>

#include "engine/base/files.h"
#include "engine/base/thread_pool.h"
#include "engine/base/time.h"
#include "engine/input/feed.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/gpu/device.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/texture.h"
#include "engine/scene/frame.h"
#include "engine/testing/engine_test.h"
#include "engine/testing/heap_in_use.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/module.h"
#include "toolkit/coloring/painting.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/screen/screen_utilities.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/legacy/input/mouse_emulator.h"

namespace Zelk::ToolKit::Coloring {
namespace {

/// A square zone of 200 units under a camera that shows 600 units tall, with the colouring settings.
struct ContourDrawableTest : EngineTest {
    // Made anew with the fixture for each test, so a test may change its values in place without
    // putting them back.
    Ref<ContourAnalyzisSettings> settings;

    ContourDrawableTest() {
        RegisterTypes();
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        // The orthographic size is half the height seen, so 300 shows y from -300 to 300. The
        // zone's quad from -100 to 100 fits well inside, with room for presses beside it.
        camera->orthographicSize = 300;
        camera->farClipPlane = 5000;
        eye->transform->SetPosition({0, 0, -1000});
        settings = SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
        InputMT::Instance();
        // Kept short so that the one-second limits of the StepUntil calls suffice: a fade takes
        // 0.2 s, and acceptance comes 0.5 s after the last press.
        settings->ZoneFadeDuration = 0.2f;
        settings->DelayBeforeAccept = 0.5f;
    }
    // The blocker is static and outlives the fixture. Clearing it here also covers a test that
    // ends early on a failed ASSERT, which would otherwise block the presses of the tests after
    // it.
    ~ContourDrawableTest() override { ContourDrawable::PressBlocker() = nullptr; }

    // Two zones made with the same path share the same save file, which is how a later zone finds
    // the painting of an earlier one. The object is named HEAD whatever the path.
    static Ref<ContourDrawable> Zone(const std::string& path = "cat/HEAD") {
        const Ref<SceneObject> object = SceneObject::Create("HEAD");
        object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-100, -100, 200, 200));
        const Ref<ContourDrawable> zone = object->AddComponent<ContourDrawable>();
        // Set before the step, so the component's first frame already finds its path.
        zone->deriv_info.SrcPath = path;
        Step();
        return zone;
    }

    /// A zone opened for painting, faded in, with a red dab and a translucent blue one.
    static Ref<ContourDrawable> DabbedZone() {
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        // EXPECT and not ASSERT, since gtest's ASSERT macros return without a value and so do not
        // compile in a function that returns one.
        EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        zone->MyDraw(100, 100, Color32(255, 0, 0, 255), 0);
        zone->MyDraw(60, 140, Color32(0, 0, 255, 128), 0);
        return zone;
    }

    /// Strokes to and fro over the zone's middle, in rows.
    static void Scribble(float reach = 110) {
        // One press for the whole scribble: the finger goes down once, runs along each row from
        // left to right and slides back to the left for the next. With the default reach the rows
        // lie at -110, -98 and so on up to 106, past the zone's edges at 100; with a reach of 20
        // there are four, at -20, -8, 4 and 16.
        Fingers::Down(Fingers::ScreenPoint(Vector3(-reach, -reach, 0)));
        for (float y = -reach; y <= reach; y += 12) {
            Fingers::Slide(Fingers::ScreenPoint(Vector3(-reach, y, 0)), 0.3f);
            Fingers::Slide(Fingers::ScreenPoint(Vector3(reach, y, 0)), 1.0f);
        }
        Fingers::Up();
    }
};

// Follows one zone from a small scribble, too little to be accepted, to a full one that is
// accepted once the delay has run out.
TEST_F(ContourDrawableTest, AFingerColoursTheZoneUntilItIsAccepted) {
    const Ref<ContourDrawable> zone = Zone();
    ASSERT_TRUE(zone->HasTemplate());
    int started = 0;
    // The event is static, shared by all zones; the handler is registered under this zone as its
    // owner.
    ContourDrawable::OnStartDrawDetail().Add(Owner(zone.Get()), [&](ContourDrawable&) { ++started; });
    zone->SetDrawingEnabled(true);
    zone->SetDrawingEnabled(true);
    EXPECT_EQ(started, 1) << "setting the same value raises nothing";
    EXPECT_TRUE(StepUntil([&] { return zone->IsLiving(); }, 1));
    EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));

    // Rows within 20 units of the middle leave most of the zone bare. The bounds below are wide
    // because the share reached also depends on the brush's width.
    Scribble(20);
    EXPECT_TRUE(StepUntil([&] { return zone->CompletenessIsCalculated; }, 1));
    EXPECT_GT(zone->Completeness, 0.1f);
    EXPECT_LT(zone->Completeness, 0.6f);
    EXPECT_FALSE(zone->IsComplete);

    Scribble();
    EXPECT_TRUE(StepUntil([&] { return zone->CompletenessIsCalculated; }, 1));
    EXPECT_GE(zone->Completeness, settings->SufficientCompleteness);
    // StepUntil stops as soon as the measurement is in, when the finger has been up for less than
    // the 0.5 s of DelayBeforeAccept. The share is already sufficient, so only the delay holds
    // acceptance back.
    EXPECT_FALSE(zone->IsComplete) << "not before the delay after the last press";
    EXPECT_TRUE(StepUntil([&] { return zone->IsComplete; }, 1));
    // The strokes had a single colour, so the average has to be that colour exactly. The alpha is
    // 255 whatever the marker's own alpha.
    EXPECT_EQ(zone->AverageColor(),
              Color32(settings->MarkerColor.r, settings->MarkerColor.g, settings->MarkerColor.b, 255));
}

TEST_F(ContourDrawableTest, AZoneIsAcceptedAboveOneShareAndReopenedBelowAnother) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    Step();
    zone->StartProcessingThread();
    const auto job = zone->processingState;
    ASSERT_TRUE(job);
    // A second start keeps the job that is there, while MySave below puts a new one in its place,
    // as it has to measure the paint as it now stands.
    zone->StartProcessingThread();
    EXPECT_EQ(zone->processingState, job) << "a job that was not stopped blocks a new one";
    zone->MySave();
    EXPECT_NE(zone->processingState, job);
    // Ends the real measurement before the counts are set by hand, so that the cases below rest on
    // the hand-set figures alone.
    zone->StopProcessingThread();

    settings->SufficientCompleteness = 0.9f;
    settings->ResetCompletenessAt = 0.5f;
    auto totals = std::make_shared<LegacyDrawing::ContourMetadata>();
    // The two totals differ to show which one divides: 95 reached gives 95 / 100 = 0.95, where the
    // larger total would give 0.475.
    totals->TotalCount = 100;
    totals->TotalWeight = 200;
    zone->deriv_info.metadata = totals;
    // One call of CompletenessStep: the count reached, whether the last press was just now, the
    // state before, then the expected state and the expected NextOnComplete.
    struct Case {
        int reached;
        bool touchedNow, wasComplete, complete, next;
    };
    // With the bounds at 0.9 and 0.5: 0.95 is accepted, but not while the press is fresh. Exactly
    // 0.9 is not enough, since the share must exceed the bound. At 0.7, between the bounds, the
    // zone keeps the state it had, so small changes do not flip it. At 0.3 a complete zone is
    // reopened and NextOnComplete is raised.
    const Case cases[] = {
        {95, false, false, true, false}, {95, true, false, false, false},  {90, false, false, false, false},
        {70, false, true, true, false},  {70, false, false, false, false}, {30, false, true, false, true},
    };
    for (const Case& c : cases) {
        zone->ContourCount = zone->ContourWeight = c.reached;
        zone->IsComplete = c.wasComplete;
        // Cleared before each case, so that a value left by the one before cannot pass for a
        // result.
        zone->NextOnComplete = false;
        // Either this very moment or 2 * 0.5 = 1 s ago, well past the delay.
        zone->TimeSinceMousePress = c.touchedNow ? Time::Now() : Time::Now() - 2 * settings->DelayBeforeAccept;
        zone->CompletenessStep();
        EXPECT_FLOAT_EQ(zone->Completeness, static_cast<float>(c.reached) / 100) << "the count over the smaller total";
        EXPECT_EQ(zone->IsComplete, c.complete) << c.reached << (c.touchedNow ? " touched" : "");
        EXPECT_EQ(zone->NextOnComplete, c.next) << c.reached;
    }
}

// The job reads the tiles' own grids: more paint waits for it to end, even when it has yet to begin behind other work
// of the pool, and so does a reset, which would hand the grids back to the pool for other canvases to paint.
TEST_F(ContourDrawableTest, AMeasurementUnderWayKeepsToThePaintItStartedWithThroughMorePaintAndAReset) {
    // Both rounds expect the same result. With the workers free the job may already be running or
    // done when more paint comes; with them held it is likely to be still queued.
    for (const bool held : {false, true}) {
        SCOPED_TRACE(held ? "the workers held" : "the workers free");
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
        zone->MyDraw(100, 100, Color32(255, 0, 0, 255), 0);
        std::promise<void> release;
        const std::shared_future<void> released = release.get_future().share();
        if (held) {
            // Eight waiting jobs take up to eight workers, so the measurement queued after them
            // has to wait its turn. Each job copies the shared future and so depends on no local
            // of this loop.
            for (int i = 0; i < 8; ++i) ThreadPool::Queue([released] { released.wait(); });
        }
        zone->MySave();
        // A reference of the test's own: the job's sums are read below, after the zone has been
        // reset.
        const auto job = zone->processingState;
        ASSERT_TRUE(job);
        // A second thread has to do the release, because MyDraw below makes this thread wait for
        // the job, which in turn waits behind the held workers. Releasing from this thread after
        // MyDraw would hang. The 100 ms let MyDraw get to its wait first.
        std::thread releasing([&release, held] {
            if (held) std::this_thread::sleep_for(std::chrono::milliseconds(100));
            release.set_value();
        });
        // Blue on the very spot of the red dab, so blue in the job's sums can only mean that the
        // job saw paint added after it began.
        zone->MyDraw(100, 100, Color32(0, 0, 255, 255), 0);
        zone->ResetDrawable();
        EXPECT_FALSE(zone->Canvas()) << "the canvas and the painting are gone";
        // Joined before the promise it refers to goes out of scope; a std::thread destroyed while
        // joinable also terminates the program.
        releasing.join();
        // The sums are written on a worker, so they are read only after the pool has run dry.
        ThreadPool::WaitUntilIdle();
        ASSERT_TRUE(job->done) << "a reset does not stop the job";
        EXPECT_GT(job->sumRA, 0);
        EXPECT_EQ(job->sumBA, 0) << "paint added after the start waits for the next measurement";
        EXPECT_EQ(zone->processingState, job) << "and the finished job still blocks a new start";
        // Destroyed, with a frame to carry it out, before the next round builds its own zone with
        // the same name and path.
        Destroy(zone->sceneObject);
        Step();
    }
}

TEST_F(ContourDrawableTest, TheTakeOverWaitsForItsOwnMeasurementAloneNotForOtherWorkOfThePool) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    zone->MyDraw(100, 100, Color32(255, 0, 0, 255), 0);
    // Other work, as a bundle being unpacked, that ends only when released or after a few seconds.
    struct Other {
        // Guards both flags while the job may still run. The test reads timedOut without it at the
        // end, which is sound because the pool is idle by then.
        std::mutex mutex;
        std::condition_variable changed;
        bool released = false;
        bool timedOut = false;
    };
    // Shared with the job, so the state lives for as long as either of them needs it.
    const auto other = std::make_shared<Other>();
    ThreadPool::Queue([other] {
        std::unique_lock lock(other->mutex);
        // wait_for with a predicate returns the predicate's last value, so timedOut becomes true
        // only if three seconds pass with released still false. The limit turns a take-over that
        // waits for the whole pool into a failed check instead of a hang.
        other->timedOut = !other->changed.wait_for(lock, std::chrono::seconds(3), [&] { return other->released; });
    });
    zone->MySave();
    // Has to finish while the other job still blocks. If it waited for an idle pool, it would come
    // back only after the three seconds, and timedOut would tell.
    zone->TakeOverMeasurement(false);
    EXPECT_TRUE(zone->CompletenessIsCalculated);
    EXPECT_GT(zone->ContourCount, 0);
    {
        // The flag is set under the lock, so the change cannot slip in between the job's check of
        // the predicate and its going to sleep, which would lose the wake-up.
        const std::scoped_lock lock(other->mutex);
        other->released = true;
    }
    other->changed.notify_all();
    ThreadPool::WaitUntilIdle();
    EXPECT_FALSE(other->timedOut) << "the take-over waited for the other work";
}

// A zone left while it opens, its bake made on a worker, waiting behind other jobs or under way, lets the bake go
// and shows its template; opened again, it opens as ever.
TEST_F(ContourDrawableTest, AZoneLeftWhileItOpensLetsItsBakeGoAndOpensAgainAsEver) {
    // The three ways out, each tried with the workers free and held: six rounds in all.
    enum class Leave { Disable, Reset, Destroy };
    for (const bool held : {false, true}) {
        for (const Leave leave : {Leave::Disable, Leave::Reset, Leave::Destroy}) {
            SCOPED_TRACE(testing::Message() << "workers held " << held << ", left by " << static_cast<int>(leave));
            std::promise<void> release;
            const std::shared_future<void> released = release.get_future().share();
            if (held) {
                // Queued before the zone is opened, so that the bake lines up behind these jobs.
                for (int i = 0; i < 8; ++i) ThreadPool::Queue([released] { released.wait(); });
            }
            const Ref<ContourDrawable> zone = Zone();
            // The material shown before opening, kept to tell that the zone has gone back to
            // exactly this one and not to a like copy.
            const auto shown = zone->ZoneRenderer()->materials.front();
            zone->SetDrawingEnabled(true);
            EXPECT_TRUE(zone->Opening());
            // One frame on, the zone is still opening, so the leaving below falls in the middle of
            // it.
            Step();
            if (leave == Leave::Disable) zone->SetDrawingEnabled(false);
            if (leave == Leave::Reset) zone->ResetDrawable();
            if (leave == Leave::Destroy) {
                Destroy(zone->sceneObject);
            } else {
                EXPECT_FALSE(zone->Opening());
            }
            // Steps past the number of frames an opening may take. A zone that had not let its
            // bake go would have had its chance to take it and come alive here.
            Step(ContourDrawable::OpeningFrames + 1);
            // Also done when no worker is held; nothing waits on the future then, so it changes
            // nothing.
            release.set_value();
            // A bake still queued or running ends here, so the checks below also cover one that
            // finishes after the zone was left.
            ThreadPool::WaitUntilIdle();
            // Nothing is left to look at: the other two ways leave a zone that can be opened
            // again.
            if (leave == Leave::Destroy) continue;
            EXPECT_FALSE(zone->IsLiving());
            EXPECT_FALSE(zone->HoldsMask()) << "nothing of the bake is taken";
            EXPECT_EQ(zone->ZoneRenderer()->materials.front(), shown) << "the zone shows its template";
            zone->SetDrawingEnabled(true);
            EXPECT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
            EXPECT_TRUE(zone->HoldsMask());
            Destroy(zone->sceneObject);
            Step();
        }
    }
}

TEST_F(ContourDrawableTest, TheTakeOverLaysTheMeasuredTilesIntoThePaintingAndTheJobCopiesNoTile) {
    const Ref<ContourDrawable> zone = DabbedZone();
    // A copy, because the take-over writes into the painting itself; the pixels under no tile are
    // compared with it.
    const Pixmap<Color32> before = zone->PaintingPixmap()->Copy();
    double grids = 0;
    // Four bytes a pixel divided by 2^20 gives megabytes, to be set against the growth of
    // HeapInUse below.
    for (const auto& [key, tile] : *zone->Canvas()->Tiles)
        grids += static_cast<double>(tile->pixmap->Count()) * 4 / (1 << 20);
    ASSERT_GT(grids, 0);
    const double heap = HeapInUse();
    zone->MySave();
    // Copying the grids would grow the heap by about their whole size. A quarter of it leaves room
    // for the job's own state and still catches a copy.
    EXPECT_LT(HeapInUse() - heap, grids / 4) << "the job reads the tiles' grids in place";
    const auto job = zone->processingState;
    ASSERT_TRUE(job);
    zone->TakeOverMeasurement(false);
    ASSERT_TRUE(zone->CompletenessIsCalculated);
    EXPECT_TRUE(job->tiles.empty()) << "and lets go of them once taken over";

    // Every pixel of the painting is that of the tile over it, clipped to the mask, or as it was where none lies.
    const Pixmap<Color32>& painting = *zone->PaintingPixmap();
    const Pixmap<Color32>& mask = *zone->MaskPixmap();
    const auto& tiles = *zone->Canvas()->Tiles;
    // Tiles are laid one pixel less than their size apart, so neighbours share a border row or
    // column.
    const int step = zone->Canvas()->TileSize - 1;
    int painted = 0, mismatched = 0;
    for (int y = 0; y < painting.Height(); ++y) {
        for (int x = 0; x < painting.Width(); ++x) {
            Color32 expected = before(x, y);
            for (const auto& [key, tile] : tiles) {
                // From a painting pixel to a column of the tile. With a tile size of 65 the step
                // is 64: x = 127 gives 128 - 64 = 64, the last column of tile 1, and 128 - 128 =
                // 0, the first of tile 2. Both cover it, and the later in the loop sets the
                // expected value, so the two must agree on the border for the check to hold.
                const int px = x + 1 - key.X * step;
                const int py = y + 1 - key.Y * step;
                if (!tile->pixmap->Inside(px, py)) continue;
                const Color32 c = (*tile->pixmap)(px, py);
                // The colour is the tile's own and the alpha the smaller of the tile's and the
                // mask's green: 128 under a green of 255 stays 128, under a green of 40 it becomes
                // 40.
                expected = Color32(c.r, c.g, c.b, std::min(c.a, mask(x, y).g));
            }
            painted += painting(x, y).a > 0;
            mismatched += painting(x, y) != expected;
        }
    }
    // Without this an empty painting over empty tiles would match as well and prove nothing.
    EXPECT_GT(painted, 100);
    EXPECT_EQ(mismatched, 0);
}

// A larger value means a coarser picture. Checks the two ways of working it out, then which one is
// used and how its result is bounded and kept.
TEST_F(ContourDrawableTest, TheSpatialResolutionFollowsTheDensityOrTheMeasuredSpeed) {
    const Ref<ContourDrawable> zone = Zone();
    settings->SpatialResolution = 1.5f;
    settings->SpatialResolutionMin = 0.1f;
    settings->SpatialResolutionMax = 5;
    zone->SpatialResolution = 2;
    const float device = PlatformUtils::PixelsPerCm();
    ASSERT_GT(device, 0);
    // Without a measure: the two multipliers, coarser on a screen denser than the density asked for.
    const std::pair<float, float> byDensity[] = {{-1, 3}, {0, 3}, {device / 2, 6}, {device * 2, 3}};
    // The base is 1.5 * 2 = 3, from the settings and the zone. An override of zero or less counts
    // as none. Asking for half the device's density doubles it to 6; asking for twice the density
    // would halve it, but it never drops below 3.
    for (const auto& [density, expected] : byDensity) {
        zone->deriv_info.PixelsPerCmOverride = density;
        EXPECT_NEAR(zone->CalcSpatialResolution_Old(*settings), expected, 1e-4f) << density;
    }
    // With a measure: never finer than measured, and coarser for a zone larger than the pixels that bake in time.
    int w = 0, h = 0;
    float scaledW = 0, scaledH = 0;
    // Taken at a resolution of 1, this gives the full pixel count to which the limits below are
    // set in proportion.
    zone->CalcRequiredTextureSize(w, h, scaledW, scaledH, 1);
    const float pixels = static_cast<float>(w) * static_cast<float>(h);
    ASSERT_GT(pixels, 100);
    ContourAnalyzisSettings::AutoSpatialResolution() = 1.2f;
    const std::pair<float, float> bySpeed[] = {{pixels / 4, 8}, {pixels * 10, 2.4f}};
    // The larger of the measured 1.2 and the ratio of the zone's pixels to the limit, times the
    // zone's own 2. With a quarter of the pixels allowed the ratio is 4 and gives 8; with ten
    // times as many it is 0.1, so 1.2 holds and gives 2.4.
    for (const auto& [most, expected] : bySpeed) {
        ContourAnalyzisSettings::MaxBakingPixels() = most;
        EXPECT_NEAR(zone->CalcSpatialResolution_Auto(*settings), expected, 1e-4f) << most;
    }
    ContourAnalyzisSettings::PerformanceMeasured() = true;
    ContourAnalyzisSettings::MaxBakingPixels() = pixels / 4;
    // A negative value stands for not yet worked out and makes the next call compute it. That
    // yields 8 here, which SpatialResolutionMax cuts to 5.
    zone->_FinalSpatialResolution = -1;
    EXPECT_FLOAT_EQ(zone->FinalSpatialResolution(), 5) << "within the settings' bounds";
    ContourAnalyzisSettings::MaxBakingPixels() = pixels * 10;
    // With the limit raised, a fresh calculation would give 2.4, so a 5 after the reset shows that
    // the first result is kept.
    zone->ResetDrawable();
    EXPECT_FLOAT_EQ(zone->FinalSpatialResolution(), 5) << "worked out once, whatever comes after";
    // These three are static and would carry over into the tests that follow.
    ContourAnalyzisSettings::PerformanceMeasured() = false;
    ContourAnalyzisSettings::AutoSpatialResolution() = 1;
    ContourAnalyzisSettings::MaxBakingPixels() = 0;
}

TEST_F(ContourDrawableTest, APressBegunOnTheInterfaceOrBesideTheZoneNeverPaints) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    // Longer than the 0.2 s fade, so the zone is open and an absence of tiles cannot come from its
    // still opening.
    StepSeconds(0.3f);
    // Claims a press at any point, as if the interface covered the whole screen.
    ContourDrawable::PressBlocker() = [](Vector2) { return true; };
    Scribble();
    EXPECT_TRUE(zone->Canvas()->Tiles->empty());
    ContourDrawable::PressBlocker() = nullptr;
    // At x = -250 the press is 150 units left of the zone's edge, and the slide runs straight up
    // beside it.
    Fingers::Down(Fingers::ScreenPoint(Vector3(-250, 0, 0)));
    Fingers::Slide(Fingers::ScreenPoint(Vector3(-250, 250, 0)), 0.3f);
    Fingers::Up();
    EXPECT_TRUE(zone->Canvas()->Tiles->empty());
    settings->MarkerIsEraser = true;
    Scribble();
    EXPECT_TRUE(zone->Canvas()->Tiles->empty()) << "the eraser takes nothing where nothing was painted";
    settings->MarkerIsEraser = false;
    // The counter-check: the same scribble does paint once nothing stands in its way, so the empty
    // canvases above were not due to strokes that never arrived.
    Scribble();
    EXPECT_FALSE(zone->Canvas()->Tiles->empty());
}

TEST_F(ContourDrawableTest, ThePointerIsCastAlongTheDepthOntoTheCanvasAndItsButtonsGiveTheMode) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    Step();
    const Ref<MouseEmulator> mouse = MouseEmulator::Instance();
    // The test sets position and buttons by hand from here on; the flag is put back at the end.
    mouse->UserInput = false;
    // Begins from a known point of the canvas and goes to the world, so that CalculateMouse has to
    // come back to 30 and 40. The cases replace only the depth, which must not move the point.
    const Vector3 centre = zone->canvas_coodrsys()->transform->LocalToWorld().MultiplyPoint(Vector3(30, 40, 0));
    struct Case {
        float z;
        bool button0, button1;
        int mode;
    };
    // The mode is 1 for the first button alone, -1 for the second alone, and 0 when both or
    // neither are down, as the two cancel out.
    const Case cases[] = {
        {-100, true, false, 1},  {-100, false, true, -1}, {-100, true, true, 0},
        {-100, false, false, 0}, {0, true, false, 1},  // on the zone's own plane, where the hint hand drives it
    };
    for (const Case& c : cases) {
        mouse->SetPos(Vector3(centre.x, centre.y, c.z));
        mouse->SetButton(0, c.button0);
        mouse->SetButton(1, c.button1);
        Vector3 at;
        // A value that no case expects, so a call that leaves the mode untouched fails.
        int mode = 7;
        zone->CalculateMouse(at, mode);
        EXPECT_EQ(mode, c.mode) << c.z << " " << c.button0 << c.button1;
        EXPECT_NEAR(at.x, 30, 1e-3f);
        EXPECT_NEAR(at.y, 40, 1e-3f);
    }
    mouse->SetButton(0, false);
    mouse->SetButton(1, false);
    mouse->UserInput = true;
}

TEST_F(ContourDrawableTest, TheStampsOfAStrokeAreReportedAndReplayAlike) {
    // Declared before the zone because the handlers below append to them by reference.
    std::vector<ContourDrawable::PainterDrawEventArgs> drawn, erased;
    const Ref<ContourDrawable> zone = Zone("cat/HEAD");
    ContourDrawable::OnPainterDraw().Add(Owner(zone.Get()),
                                         [&](ContourDrawable&, const auto& args) { drawn.push_back(args); });
    ContourDrawable::OnPainterErase().Add(Owner(zone.Get()),
                                          [&](ContourDrawable&, const auto& args) { erased.push_back(args); });
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    // Stays within the zone, whose edges are at 100.
    Scribble(60);
    ASSERT_GT(drawn.size(), 3u);
    EXPECT_TRUE(erased.empty());
    const auto& brushes = settings->MarkerBrushPreset().GetBrushCollection(zone.Get()).brushes;
    // Each report names its brush by index into the collection, and its colour has to be the one
    // that brush holds.
    for (const auto& args : drawn) {
        EXPECT_EQ(args.brushColor, brushes[static_cast<std::size_t>(args.brushId)]->BrushColor());
    }
    EXPECT_EQ(drawn.front().brushColor.r, settings->MarkerColor.r);

    // The stamps, replayed on a zone of the same shape elsewhere, paint the same tiles.
    const Ref<ContourDrawable> copy = Zone("cat/COPY");
    // Out of reach of the fingers, which work in the camera's view around the origin. The erasing
    // scribble later touches the first zone alone, and the copy changes only by the replay.
    copy->sceneObject->transform->SetPosition({5000, 0, 0});
    copy->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return copy->FadeAlpha >= 1; }, 1));
    for (const auto& args : drawn) copy->MyDraw(args.x, args.y, args.brushColor, args.brushId);
    // Tells each tile by its key and its number of pixels with any paint. Tiles without paint are
    // left out, so one that was made but stayed blank, or was wiped bare, does not set two zones
    // apart.
    const auto painted = [](const ContourDrawable& z) {
        std::vector<std::pair<Int2D, int>> tiles;
        for (const auto& [key, tile] : *z.Canvas()->Tiles) {
            int count = 0;
            for (const Color32 c : tile->pixmap->Pixels()) count += c.a != 0;
            if (count > 0) tiles.emplace_back(key, count);
        }
        return tiles;
    };
    ASSERT_FALSE(painted(*zone).empty());
    EXPECT_EQ(painted(*copy), painted(*zone));

    settings->MarkerIsEraser = true;
    Scribble(60);
    ASSERT_FALSE(erased.empty());
    EXPECT_EQ(erased.front().brushColor, Color32()) << "an erasing stamp has no colour";
    // Taken just before the stamp with an unknown brush, to show that such a stamp is ignored and
    // does not fall back on another brush.
    const auto before = painted(*copy);
    copy->MyDraw(0, 0, Color32(0, 0, 255, 255), 99);
    EXPECT_EQ(painted(*copy), before) << "a brush that is not there stamps nothing";
    // Starts from equal paint and repeats the same erasing stamps, so the two have to end up equal
    // again.
    for (const auto& args : erased) copy->MyDrawEraser(args.x, args.y, args.brushId);
    EXPECT_EQ(painted(*copy), painted(*zone));
    settings->MarkerIsEraser = false;
}

TEST_F(ContourDrawableTest, TheDebugViewOutlinesEveryTile) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    StepSeconds(1.2f);
    zone->MyDraw(20, 20, Color32(255, 0, 0, 255), 0);
    ASSERT_FALSE(zone->Canvas()->Tiles->empty());
    // Turned on after the tile was made: the next frame must give outlines to the tiles already
    // there.
    settings->DebugTiles = true;
    Step();
    for (const auto& [key, tile] : *zone->Canvas()->Tiles) {
        const Ref<LineRenderer> outline = tile->tfm->object->GetComponent<LineRenderer>();
        ASSERT_TRUE(outline);
        // Four corners and the first one again, which closes the line.
        EXPECT_EQ(outline->PositionCount(), 5) << "the quad's corners, closed";
        EXPECT_EQ(outline->GetPosition(4), outline->GetPosition(0));
        EXPECT_EQ(outline->Enabled(), tile->tfm->renderer->Enabled());
    }
}

// A zone's save makes its bytes on the workers: kept in the very frame the drawing ends, or when the zone goes at once,
// the painting is the one kept after a few frames, to the byte. No frame steps while the app is away, so a save is
// written as the app pauses.
TEST_F(ContourDrawableTest, APaintingKeptOrLeftTheMomentItIsSavedIsKeptWhole) {
    settings->MarkerColor = Color32(200, 40, 60, 255);
    // What happens right after the fade-out: a few frames pass, the painting is kept at once, the
    // zone is destroyed, or the app pauses.
    enum class Then { Wait, Keep, Leave, Pause };
    // Plays one whole painting with the given ending and returns the bytes of the final save. The
    // zone, colour and automatic painting are the same each time, so the results can be compared
    // byte for byte.
    const auto kept = [&](Then then) {
        // Drops what an earlier run may have left in the temporary folder, so that MakeFinal finds
        // only the save of this run.
        ContourDrawable::TemporarySaves_Clear();
        const Ref<ContourDrawable> zone = Zone();
        zone->SetDrawingEnabled(true);
        StepSeconds(0.3f);
        zone->AutoWin();
        zone->SetDrawingEnabled(false);
        // The save belongs to the end of the drawing, so the endings below start only once the
        // zone has stopped living.
        EXPECT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
        const auto saved = zone->UserPaintingSavePath(ContourDrawable::SavePath_Final);
        if (then == Then::Wait) Step(5);
        if (then == Then::Pause) {
            const auto temporary = zone->UserPaintingSavePath(ContourDrawable::SavePath_Temporary);
            // Flushed before looking, so that a missing file means the write was not yet asked for
            // and not merely that it was still queued.
            Files::Flush();
            EXPECT_FALSE(Files::Exists(temporary)) << "the bytes are still being made";
            Application::SetPaused(true);
            Files::Flush();
            EXPECT_TRUE(Files::Exists(temporary)) << "written as the app pauses";
            Application::SetPaused(false);
        }
        if (then == Then::Leave) {
            // No frame has stepped since the drawing ended, so the save must outlive the zone it
            // came from.
            Destroy(zone->sceneObject);
            Step();
        }
        // When the painting is kept at once, its bytes may still be on the workers; this call has
        // to wait for them and not pass over the save.
        ContourDrawable::TemporarySaves_MakeFinal();
        const auto bytes = Files::ReadBytes(saved);
        EXPECT_TRUE(bytes);
        if (then != Then::Leave) Destroy(zone->sceneObject);
        Step();
        // A missing file gives empty bytes, which then fail the comparison with the run that
        // waited.
        return bytes ? *bytes : Bytes();
    };
    const auto waited = kept(Then::Wait);
    // Makes sure the reference is a real painting; otherwise four empty results would agree with
    // one another.
    EXPECT_TRUE(ReadPainting(waited));
    EXPECT_EQ(kept(Then::Keep), waited);
    EXPECT_EQ(kept(Then::Leave), waited);
    EXPECT_EQ(kept(Then::Pause), waited);
}

TEST_F(ContourDrawableTest, APaintingIsKeptWhenTheDrawingEndsAndComesBackInTheNextRun) {
    ContourDrawable::TemporarySaves_Clear();
    settings->MarkerColor = Color32(30, 200, 60, 255);
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    StepSeconds(0.3f);
    zone->AutoWin();
    zone->SetDrawingEnabled(false);
    EXPECT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1)) << "the fade-out ends the drawing";
    const auto temporary = zone->UserPaintingSavePath(ContourDrawable::SavePath_Temporary);
    EXPECT_TRUE(StepUntil([&] { return Files::Exists(temporary); }, 1)) << "its bytes are made, then written";
    const auto saved = zone->UserPaintingSavePath(ContourDrawable::SavePath_Final);
    EXPECT_FALSE(Files::Exists(saved)) << "only the end of the drawing keeps it";
    // The save moves from the temporary place to the final one: afterwards the one exists and the
    // other does not.
    ContourDrawable::TemporarySaves_MakeFinal();
    EXPECT_TRUE(Files::Exists(saved));
    EXPECT_FALSE(Files::Exists(temporary));

    // A second zone with the same path stands in for the next run: it finds the save by its path,
    // having shared nothing else with the first.
    const Ref<ContourDrawable> again = Zone();
    again->ForceLoadUserPainting();
    EXPECT_TRUE(again->UserPaintingExists());
    EXPECT_TRUE(again->LoadedUserData());
    // One step either way leaves room for rounding in the average.
    EXPECT_NEAR(again->AverageColor().r, 30, 1);
    EXPECT_NEAR(again->AverageColor().g, 200, 1);
    EXPECT_FALSE(again->PaintingTexture->IsReadable()) << "a kept painting is shown from the device alone";
    const auto bytes = Files::ReadBytes(saved);
    ASSERT_TRUE(bytes);
    const auto kept = ReadPainting(*bytes);
    ASSERT_TRUE(kept);
    EXPECT_EQ(again->PaintingTextureSize(), kept->picture.Size());
    // Counts pixels that are clearly green, near the marker's 30, 200, 60. Wide bounds are enough
    // to tell paint from an empty or wrongly coloured picture.
    int green = 0;
    for (const Color32 c : kept->picture.Pixels()) green += c.g > 150 && c.r < 100;
    EXPECT_GT(green, kept->picture.Count() / 4) << "the picture holds the paint";
    again->ResetDrawable();
    EXPECT_FALSE(again->UserPaintingExists());
    EXPECT_EQ(again->AverageColor(), Color32(0, 0, 0, 255)) << "a reset zone reads opaque black";
}

TEST_F(ContourDrawableTest, ADamagedPaintingIsSetAsideAndTheZoneStartsEmpty) {
    const Ref<ContourDrawable> zone = Zone("dog/TAIL");
    const auto saved = zone->UserPaintingSavePath(ContourDrawable::SavePath_Final);
    // The file is planted by hand, so its folder may not exist yet.
    std::filesystem::create_directories(saved.parent_path());
    const std::uint8_t damage[] = {1, 0, 0, 0, 5, 0, 0, 0};  // a tile size of 1
    ASSERT_TRUE(Files::Save(saved, damage));
    zone->ForceLoadUserPainting();
    EXPECT_FALSE(zone->UserPaintingExists());
    EXPECT_FALSE(zone->LoadedUserData());
    // The damaged file is gone from the place where saves are looked for, so the next load does
    // not meet it again.
    EXPECT_FALSE(Files::Exists(saved));
}

TEST_F(ContourDrawableTest, ThePaintingPathNeverLeavesTheSaveFolder) {
    // Two steps up would climb out of the save folder if the path were joined to it as it stands.
    const Ref<ContourDrawable> zone = Zone("../../outside/HEAD");
    const auto path = zone->UserPaintingSavePath(ContourDrawable::SavePath_Final);
    const auto root = Files::ProfileFolder() / ContourDrawable::SavePath_Final;
    // A path relative to the root begins with two dots exactly when it lies outside that root.
    EXPECT_EQ(std::filesystem::relative(path, root).string().substr(0, 2) == "..", false) << path;
    EXPECT_EQ(path.filename(), "HEAD.painting");
}

TEST_F(ContourDrawableTest, TheOrderOfTheHintPathsIsReadNumberByNumber) {
    const Ref<ContourDrawable> zone = Zone();
    auto metadata = std::make_shared<LegacyDrawing::ContourMetadata>();
    // Three paths, so the numbers accepted are 1 to 3, with a sign for the direction.
    metadata->PaintPaths = std::vector<LegacyDrawing::PaintPath>(3);
    zone->deriv_info.metadata = metadata;
    // Each minus turns the sign, so two cancel out, while a plus changes nothing. Numbers outside
    // 1 to 3 are dropped and the rest kept. Digits in a row form one number: 12 is twelve and out
    // of range, not 1 followed by 2.
    const std::pair<const char*, std::vector<int>> cases[] = {
        {"1,-2, 3", {1, -2, 3}}, {"--2", {2}}, {"-+2", {-2}}, {"0 1 9 3", {1, 3}}, {"", {}}, {"12", {}},
    };
    for (const auto& [order, expected] : cases) {
        zone->PaintPath_Order = order;
        EXPECT_EQ(zone->PaintPath_Indices(), expected) << order;
    }
}

TEST(TrajectorySmootherTest, ItHandsOutEachIntegerPointOnce) {
    ContourDrawable::TrajectorySmoother smoother(0.1f);
    std::vector<std::pair<Int2D, bool>> points;
    const auto take = [&](Int2D p, bool first) { points.emplace_back(p, first); };
    // Rounded to the nearest integers, 3.4 and 5.6 give 3 and 6, and the depth is ignored. The
    // first point is handed out at once and marked as the first.
    smoother.NewPoint(Vector3(3.4f, 5.6f, 9), 1, take, true);
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0], std::pair(Int2D(3, 6), true));
    // 3.2 and 5.8, and then 3.3 and 5.7, round to the same 3 and 6, so nothing new is handed out.
    smoother.NewPoint(Vector3(3.2f, 5.8f, 0), 1, take, true);
    smoother.NewPoint(Vector3(3.3f, 5.7f, 0), 1, take, true);
    EXPECT_EQ(points.size(), 1u) << "a stroke that stays in its pixel";
    // A straight run in whole steps along y = 6, up to x = 12.
    for (float x = 4; x <= 12; x += 1) smoother.NewPoint(Vector3(x, 6, 0), 1, take, true);
    // Each point is compared with the one before: none repeats it, and none lies more than one
    // pixel further in x.
    for (std::size_t i = 2; i < points.size(); ++i) {
        EXPECT_FALSE(points[i].second);
        EXPECT_NE(points[i].first, points[i - 1].first);
        EXPECT_LE(std::abs(points[i].first.X - points[i - 1].first.X), 1) << "the line is drawn without gaps";
    }
    // The last point given was at x = 12. Its segment is held back until another point comes, so
    // the points handed out end short of it.
    EXPECT_LT(points.back().first.X, 12) << "the newest segment waits for the next point";
}

TEST_F(ContourDrawableTest, TheFadeHandsTheZoneFromItsPaintingToTheCanvasAndBack) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    const auto material = zone->PaintingMaterial();
    EXPECT_EQ(material->GetShader().Name(), "Custom/FillingShader");
    EXPECT_EQ(material->GetFloat(PropertyId("_PaintingAlpha")), 0);
    EXPECT_FALSE(zone->ZoneRenderer()->Enabled()) << "the canvas shows instead";
    // The zone's picture and the canvas are drawn with separate materials, each with its own place
    // in the render queue.
    EXPECT_EQ(zone->DrawingZoneMaterial()->renderQueue, ContourDrawable::RenderQueue_DrawingZone);
    EXPECT_EQ(zone->Canvas()->CanvasMaterial->renderQueue, ContourDrawable::RenderQueue_Painter);
    EXPECT_FALSE(zone->DrawingZoneMaterial()->IsKeywordEnabled("VECTOR_ON")) << "the baked picture replaces the fields";
    zone->AutoWin();
    zone->SetDrawingEnabled(false);
    // Two frames into the fade-out, while the zone and its canvas are both still there to look at.
    Step(2);
    EXPECT_GT(zone->FadeAlpha, 0);
    EXPECT_GT(material->GetFloat(PropertyId("_FillingAlpha")), 0) << "the filling grows as the canvas fades";
    EXPECT_EQ(material->GetFloat(PropertyId("_PaintingAlpha")), 1);
    EXPECT_TRUE(zone->ZoneRenderer()->Enabled());
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    EXPECT_EQ(zone->FadeAlpha, 0);
    EXPECT_FALSE(zone->Canvas()) << "torn down in the frame the fade ends";
    EXPECT_TRUE(zone->PaintingTexture);
    // Freezing the closed zone must not fall back to the template: the same material stays and the
    // painting with it.
    zone->MakeUndrawable();
    EXPECT_EQ(zone->ZoneRenderer()->SharedMaterial(), material) << "a frozen zone keeps its painted look";
    EXPECT_TRUE(zone->PaintingTexture);
}

TEST_F(ContourDrawableTest, AZoneNotPaintedLetsGoOfWhatOnlyPaintingNeedsAndReopensAsItWas) {
    const Ref<ContourDrawable> zone = DabbedZone();
    zone->MySave();
    zone->TakeOverMeasurement(false);
    // Copied because the mask's own pixels are dropped when the zone closes; the mask baked on
    // reopening is compared with this copy.
    const Pixmap<Color32> mask = zone->MaskPixmap()->Copy();
    // A strong reference, so only its identity is checked later. The picture under the canvas is
    // watched through a weak one, which can tell that it was freed.
    const std::shared_ptr<Texture> maskTexture = zone->PaintingMaterial()->MainTexture();
    std::weak_ptr<Texture> under = zone->DrawingZoneMaterial()->MainTexture();
    // The baked textures are only drawn, so they keep no copy of their pixels: the device's picture tells them.
    const auto picture = [](Texture& texture) {
        return texture.DeviceImage(false).Read({0, 0, texture.Width(), texture.Height()});
    };
    EXPECT_FALSE(maskTexture->IsReadable());
    EXPECT_FALSE(under.lock()->IsReadable());
    const std::vector<Color32> underPixels = picture(*under.lock());
    const Pixmap<Color32> painting = zone->PaintingPixmap()->Copy();

    zone->SetDrawingEnabled(false);
    ASSERT_TRUE(StepUntil([&] { return !zone->IsLiving(); }, 1));
    EXPECT_FALSE(zone->HoldsMask()) << "the mask's pixels go with the canvas";
    EXPECT_TRUE(under.expired()) << "and the picture under the canvas";
    EXPECT_EQ(zone->PaintingMaterial()->MainTexture(), maskTexture) << "the painting still shows over the mask";
    EXPECT_EQ(zone->ZoneRenderer()->SharedMaterial(), zone->PaintingMaterial());

    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    ASSERT_TRUE(zone->HoldsMask());
    EXPECT_TRUE(std::ranges::equal(zone->MaskPixmap()->Pixels(), mask.Pixels())) << "baked again alike";
    EXPECT_EQ(picture(*zone->DrawingZoneMaterial()->MainTexture()), underPixels);
    EXPECT_EQ(zone->PaintingMaterial()->MainTexture(), maskTexture);
    // The canvas is clipped by the mask's green, which it reads from a picture of its own, a byte a pixel.
    const std::shared_ptr<Texture> canvasMask = zone->Canvas()->CanvasMaterial->GetTexture(PropertyId("_MaskTex"));
    ASSERT_EQ(canvasMask, zone->CanvasMaskTexture());
    EXPECT_EQ(canvasMask->Format(), TextureFormat::Alpha8);
    const std::vector<Color32> green = picture(*canvasMask);
    // A one-byte texture reads back as white with the byte as alpha: a mask pixel with a green of
    // 200 appears as 255, 255, 255, 200.
    EXPECT_TRUE(std::ranges::equal(green, mask.Pixels(), [](Color32 seen, Color32 baked) {
        return seen == Color32(255, 255, 255, baked.g);
    })) << "the reopened zone's canvas is clipped as before";
    EXPECT_TRUE(std::ranges::equal(zone->PaintingPixmap()->Pixels(), painting.Pixels()))
        << "the paint is there to go on with";
    int painted = 0;
    for (const auto& [key, tile] : *zone->Canvas()->Tiles) {
        for (const Color32 c : tile->pixmap->Pixels()) painted += c.a != 0;
    }
    EXPECT_GT(painted, 100) << "on the canvas too";
    // Clipping twice changes nothing, as the alpha is already the smaller of the two: 40 under a
    // mask of 40 stays 40. A mask that differed after reopening would show here.
    zone->MySave();
    zone->TakeOverMeasurement(false);
    EXPECT_TRUE(std::ranges::equal(zone->PaintingPixmap()->Pixels(), painting.Pixels()))
        << "measured again, clipped to the same mask";
}

TEST_F(ContourDrawableTest, ADestroyedZoneLetsGoOfItsPicturesAtOnceThoughItsHuskStays) {
    const Ref<ContourDrawable> zone = DabbedZone();
    zone->MySave();
    zone->TakeOverMeasurement(false);
    // Follows the component itself, to tell the object that lingers from the pictures it held.
    const Handle husk = zone;
    // Weak references watch without owning, so the test does not itself keep alive what it expects
    // to be freed.
    std::weak_ptr<Texture> painting = zone->PaintingTexture;
    std::weak_ptr<Pixmap<Color32>> paint = zone->PaintingPixmap();
    std::weak_ptr<Pixmap<Color32>> mask = zone->MaskPixmap();
    std::weak_ptr<Material> material = zone->PaintingMaterial();
    std::weak_ptr<Texture> fields = zone->deriv_info.DstMat->MainTexture();
    // Checked before the destruction, since a weak reference to something that never existed
    // counts as expired too.
    ASSERT_FALSE(painting.expired());
    ASSERT_FALSE(mask.expired());
    ASSERT_FALSE(fields.expired());

    // Takes effect in this call, with no frame stepped. The test still holds the zone, so the
    // pictures must go by the teardown and not by the last reference to the zone.
    DestroyImmediate(zone->sceneObject);
    EXPECT_TRUE(husk.Target()) << "the husk is not yet freed";
    EXPECT_TRUE(painting.expired());
    EXPECT_TRUE(paint.expired());
    EXPECT_TRUE(mask.expired());
    EXPECT_TRUE(material.expired());
    EXPECT_TRUE(fields.expired()) << "nor its template's distance fields";
}

TEST_F(ContourDrawableTest, EachFadeStepSetsTheFillingAndThePaintingByItsDirection) {
    const Ref<ContourDrawable> zone = Zone();
    // Not 1, so that the filling's share in the cases shows this factor.
    zone->FillingAlphaMax = 0.8f;
    zone->SetDrawingEnabled(true);
    const auto material = zone->PaintingMaterial();
    const Ref<Renderer> own = zone->ZoneRenderer();
    const PropertyId colour("_Color");
    // An alpha of its own, to see that a zone hidden and shown again gets back 0.7 and not a plain
    // 1.
    material->SetColor(colour, Color(1, 1, 1, 0.7f));
    // The direction and the step's sign choose the case. The rest are the alpha set and the
    // filling, painting and visibility expected from it.
    struct Case {
        int direction;
        float alpha, step, filling, painting;
        bool shown;
    };
    // While fading out forward the filling is 0.8 * (1 - 0.25) = 0.6; leaving backwards it is 0.8
    // * 0.25 = 0.2, and the painting follows at 0.25. The order matters: the zone is hidden by the
    // first case and the sixth, and the case after each checks that its colour comes back.
    const Case cases[] = {
        {1, 1, 0.1f, 0, 0, false},              // in: the canvas alone
        {1, 0.5f, 0.1f, 0, 1, true},            // fading in: the painting shows under the canvas
        {1, 0.25f, -0.1f, 0.6f, 1, true},       // fading out forward, the filling grows
        {0, 0.25f, -0.1f, 0.6f, 1, true},       // a plain end
        {-1, 0.25f, -0.1f, 0.2f, 0.25f, true},  // leaving backwards, all fades together
        {-1, 0, -0.1f, 0, 0, false},
        {1, 0.5f, 0.1f, 0, 1, true},
    };
    for (const Case& c : cases) {
        zone->FadeDirection = c.direction;
        zone->ApplyFadeAlpha(c.alpha, c.step);
        const std::string at = std::to_string(c.direction) + " at " + std::to_string(c.alpha);
        EXPECT_NEAR(material->GetFloat(PropertyId("_FillingAlpha")), c.filling, 1e-5f) << at;
        EXPECT_NEAR(material->GetFloat(PropertyId("_PaintingAlpha")), c.painting, 1e-5f) << at;
        EXPECT_EQ(own->Enabled(), c.shown) << at;
        EXPECT_NEAR(material->GetColor(colour).a, c.shown ? 0.7f : 0, 1e-5f) << at << ": hidden and given back";
        EXPECT_NEAR(zone->DrawingZoneMaterial()->GetColor(colour).a, c.alpha, 1e-5f) << at;
        EXPECT_EQ(zone->FadeAlpha, c.alpha);
    }

    // No renderer and so no mesh: the tiles are then the only thing that shows the paint, and a
    // plain end may not fade them away.
    const Ref<ContourDrawable> free = SceneObject::Create("Sky")->AddComponent<ContourDrawable>();
    Step();
    free->SetDrawingEnabled(true);
    ASSERT_FALSE(free->HasMesh());
    ASSERT_EQ(free->FadeAlpha, 1);
    free->FadeDirection = 0;
    free->ApplyFadeAlpha(0.3f, -0.1f);
    EXPECT_EQ(free->FadeAlpha, 1) << "the tiles of a zone without a mesh stay";
    free->FadeDirection = -1;
    free->ApplyFadeAlpha(0.3f, -0.1f);
    EXPECT_EQ(free->FadeAlpha, 0.3f) << "unless it is left backwards";
}

TEST_F(ContourDrawableTest, TheTemplateRecordReadsItsMetadataOnceAndForgetsItWithItsAsset) {
    ContourDerivativeInfo info;
    LegacyDrawing::ContourMetadata written;
    written.TotalCount = 7;
    const auto bytes = written.ToBytes();
    info.MetadataFile = std::make_shared<TextAsset>();
    info.MetadataFile->text.assign(bytes.begin(), bytes.end());
    const auto first = info.Metadata();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->TotalCount, 7);
    // With the text gone a second reading could not give the same record, so an equal pointer
    // shows that the first one was kept.
    info.MetadataFile->text.clear();
    EXPECT_EQ(info.Metadata(), first) << "parsed once";
    info.ClearMetadata();
    EXPECT_FALSE(info.MetadataFile);
    EXPECT_FALSE(info.Metadata());

    settings->SkeletonMaxResolution = 300;
    // Zero and below fall back on the settings' 300; from 1 upwards the override is used as it is.
    for (const auto& [override, expected] : {std::pair{-1, 300}, {0, 300}, {1, 1}, {512, 512}}) {
        info.SkeletonMaxResolutionOverride = override;
        EXPECT_EQ(info.SkeletonMaxResolution_New(*settings), expected) << override;
    }
    // The dashes depend on the radius when the scale is at least the tweak, equal values included,
    // but not when both are zero.
    const std::tuple<float, float, bool> dashes[] = {
        {2, 1, true}, {1, 2, false}, {1, 1, true}, {1, 0, true}, {0, 0, false}};
    for (const auto& [scale, tweak, expected] : dashes) {
        info.DashScale = scale;
        info.DashScaleTweak = tweak;
        EXPECT_EQ(info.DashDependsOnRadius(), expected) << scale << " / " << tweak;
    }
    const auto material = Material::Create("Custom/DrawingZone");
    // The static form takes the choice as an argument and the member form takes it from
    // GenerateDistanceFields. Either way one keyword goes on and the other off, so the two are
    // never on together.
    ContourDerivativeInfo::SetVectorKeyword(*material, false);
    EXPECT_TRUE(material->IsKeywordEnabled("VECTOR_OFF"));
    EXPECT_FALSE(material->IsKeywordEnabled("VECTOR_ON"));
    info.GenerateDistanceFields = true;
    info.SetVectorKeyword(*material);
    EXPECT_TRUE(material->IsKeywordEnabled("VECTOR_ON"));
    EXPECT_FALSE(material->IsKeywordEnabled("VECTOR_OFF"));
}

TEST_F(ContourDrawableTest, TheHintPathGizmoDrawsEveryPathFaintlyAndTheOrderedOnesInFull) {
    const Ref<ContourDrawable> zone = Zone();
    // Moved off the origin, so that points left in the zone's own space would be 10 out in x.
    zone->sceneObject->transform->SetPosition({10, 0, 0});
    ContourDrawable::PaintPathGizmo gizmo;
    auto metadata = std::make_shared<LegacyDrawing::ContourMetadata>();
    zone->deriv_info.metadata = metadata;
    zone->DrawPaintPathGizmo(gizmo);
    EXPECT_TRUE(gizmo.lines.empty() && gizmo.cubes.empty()) << "a zone without paths draws nothing";

    // One looped path of three points and one path of a single point, of which only the first is
    // named in the order, and backwards.
    metadata->PaintPaths = std::vector<LegacyDrawing::PaintPath>{
        LegacyDrawing::PaintPath({{0, 0}, {1, 0}, {1, 1}}, true), LegacyDrawing::PaintPath({{0.5f, 0.5f}}, false)};
    zone->PaintPath_Order = "-1";
    zone->DrawPaintPathGizmo(gizmo);
    const Rect r = zone->DrawingZoneFullRect();
    // Path points run from 0 to 1 across the zone's full rectangle; the 10 is the object's own
    // offset.
    const auto corner = [&](float x, float y) { return Vector3(10 + r.x + r.width * x, r.y + r.height * y, 0); };
    // The first two are the faint pass over the path, the last two the ordered pass over it again.
    ASSERT_EQ(gizmo.lines.size(), 4u) << "two lines a path of three points, not closed though looped";
    EXPECT_EQ(gizmo.lines[0].from, corner(0, 0));
    EXPECT_EQ(gizmo.lines[1].to, corner(1, 1));
    EXPECT_NEAR(gizmo.lines[0].color.a, 0.35f, 1e-5f);
    EXPECT_EQ(gizmo.lines[2].from, corner(1, 1)) << "the ordered path runs backwards";
    EXPECT_EQ(gizmo.lines[3].to, corner(0, 0));
    EXPECT_EQ(gizmo.lines[3].color, Color::Green()) << "the last segment takes the end colour";
    const Color middle = gizmo.lines[2].color;
    EXPECT_EQ(middle.a, 1);
    EXPECT_EQ(std::max({middle.r, middle.g, middle.b}), 1) << "at full value";
    EXPECT_EQ(std::min({middle.r, middle.g, middle.b}), 0) << "and full saturation";
    // The single point is missing from the order, so both cubes come from the faint pass.
    ASSERT_EQ(gizmo.cubes.size(), 2u) << "a path of one point is a cube, solid and wired";
    EXPECT_EQ(gizmo.cubes[0].centre, corner(0.5f, 0.5f));
    EXPECT_NE(gizmo.cubes[0].solid, gizmo.cubes[1].solid);
    EXPECT_TRUE(gizmo.matrix.IsIdentity()) << "the drawing matrix is put back";
}

TEST_F(ContourDrawableTest, ASkinnedZoneIsCopiedWithItsBones) {
    const Ref<SceneObject> object = SceneObject::Create("ARM");
    const Ref<SceneObject> bone = SceneObject::Create("Bone", object->transform);
    const Ref<SkinnedMeshRenderer> skin = object->AddComponent<SkinnedMeshRenderer>();
    skin->mesh = Mesh::Quad(Rect(-100, -100, 200, 200));
    skin->bones = {bone->transform};
    skin->sortingOrder = 7;
    const Ref<ContourDrawable> zone = object->AddComponent<ContourDrawable>();
    // A template material given by hand, with a small blank texture as its picture.
    zone->deriv_info.DstMat = Material::Create("Custom/DrawingZone");
    zone->deriv_info.DstMat->SetMainTexture(std::make_shared<Texture>(4, 4, TextureFormat::RGBA32, false));
    zone->deriv_info.SrcPath = "cat/ARM";
    Step();
    zone->SetDrawingEnabled(true);
    Step();
    ASSERT_TRUE(zone->IsLiving());
    // The zone's copy must have the same kind of renderer; a plain mesh renderer would not follow
    // the bones.
    const Ref<SkinnedMeshRenderer> copy = zone->DrawingZone()->GetComponent<SkinnedMeshRenderer>();
    ASSERT_TRUE(copy) << "the copy draws the way the zone does";
    EXPECT_EQ(copy->mesh, skin->mesh);
    // The very same bones and not copies of them, so the copy takes each pose together with the
    // zone.
    EXPECT_EQ(copy->bones, skin->bones);
    EXPECT_EQ(copy->sortingOrder, 7);
    EXPECT_EQ(copy->SharedMaterial(), zone->DrawingZoneMaterial());
}

TEST_F(ContourDrawableTest, TheAverageColourTintsTheZonesSiblingFrames) {
    const Ref<SceneObject> parent = SceneObject::Create("cat");
    const Ref<ContourDrawable> zone = Zone();
    zone->sceneObject->transform->SetParent(parent->transform);
    // The zone's name, an underscore and a number mark a frame of the same zone.
    const Ref<SceneObject> frame = SceneObject::Create("HEAD_1", parent->transform);
    const Ref<MeshRenderer> renderer = frame->AddComponent<MeshRenderer>();
    renderer->SetMaterial(Material::Create("Sprites/Default"));
    renderer->SharedMaterial()->SetColor(PropertyId("_Color"), Color(1, 1, 1, 0.5f));
    // Begins with the same letters but has no underscore after them, so it must keep its white.
    const Ref<SceneObject> other = SceneObject::Create("HEADLESS", parent->transform);
    other->AddComponent<MeshRenderer>()->SetMaterial(Material::Create("Sprites/Default"));
    zone->AssignAverageColor(255, 0, 0, 1);
    // Red, green and blue are taken over as 1, 0, 0, while the frame's own alpha of 0.5 stays.
    EXPECT_EQ(renderer->SharedMaterial()->GetColor(PropertyId("_Color")), Color(1, 0, 0, 0.5f));
    EXPECT_EQ(other->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor(PropertyId("_Color")), Color::White());
}

TEST_F(ContourDrawableTest, AZoneWithoutATemplateKeepsItsTiles) {
    ContourDrawable::TemporarySaves_Clear();
    // Built twice alike, since the second zone has to find the save of the first by the same path
    // and name.
    const auto make = [] {
        const Ref<ContourDrawable> zone = SceneObject::Create("Sky")->AddComponent<ContourDrawable>();
        zone->deriv_info.SrcPath = "free";
        zone->deriv_info.UseSource = false;
        Step();
        return zone;
    };
    const Ref<ContourDrawable> zone = make();
    ASSERT_FALSE(zone->HasTemplate());
    zone->SetDrawingEnabled(true);
    Step();
    EXPECT_EQ(zone->FadeAlpha, 1) << "an empty canvas shows at once";
    zone->MyDraw(40, 40, Color32(0, 0, 255, 255), 0);
    ASSERT_FALSE(zone->Canvas()->Tiles->empty());
    zone->SaveUserPainting();
    const auto path = zone->UserPaintingSavePath(ContourDrawable::SavePath_Temporary);
    // Without a template the file's name joins the source path and the object's name.
    EXPECT_EQ(path.filename(), "free_Sky.painting");
    ContourDrawable::TemporarySaves_MakeFinal();
    const Ref<ContourDrawable> again = make();
    again->LoadUserPainting(false);
    // The canvas is there although this zone was never opened for painting: with no mesh to show a
    // picture on, loading puts the paint back as tiles.
    ASSERT_TRUE(again->Canvas());
    EXPECT_EQ(again->Canvas()->Tiles->size(), zone->Canvas()->Tiles->size());
    const auto& before = *zone->Canvas()->Tiles->begin()->second->pixmap;
    const auto& after = *again->Canvas()->Tiles->begin()->second->pixmap;
    EXPECT_EQ(after.Pixels().Span().size(), before.Pixels().Span().size());
    EXPECT_TRUE(std::equal(before.Pixels().begin(), before.Pixels().end(), after.Pixels().begin()));
    EXPECT_TRUE(again->WasLoadedFromSave);
}

TEST_F(ContourDrawableTest, APenThatPressesLightlyPaintsAThinnerLine) {
    const Ref<ContourDrawable> zone = Zone();
    zone->SetDrawingEnabled(true);
    ASSERT_TRUE(StepUntil([&] { return zone->FadeAlpha >= 1; }, 1));
    // Sets the brushes with no touch down, which gives the full size for comparison.
    zone->UpdateBrush();
    auto& brushes = settings->MarkerBrushPreset().GetBrushCollection(zone.Get());
    const float full = brushes.brushes[0]->BrushSize();
    ASSERT_GT(full, 0);
    // Touch number 9 pressed at half pressure, in the middle of the zone.
    InputFeed::TouchDown(9, Fingers::ScreenPoint(Vector3(0, 0, 0)), 0.5f);
    Step(2);
    ASSERT_TRUE(InputMT::TouchPressureSupported());
    zone->UpdateBrush();
    // Half the full size, give or take one for rounding.
    EXPECT_NEAR(brushes.brushes[0]->BrushSize(), full / 2, 1) << "the size follows the pressure";
    // 255 * 0.5 = 127.5, cut down to 127.
    EXPECT_EQ(brushes.brushes[0]->BrushColor().a, 127) << "and so does the opacity";
    // Lifted again, so that the touch does not stay down beyond this test.
    InputFeed::TouchUp(9, Fingers::ScreenPoint(Vector3(0, 0, 0)));
    Step(2);
}

}  // namespace
}  // namespace Zelk::ToolKit::Coloring
