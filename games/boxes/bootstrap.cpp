/*
 * Ties the boxes game to the life of its scene: the services are built first and handed to the
 * systems, which then run once a frame until the scene goes. InitSystems has to come first, as
 * StartSystems and Update do nothing while there are no systems.
 */
#include "games/boxes/bootstrap.h"

#include "app/world/contexts/contexts.h"
#include "app/world/tools/scene_object_factory.h"
#include "games/boxes/services.h"
#include "games/boxes/systems.h"
#include "games/shared/animation.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// What the systems use for the scene's life, made in this order.
struct BoxesServices {
    explicit BoxesServices(std::shared_ptr<ISceneParameters> parameters) : boxCreate(std::move(parameters)) {}

    SceneObjectFactory factory;
    LettersService letters;
    PositionsService positions;
    CharactersService characters;
    AnimationService animations;
    SoundsService sounds;
    BoxesAssetsPreparer preparer;
    AnimatorFactory animatorFactory;
    HelperParamsService helperParams;
    HelperInitService helperInit;
    BoxCreateService boxCreate;
};

BoxesBootstrap::BoxesBootstrap() = default;
BoxesBootstrap::~BoxesBootstrap() = default;

void BoxesBootstrap::InitSystems() {
    _contexts = &Contexts::sharedInstance();
    services_ = std::make_unique<BoxesServices>(SceneParameters());
    BoxesServices& s = *services_;
    _boxesSystems = std::make_unique<BoxesSystems>(_contexts->game, s.factory, s.letters, s.boxCreate, s.positions,
                                                   s.characters, s.animations, s.sounds, s.preparer, s.animatorFactory,
                                                   s.helperParams, s.helperInit, SceneParameters());
}

void BoxesBootstrap::StartSystems() {
    if (_boxesSystems) _boxesSystems->Initialize();
}

void BoxesBootstrap::Update() {
    if (!_boxesSystems) return;
    _boxesSystems->Execute();
    // Cleanup closes the frame, so what Execute leaves behind is still there for the systems that
    // run later in the same frame.
    _boxesSystems->Cleanup();
}

void BoxesBootstrap::OnDestroyed() {
    if (_boxesSystems) {
        // The systems are torn down while the contexts still hold their entities; the contexts are
        // reset after this block.
        _boxesSystems->TearDown();
        _boxesSystems->DeactivateReactiveSystems();
    }
    (_contexts ? *_contexts : Contexts::sharedInstance()).Reset();
    // The systems go before the services that they were given, so they do not outlive what they
    // work with.
    _boxesSystems.reset();
    services_.reset();
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
