#pragma once

#include <array>
#include <memory>
#include <tuple>

#include "contexts/fwd.h"
#include "contexts/index_names.h"
#include "engine/ecs/context.h"

namespace Zelk::Quorvane {

/// The root of the entity world: the fourteen contexts with their indices. They outlive scenes, so a game empties
/// those that it used when its scene ends. To work with one, include its header too, such as "contexts/game.h".
class Contexts final : public EntityIndexNames {
    struct Storage;
    const std::unique_ptr<Storage> storage_;

public:
    static constexpr std::size_t kCount = 14;

    BackgroundContext& background;
    BathroomGameContext& bathroomGame;
    BathyscapheGameContext& bathyscapheGame;
    BoxesGameContext& boxesGame;
    CutsceneContext& cutscene;
    EggsGameContext& eggsGame;
    EraserGameContext& eraserGame;
    GameContext& game;
    HelperHandContext& helperHandContext;
    LevelsContext& levels;
    LiveLettersContext& liveLetters;
    SpaceGameContext& spaceGame;
    SplashGameContext& splashGame;
    DashvaleGameContext& dashvaleGame;

    /// The world of the whole run, made on first use.
    static Contexts& sharedInstance();
    /// Nothing may still refer to the world so far.
    static void SetSharedInstance(std::unique_ptr<Contexts> contexts);

    Contexts();
    ~Contexts();

    /// The contexts in a tuple of references.
    auto Tied() const {
        return std::tie(background, bathroomGame, bathyscapheGame, boxesGame, cutscene, eggsGame, eraserGame, game,
                        helperHandContext, levels, liveLetters, spaceGame, splashGame, dashvaleGame);
    }
    /// The context of that class, for code that serves several.
    template <class Context>
    Context& Get() const {
        return std::get<Context&>(Tied());
    }
    std::array<ContextBase*, kCount> allContexts() const;

    /// Destroys every entity. Deactivate the reactive systems first: otherwise it throws, once all are empty.
    void Reset();

private:
    void InitializeEntityIndices();
};

}  // namespace Zelk::Quorvane
