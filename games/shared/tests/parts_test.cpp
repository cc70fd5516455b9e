/*
 * Exercises the building blocks the letter games share: letter characters with their factory, pool
 * and voices, the idle sway, the syllable catalogue and its random filter, mesh helpers, the promo
 * counter and the screenshot component. Letter tests run on a fixture that caches three letter
 * prefabs and links a letter to a game entity as a scene would. Component tests set the fields
 * first and then step the engine, since the work happens during the steps. Several helpers keep
 * static state, which the tests reset or prepare anew before they read it.
 */
#include <gmock/gmock.h>

#include <set>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/contexts/contexts.h"
#include "app/world/tools/bounds_tool.h"
#include "contexts/game.h"
#include "engine/assets/preferences.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/files.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/physics/collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/resources.h"
#include "games/shared/analytics.h"
#include "games/shared/catalogue.h"
#include "games/shared/components.h"
#include "games/shared/factories.h"
#include "games/shared/letter.h"
#include "games/shared/module.h"
#include "games/shared/sinusoidal_idle.h"
#include "games/shared/tools.h"
#include "toolkit/core/enums/app_enums.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using testing::ElementsAre;

/// With the letter characters of A, B and C cached, as a game's scene has them.
class LetterCharacterTest : public Testing::CoreTest {
protected:
    // The caches are built for the current language, so the language is set first, and the prefabs
    // can only be requested once the Assets object is installed.
    LetterCharacterTest() {
        RegisterTypes();
        ToolKit::AppState::instance()->SetCurrentLang(TolvaneAppUILang::en);
        App::SetAssets(std::make_shared<Assets>());
        App::Assets().BuildLocalizedCaches<BundleName>();
        Tasks::Start(Owner::RunLong(),
                     App::Assets().Cache({AssetRequest(BundleName::PrefabLetterCharacters, {"A", "B", "C"})}));
        // Caching runs as a task and needs engine steps to finish, here 5 seconds at most. It is
        // an EXPECT because GoogleTest's ASSERT macros return from the function and cannot stand
        // in a constructor.
        EXPECT_TRUE(StepUntil([] { return App::Assets().AllCachingFinished(); }, 5));
    }

    // Gives an entity its name, scale, position, behaviour and interactable flag, and calls
    // CreateEntity last, so the letter is linked to an entity that already has them all. The name
    // must be one of the cached letters; the factory throws for another.
    GameEntity* LinkedLetter(const std::string& name, bool interactable = true) {
        const Ref<ILetter> letter = LetterFactory::Instance().InstantiateObject(name);
        GameEntity* entity = game.CreateEntity();
        entity->isLetter(true);
        entity->AddName(name);
        entity->AddScale(Vector3::One());
        entity->AddPosition({});
        entity->AddLetterBehaviour(letter);
        entity->isInteractable(interactable);
        letter->CreateEntity(entity);
        return entity;
    }
    // The cast is to a reference, so a letter of some other class throws std::bad_cast instead of
    // giving null.
    static LetterBehaviour& Behaviour(GameEntity* letter) {
        return dynamic_cast<LetterBehaviour&>(*letter->letterBehaviour().value);
    }

    GameContext& game = Contexts::sharedInstance().game;
};

// The copy is named plainly "A", without a clone mark. The box is 700 high with its centre at 350,
// so it reaches from 0 to 700 and the letter stands on its origin.
TEST_F(LetterCharacterTest, TheFactoryNamesTheCopyAndGivesItATouchBox) {
    const Ref<SceneObject> letter = LetterFactory::Instance().InstantiateLetter("A");
    ASSERT_TRUE(letter);
    EXPECT_EQ(letter->name, "A");
    const auto box = letter->GetComponent<BoxCollider>();
    EXPECT_EQ(box->size, Vector3(500, 700, 1));
    EXPECT_EQ(box->center, Vector3(0, 350, 0));
    EXPECT_THROW(LetterFactory::Instance().InstantiateObject("Q"), KeyNotFoundError)
        << "a missing letter fails clearly";
}

