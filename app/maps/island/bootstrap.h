/*
 * Declares the object that starts the island map and keeps it running. The scene fills its
 * references through Describe, InitSystems initialises what they point to, and Update then drives
 * the moving parts until OnDestroyed.
 */
#pragma once

#include <memory>

#include "app/core/navigation/scene_parameters.h"
#include "app/maps/island/buttons.h"
#include "app/maps/island/cross_promo.h"
#include "app/maps/island/motion.h"
#include "app/maps/island/navigation.h"
#include "app/maps/shared/minigames_data.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

/// The entry of the island map: builds the map in a fixed order and drives its per-frame work.
class MainMapBootstrap final : public Behaviour, public ISceneBootstrap {
public:
    static constexpr float kUnfadeSeconds = 0.5f;

    // Used by several of the other parts, which get their visualizer, camera controller or
    // pagination through it; without it they are skipped or handed empty references.
    Ref<IslandPaginationLinker> linker;
    std::shared_ptr<MinigamesData> minigamesData;
    Ref<IslandsBouncerBehaviour> islandsBouncer;
    Ref<IslandGingerBehaviour> islandsGinger;
    Ref<MapStarCounterBehaviour> starCounter;
    Ref<MapGameRoomButtonBehaviour> gameRoomButton;
    Ref<MapSettingsButtonBehaviour> settingsButton;
    Ref<MapExitButtonBehaviour> exitButton;
    Ref<MapHandHelpBehaviour> handHelper;
    Ref<MainMapFaderBehaviour> faderBehaviour;
    Ref<MapCrossPromoManager> crossPromoManager;

    void InitSystems() override;
    // Empty because InitSystems already does the whole start.
    void StartSystems() override {}

    static void Describe(Type<MainMapBootstrap>& type);

private:
    void Update() override;
    void OnDestroyed() override;
};

}  // namespace Zelk::Quorvane::Games::MapMain
