/*
 * Owns the contexts in one heap block and hands them out through public references. Construction
 * makes the block first, binds the references to it and then adds the indices. Adding indices and
 * resetting both walk the list that `Tied()` yields, in its order. The shared world is built when
 * first asked for and can be replaced.
 */
#include "app/world/contexts/contexts.h"

#include "contexts/background.h"
#include "contexts/bathroom_game.h"
#include "contexts/bathyscaphe_game.h"
#include "contexts/boxes_game.h"
#include "contexts/cutscene.h"
#include "contexts/dashvale_game.h"
#include "contexts/eggs_game.h"
#include "contexts/eraser_game.h"
#include "contexts/game.h"
#include "contexts/helper_hand.h"
#include "contexts/levels.h"
#include "contexts/live_letters.h"
#include "contexts/space_game.h"
#include "contexts/splash_game.h"
#include "engine/base/immortal.h"

namespace Zelk::Quorvane {
namespace {

std::unique_ptr<Contexts>& Shared() {
    static Immortal<std::unique_ptr<Contexts>> shared;
    return *shared;
}

}  // namespace

// A new context needs a member here, a reference bound in the constructor, a place in `Tied()` and
// a higher `kCount`.
struct Contexts::Storage {
    BackgroundContext background;
    BathroomGameContext bathroomGame;
    BathyscapheGameContext bathyscapheGame;
    BoxesGameContext boxesGame;
    CutsceneContext cutscene;
    EggsGameContext eggsGame;
    EraserGameContext eraserGame;
    GameContext game;
    HelperHandContext helperHandContext;
    LevelsContext levels;
    LiveLettersContext liveLetters;
    SpaceGameContext spaceGame;
    SplashGameContext splashGame;
    DashvaleGameContext dashvaleGame;
};

Contexts& Contexts::sharedInstance() {
    if (!Shared()) Shared() = std::make_unique<Contexts>();
    return *Shared();
}

// The assignment destroys the former world, so references to its contexts would dangle. After a
// null argument the next `sharedInstance()` builds a new world.
void Contexts::SetSharedInstance(std::unique_ptr<Contexts> contexts) { Shared() = std::move(contexts); }

Contexts::Contexts()
    : storage_(std::make_unique<Storage>()),
      background(storage_->background),
      bathroomGame(storage_->bathroomGame),
      bathyscapheGame(storage_->bathyscapheGame),
      boxesGame(storage_->boxesGame),
      cutscene(storage_->cutscene),
      eggsGame(storage_->eggsGame),
      eraserGame(storage_->eraserGame),
      game(storage_->game),
      helperHandContext(storage_->helperHandContext),
      levels(storage_->levels),
      liveLetters(storage_->liveLetters),
      spaceGame(storage_->spaceGame),
      splashGame(storage_->splashGame),
      dashvaleGame(storage_->dashvaleGame) {
    InitializeEntityIndices();
}

// Defaulted here because `Storage` is incomplete in the header and `unique_ptr` could not delete
// it there.
Contexts::~Contexts() = default;

// A `kCount` below the tuple's size fails to compile; one above it would leave null pointers at
// the end, which the loops below dereference.
std::array<ContextBase*, Contexts::kCount> Contexts::allContexts() const {
    return std::apply([](auto&... context) { return std::array<ContextBase*, kCount>{&context...}; }, Tied());
}

void Contexts::InitializeEntityIndices() {
    for (ContextBase* context : allContexts()) context->AddEntityIndices();
}

void Contexts::Reset() {
    // One context's complaint must not leave the later ones full for the next game.
    std::exception_ptr firstError;
    for (ContextBase* context : allContexts()) {
        // Only `EntityError` is held back until the loop ends; another exception leaves at once,
        // with the later contexts not reset.
        try {
            context->Reset();
        } catch (const EntityError&) {
            if (!firstError) firstError = std::current_exception();
        }
    }
    if (firstError) std::rethrow_exception(firstError);
}

}  // namespace Zelk::Quorvane
