/*
 * Builds the tree of systems that runs the game, in two nested groups. The outer group takes
 * everything the game needs, hands it all to the inner group of hide-and-seek features, and then
 * adds shared features for movement, scaling, animation, timeouts, dragging, taps and destruction.
 * The constructors hold no game rules themselves: they only decide which feature receives which
 * service. What ties the features together is the one game context that each of them is given.
 */
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/world/features/animation_feature.h"
#include "app/world/features/destroy_feature.h"
#include "app/world/features/drag_and_drop_feature.h"
#include "app/world/features/input_tap_feature.h"
#include "app/world/features/out_of_screen_feature.h"
#include "app/world/features/play_sound_feature.h"
#include "app/world/features/scale_features.h"
#include "app/world/features/screen_size_feature.h"
#include "app/world/features/timeout_feature.h"
#include "app/world/features/transform_feature.h"
#include "app/world/hint_hand/hand_helper_feature.h"
#include "games/hide_and_seek/systems.h"

namespace Zelk::Quorvane::Games::HideAndSeek {
namespace {

constexpr float kTappedScale = 1.15f;
constexpr float kTappedScaleSpeed = 150;

}  // namespace

HideAndSeekFeature::HideAndSeekFeature(GameContext& game, const SceneObjectFactory& factory,
                                       const TextureBakerService& bakerService, const ShadowSetter& painter,
                                       int correctCharactersCount, IPositionsShowUp& positionsToShowUpService,
                                       int showingUpTime, IHelperParamsService& helperParamsService,
                                       IHelperInitService& helperInitServiceHideAndSeek,
                                       const ColorsContainer& colorsContainer, const HideAndSeekInfo& hideAndSeekInfo,
                                       LetterFactory& letterFactory, float letterBorredTiming,
                                       const std::shared_ptr<ISceneParameters>& sceneParameters) {
    // May be null, which the finishing feature below allows for by taking a null executor.
    const auto minigame = QuorvaneSceneUtilities::AsMinigameParameters(sceneParameters);
    Add<ScreenSizeFeature>(game);
    Add<OutOfScreenFeature>(game);
    // The same count also goes to the silhouettes and to the finishing feature, so that set-up,
    // shadows and the end of the game agree on how many characters must be seated. Change it at
    // the caller, not in one of the three calls.
    Add<BasicInitializationFeature>(game, correctCharactersCount, positionsToShowUpService, factory, colorsContainer,
                                    hideAndSeekInfo);
    Add<StartingGameFeature>(game, letterFactory, sceneParameters);
    Add<SpawnSilhouettesFeature>(game, correctCharactersCount, factory, bakerService, painter, hideAndSeekInfo);
    Add<LetterGladOrSadFeature>(game, hideAndSeekInfo, sceneParameters);
    Add<SpawnCharactersFeature>(game, factory, positionsToShowUpService, hideAndSeekInfo);
    // Shares one mutable positions service with the initialization and spawning features, so a
    // change made through it here is seen by them too.
    Add<HideAndShowFeature>(game, hideAndSeekInfo, positionsToShowUpService, showingUpTime);
    Add<DragAndDropRelatedFeature>(game);
    // Receives this group while it is still being built, so the features added below are not in it
    // yet when this constructor runs. The executor is passed as a raw pointer, without ownership.
    Add<FinishHideAndSeekGameFeature>(game, correctCharactersCount, *this,
                                      minigame ? minigame->Executor.get() : nullptr);
    Add<PlaySoundFeature>(game);
    // Gets the group itself, so it can register as many systems as it needs.
    AddCharacterSoundSystems(*this, game, hideAndSeekInfo);
    Add<LetterBoredFeature>(game, letterBorredTiming);
    Add<HandHelperFeature>(game, helperParamsService, helperInitServiceHideAndSeek);
    Add<HandHelperHideAndSeekSystem>(game);
}

// Repeats the parameter list of the inner feature; a new dependency has to be added to both
// constructors and to the forwarding call.
HideAndSeekSystems::HideAndSeekSystems(GameContext& game, const SceneObjectFactory& factory,
                                       const TextureBakerService& bakerService, const ShadowSetter& painter,
                                       int correctCharactersCount, IPositionsShowUp& positionsToShowUpService,
                                       int showingUpTime, IHelperParamsService& helperParamsService,
                                       IHelperInitService& helperInitServiceHideAndSeek,
                                       const ColorsContainer& colorsContainer, const HideAndSeekInfo& hideAndSeekInfo,
                                       LetterFactory& letterFactory, float letterBorredTiming,
                                       const std::shared_ptr<ISceneParameters>& sceneParameters) {
    Add<HideAndSeekFeature>(game, factory, bakerService, painter, correctCharactersCount, positionsToShowUpService,
                            showingUpTime, helperParamsService, helperInitServiceHideAndSeek, colorsContainer,
                            hideAndSeekInfo, letterFactory, letterBorredTiming, sceneParameters);
    Add<TransformFeature>(game);
    Add<ScaleLerpSystem>(game);
    Add<AnimationFeature>(game);
    Add<TimeoutFeature>(game);
    Add<ScaleTappedFeature>(game, kTappedScale, kTappedScaleSpeed);
    Add<DragAndDropFeature>(game);
    Add<InputTapFeature>(game);
    Add<DestroyFeature>(game);
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
