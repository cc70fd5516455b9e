/*
 * Declares the bar as three linked kinds of scene behaviour plus the asset data that supplies
 * their meshes, materials and colours. The bar behaviour holds the learning flow, the current
 * selection and the list of levels; a level refers back to the bar and keeps the scene objects of
 * its buttons, and an element button refers to its level. Levels and buttons receive pointer
 * events through private overrides, while the bar exposes public entry points for taps on either.
 * The flow, the owner and the first selected element all come in through the bar's Initialize.
 */
#pragma once

// The level bar along the bottom of the island map: one capsule per learning level, the selected one expanded with a
// button per learning element.

#include <memory>
#include <vector>

#include "app/core/flow/construct_information.h"
#include "engine/base/asset.h"
#include "engine/base/math/color.h"
#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "engine/text/font.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

// Both types are used below only through Ref before any full definition, so declarations are
// enough. The second is needed because a level refers to the bar, which is defined after it.
class IslandPaginationLinker;
class PaginationBehaviour;

// Mesh and material are shared pointers, so several parts can use one asset, and a change made to
// a shared material shows in each part that uses it.
struct StatePart {
    std::shared_ptr<Mesh> PartMesh;
    std::shared_ptr<Material> PartMaterial;
    static void Describe(Type<StatePart>& type);
};

// Three separately skinned pieces; PaginationLevelBehaviour keeps a matching width for each in
// leftWidth, tileWidth and rightWidth.
struct PaginationStateParts {
    StatePart LeftPart;
    StatePart TilePart;
    StatePart RightPart;
    static void Describe(Type<PaginationStateParts>& type);
};

class PaginationElementData final : public SettingsAsset {
public:
    PaginationStateParts PaginationParts;
    std::shared_ptr<Mesh> SmallButtonMesh;
    std::shared_ptr<Mesh> LargeButtonMesh;
    std::shared_ptr<Material> PaginationPartsMaterial;
    Color PassiveStateColor = Color::White();
    Color ActiveStateColor = Color::White();
    static void Describe(Type<PaginationElementData>& type);
};

// Both ids start at 0, so a default value cannot be told apart from a real selection of ids 0 and
// 0.
struct SelectionData {
    int selectedLevelId = 0;
    int selectedElementId = 0;
};

enum class ButtonsState { Show = 0, Hide = 1 };

/// One level's capsule.
class PaginationLevelBehaviour final : public Behaviour {
public:
    static constexpr float kDefaultButtonY = -44.85f;
    // The gap to kDefaultButtonY is -25 - (-44.85) = 19.85 units, the distance between a resting
    // button and the selected one.
    static constexpr float kActiveButtonY = -25;
    static constexpr float kActiveLift = 35;

    int ElementId = 0;
    float ElementCurrentLenght = 0;
    Color activeColor = Color::White();
    Color passiveColor = Color::White();
    float activeStateTileLenght = 0;
    // Links back to the owning bar, which in turn lists its levels in paginationElements; the two
    // references have to be set up as a pair.
    Ref<PaginationBehaviour> paginationBehaviour;
    std::vector<Ref<SceneObject>> buttonsSceneObjects;
    Vector3 bodyTextHolderDefaultPosition;
    int SelectedButtonIndex = 0;
    Ref<BoxCollider2D> boxCollider;
    std::shared_ptr<Material> material;
    float leftWidth = 0;
    float tileWidth = 0;
    float rightWidth = 0;
    /// The rest height of a button and the height of the selected one.
    float yDefaultPosition = kDefaultButtonY;
    // Starts from the constant but is stored per level, so one level's heights can be changed
    // without touching the others.
    float yActivePosition = kActiveButtonY;
    /// The copies of the parts' shadows, shown only while the level is expanded.
    std::vector<Ref<SceneObject>> shadowSceneObjects;

    void SetActiveState(float duration);
    void SetPassiveState(float duration);
    void SetSelectedButton(int index, float duration, bool doMove);
    void ChangeElementStateFunc(float duration, float scaleMultiplier);
    void ChangeButtonsStateFunc(float duration, ButtonsState state);
    void SetSelectedButtonFunc(float duration, int index, bool doMove);

private:
    void OnPointerUpAsButton() override;
    // Looks the child up by position on each call, so the order of children under this transform
    // is part of the contract: inserting or reordering a child shifts what each index returns.
    Ref<Transform> Part(int index) const { return transform->GetChild(index); }
};

