#pragma once

#include <memory>
#include <vector>

#include "app/core/flow/universal_map_type.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/startup/test_walker.h"
#include "app/maps/universal/camera.h"
#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "app/maps/universal/map_settings.h"
#include "app/maps/universal/ui.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::UniversalMap {

/// The entry of every map built from a learning flow as a row of elements: it picks the flow and the settings for the
/// screen's shape, wires the map's parts together in a fixed order and drives them every frame.
class UniversalMapBootstrap : public Behaviour, public ISceneBootstrap, public IAutotestThemeMap {
public:
    UniversalMapType MapType = UniversalMapType::GameFlowMapType;
    std::shared_ptr<MapMain::MinigamesData> MinigamesData;
    std::vector<MapSettingForAspect> MapSettingsStorage;
    Ref<UniversalMap::MapContentConstructor> MapContentConstructor;
    Ref<SceneObject> PaginationSceneObject;
    Ref<UniversalContentAndPaginationLinker> ContentAndPaginationLinker;
    Ref<UniversalCameraSwipeController> MapUniversalSwiper;
    Ref<UniversalMapCameraEngine> MapUniversalCameraEngine;
    Ref<UniversalMapUiReactor> MapReactor;
    Ref<UniversalMapCrossPromoManager> MapCrossPromoManager;
    Ref<UniversalMapGingerBehaviour> MapGinger;

    void InitSystems() override;
    void StartSystems() override {}

    IMapContentVisualizer* ContentVisualizer() const { return visualizer_; }
    IUniversalPagination* Pagination() const { return pagination_; }
    const GameFlowConstructInformation& Flow() const { return flow_; }
    int SelectedIndex() const { return selectedIndex_; }

    /// The map's elements and their games, for the developers' walk through the themes.
    std::vector<GameFlowLearningElementInfo> GameFlowElementsInfo() const override;
    std::optional<SceneName> SceneOfMinigame(const std::string& minigameName) const override;

    static void Describe(Type<UniversalMapBootstrap>& type);

protected:
    /// Chooses the user interface; the game room has two.
    virtual void SetupUI() {}
    std::shared_ptr<MapSettings> SetMapSettings() const;

private:
    void Update() override;
    void OnDestroyed() override;
    void ChooseFlow();
    void StartSharedServices();

    std::shared_ptr<MapSettings> settings_;
    IMapContentVisualizer* visualizer_ = nullptr;
    IUniversalPagination* pagination_ = nullptr;
    GameFlowConstructInformation flow_;
    int selectedIndex_ = 0;
    bool initialized_ = false;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