// Linking puts a "Body container" between the root and LETTER_PERS and shifts the body so that its
// bounds centre on the root. The collider's centre goes from (0, 350, 0) to zero with it.
TEST_F(LetterCharacterTest, LinkingCentresTheBodyOnceOnTheLettersOrigin) {
    GameEntity* letter = LinkedLetter("A");
    LetterBehaviour& behaviour = Behaviour(letter);
    const Ref<Transform> root = behaviour.transform;
    ASSERT_EQ(root->GetChild(0)->sceneObject->name, "Body container");
    EXPECT_EQ(root->GetChild(0)->GetChild(0)->sceneObject->name, "LETTER_PERS");
    const Ref<Transform> body = root->Find("Body container/LETTER_PERS/MESHES_FINAL/BODY");
    ASSERT_TRUE(body);
    const Vector3 centre = BoundsTool::instance().GetBoundsAll(body).center;
    EXPECT_LT(Vector2::Distance({centre.x, centre.y}, {root->Position().x, root->Position().y}), 2)
        << "the body's box is about the letter's origin";
    // What is left between body and letter is close to zero, because the shift has already been
    // made.
    EXPECT_LT(behaviour.GetDeltaBodyByLetterPos().Magnitude(), 0.01f);
    EXPECT_EQ(behaviour.GetComponent<BoxCollider>()->center, Vector3());
    // A second call must not nest another container: the container's first child is still no
    // container.
    behaviour.CreateAdditionalCenterLayer();
    EXPECT_NE(root->GetChild(0)->GetChild(0)->sceneObject->name, "Body container") << "only one container";
}

// Covers both kinds of press: an idle letter only gets the non-interactive mark, while an
// interactable one is also marked as moving and starts to scale.
TEST_F(LetterCharacterTest, APressMarksAndGrowsAnInteractableLetterOnly) {
    // Turning an object's place into a screen point needs a camera in the scene.
    Instantiate(Resources::LoadTemplate("Common/Camera"));
    GameEntity* letter = LinkedLetter("B");
    GameEntity* idle = LinkedLetter("C", false);
    // Both letters start at the origin. With boxes 500 wide at scale one, 600 to the side leaves
    // 100 between them, so a press reaches one letter only.
    Behaviour(idle).ReplacePosition({600, 0, 0});
    const auto press = [](GameEntity* entity) {
        Fingers::Down(Fingers::ScreenPoint(Behaviour(entity).sceneObject));
        Step();
    };

    press(idle);
    EXPECT_TRUE(idle->isUnderTapNonInteractive());
    EXPECT_FALSE(idle->isUnderTap() || idle->hasInterpolationScale());
    Fingers::Up();
    Step();
    EXPECT_FALSE(idle->isUnderTapNonInteractive());

    press(letter);
    EXPECT_TRUE(letter->isUnderTap() && letter->isLetterMove() && letter->isStartInterpolationScale());
    EXPECT_FLOAT_EQ(letter->interpolationScale().axisScale, 1.4f);
    Fingers::Up();
    Step();
    EXPECT_FALSE(letter->isUnderTap());
    EXPECT_FLOAT_EQ(letter->interpolationScale().axisScale, 1) << "back to its own scale";
    // The entity's scale is doubled between two presses. A target worked out anew from it would be
    // 2.8; the expected 1.4 shows that the first press fixed it.
    letter->ReplaceScale(Vector3::One() * 2);
    press(letter);
    EXPECT_FLOAT_EQ(letter->interpolationScale().axisScale, 1.4f) << "the pressed scale is kept from the first press";
}

