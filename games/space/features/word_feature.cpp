/*
 * Holds the word with its letter counts, keeps entity positions in step with the scene, and
 * follows the pointer. InitializeWord creates the word entity that the silhouettes are later split
 * from, and NeedAddPutLettersInWord raises its count as letters arrive. SyncPosition and
 * CheckFingerPosition refresh world positions for other systems to read.
 */
#include "games/space/features/word_feature.h"

#include "app/core/navigation/scene_parameters.h"
#include "engine/base/text/strings.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "games/space/components.h"

namespace Zelk::Quorvane::Games::Space {
namespace {

using M = SpaceGameMatcher;

class InitializeWord final : public IInitializeSystem {
public:
    InitializeWord(SpaceGameContext& context, std::shared_ptr<ISceneParameters> sceneParameters)
        : context_(context), sceneParameters_(std::move(sceneParameters)) {}

    void Initialize() override {
        // The upper-case form is stored and counted, and it is also what InitializeSilhouette
        // splits into asset names.
        const std::string word = Text::ToUpper(ExtensionSceneParameters::GetCurrentLearningWord(sceneParameters_));
        SpaceGameEntity* entity = context_.CreateEntity();
        entity->AddWord(word);
        entity->AddCountNeedLetterState(Text::Length(word));
        entity->AddAmountPutLetter(0);
    }

private:
    SpaceGameContext& context_;
    std::shared_ptr<ISceneParameters> sceneParameters_;
};

/// A letter put into the rocket counts in the next frame, since this feature runs before the letters'.
class NeedAddPutLettersInWord final : public IExecuteSystem {
public:
    explicit NeedAddPutLettersInWord(SpaceGameContext& context)
        : letters_(context.GetGroup(M::NeedAddPutLettersInWord)), words_(context.GetGroup(M::Word)) {}

    void Execute() override {
        for (SpaceGameEntity* letter : letters_.GetEntities()) {
            for (SpaceGameEntity* word : words_.GetEntities()) {
                // Each letter adds one, but the check is a single flag: two letters in the same
                // frame raise the count by 2 and ask for one check.
                ++word->amountPutLetter().value;
                word->isNeedCheckPutLetters(true);
            }
            letter->isNeedAddPutLettersInWord(false);
        }
    }

private:
    Group<SpaceGameEntity> letters_;
    Group<SpaceGameEntity> words_;
};

// Copies from the scene to the entity and not back. Writing to Position alone moves nothing, and
// the value is lost at the next run.
struct SyncPosition final : GroupSystem<SpaceGameEntity> {
    explicit SyncPosition(SpaceGameContext& context) : GroupSystem(context, AllOf(M::TransformObject, M::Position)) {}

    void Process(SpaceGameEntity* entity) override {
        entity->position().value = entity->transformObject().value->Position();
    }
};

class InitializeInput final : public IInitializeSystem {
public:
    explicit InitializeInput(SpaceGameContext& context) : context_(context) {}

    void Initialize() override {
        // Stands at the origin until the first press.
        context_.CreateEntity()->AddFingerPosition(Vector3::Zero());
        // One letter at a time: a second finger must not take another.
        Input::SetMultiTouchEnabled(false);
    }

private:
    SpaceGameContext& context_;
};

// Without a press, or without a camera, the last position stays, so the spot where the finger was
// lifted can still be read.
struct CheckFingerPosition final : GroupSystem<SpaceGameEntity> {
    explicit CheckFingerPosition(SpaceGameContext& context) : GroupSystem(context, M::FingerPosition) {}

    void Process(SpaceGameEntity* finger) override {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        // The mouse button comes first. The touch is read only when no button is reported as down.
        if (Input::GetMouseButton(0)) {
            finger->fingerPosition().value = camera->ScreenToWorldPoint(Input::MousePosition());
        } else if (Input::TouchCount() > 0) {
            const Vector2 touch = Input::GetTouch(0).position;
            finger->fingerPosition().value = camera->ScreenToWorldPoint({touch.x, touch.y, 0});
        }
    }
};

}  // namespace

FeatureWord::FeatureWord(SpaceGameContext& context, const std::shared_ptr<ISceneParameters>& sceneParameters) {
    Add<InitializeWord>(context, sceneParameters);
    Add<NeedAddPutLettersInWord>(context);
}

FeatureOther::FeatureOther(SpaceGameContext& context) { Add<SyncPosition>(context); }

FeatureInput::FeatureInput(SpaceGameContext& context) {
    Add<InitializeInput>(context);
    Add<CheckFingerPosition>(context);
}

}  // namespace Zelk::Quorvane::Games::Space
