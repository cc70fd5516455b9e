/*
 * Checks the effects that run over time beside a drawing, and its sounds. Fades, the blink and the
 * muting of a sound move on with the frames, so their tests start an effect, step some time and
 * compare the value part of the way and at the end. The window of the dots and the filling in of
 * short point lists are plain calculations, tested without stepping. A sound object lasts for the
 * run while its audio source belongs to a scene, so the source can vanish and be made again.
 */
#include "toolkit/visual/tracing/effects.h"

#include <gtest/gtest.h>

#include "toolkit/visual/tests/tracing/tracing_fixture.h"
#include "toolkit/visual/tracing/sounds.h"

namespace Zelk::ToolKit::Calligraphy {
namespace {

class EffectsTest : public TracingFixture {
protected:
    /// An object with two flat squares whose colours have these alphas.
    Ref<SceneObject> Pair(float first, float second) {
        // Template objects are switched on here before use. Colours are set through OwnMaterial so
        // that the two squares can hold different alphas.
        const Ref<SceneObject> root = Template("Pair");
        root->SetActive(true);
        root->GetComponent<MeshRenderer>()->OwnMaterial()->SetColor(Color(1, 1, 1, first));
        const Ref<SceneObject> child = Template("Child");
        child->transform->SetParent(root->transform);
        child->SetActive(true);
        child->GetComponent<MeshRenderer>()->OwnMaterial()->SetColor(Color(1, 1, 1, second));
        return root;
    }
    static float AlphaOf(const Ref<SceneObject>& object) {
        return object->GetComponent<MeshRenderer>()->SharedMaterial()->GetColor().a;
    }
};

TEST_F(EffectsTest, AnAppearingObjectIsInvisibleAtOnceAndWholeAfterItsTime) {
    const Ref<SceneObject> object = Pair(1, 1);
    AppearBehaviour::AppearObject(object, 0.5f, 0);
    // Checked before any frame is stepped: the call itself must hide the object, or it would flash
    // at full strength for one frame.
    EXPECT_EQ(AlphaOf(object), 0);
    StepSeconds(0.25f);
    EXPECT_NEAR(AlphaOf(object), 0.5f, 0.1f);
    // The waits add up to 0.55, a little over the 0.5 the effect is given, so it has certainly
    // finished.
    StepSeconds(0.3f);
    EXPECT_EQ(AlphaOf(object), 1);
    EXPECT_FALSE(object->GetComponent<AppearBehaviour>()) << "it removes itself";
}

TEST_F(EffectsTest, HidingFadesEachMaterialFromItsOwnAlpha) {
    for (const bool destroy : {false, true}) {
        // The starting alphas are 1 and 0.5, so halfway they should be 0.5 and 0.25. Fading both
        // from 1 would make the half-transparent child jump brighter first.
        const Ref<SceneObject> object = Pair(1, 0.5f);
        const Ref<SceneObject> child = object->transform->GetChild(0)->sceneObject;
        HideBehaviour::HideObject(object, 0.5f, 0, destroy);
        StepSeconds(0.25f);
        EXPECT_NEAR(AlphaOf(object), 0.5f, 0.05f);
        EXPECT_NEAR(AlphaOf(child), 0.25f, 0.03f);
        StepSeconds(0.3f);
        // The reference tests false once its object is destroyed. In the other round the object
        // stays, with both alphas at 0.
        EXPECT_EQ(static_cast<bool>(object), !destroy);
        if (!destroy) {
            EXPECT_EQ(AlphaOf(object), 0);
            EXPECT_EQ(AlphaOf(child), 0);
        }
    }
}

TEST_F(EffectsTest, TheBlinkSwingsUpToTheWarningLevel) {
    const Ref<SceneObject> holder = SceneObject::Create("Stroke");
    const Color own(0.2f, 0.4f, 0.8f);
    const Ref<BlinkBehaviour> blink = BlinkBehaviour::Init({}, holder, own);
    blink->Material = Material::Create("Calligraphy/Color_Depth");
    blink->BlinkMaxValue = 0.5f;
    float highest = 0;
    // The value swings, so one reading could fall anywhere; the highest over 120 frames shows that
    // it reaches the level and does not pass it.
    for (int frame = 0; frame < 120; ++frame) {
        Step();
        highest = std::max(highest, blink->CurrentLerpValue());
    }
    EXPECT_FLOAT_EQ(highest, 0.5f);
    // A negative level is what a stroke sets while the finger is well inside the corridor. The
    // blink must then settle at 0 and not follow it below.
    blink->BlinkMaxValue = -0.3f;
    StepSeconds(1);
    EXPECT_EQ(blink->CurrentLerpValue(), 0);
    EXPECT_EQ(blink->Material->GetColor(), own) << "back in its own colour";
}

TEST_F(EffectsTest, DotsShowOnlyJustAheadOfTheProgress) {
    const Ref<SceneObject> holder = SceneObject::Create("Dots");
    const Ref<CurveDotsAnimatorBehaviour> dots = holder->AddComponent<CurveDotsAnimatorBehaviour>();
    dots->renderedSettings.dotsAlphaLength = 150;
    // The dots are fully visible from 0 to 150 ahead and fade over 75 on either side, half of the
    // length set. So -37.5 and 187.5 are halfway through the ramps, and -80 and 230 lie just
    // outside them.
    for (const auto& [ahead, factor] :
         std::vector<std::pair<float, float>>{{-80, 0}, {-37.5f, 0.5f}, {0, 1}, {149, 1}, {187.5f, 0.5f}, {230, 0}}) {
        EXPECT_NEAR(dots->WindowFactor(ahead), factor, 1e-5) << ahead;
    }
}

TEST_F(EffectsTest, AOnePointDrawingIsMorphedFromItsStartToItsEnd) {
    std::vector<Vector2> points{{50, 30}};
    std::vector<float> progress{0.5f};
    const Curve line({Straight({0, 0}, {100, 0})});
    // One point cannot be spread along a stroke, so it is repeated at progress 0 and 1 around its
    // own 0.5. Both lists grow together and keep the same length.
    DrawedToPerfectBehaviour::CorrectSpawnLists(points, progress, line);
    EXPECT_EQ(points, (std::vector<Vector2>{{50, 30}, {50, 30}, {50, 30}}));
    EXPECT_EQ(progress, (std::vector<float>{0, 0.5f, 1}));
}

/// Lends its routines to a fade.
class Host final : public Behaviour {};

class SoundsTest : public TracingFixture {};

TEST_F(SoundsTest, VolumesStayWithinSilenceAndTheirCeiling) {
    // The ceiling comes from the settings given when the sound is made, so it has to be set before
    // GetAudio.
    look_->renderSettings.audioErrorVolume = 0.7f;
    BaseAudio* bad = BaseAudio::GetAudio<BadAudio>(look_->renderSettings);
    ASSERT_TRUE(bad);
    EXPECT_EQ(bad->Source()->sceneObject->name, "BadAudio");
    EXPECT_TRUE(bad->Source()->loop);
    // Values outside the range are cut to its ends: -0.4 becomes 0, and 3 becomes the ceiling of
    // 0.7.
    bad->SetVolume(-0.4f);
    EXPECT_EQ(bad->Source()->Volume(), 0);
    bad->SetVolume(3);
    EXPECT_FLOAT_EQ(bad->Source()->Volume(), 0.7f);
    bad->SubstractVolume(0.2f);
    EXPECT_FLOAT_EQ(bad->Source()->Volume(), 0.5f);
    const Ref<SceneObject> owner = SceneObject::Create("Owner");
    // The fade runs as a routine on the behaviour passed in, so it needs an active owner in the
    // scene. From 0.5 at 2 a second, 0.2 seconds leave 0.1, and the next 0.2 end at 0 rather than
    // below it.
    bad->Mute(*owner->AddComponent<Host>(), false);
    StepSeconds(0.2f);
    EXPECT_NEAR(bad->Source()->Volume(), 0.1f, 0.04f) << "2 a second";
    StepSeconds(0.2f);
    EXPECT_EQ(bad->Source()->Volume(), 0);
}

TEST_F(SoundsTest, ASceneChangeRemakesTheSourceFromTheFirstSettings) {
    look_->renderSettings.audioDrawVolume = 0.4f;
    // The ceiling of 0.4 holds only if this call makes the first DrawingAudio; a later call
    // returns the same object and ignores its settings.
    BaseAudio* drawing = BaseAudio::GetAudio<DrawingAudio>(look_->renderSettings);
    RenderedBackgroundSettings other = look_->renderSettings;
    other.audioDrawVolume = 1;
    EXPECT_EQ(BaseAudio::GetAudio<DrawingAudio>(other), drawing) << "one of a kind for the run";
    EXPECT_FLOAT_EQ(drawing->MaxVolume(), 0.4f) << "later settings are not used";
    LoadScene("Next");
    // The scene change destroys the source but not the sound object, so the pointer stays usable.
    // The next change of volume makes a new source, which starts silent, and so 0.1 is the whole
    // volume.
    EXPECT_FALSE(drawing->Source());
    drawing->AddVolume(0.1f);
    ASSERT_TRUE(drawing->Source());
    EXPECT_EQ(drawing->Source()->sceneObject->name, "DrawingAudio");
    EXPECT_FLOAT_EQ(drawing->Source()->Volume(), 0.1f) << "raised from silence";
}

}  // namespace
}  // namespace Zelk::ToolKit::Calligraphy
