/*
 * Runs the hint hand without the game. One small tree of systems schedules the targets, and the
 * regular hand systems in a second tree pick them up from the shared hand context. Both trees are
 * made on creation, initialized on start and run each frame one after the other. On destruction
 * both are taken down before the two contexts are emptied.
 */
#include "games/running/helper_hand/demo.h"

#include "app/world/components/dashvale.h"
#include "app/world/components/helper_hand.h"
#include "app/world/contexts/contexts.h"
#include "engine/tween/tweens.h"
#include "games/running/bootstrap.h"
#include "games/running/helper_hand/systems.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

/// Names the demonstration's three targets 3 s after the start.
class Delete final : public IInitializeSystem, public ITearDownSystem {
public:
    Delete(DashvaleGameContext& context, HelperHandContext& helperHand) : context_(context), helperHand_(helperHand) {}

    void Initialize() override {
        const Ref<SceneObject> cube = SceneObject::Find("Cube");
        if (cube) context_.CreateEntity()->AddGlobal_Transform(cube->transform);
        // The delayed call captures this local pointer and the cube by value, so it does not
        // depend on the system object itself.
        HelperHandContext* hand = &helperHand_;
        call_ = Tweens::DelayedCall(3, [hand, cube] {
            hand->isTouchHelperHandSystemActivated(true);
            // The cube is captured even when it was not found. In that case the touch system is
            // activated without a target, and the swipe and the carry still follow.
            if (cube) {
                HelperHandContextEntity* touch = hand->CreateEntity();
                touch->isTouchHelperHandTarget(true);
                touch->AddGlobal_Transform(cube->transform);
            }
            hand->isSwipeHelperHandSystemActivated(true);
            HelperHandContextEntity* swipe = hand->CreateEntity();
            swipe->isSwipeHelperHandTarget(true);
            // The swipe runs level from x = -1000 to x = 1000 at y = -100, a path of 2000 units.
            swipe->AddStartPosition({-1000, -100, 0});
            swipe->AddFinishPosition({1000, -100, 0});
            hand->isDragAndDropHelperHandSystemActivated(true);
            // Looked up when the call fires, not at the start, so a letter that appears within the
            // 3 seconds is found too. Without one, no carry target is made.
            if (const Ref<SceneObject> letter = SceneObject::Find("LETTER_A_CONTROL")) {
                HelperHandContextEntity* drag = hand->CreateEntity();
                drag->isDragAndDropHelperHandTarget(true);
                drag->AddGlobal_Transform(letter->transform);
                drag->AddFinishPosition({1500, 300, 0});
                drag->AddFinishRotation({0, 0, 0});
                drag->AddFinishScale({1, 1, 0});
            }
        });
    }

    // A call still pending would otherwise write targets into the hand's context after the
    // teardown.
    void TearDown() override { call_.Kill(); }

private:
    DashvaleGameContext& context_;
    HelperHandContext& helperHand_;
    Tween call_;
};

// Wraps the single system in a feature, so the bootstrap can initialize, run and take it down just
// like the hand's own tree.
class HelperHandSystemsDelete final : public Feature {
public:
    HelperHandSystemsDelete(DashvaleGameContext& context, HelperHandContext& helperHand, IInputService&) {
        Add<Delete>(context, helperHand);
    }
};

}  // namespace

HeplperHandBootstrapDelete::HeplperHandBootstrapDelete() = default;
HeplperHandBootstrapDelete::~HeplperHandBootstrapDelete() = default;

void HeplperHandBootstrapDelete::OnCreated() {
    Contexts& contexts = Contexts::sharedInstance();
    // Writes the same settings entity as the real game, so code that reads the settings from the
    // context finds them here too.
    DashvaleBootstrap::AddGameSettings(contexts.dashvaleGame);
    Dashvale_ScreenService screen;
    input = std::make_unique<Dashvale_InputService>();
    instantiate = std::make_unique<HelperHandInstantiateDefault>("HelperHandContainer");
    dragAndDrop = std::make_unique<DragAndDropHelperHandParamsDefault>(cloneBody);
    systems = std::make_unique<HelperHandSystemsDelete>(contexts.dashvaleGame, contexts.helperHandContext, *input);
    systems2 = std::make_unique<HelperHandSystems>(contexts.helperHandContext, *input, *instantiate, eco, touch, swipe,
                                                   *dragAndDrop);
}

void HeplperHandBootstrapDelete::Start() {
    // The scheduling tree goes first here and in Update. Its delayed call counts from this moment.
    systems->Initialize();
    systems2->Initialize();
}

void HeplperHandBootstrapDelete::Update() {
    systems->Execute();
    systems->Cleanup();
    systems2->Execute();
    systems2->Cleanup();
}

void HeplperHandBootstrapDelete::OnDestroyed() {
    Contexts& contexts = Contexts::sharedInstance();
    // Both trees are torn down and deactivated before either is deleted. A tree that was never
    // made is passed over.
    for (Feature* tree : {systems.get(), systems2.get()}) {
        if (!tree) continue;
        tree->TearDown();
        tree->DeactivateReactiveSystems();
    }
    systems.reset();
    systems2.reset();
    contexts.dashvaleGame.Reset();
    // The hand and its targets would otherwise wait in their context for the next game, which would make its own.
    contexts.helperHandContext.Reset();
}

}  // namespace Zelk::Quorvane::Games::Dashvale
