/*
 * Owns the game's running parts: InitSystems creates the services and then the systems that are
 * handed them, StartSystems initializes those systems, and Update executes and then cleans them up
 * each frame. OnDestroyed takes it all down in the opposite order, resetting the entity contexts
 * in between. Until InitSystems has run there are no systems, and the other steps pass over them.
 */
#include "games/hide_and_seek/bootstrap.h"

#include "app/world/contexts/contexts.h"
#include "games/hide_and_seek/systems.h"
#include "games/shared/factories.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

/// What the systems use for the scene's life.
struct HideAndSeekServices {
    // The cast on the first branch gives the choice one type, since unique_ptrs to two sibling
    // classes have no common one.
    explicit HideAndSeekServices(std::shared_ptr<ISceneParameters> parameters)
        : positions(BannerIsShowing()
                        ? std::unique_ptr<IPositionsShowUp>(std::make_unique<AndroidPositionsToShowUpWithAds>())
                        : std::make_unique<PositionsToShowUpWithoutAds>()),
          hideAndSeekInfo(std::move(parameters)) {}

    // A banner showing at the start decides the points for the whole scene.
    std::unique_ptr<IPositionsShowUp> positions;
    SceneObjectFactory factory;
    TextureBakerService bakerService;
    ShadowSetter painter;
    HelperParamsServiceHideAndSeek helperParamsService;
    HelperInitServiceHideAndSeek helperInitServiceHideAndSeek;
    ColorsContainer colorsContainer;
    HideAndSeekInfo hideAndSeekInfo;
    LetterFactory letterFactory;
};

namespace {

constexpr int kCorrectCharactersCount = 3;
constexpr int kShowingUpTime = 3;
constexpr float kLetterBorredTiming = 5;

}  // namespace

HideAndSeekBootstrap::HideAndSeekBootstrap() = default;
HideAndSeekBootstrap::~HideAndSeekBootstrap() = default;

void HideAndSeekBootstrap::InitSystems() {
    _contexts = &Contexts::sharedInstance();
    services_ = std::make_unique<HideAndSeekServices>(SceneParameters());
    HideAndSeekServices& s = *services_;
    _systems = std::make_unique<HideAndSeekSystems>(
        _contexts->game, s.factory, s.bakerService, s.painter, kCorrectCharactersCount, *s.positions, kShowingUpTime,
        s.helperParamsService, s.helperInitServiceHideAndSeek, s.colorsContainer, s.hideAndSeekInfo, s.letterFactory,
        kLetterBorredTiming, SceneParameters());
}

void HideAndSeekBootstrap::StartSystems() {
    if (_systems) _systems->Initialize();
}

void HideAndSeekBootstrap::Update() {
    if (!_systems) return;
    _systems->Execute();
    _systems->Cleanup();
}

// Teardown and deactivation come first, while the contexts still hold their entities. If
// InitSystems never ran, `_contexts` is null and the shared instance is reset all the same.
void HideAndSeekBootstrap::OnDestroyed() {
    if (_systems) {
        _systems->TearDown();
        _systems->DeactivateReactiveSystems();
    }
    (_contexts ? *_contexts : Contexts::sharedInstance()).Reset();
    // The systems were built from references into the services, so they go first.
    _systems.reset();
    services_.reset();
}

}  // namespace Zelk::Quorvane::Games::HideAndSeek
