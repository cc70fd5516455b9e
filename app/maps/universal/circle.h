#pragma once

// The circle map: each element is a short row of circles, one a game, zigzagging about a middle line and joined by
// dots, with a coloured shield naming the element and a numbered star at the start of each level.

#include <memory>
#include <vector>

#include "app/maps/universal/content.h"
#include "app/maps/universal/cross_promo.h"
#include "engine/base/math/color.h"

namespace Zelk::Quorvane::Games::UniversalMap {

struct CircleMapVisualSettings {
    std::shared_ptr<Mesh> CircleMesh;
    std::shared_ptr<Material> CircleMaterial;
    std::shared_ptr<Mesh> UnlearnedCircleMesh;
    std::shared_ptr<Material> UnlearnedCircleMaterial;
    std::shared_ptr<Mesh> CircleShadowMesh;
    std::shared_ptr<Material> CircleShadowMaterial;
    std::shared_ptr<Mesh> LastLearningGameMesh;
    std::shared_ptr<Material> LastLearningGameMaterial;
    std::shared_ptr<Mesh> TopDownDotMesh;
    std::shared_ptr<Material> TopDownDotMaterial;
    std::shared_ptr<Mesh> DownTopDotMesh;
    std::shared_ptr<Material> DownTopDotMaterial;
    /// x: the distance between circles; y: a circle's height above or below the middle line.
    Vector2 OffsetBetweenCircles{260, 120};
    Vector2 DotsOffset;
    float ContentYPosition = 0;
    float ContentZPosition = 0;
    Ref<SceneObject> StarSceneObject;
    Vector2 StarOffset;
    Ref<SceneObject> StartLevelShieldTemplate;
    /// x: the extra width of a level's first element; y: the shield's height above or below the line.
    Vector2 StartLevelOffset;
    std::vector<Color> StartShieldColors;
    Ref<SceneObject> MiniGameController;
    // Read by nothing.
    Vector2 OffsetBetweenLevels;
    std::shared_ptr<Mesh> StartLevelMesh;
    std::shared_ptr<Material> StartLevelMaterial;
    std::shared_ptr<Mesh> StartLevelShadowMesh;
    std::shared_ptr<Material> StartLevelShadowMaterial;
    Vector3 StartLevelShieldScale = Vector3::One();

    static void Describe(Type<CircleMapVisualSettings>& type);
};

class CircleMapSettings final : public MapSettings {
public:
    CircleMapVisualSettings VisualSettings;

    static void Describe(Type<CircleMapSettings>& type);
};

class MapCirclesContentConstructor final : public MapContentConstructor {
public:
    static constexpr float kFirstIndent = 300;
    static constexpr float kIndent = 205;
    static constexpr float kHighlightGrowth = 1.2f;

    using MapContentConstructor::Initialize;
    void Initialize(const GameFlowConstructInformation& gameFlowInfo,
                    std::shared_ptr<MapMain::MinigamesData> minigamesDataStorage,
                    std::shared_ptr<MapSettings> constructorSettings,
                    Ref<UniversalMapCrossPromoManager> mapCrossPromoManager) override;

    std::shared_ptr<CircleMapSettings> Settings() const { return circleMapConstructorSettings_; }

protected:
    Ref<ElementContentVisual> GenerateElementContent(const GameFlowLearningElementInfo& constructorInfo) override;

private:
    std::shared_ptr<CircleMapSettings> circleMapConstructorSettings_;
    Ref<SceneObject> sceneObjectLastOpenGame_;
};

/// Places fixed on screen that flip to the next icons whenever the child moves to another element.
class CircleMapCrossPromoManager : public UniversalMapCrossPromoManager {
public:
    static constexpr float kFlipSeconds = 0.25f;
    static constexpr float kPauseBetweenPlaces = 0.1f;
    static constexpr float kNarrowCameraSize = 120;

    std::vector<Ref<UniversalCrossPromoMaskBehaviour>> crossPromoPlaces;

    static void Describe(Type<CircleMapCrossPromoManager>& type);

    using UniversalMapCrossPromoManager::Initialize;
    void Initialize(std::shared_ptr<MapSettings> mapSettings, IMapContentVisualizer* visualizer) override;
    void Execute() override;
    void CleanUp() override;
    /// Called with each icon once its place has flipped back.
    virtual void SetScaleIcon(const Ref<Transform>&) {}
    int AmountAvailableCrossPromo() const override { return static_cast<int>(promoIconCopies.size()); }
    bool ChangingInProgress() const { return changingInProgress; }

private:
    void OnFocusedElementChanged(IMapContentVisualizer& visualizer,
                                 const ContentVisualizerElementChangedEventArgs& args);
    Task ChangeIcons();

    bool changingInProgress = false;
};

}  // namespace Zelk::Quorvane::Games::UniversalMap
