/*
 * Keeps a sliding window of built elements around the camera instead of the whole row.
 * MapContentConstructor turns an index of the flow into an element, and a visualizer lines its
 * elements up edge to edge, each placed from a neighbour's position and length. On each Execute
 * the visualizer compares the camera with its centre element and moves the window by at most one
 * step. A long jump builds the new window next to the old one and hands the old elements to
 * ContentVisualsDestructor, which the visualizer's Follow drives. SetUp has to run before elements
 * are generated, because it supplies the constructor, the camera and the destructor.
 */
#include "app/maps/universal/content.h"

#include "app/maps/universal/paths/elements.h"
#include "engine/base/error.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// Start looks this name up under the star's transform; without a match the star has no renderer to
// watch and does not burst.
constexpr const char* kStarBody = "STAR_BODY";

float X(const Ref<ElementContentVisual>& element) { return element->transform->Position().x; }

}  // namespace

float VisibleWidth() {
    const Ref<Camera> camera = Camera::Main();
    // Without a main camera a fixed width is returned, so callers get a usable number rather than
    // zero.
    if (!camera) return 2048;
    const float width = static_cast<float>(camera->PixelWidth());
    // Both screen edges are converted and subtracted, so the camera's own position cancels out and
    // only the span remains.
    return camera->ScreenToWorldPoint({width, 0, 0}).x - camera->ScreenToWorldPoint({0, 0, 0}).x;
}

// The element root.

void ElementContentVisual::Initialize(float length, Ref<SceneObject> cameraAnchorSceneObject,
                                      const GameFlowLearningElementInfo& constructorInfo,
                                      std::vector<Ref<UniversalMapInteractiveUnit>> interactiveUnits,
                                      float indentPositionPagination) {
    length_ = length;
    cameraAnchor_ = std::move(cameraAnchorSceneObject);
    elementGlobalIndex_ = constructorInfo.ElementGlobalIndex;
    isLastOpenElement_ = constructorInfo.IsLastOpenElement;
    isLearned_ = constructorInfo.Learned;
    interactiveUnits_ = std::move(interactiveUnits);
    indentPositionPagination_ = indentPositionPagination;
}

// The origin is the left end, so a step right uses the other element's length and a step left uses
// this one's. With the other at x 100 and length 30, and this one of length 20, Right gives 130
// and Left gives 80. Initialize must therefore have set the lengths first. Local positions are
// copied, y and z included, which lines the two up only when they share a parent.
void ElementContentVisual::PosByDirection(const ElementContentVisual* anotherElement, ElementDirection direction) {
    if (!anotherElement) return;
    Vector3 position = anotherElement->transform->LocalPosition();
    switch (direction) {
        case ElementDirection::Right: position.x += anotherElement->Length(); break;
        case ElementDirection::Left: position.x -= Length(); break;
        default: throw RangeError(fmt::format("No element lies in direction {}", static_cast<int>(direction)));
    }
    transform->SetLocalPosition(position);
}

void ElementContentVisual::PosByAnchor() const {
    const Ref<Camera> camera = Camera::Main();
    if (!camera || !cameraAnchor_) return;
    const Vector3 at = camera->transform->Position();
    // Only x moves; the camera keeps its height and depth.
    camera->transform->SetPosition({cameraAnchor_->transform->Position().x, at.y, at.z});
}

std::vector<Ref<MapPathMiniGamesButton>> ElementContentVisual::GetMiniGames() const {
    return GetComponentsInChildren<MapPathMiniGamesButton>(true);
}

// The builder.

void MapContentConstructor::Describe(Type<MapContentConstructor>& type) {
    type.Field("MinigamesDataStorage", &MapContentConstructor::MinigamesDataStorage);
}

void MapContentConstructor::Initialize(const GameFlowConstructInformation& flow, std::shared_ptr<MinigamesData> games,
                                       std::shared_ptr<MapSettings> settings,
                                       Ref<UniversalMapCrossPromoManager> crossPromo,
                                       std::shared_ptr<ICalculationPositionCameraAnchor> anchor) {
    // The anchor is stored before the shorter overload is called. That overload is virtual, so a
    // map that overrides it is reached from here and can already read the anchor.
    positionCameraAnchor = std::move(anchor);
    Initialize(flow, std::move(games), std::move(settings), std::move(crossPromo));
}