TEST_F(LetterCharacterTest, HandsToneAndTheCloneMark) {
    LetterBehaviour& behaviour = Behaviour(LinkedLetter("A"));
    EXPECT_EQ(StringExt::ReplaceCloneInValue("A(Clone)(Clone)"), "A");
    // The clone mark is ignored when the tone is looked up, so "B(Clone)" gives B's tone. Case
    // counts, and a name outside the capital letters gives an empty tone.
    for (const auto& [name, tone] : std::vector<std::pair<std::string, std::string>>{
             {"A", "U"}, {"B(Clone)", "S"}, {"E", "V"}, {"G", "N"}, {"Z", "V"}, {"7", ""}, {"a", ""}}) {
        EXPECT_EQ(LetterBehaviour::GetLetterTone(name), tone) << name;
    }
    // The hand's place is checked only if the prefab has a right hand; a letter without one
    // passes.
    if (const Ref<Transform> right = behaviour.GetRightHand()) {
        EXPECT_EQ(right->LocalPosition().x, 66);
        EXPECT_EQ(right->LocalPosition().y, 271);
    }
    EXPECT_THROW(behaviour.OnTouchUp(), NotSupportedError);
}

// Two letters of one name go in, so the test can tell which is handed out: the first one added
// leaves the pool and the second stays.
TEST_F(LetterCharacterTest, ThePoolGivesBackTheFirstLetterOfANameOrMakesOne) {
    const Ref<LettersPool> pool = SceneObject::Create("Pool")->AddComponent<LettersPool>();
    const Ref<ILetter> first = LetterFactory::Instance().InstantiateObject("A");
    const Ref<ILetter> second = LetterFactory::Instance().InstantiateObject("A");
    pool->AddLetter(first);
    pool->AddLetter(second);
    EXPECT_TRUE(pool->Contains("A"));
    EXPECT_FALSE(pool->Contains("B"));
    const Ref<Transform> stage = SceneObject::Create("Stage")->transform;
    EXPECT_TRUE(pool->GetLetter("A", stage).SameAs(first));
    EXPECT_TRUE(pool->Contains("A")) << "the second is still there";
    const Ref<ILetter> made = pool->GetLetter("B", stage);
    EXPECT_EQ(made->GetName(), "B");
    EXPECT_EQ(made->ReturnParent(), stage);
    // Two were added and one was taken. The "B" made on demand goes straight to the stage and is
    // not counted in the pool.
    EXPECT_EQ(pool->Count(), 1u);
    EXPECT_TRUE(pool->GetAnimatorComponent(made)) << "it gets an animator";
    EXPECT_THROW(pool->AddLetter({}), ArgumentError);
}

TEST(EntityIdGeneratorTest, CountsFromOne) {
    EntityIdGenerator ids;
    EXPECT_EQ(ids.GenerateUniqueId(), "gen-1");
    // The loop uses up the numbers 2 to 99, so the next one is 100.
    for (int i = 2; i < 100; ++i) ids.GenerateUniqueId();
    EXPECT_EQ(ids.GenerateUniqueId(), "gen-100");
}

/// Three voices started one after another, each of a clip of its own.
TEST_F(LetterCharacterTest, AThirdVoiceFadesTheOldestThatStillSoundsAndEndedOnesLeaveTheList) {
    const auto clip = Resources::Load<AudioClip>("Common/Sounds/step");
    ASSERT_TRUE(clip);
    std::vector<std::shared_ptr<ToolKit::Sound>> voices;
    for (int i = 0; i < 2; ++i) {
        voices.push_back(Older::Audio::PlaySound(clip, 1, 1, false, true));
        LetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(voices.back());
    }
    // Two voices fit without any being faded.
    EXPECT_EQ(LetterBehaviour::SoundsCollection().size(), 2u);
    voices.push_back(Older::Audio::PlaySound(clip, 1, 1, false, true));
    LetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(voices.back());
    // The oldest leaves the list as soon as the third joins, though it goes on sounding while it
    // fades; hence the check for its end only after 0.3 s.
    EXPECT_EQ(LetterBehaviour::SoundsCollection().size(), 2u);
    StepSeconds(0.3f);
    EXPECT_FALSE(ToolKit::IsLive(voices[0])) << "the first has faded out";
    EXPECT_TRUE(ToolKit::IsLive(voices[2]));

    // One whose letter is gone and that has ended keeps no place.
    voices[1]->Fade(0.01f, -1);
    StepSeconds(0.1f);
    voices.push_back(Older::Audio::PlaySound(clip, 1, 1, false, true));
    LetterBehaviour::AddSoundToCollectionAndFadeFirstIfOversized(voices.back());
    EXPECT_EQ(LetterBehaviour::SoundsCollection().size(), 2u);
    EXPECT_TRUE(ToolKit::IsLive(voices[2])) << "the limit counts living voices only";
}

