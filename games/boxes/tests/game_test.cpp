/*
 * Runs the whole rules feature of the boxes game against entities made by hand and checks what one
 * Execute does to the syllable marks. The fixture registers the types, sets up character data and
 * a main camera, and only then builds the services and the feature out of them. The entities live
 * in the shared game context, which the destructor resets so that nothing carries over into the
 * next test. The test changes silhouette links and the peeking flag between calls to Execute.
 */
#include <gmock/gmock.h>

#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/tests/support/core_test.h"
#include "app/world/contexts/contexts.h"
#include "app/world/features/transform_feature.h"
#include "app/world/module.h"
#include "app/world/tools/scene_object_factory.h"
#include "contexts/game.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_object.h"
#include "games/boxes/components.h"
#include "games/boxes/module.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"
#include "games/shared/animation.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {
namespace {

struct Launch final : MinigameSceneParameters {
    explicit Launch(std::string character)
        : MinigameSceneParameters(SceneName::Boxes, "Boxes", QuorvaneSceneLaunchSource::None) {
        // Character belongs to the base class, so it cannot stand in the initialiser list and is
        // set in the body.
        Character = std::move(character);
    }
};

/// The rules of the game on their own, over entities that a test makes by hand.
class BoxesGameTest : public Testing::CoreTest {
protected:
    BoxesGameTest() {
        World::RegisterTypes();
        RegisterTypes();
        App::SetStringData(std::make_shared<StringData>());
        CharacterDataCollection characters;
        characters["ABC"] = {.Name = "ABC",
                             .EnglishName = "ABC",
                             .LegacySpelling = "A_B_C",
                             .Phonics = {{"A", "A"}, {"B", "B"}, {"C", "C"}}};
        App::SetCharacterData(std::make_shared<CharacterDataStorage>(characters));
        const Ref<Camera> camera = SceneObject::Create("Main Camera")->AddComponent<Camera>();
        camera->sceneObject->tag = "MainCamera";
        camera->orthographicSize = 768;
        camera->SetAspect(16.f / 9);
        parameters = std::make_shared<Launch>("ABC");
        // The order counts here: the box service takes the launch parameters, and the feature
        // below takes the box service by dereferencing it.
        boxes = std::make_unique<BoxCreateService>(parameters);
        rules = std::make_unique<BoxesGameFeature>(game, factory, letters, *boxes, positions, characters_, animations,
                                                   sounds, preparer, parameters);
    }
    ~BoxesGameTest() override { Contexts::sharedInstance().Reset(); }

    /// A mark whose silhouettes are all filled.
    GameEntity* FullMark(int id) {
        GameEntity* mark = game.CreateEntity();
        mark->isMark(true);
        mark->AddMarkId(id);
        mark->AddSpelling("A");
        mark->AddSilhouetteLinks({});
        mark->AddTransformReplacer(SceneObject::Create("MARK")->AddComponent<TransformReplacerBehaviour>());
        return mark;
    }

    GameContext& game = Contexts::sharedInstance().game;
    std::shared_ptr<ISceneParameters> parameters;
    SceneObjectFactory factory;
    LettersService letters;
    PositionsService positions;
    CharactersService characters_;
    AnimationService animations;
    SoundsService sounds;
    BoxesAssetsPreparer preparer;
    std::unique_ptr<BoxCreateService> boxes;
    // Declared after everything it is built from, so it is also the first of them to be destroyed.
    std::unique_ptr<BoxesGameFeature> rules;
};

TEST_F(BoxesGameTest, SyllablesCompletedInTheSameFrameAreAllTakenAndPeekingPausesOnce) {
    game.isInfo(true);
    game.isHideAndSeek(true);
    game.hideAndSeekEntity()->isHideAndSeekActive(true);
    GameEntity* first = FullMark(0);
    GameEntity* second = FullMark(1);
    GameEntity* open = FullMark(2);
    // One link is enough to keep this mark open; no entity with the number 7 is made here.
    open->silhouetteLinks().value.push_back(7);

    rules->Execute();

    // Both marks are full before the same Execute. That call also pauses peeking, and the pause
    // must not cut off the second mark.
    for (const GameEntity* mark : {first, second}) {
        EXPECT_TRUE(mark->isFlagLettersCollectedInMark()) << mark->markId().value;
        EXPECT_TRUE(mark->isFlagReadyToPronunciation());
        // Asserted rather than expected, because the two values are read straight after.
        ASSERT_TRUE(mark->hasTimeout() && mark->hasBoxesTimeout());
        EXPECT_FLOAT_EQ(mark->timeout().value, 1);
        EXPECT_FLOAT_EQ(mark->boxesTimeout().value, 1);
    }
    EXPECT_FALSE(open->isFlagLettersCollectedInMark()) << "a silhouette still waits";
    EXPECT_FALSE(game.hideAndSeekEntity()->isHideAndSeekActive());
    EXPECT_TRUE(game.infoEntity()->isFlagCollectedFirstMark());

    // While peeking is paused no syllable is taken as complete.
    open->silhouetteLinks().value.clear();
    rules->Execute();
    EXPECT_FALSE(open->isFlagLettersCollectedInMark());
    game.hideAndSeekEntity()->isHideAndSeekActive(true);
    rules->Execute();
    EXPECT_TRUE(open->isFlagLettersCollectedInMark());
}

}  // namespace
}  // namespace Zelk::Quorvane::Games::ZelkBoxes