/// One element's button.
class PaginationElementBehaviour final : public Behaviour {
public:
    // The button stores no index of its own here, while ButtonTapped needs both a level and a
    // button number. The level's buttonsSceneObjects list is the place where buttons have an
    // order.
    Ref<PaginationLevelBehaviour> paginationLevelBehaviour;
    std::shared_ptr<Material> material;
    void Initialize();

private:
    void OnPointerUpAsButton() override;
};

class PaginationBehaviour : public Behaviour {
public:
    static constexpr float kHideDrop = 235;
    static constexpr float kDragBandBelow = 200;
    static constexpr float kDragBandAbove = 150;
    static constexpr float kDragThreshold = 10;

    std::vector<std::shared_ptr<PaginationElementData>> PaginationElementDatas;
    Ref<SceneObject> GiftIcoSceneObject;
    Ref<SceneObject> shadowSceneObject;
    std::shared_ptr<Font> textFontAsset;
    std::shared_ptr<Font> lettersTextFontAsset;
    Ref<SceneObject> leftShadowSceneObject;
    Ref<SceneObject> tileShadowSceneObject;
    Ref<SceneObject> rightShadowSceneObject;
    float offsetBetweenElements = 10;
    float offsetBetweenButtons = 10;
    float activeStateChangingDuration = 0.5f;
    // By default the passive change takes half as long as the active one, 0.25 against 0.5.
    float passiveStateChangingDuration = 0.25f;

    GameFlowConstructInformation learningFlow;
    std::vector<Ref<PaginationLevelBehaviour>> paginationElements;
    // The selection is held three ways: the level index, the element index within that level, and
    // the element index across the whole flow. Code that changes one must bring the other two into
    // agreement, or the bar and the map will point at different elements.
    int selectedPaginationLevelIndex = 0;
    int selectedPaginationElementLocalIndex = 0;
    int selectedGlobalElementIndex = 0;
    bool selectedElementChangedManually = false;
    Ref<SceneObject> paginationHolder;
    Routine movingRoutine;
    float cameraHeight = 0;
    float cameraWidth = 0;
    Ref<IslandPaginationLinker> linker;
    // Stored in the opposite sense to the LockInput argument, and separate from paginationEnabled,
    // so either flag can change without the other.
    bool inputEnabled = true;
    Vector3 paginationPosition;
    Vector3 paginationHidePosition;
    Vector3 shadowPosition;
    Vector3 shadowHidePosition;
    Vector3 shadowNormalScale = Vector3::One();
    bool paginationEnabled = false;
    int totalLearningElements = 0;
    float paginationTotalLenght = 0;
    Vector3 startTapPosition;
    Vector3 currentTapPosition;
    Vector3 startPaginationPosition;
    bool tapped = false;

    void Initialize(int selectedPaginationGlobalElementIndex, Ref<IslandPaginationLinker> owner,
                    GameFlowConstructInformation flow);
    void Execute();
    void AutoChangePaginationState(int selectedGlobalIndex);
    void ChangePaginationState(Ref<PaginationLevelBehaviour> level, bool immediately);
    // Goes from a global element index to a level and element pair, while GetIslandIdFromLocalData
    // takes such a pair and returns a single id. Keep the two numbering schemes apart when passing
    // plain ints around.
    SelectionData GetSelectedElementData(int globalElementIndex) const;
    int GetIslandIdFromLocalData(int level, int element) const;
    void ChangeSelectedElementLocalIndex(int level, int element);
    void SetActive(bool value);
    // A plain flag, not a counter: after two calls with true, one call with false enables input
    // again.
    void LockInput(bool value) { inputEnabled = !value; }
    bool IsPaginationEnabled() const { return paginationEnabled; }
    int TotalLearningElements() const { return totalLearningElements; }
    float PaginationTotalLenght() const { return paginationTotalLenght; }
    /// A tap on a level's capsule or on one of its buttons.
    void LevelTapped(const Ref<PaginationLevelBehaviour>& level);
    void ButtonTapped(const Ref<PaginationLevelBehaviour>& level, int button);

    static void Describe(Type<PaginationBehaviour>& type);

private:
    void CreatePagination();
    // x is taken by reference, so a call can advance it and hand the next level its starting
    // position; levels therefore depend on the order in which they are created.
    void CreateLevel(const GameFlowLevelInfo& level, float& x);
    Task ReplaceElements(float duration, int centre);
};

}  // namespace Zelk::Quorvane::Games::MapMain