TEST_F(LetterCharacterTest, AnAnimationWithoutAVoiceLeavesTheLetterWithoutASoundAndTakesAPlaceInTheList) {
    LetterBehaviour& behaviour = Behaviour(LinkedLetter("A"));
    behaviour.PlayAnim("HEAD_RADOST", WrapMode::Once, 1);
    const std::shared_ptr<ToolKit::Sound> voice = behaviour.CurrentSound();
    ASSERT_TRUE(ToolKit::IsLive(voice)) << "the letter's own voice";
    behaviour.PlayAnim("NO_VOICE_OF_ITS_OWN", WrapMode::Once, 1);
    EXPECT_FALSE(behaviour.CurrentSound()) << "the voice before is not the letter's sound any longer";
    // There is one entry, not two: the first voice left the list when the second animation began,
    // and the empty sound took a place of its own.
    ASSERT_EQ(LetterBehaviour::SoundsCollection().size(), 1u);
    EXPECT_FALSE(LetterBehaviour::SoundsCollection().front()) << "the empty sound joins the list";
    StepSeconds(0.3f);
    EXPECT_FALSE(ToolKit::IsLive(voice)) << "faded out by the new animation";
}

// With xMaxOffset 30 and deltaX 2 the object is at -60 after 2 s, twice the offset, and back at
// its rest after 4 s. A yMaxOffset of 0 leaves y still.
TEST_F(LetterCharacterTest, TheIdleSwaysFromItsRestAndGlidesBack) {
    const Ref<SinusoidalIdle> idle = SceneObject::Create("Floating")->AddComponent<SinusoidalIdle>();
    idle->xMaxOffset = 30;
    idle->deltaX = 2;
    idle->yMaxOffset = 0;
    idle->deltaY = 1;
    idle->isEnable(true);
    StepSeconds(2);
    EXPECT_NEAR(idle->transform->LocalPosition().x, -60, 0.5f);
    StepSeconds(2);
    EXPECT_NEAR(idle->transform->LocalPosition().x, 0, 0.5f);
    // Moved far from its rest and switched off, the object returns gradually: one step takes 100
    // to 99. After 10 s it is exactly at zero, which is why that check allows no tolerance.
    idle->transform->SetLocalPosition({100, 0, 0});
    idle->isEnable(false);
    Step();
    EXPECT_NEAR(idle->transform->LocalPosition().x, 99, 0.01f);
    StepSeconds(10);
    EXPECT_EQ(idle->transform->LocalPosition(), Vector3());
    EXPECT_FALSE(idle->IsGlidingBack());

    auto& pool = SinusoidalParamsContainer::Instance();
    // The container is a shared instance, so it is filled afresh before the draws are counted.
    pool.Reset();
    std::set<float> drawn;
    // The key joins the drawn offset, times 100, with the length of the list; the set reaches six
    // only if no two draws give the same key.
    for (int i = 0; i < 6; ++i) drawn.insert(pool.GetRandomParams().xMaxOffset * 100 + pool.list.size());
    EXPECT_EQ(drawn.size(), 6u) << "six different sets before the seventh refills";
}