void MapContentConstructor::Initialize(const GameFlowConstructInformation& flow, std::shared_ptr<MinigamesData> games,
                                       std::shared_ptr<MapSettings> settings, Ref<UniversalMapCrossPromoManager>) {
    gameFlowInfo = flow;
    MinigamesDataStorage = std::move(games);
    constructorSettings = std::move(settings);
    // The list is read out once here; VisualizeElement and the windows' bounds work on this copy,
    // so a later change to the flow needs another Initialize.
    gameFlowElementsInfo_ = gameFlowInfo.GetLearningElementsConstructInfo();
}

// An index outside the flow gives an empty reference rather than an error. The windows rely on
// this: they ask for first - 1 or newIndex without checking, and an empty slot marks the end of
// the row. They also pass ElementGlobalIndex plus or minus one, so an element's global index must
// equal its position in this list.
Ref<ElementContentVisual> MapContentConstructor::VisualizeElement(int elementIndex) {
    if (elementIndex < 0 || elementIndex >= static_cast<int>(gameFlowElementsInfo_.size())) return {};
    return GenerateElementContent(gameFlowElementsInfo_[static_cast<std::size_t>(elementIndex)]);
}

// The clean-up after a long jump.

void ContentVisualsDestructor::Initialize() { workCamera_ = Camera::Main(); }

void ContentVisualsDestructor::AddDestroyableElements(std::vector<Ref<ElementContentVisual>> elements) {
    destroyableVisuals_ = std::move(elements);
    destroyableVisualPointer_ = 0;
}

// Handles at most one entry a call and in list order: while the entry at the pointer is still near
// the view, those behind it wait. An entry that has been destroyed elsewhere is just stepped over.
void ContentVisualsDestructor::Execute() {
    if (destroyableVisualPointer_ >= destroyableVisuals_.size()) return;
    const Ref<ElementContentVisual> element = destroyableVisuals_[destroyableVisualPointer_];
    if (!element) {
        ++destroyableVisualPointer_;
        return;
    }
    if (!workCamera_) workCamera_ = Camera::Main();
    if (!workCamera_) return;
    const float halfWidth = workCamera_->orthographicSize * workCamera_->Aspect();
    const float d = workCamera_->transform->Position().x - X(element);
    // The first test holds once the element's right end has passed the left edge of the view, the
    // second once its left end is a further half width beyond the right edge. With a half width of
    // 10 and an element of length 20 at x 0, it goes when the camera is past 30 or below -20.
    if (d > element->Length() + halfWidth || d < -2 * halfWidth) {
        // Listeners are told while the element still exists, so they can take out of it whatever
        // must survive, such as the promotion icons parented under it.
        deleteElement(element->transform);
        Destroy(element->sceneObject);
        ++destroyableVisualPointer_;
    }
}

// What both windows share.

void MapContentVisualizerBase::SetUp(Ref<MapContentConstructor> mapConstructor) {
    constructor = std::move(mapConstructor);
    workCamera = Camera::Main();
    autoSpawnBehaviourEnabled = true;
    const Ref<SceneObject> holder = SceneObject::Create("DestructorBehaviour", transform);
    destructor = holder->AddComponent<ContentVisualsDestructor>();
    destructor->Initialize();
    // The destructor's event is passed on through the visualizer's own, so a listener subscribes
    // once and hears of elements removed by either route.
    destructor->deleteElement.Add(this, [this](Ref<Transform> element) { deleteElement(std::move(element)); });
}

void MapContentVisualizerBase::Remove(const Ref<ElementContentVisual>& element) {
    deleteElement(element->transform);
    Destroy(element->sceneObject);
}

void MapContentVisualizerBase::Focus(const Ref<ElementContentVisual>& centre) {
    FocusedElementChanged(*this, ContentVisualizerElementChangedEventArgs{centre});
}

// The element covers the stretch from its x to x plus length, and nothing happens while the camera
// is inside it, both ends included. For an element at 100 of length 20, a camera at 121 gives
// Right, at 99 gives Left and at 120 gives nothing.
std::optional<ElementDirection> MapContentVisualizerBase::Follow(const ElementContentVisual* centre) {
    // What a long jump left behind is drained whether or not spawning is back on, so that nothing stays for good.
    if (destructor) destructor->Execute();
    if (!autoSpawnBehaviourEnabled || !centre || !workCamera) return std::nullopt;
    const float d = workCamera->transform->Position().x - centre->transform->Position().x;
    if (d > centre->Length()) return ElementDirection::Right;
    if (d < 0) return ElementDirection::Left;
    return std::nullopt;
}

// The window of three.

void MapContentVisualizer::GenerateEntryElements(int first) {
    const int count = constructor ? static_cast<int>(constructor->GameFlowElementsInfo().size()) : 0;
    if (count == 0) return;
    // An index outside the flow is pulled to the nearest end: with five elements, 9 becomes 4.
    first = std::clamp(first, 0, count - 1);
    centre_ = constructor->VisualizeElement(first);
    // The event is raised before the neighbours are built, so on first entry a listener that asks
    // for the left or right element gets an empty reference.
    Focus(centre_);
    if ((left_ = constructor->VisualizeElement(first - 1)))
        left_->PosByDirection(centre_.Get(), ElementDirection::Left);
    if ((right_ = constructor->VisualizeElement(first + 1)))
        right_->PosByDirection(centre_.Get(), ElementDirection::Right);
}

// Shifts the window one place towards the direction. With 4, 5, 6 and Right, 7 is built against 6,
// 4 is removed and the window becomes 5, 6, 7. Past the end of the flow nothing is built, yet the
// window still shifts, which leaves the last element as centre and the slot ahead empty; the next
// step is then refused. An explicit index replaces the neighbour's number but not its place, so a
// jump sets distant elements side by side.
void MapContentVisualizer::SpawnElement(ElementDirection direction, std::optional<int> index) {
    const bool right = direction == ElementDirection::Right;
    Ref<ElementContentVisual>& ahead = right ? right_ : left_;
    Ref<ElementContentVisual>& behind = right ? left_ : right_;
    if (!index && !ahead) return;
    if (!ahead && !centre_) return;
    const int newIndex = index ? *index : ahead->ElementGlobalIndex() + (right ? 1 : -1);
    const Ref<ElementContentVisual> created = constructor->VisualizeElement(newIndex);
    if (created) created->PosByDirection(ahead.Get(), direction);
    if (!ahead) {
        // The centre cannot be left empty.
        if (created) Destroy(created->sceneObject);
        return;
    }
    // With automatic spawning off, the outgoing element is only dropped from the window and stays
    // in the scene; GenerateRemainingIslands lists such elements for the destructor.
    if (autoSpawnBehaviourEnabled && behind) Remove(behind);
    // The three slots are overwritten from back to front. `ahead` and `behind` are references to
    // the members, so another order would lose an element.
    behind = centre_;
    centre_ = ahead;
    ahead = created;
    Focus(centre_);
}

// Old elements are collected before the spawning overwrites their slots. From 1, 2, 3 to s = 7,
// the loop builds 6, 7 and 8 beside 3, and 1, 2 and 3 are left to the destructor.
void MapContentVisualizer::GenerateRemainingIslands(int s) {
    if (!centre_) return;
    std::vector<Ref<ElementContentVisual>> destroyable;
    const int c = centre_->ElementGlobalIndex();
    if (s > c) {
        if (left_) destroyable.push_back(left_);
        destroyable.push_back(centre_);
        const int r = right_ ? right_->ElementGlobalIndex() : c + 1;
        if (right_ && std::abs(r - s) > 1) destroyable.push_back(right_);
        // When the target is within one of the right element, that element is reused and building
        // starts after it. From 1, 2, 3 to s = 4 only 4 and 5 are built, giving 3, 4, 5, and 3 is
        // kept off the list.
        for (int i = std::abs(s - r) < 2 ? r + 1 : s - 1; i <= s + 1; ++i) SpawnElement(ElementDirection::Right, i);
    } else {
        if (right_) destroyable.push_back(right_);
        destroyable.push_back(centre_);
        const int l = left_ ? left_->ElementGlobalIndex() : c - 1;
        if (left_ && std::abs(s - l) > 1) destroyable.push_back(left_);
        for (int i = std::abs(s - l) < 2 ? l - 1 : s + 1; i >= s - 1; --i) SpawnElement(ElementDirection::Left, i);
    }
    if (destructor) destructor->AddDestroyableElements(std::move(destroyable));
}