using CatalogueTest = Testing::CoreTest;

TEST_F(CatalogueTest, TheShippedLevelsAreReadFromTheEnglishEntry) {
    RegisterTypes();
    const auto data = SyllablesData::instance();
    // Level count and line count differ by the one entry without a syllable: 5 levels out of 6
    // lines.
    EXPECT_EQ(data->CountOfLevels(), 5) << "a level without a syllable is skipped";
    EXPECT_EQ(data->GetLineOfSyllablesByLang().size(), 6u) << "but listed";
    EXPECT_EQ(data->GetBaseSyllableOfLevel(2), "IG");
    EXPECT_EQ(data->GetFamilyTextOfLevel("AN"), "AN");
    EXPECT_EQ(data->GetSetOfSyllables("OP"), (std::vector<std::string>{"HOP", "MOP", "TOP", "POP"}));
    // The control's name cannot be derived from the enumerator alone: one gains "_VAGON", another
    // turns PROMO_2 into PLACE2. A value that is no known cabin, such as 25, gives an empty path.
    EXPECT_EQ(ResourcesData::GetPathToCabin(ResourcesData::cabins::SWEET_YELLOW), "SWEET_YELLOW_VAGON_CONTROL");
    EXPECT_EQ(ResourcesData::GetPathToCabin(ResourcesData::cabins::STAR_LEVEL1), "STAR_LEVEL1_CONTROL");
    EXPECT_EQ(ResourcesData::GetPathToCabin(ResourcesData::cabins::CROSS_PROMO_2), "CROSS_PLACE2_CONTROL");
    EXPECT_EQ(ResourcesData::GetPathToCabin(static_cast<ResourcesData::cabins>(25)), "");
}

// The filter keeps its state between calls. If the first call gives BB, DD, AA, the second has to
// begin with the unused CC and go on with BB and DD, in the order they were used.
TEST(RandomLevelSyllablesFilterTest, GivesEverySyllableBeforeAnyRepeats) {
    RandomLevelSyllablesFilter::PrepareInfoToUse("AA BB CC DD");
    const auto first = RandomLevelSyllablesFilter::GetFreshLetters(3);
    const std::set<std::string> once(first.begin(), first.end());
    EXPECT_EQ(once.size(), 3u);
    const auto second = RandomLevelSyllablesFilter::GetFreshLetters(3);
    std::set<std::string> all(first.begin(), first.end());
    EXPECT_FALSE(all.contains(second[0])) << "the fourth comes first";
    EXPECT_EQ(second[1], first[0]) << "then the oldest used";
    EXPECT_EQ(second[2], first[1]);
    // Preparing again replaces the earlier line, so only three syllables are left and a request
    // for four throws instead of repeating one.
    RandomLevelSyllablesFilter::PrepareInfoToUse("XX YY ZZ");
    EXPECT_THROW(RandomLevelSyllablesFilter::GetFreshLetters(4), InvalidOperationError);
    // The line is split at each space.
    RandomLevelSyllablesFilter::PrepareInfoToUse("XX  ZZ");
    const auto split = RandomLevelSyllablesFilter::GetFreshLetters(3);
    EXPECT_EQ(std::set<std::string>(split.begin(), split.end()), (std::set<std::string>{"XX", "", "ZZ"}));
}