void MapContentVisualizer::Execute() {
    if (const std::optional<ElementDirection> side = Follow(centre_.Get())) SpawnElement(*side);
}

// The window of five.

void MapContentVisualizerSnakeMap::Initialize(Ref<MapContentConstructor> mapConstructor) {
    amountElements = kAmountElements;
    elements_ = {};
    SetUp(std::move(mapConstructor));
}

void MapContentVisualizerSnakeMap::GenerateEntryElements(int first) {
    const int count = constructor ? static_cast<int>(constructor->GameFlowElementsInfo().size()) : 0;
    if (count == 0) return;
    first = std::clamp(first, 0, count - 1);
    auto& e = elements_;
    e[2] = constructor->VisualizeElement(first);
    Focus(e[2]);
    if ((e[1] = constructor->VisualizeElement(first - 1))) e[1]->PosByDirection(e[2].Get(), ElementDirection::Left);
    if ((e[3] = constructor->VisualizeElement(first + 1))) e[3]->PosByDirection(e[2].Get(), ElementDirection::Right);
    // The outer pair comes after the inner one, because each outer element is placed against its
    // inner neighbour.
    if ((e[0] = constructor->VisualizeElement(first - 2))) e[0]->PosByDirection(e[1].Get(), ElementDirection::Left);
    if ((e[4] = constructor->VisualizeElement(first + 2))) e[4]->PosByDirection(e[3].Get(), ElementDirection::Right);
}

void MapContentVisualizerSnakeMap::SpawnElement(ElementDirection direction, std::optional<int> index) {
    const bool right = direction == ElementDirection::Right;
    const int last = amountElements - 1;
    const int outer = right ? last : 0;
    const int centre = amountElements / 2;
    // The neighbour on this side becomes the centre after the shift, so without one the window
    // stays put and the centre cannot become empty.
    if (!elements_[static_cast<std::size_t>(centre + (right ? 1 : -1))]) return;
    const Ref<ElementContentVisual> reference = elements_[static_cast<std::size_t>(outer)];
    Ref<ElementContentVisual> created;
    if (reference) {
        // Going right, 3, 4, 5, 6, 7 becomes 4, 5, 6, 7, 8 with 6 in the centre. When the outer
        // slot is already empty nothing is built, but the shift goes on until the last element of
        // the flow is the centre.
        created = constructor->VisualizeElement(index ? *index : reference->ElementGlobalIndex() + (right ? 1 : -1));
        if (created) created->PosByDirection(reference.Get(), direction);
    }
    const std::size_t leaving = right ? 0 : static_cast<std::size_t>(last);
    if (autoSpawnBehaviourEnabled && elements_[leaving]) Remove(elements_[leaving]);
    if (right) {
        std::move(elements_.begin() + 1, elements_.end(), elements_.begin());
    } else {
        // The ranges overlap towards the end, so this shift has to run backwards. Either shift
        // leaves the outer slot free, and it is filled afterwards.
        std::move_backward(elements_.begin(), elements_.end() - 1, elements_.end());
    }
    elements_[static_cast<std::size_t>(outer)] = created;
    Focus(CenterElement());
}