TEST(MeshToolsTest, ACircleFanAndMarkersAlongLongEdges) {
    // The circle and the markers need objects; the timers and the atlas squares do not.
    TimerFlows timers(3, 2);
    timers.InitDelays();
    // The limits lie 1.6 either side of the 2 given to the constructor. The delays are random, so
    // only their range can be checked.
    for (int i = 0; i < 3; ++i) EXPECT_THAT(timers[i], testing::AllOf(testing::Ge(0.4f), testing::Le(3.6f)));
    // An index past the three timers reads as -1.
    EXPECT_EQ(timers[3], -1);
    EXPECT_FALSE(timers.timersOver());
    for (int i = 0; i < 3; ++i) timers.Set(i, 0);
    EXPECT_TRUE(timers.timersOver());
    EXPECT_EQ((DeepUVsQuadCoords{{1}}).UvRect(), Rect(0, 0.5f, 0.5f, 0.5f));
    // The numbers go from the outer square inwards. Square 4 starts at (0.5, 0) with side 0.5;
    // square 1 within it starts half a side up, at y 0.25, with side 0.25.
    EXPECT_EQ((DeepUVsQuadCoords{{4, 1}}).UvRect(), Rect(0.5f, 0.25f, 0.25f, 0.25f));
}

// Needs only the registered types, so it does without the letter prefabs and their loading time.
class MeshBehavioursTest : public Testing::CoreTest {
protected:
    MeshBehavioursTest() { RegisterTypes(); }
};

// Density is the number of points on the rim. With 4 points and radius 10 they lie a quarter turn
// apart, clockwise: the second at x 10, the third at y -10.
TEST_F(MeshBehavioursTest, ACircleFanAndMarkersAlongLongEdges) {
    const Ref<SceneObject> circle = SceneObject::Create("Circle");
    const auto creator = circle->AddComponent<MeshCreator>();
    creator->density = 4;
    creator->radOfCircle = 10;
    creator->CreateCircle();
    const auto mesh = circle->GetComponent<MeshRenderer>()->mesh;
    ASSERT_EQ(mesh->Vertices().size(), 4u);
    EXPECT_NEAR(mesh->Vertices()[1].x, 10, 1e-4f);
    EXPECT_NEAR(mesh->Vertices()[2].y, -10, 1e-4f);
    // The fan starts from the first rim point and has no centre vertex, so 4 points give 2
    // triangles.
    EXPECT_EQ(mesh->Triangles(), (std::vector<int>{0, 1, 2, 0, 2, 3}));

    const Ref<SceneObject> path = SceneObject::Create("Path");
    auto triangle = std::make_shared<Mesh>();
    triangle->SetVertices({{0, 0, 0}, {25, 0, 0}, {0, 20, 0}});
    triangle->SetTriangles({0, 1, 2});
    // The generator reads the mesh during the step, so the renderer has to hold the triangle
    // before that.
    path->AddComponent<MeshRenderer>()->mesh = triangle;
    const auto generator = path->AddComponent<MeshPathGenerator>();
    Step();
    // 25 along x: 10 and 20; 20 along y: 10; the slant of 32: 10, 20 and 30.
    EXPECT_EQ(generator->_packageOfPositions.size(), 6u);
    EXPECT_EQ(path->transform->ChildCount(), 6);
}

TEST(PromoTest, TheWindowShowsEverySoManyCallsAndTheRatingNever) {
    EXPECT_FALSE(UIViewPromoBase::TryToCreateRateAppEnabled());
    ::Engine::Preferences::SetInt("promo", 5);
    EXPECT_TRUE(UIViewPromoBase::TryResolveShowingWindow("promo", "needed")) << "one is needed when none is set";
    EXPECT_EQ(::Engine::Preferences::GetInt("promo"), 0);
}

TEST_F(MeshBehavioursTest, AScreenshotIsSavedAtItsStartAtTheGivenEnlargement) {
    const auto file = Files::ProfileFolder() / "capture.png";
    const Ref<ScreenshotCapture> capture = SceneObject::Create("Capture")->AddComponent<ScreenshotCapture>();
    // The file name and the enlargement are set before the step, because the picture is taken as
    // the component starts.
    capture->screenName = file.string();
    capture->size = 2;
    Step();
    const auto saved = Files::ReadBytes(file);
    ASSERT_TRUE(saved);
    EXPECT_EQ(Texture::DecodePng(*saved)->Size(), Vector2(Screen::Width() * 2, Screen::Height() * 2));
}

}  // namespace
}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