void MapContentVisualizerSnakeMap::GenerateRemainingIslands(int s) {
    const Ref<ElementContentVisual> centre = CenterElement();
    if (!centre) return;
    std::vector<Ref<ElementContentVisual>> destroyable;
    for (const Ref<ElementContentVisual>& element : elements_) {
        if (element) destroyable.push_back(element);
    }
    if (s > centre->ElementGlobalIndex()) {
        // Five steps replace all five slots, and nothing of the old window is reused. From a
        // centre of 2 to s = 10, elements 8 to 12 are built, with 8 placed against the old
        // outermost element.
        for (int i = s - 2; i <= s + 2; ++i) SpawnElement(ElementDirection::Right, i);
    } else {
        for (int i = s + 2; i >= s - 2; --i) SpawnElement(ElementDirection::Left, i);
    }
    // The elements of the new window stay.
    std::erase_if(destroyable, [this](const Ref<ElementContentVisual>& element) {
        return std::ranges::find(elements_, element) != elements_.end();
    });
    if (destructor) destructor->AddDestroyableElements(std::move(destroyable));
}

void MapContentVisualizerSnakeMap::Execute() {
    if (const std::optional<ElementDirection> side = Follow(CenterElement().Get())) SpawnElement(*side);
}

// The idle bounce.

void UniversalMapGingerBehaviour::Describe(Type<UniversalMapGingerBehaviour>& type) {
    type.Field("delayBetweenLevelHoldersElements", &UniversalMapGingerBehaviour::delayBetweenLevelHoldersElements)
        .Field("delayBetweenLevelHoldersBounceCycles",
               &UniversalMapGingerBehaviour::delayBetweenLevelHoldersBounceCycles);
}

// Takes a snapshot of the units for one pass. The flag keeps passes from overlapping, and it is
// set only when there are units, since an empty pass would have nothing to clear it. With the
// window of five, only the three middle elements contribute.
void UniversalMapGingerBehaviour::Execute() {
    if (!contentVisualizer_ || bouncing_) return;
    std::vector<Ref<UniversalMapInteractiveUnit>> units;
    for (const Ref<ElementContentVisual>& element :
         {contentVisualizer_->LeftElement(), contentVisualizer_->CenterElement(), contentVisualizer_->RightElement()}) {
        if (element) units.insert(units.end(), element->InteractiveUnits().begin(), element->InteractiveUnits().end());
    }
    if (units.empty()) return;
    bouncing_ = true;
    Run(LevelHoldersBouncer(std::move(units)));
}

// The list is taken by value because the coroutine outlives the call that made it.
Task UniversalMapGingerBehaviour::LevelHoldersBouncer(std::vector<Ref<UniversalMapInteractiveUnit>> units) {
    for (const Ref<UniversalMapInteractiveUnit>& unit : units) {
        // A unit that has gone means the window has moved on, so the pass ends without the long
        // pause and the next Execute gathers a fresh list.
        if (!unit) {
            bouncing_ = false;
            co_return;
        }
        const Ref<Renderer> renderer = unit->GetComponentInChildren<Renderer>();
        // A unit out of view costs one frame instead of the full delay. With the default values,
        // four visible units take 4 × 0.3 s plus the pause of 3 s, about 4.2 s in all.
        if (!renderer || !renderer->IsVisible()) {
            co_await NextFrame();
            continue;
        }
        unit->Interact();
        co_await Seconds(delayBetweenLevelHoldersElements);
    }
    co_await Seconds(delayBetweenLevelHoldersBounceCycles);
    bouncing_ = false;
}

// The level star's burst.

void StarPartycleCreate::Start() {
    if (const Ref<Transform> body = transform->Find(kStarBody)) mesh_ = body->GetComponent<Renderer>();
    listParticle_ = GetComponentsInChildren<ParticleSystem>(true);
    normalScale_ = transform->LocalScale();
}

void StarPartycleCreate::Update() {
    const bool visible = mesh_ && mesh_->IsVisible();
    // Fires only on the change from hidden to visible, so a star that stays in view bursts once
    // and one that comes back bursts again.
    if (visible && !isVisiblePreviusFreame_) Run(Burst());
    isVisiblePreviusFreame_ = visible;
}

Task StarPartycleCreate::Burst() {
    co_await Seconds(kDelay);
    for (const Ref<ParticleSystem>& particles : listParticle_) {
        if (particles) particles->Play();
    }
    // The strength comes from the scale stored in Start, not the current one, which a running
    // tween may have altered. A resting scale of 1 gives a punch of 0.2.
    Tweens::PunchScale(transform, normalScale_ * coefScale, timeScale, vibrato, elasticity);
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
