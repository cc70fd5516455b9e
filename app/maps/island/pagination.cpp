/*
 * Builds the level bar at the bottom of the map and keeps its selection. A level is a capsule of
 * two ends and a stretchable tile, with a button for each learning element hidden until the level
 * opens. A tap on a capsule or button updates the selected level, button and global island index,
 * and sets a mark that blocks further taps until the linker's flight clears it. Opening a level
 * tweens its length, while the coroutine ReplaceElements reads that length every frame to keep the
 * neighbours packed and the bar filling the view. Initialize must run before the other calls,
 * because it creates the holder and the capsules they use.
 */
#include "app/maps/island/pagination.h"

#include <algorithm>

#include "app/core/settings/globals_manager.h"
#include "app/maps/island/navigation.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"

namespace Zelk::Quorvane::Games::MapMain {
namespace {

constexpr const char* kBonus = "BONUS";
constexpr const char* kLevelTerm = "mainMap/MAP_LEVEL";
constexpr const char* kLevelFontTerm = "fonts/ZELK_ROUND_BOLD";
constexpr float kWideAspect = 2;
constexpr float kHolderY = -710.37f;
constexpr float kWideHolderY = -668.85f;
constexpr float kHolderZ = 90;
constexpr float kButtonHiddenY = -210;
constexpr float kWideButtonHiddenY = -280;
constexpr float kLevelColliderHeight = 200;
constexpr float kShadowY = 91.805f;
constexpr Vector3 kActiveTextPosition{100, -15, 0};
constexpr Vector3 kActiveTextScale{1.2f, 1.2f, 1};

// Without a camera the view counts as 4:3, matching the fallback size of 768 used below.
float Aspect() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->Aspect() : 4.f / 3;
}

// Creation and hiding share this height, so a button that has been shown and hidden returns to
// where it began.
float HiddenButtonY() { return Aspect() >= kWideAspect ? kWideButtonHiddenY : kButtonHiddenY; }

// Splits at single spaces: "LEVEL 3" gives "LEVEL" and "3". Two spaces in a row give an empty word
// between them, and an empty text gives one empty word. The min turns "not found" into the text's
// end, so the last word is taken and the next start lies past the end, which ends the loop.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    for (std::size_t start = 0; start <= text.size();) {
        const std::size_t end = std::min(text.find(' ', start), text.size());
        words.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return words;
}

// Counts the characters of UTF-8 text by skipping continuation bytes, whose top bits are 10. A
// Cyrillic letter of two bytes therefore counts once, where size() would say 2 and give a
// one-letter name the large button.
std::size_t Characters(const std::string& text) {
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

Ref<SceneObject> Part(const std::string& name, const Ref<Transform>& parent, const std::shared_ptr<Mesh>& mesh,
                      const std::shared_ptr<Material>& material, Vector3 at) {
    const Ref<SceneObject> object = SceneObject::Create(name, parent);
    object->transform->SetLocalPosition(at);
    const Ref<MeshRenderer> renderer = object->AddComponent<MeshRenderer>();
    renderer->mesh = mesh;
    if (material) renderer->SetMaterial(material);
    return object;
}

Ref<TextLabel> Text(const Ref<Transform>& parent, Vector3 at, const std::string& text, float size, Color color,
                    const std::shared_ptr<Font>& font) {
    const Ref<SceneObject> object = SceneObject::Create("text", parent);
    object->transform->SetLocalPosition(at);
    const Ref<TextLabel> label = object->AddComponent<TextLabel>();
    label->text = text;
    label->fontSize = size;
    label->color = color;
    label->wordWrap = false;
    label->size = {200, 5};
    if (font) label->font = font;
    return label;
}

}  // namespace

void StatePart::Describe(Type<StatePart>& type) {
    type.Field("PartMesh", &StatePart::PartMesh).Field("PartMaterial", &StatePart::PartMaterial);
}

void PaginationStateParts::Describe(Type<PaginationStateParts>& type) {
    type.Field("LeftPart", &PaginationStateParts::LeftPart)
        .Field("TilePart", &PaginationStateParts::TilePart)
        .Field("RightPart", &PaginationStateParts::RightPart);
}

void PaginationElementData::Describe(Type<PaginationElementData>& type) {
    type.Field("PaginationParts", &PaginationElementData::PaginationParts)
        .Field("SmallButtonMesh", &PaginationElementData::SmallButtonMesh)
        .Field("LargeButtonMesh", &PaginationElementData::LargeButtonMesh)
        .Field("PaginationPartsMaterial", &PaginationElementData::PaginationPartsMaterial)
        .Field("PassiveStateColor", &PaginationElementData::PassiveStateColor)
        .Field("ActiveStateColor", &PaginationElementData::ActiveStateColor);
}

void PaginationBehaviour::Describe(Type<PaginationBehaviour>& type) {
    type.Field("PaginationElementDatas", &PaginationBehaviour::PaginationElementDatas)
        .Field("GiftIcoSceneObject", &PaginationBehaviour::GiftIcoSceneObject)
        .Field("shadowSceneObject", &PaginationBehaviour::shadowSceneObject)
        .Field("textFontAsset", &PaginationBehaviour::textFontAsset)
        .Field("lettersTextFontAsset", &PaginationBehaviour::lettersTextFontAsset)
        .Field("leftShadowSceneObject", &PaginationBehaviour::leftShadowSceneObject)
        .Field("tileShadowSceneObject", &PaginationBehaviour::tileShadowSceneObject)
        .Field("rightShadowSceneObject", &PaginationBehaviour::rightShadowSceneObject)
        .Field("offsetBetweenElements", &PaginationBehaviour::offsetBetweenElements)
        .Field("offsetBetweenButtons", &PaginationBehaviour::offsetBetweenButtons)
        .Field("activeStateChangingDuration", &PaginationBehaviour::activeStateChangingDuration)
        .Field("passiveStateChangingDuration", &PaginationBehaviour::passiveStateChangingDuration);
}

// The flow is stored first because CreatePagination reads it, and the capsules must exist before
// one can be opened.
void PaginationBehaviour::Initialize(int selectedPaginationGlobalElementIndex, Ref<IslandPaginationLinker> owner,
                                     GameFlowConstructInformation flow) {
    linker = std::move(owner);
    learningFlow = std::move(flow);
    CreatePagination();
    const SelectionData selection = GetSelectedElementData(selectedPaginationGlobalElementIndex);
    // Set before ChangePaginationState runs below, which then sees no change of level and does not
    // try to close a previous one.
    selectedPaginationLevelIndex = selection.selectedLevelId;
    selectedPaginationElementLocalIndex = selection.selectedElementId;
    selectedGlobalElementIndex = GetIslandIdFromLocalData(selection.selectedLevelId, selection.selectedElementId);
    inputEnabled = true;
    totalLearningElements = 0;
    for (const GameFlowLevelInfo& level : learningFlow.Levels)
        totalLearningElements += static_cast<int>(level.Elements.size());
    const Ref<Camera> camera = Camera::Main();
    const float h = camera ? camera->orthographicSize : 768.f;
    const float aspect = Aspect();
    cameraHeight = 2 * h;
    cameraWidth = 2 * h * aspect;
    // Very wide views with up to ten levels use 80% of the width. With size 768 and aspect 2.1 the
    // view is 3225.6 wide and the bar works with 2580.48.
    if (aspect > kWideAspect && learningFlow.Levels.size() <= 10) cameraWidth *= 0.8f;
    // Without any PaginationElementDatas no capsules are built, so the level index can lie past
    // the end even for a valid flow.
    if (selection.selectedLevelId < static_cast<int>(paginationElements.size())) {
        const Ref<PaginationLevelBehaviour> level = paginationElements[selection.selectedLevelId];
        level->SelectedButtonIndex = selection.selectedElementId;
        ChangePaginationState(level, false);
    }
    // The resting and hidden places are kept for SetActive, which uses just their heights; the x
    // changes as the bar is dragged or rearranged.
    paginationPosition = paginationHolder->transform->LocalPosition();
    paginationHidePosition = {paginationPosition.x, paginationPosition.y - kHideDrop, paginationPosition.z};
    if (shadowSceneObject) {
        const Ref<Transform> shadow = shadowSceneObject->transform;
        Vector3 at = shadow->LocalPosition();
        if (aspect >= kWideAspect) {
            at.y = -667.4f;
            shadow->SetLocalScale({1.2f, 1.3f, 1});
        }
        at.z = 91;
        shadow->SetLocalPosition(at);
        shadowPosition = at;
        shadowHidePosition = {at.x, at.y - 250, at.z};
        shadowNormalScale = shadow->LocalScale();
    }
    // On wide views everything drops 100 further when hidden. The shadow then goes from -667.4 to
    // -667.4 - 250 - 100 = -1017.4.
    if (aspect >= kWideAspect) {
        paginationHidePosition.y -= 100;
        shadowHidePosition.y -= 100;
    }
    paginationEnabled = true;
}

void PaginationBehaviour::CreatePagination() {
    const Ref<Camera> camera = Camera::Main();
    const float h = camera ? camera->orthographicSize : 768.f;
    paginationHolder = SceneObject::Create("paginationHolder", transform);
    paginationHolder->transform->SetLocalPosition({0, Aspect() >= kWideAspect ? kWideHolderY : kHolderY, kHolderZ});
    paginationElements.clear();
    // Starts at the view's left edge, for instance -1024 with size 768 at 4:3. CreateLevel moves x
    // on as it places the capsules.
    float x = -h * Aspect();
    for (const GameFlowLevelInfo& level : learningFlow.Levels) CreateLevel(level, x);
}

// Builds one capsule with its texts, buttons and shadows in the closed state. x is both input and
// output: it carries the running position from one level to the next. These are starting places,
// which ReplaceElements later corrects around the open level.
void PaginationBehaviour::CreateLevel(const GameFlowLevelInfo& level, float& x) {
    if (PaginationElementDatas.empty()) return;
    // The index becomes ElementId, which other methods use to look the level up in
    // paginationElements. It holds because the level is pushed at the end of this same call.
    const int index = static_cast<int>(paginationElements.size());
    // The styles repeat when there are more levels than styles: with three styles, the fourth
    // level takes the first again.
    const PaginationElementData& data = *PaginationElementDatas[index % PaginationElementDatas.size()];
    // A copy of the style's material, shared by the three parts of this capsule. One tint colours
    // the whole capsule and leaves other levels of the same style alone.
    const std::shared_ptr<Material> material =
        std::make_shared<Material>(data.PaginationPartsMaterial ? *data.PaginationPartsMaterial : Material());
    material->SetColor("_Color", data.PassiveStateColor);
    const float left = MeshWidth(data.PaginationParts.LeftPart.PartMesh);
    const float tile = MeshWidth(data.PaginationParts.TilePart.PartMesh);
    const float right = MeshWidth(data.PaginationParts.RightPart.PartMesh);
    const float width = left + tile + right;

    const Ref<SceneObject> element = SceneObject::Create(level.LevelName, paginationHolder->transform);
    // The parts are created in the order left, tile, right, the order in which
    // ChangeElementStateFunc asks for Part(0), Part(1) and Part(2). The 0.05 makes an end overlap
    // the tile a little: with a tile of 200 and a left end of 40 it stands at -119.95, so its
    // inner edge is at -99.95 while the tile begins at -100.
    const Ref<SceneObject> leftPart = Part("LeftPart", element->transform, data.PaginationParts.LeftPart.PartMesh,
                                           material, {-(tile + left) / 2 + 0.05f, 0, 0});
    const Ref<SceneObject> tilePart =
        Part("TilePart", element->transform, data.PaginationParts.TilePart.PartMesh, material, {});
    const Ref<SceneObject> rightPart = Part("RightPart", element->transform, data.PaginationParts.RightPart.PartMesh,
                                            material, {(tile + left) / 2 - 0.05f, 0, 0});

    // The level's word and number.
    const Ref<SceneObject> textHolder = SceneObject::Create("textHolder", leftPart->transform);
    // Puts the texts over the tile's middle although they belong to the left end: with the same
    // widths, -119.95 + 120 is 0.05. The holder must stay the left end's first child, because
    // ChangeElementStateFunc finds it with GetChild(0); the shadow is added after it.
    textHolder->transform->SetLocalPosition({left / 2 + tile / 2, 0, 0});
    const std::vector<std::string> words = Words(level.LevelName);
    const bool russian = QuorvaneGlobalsManager::GetCurrentLaunguage(false) == TolvaneAppUILang::ru;
    const Ref<TextLabel> word = Text(textHolder->transform, {0, 53, -1}, words.empty() ? "" : words[0],
                                     russian ? 425.f : 550.f, data.ActiveStateColor, lettersTextFontAsset);
    word->sceneObject->AddComponent<Localize>()->SetTerm(kLevelTerm, kLevelFontTerm);
    Text(textHolder->transform, {0, -13, -1}, words.size() > 1 ? words[1] : "", 700, data.ActiveStateColor,
         textFontAsset);

    // A button for every learning element.
    const Ref<SceneObject> buttonsHolder = SceneObject::Create("buttonsHolder", rightPart->transform);
    // Created before the buttons because they store a reference to it.
    const Ref<PaginationLevelBehaviour> behaviour = element->AddComponent<PaginationLevelBehaviour>();
    // s is the left edge of the next button and includes the gaps; buttonsWidth adds up the bare
    // widths for the row's length below.
    float s = 0;
    float buttonsWidth = 0;
    for (const GameFlowLearningElementInfo& info : level.Elements) {
        // One-character names and bonus elements get the small button, as the latter show a gift
        // instead of their name.
        const bool small = Characters(info.ElementName) < 2 || info.ElementName.find(kBonus) != std::string::npos;
        // A copy for every button, so that tinting the chosen one leaves its neighbours unchanged.
        const std::shared_ptr<Material> buttonMaterial = std::make_shared<Material>(*material);
        buttonMaterial->SetColor("_Color", data.PassiveStateColor);
        const std::shared_ptr<Mesh>& mesh = small ? data.SmallButtonMesh : data.LargeButtonMesh;
        const float w = MeshWidth(mesh);
        const Ref<SceneObject> button = Part("button_" + info.ElementName, buttonsHolder->transform, mesh,
                                             buttonMaterial, {s + w / 2, HiddenButtonY(), -1});
        // Without a gift object, a bonus element falls through to the label and shows its name.
        if (info.ElementName.find(kBonus) != std::string::npos && GiftIcoSceneObject) {
            const Ref<SceneObject> gift = Instantiate(GiftIcoSceneObject, button->transform);
            gift->name = "text";
            gift->transform->SetLocalPosition({0, 35, -1});
            gift->SetActive(true);
        } else {
            Text(button->transform, {0, 28, -1}, info.ElementName, 900, data.ActiveStateColor, textFontAsset);
        }
        const Ref<PaginationElementBehaviour> pressable = button->AddComponent<PaginationElementBehaviour>();
        pressable->material = buttonMaterial;
        pressable->paginationLevelBehaviour = behaviour;
        pressable->Initialize();
        // The list keeps the order in which the buttons became children of buttonsHolder.
        // PaginationElementBehaviour relies on this when it passes its sibling index as the
        // button's index, so nothing else should be put among them.
        behaviour->buttonsSceneObjects.push_back(button);
        s += w + offsetBetweenButtons;
        buttonsWidth += w;
    }
    // Subtracting 1.f makes the sum a float: an empty level gives -1, which max turns into 0,
    // where unsigned arithmetic would wrap round to a huge number. Three buttons of 100 with a gap
    // of 10 give 320.
    const float rowWidth = buttonsWidth + offsetBetweenElements * std::max<float>(0, level.Elements.size() - 1.f);
    buttonsHolder->transform->SetLocalPosition({offsetBetweenElements - rowWidth, 0, 0});

    // Each part's shadow, shown while the level is expanded. The tile's shadow is stretched to the tile.
    const auto shadowOf = [&behaviour](const Ref<SceneObject>& original, const Ref<SceneObject>& part, Vector3 at,
                                       float xScale) {
        // An absent original means no shadow for that part. The copy is a child of the part and so
        // moves with it, and it stays inactive until ChangeElementStateFunc opens the level.
        if (!original) return;
        const Ref<SceneObject> copy = Instantiate(original, part->transform);
        copy->transform->SetLocalPosition(at);
        copy->transform->SetLocalScale({xScale, 1, 1});
        copy->SetActive(false);
        behaviour->shadowSceneObjects.push_back(copy);
    };
    shadowOf(leftShadowSceneObject, leftPart, {-5.6f, kShadowY, 1}, 1);
    if (tileShadowSceneObject) {
        const Ref<MeshRenderer> shadowRenderer = tileShadowSceneObject->GetComponentInChildren<MeshRenderer>(true);
        const float shadowWidth = shadowRenderer ? MeshWidth(shadowRenderer->mesh) : 0.f;
        shadowOf(tileShadowSceneObject, tilePart, {0, kShadowY, 1},
                 tile > 0 && shadowWidth > 0 ? shadowWidth / tile : 1);
    }
    shadowOf(rightShadowSceneObject, rightPart, {5.6f, kShadowY, 1}, 1);

    x += width + offsetBetweenElements;
    element->transform->SetLocalPosition({x, 0, 0});
    const Ref<BoxCollider2D> box = element->AddComponent<BoxCollider2D>();
    box->size = {width, kLevelColliderHeight};
    // The widths stored here are those of the closed capsule. ChangeElementStateFunc works from
    // them each time rather than from the current size, so repeated opening and closing does not
    // add up errors.
    behaviour->ElementId = index;
    behaviour->ElementCurrentLenght = width;
    behaviour->activeColor = data.ActiveStateColor;
    behaviour->passiveColor = data.PassiveStateColor;
    behaviour->activeStateTileLenght = rowWidth;
    behaviour->paginationBehaviour = this;
    behaviour->bodyTextHolderDefaultPosition = textHolder->transform->LocalPosition();
    behaviour->SelectedButtonIndex = 0;
    behaviour->boxCollider = box;
    behaviour->material = material;
    behaviour->leftWidth = left;
    behaviour->tileWidth = tile;
    behaviour->rightWidth = right;
    // A closed level reacts as a whole, so its buttons' colliders are off and its own stays on.
    // This has to follow the loop above, where the buttons' Initialize adds the colliders.
    for (const Ref<SceneObject>& button : behaviour->buttonsSceneObjects) {
        if (const Ref<BoxCollider2D> buttonBox = button->GetComponent<BoxCollider2D>()) buttonBox->SetEnabled(false);
    }
    paginationElements.push_back(behaviour);
}

// Fits the collider to the mesh's bounds. Without a mesh the collider is still added but keeps the
// size it has.
void PaginationElementBehaviour::Initialize() {
    const Ref<MeshRenderer> renderer = GetComponent<MeshRenderer>();
    const Ref<BoxCollider2D> box = GetOrAddComponent<BoxCollider2D>();
    if (renderer && renderer->mesh) {
        const Vector3 size = renderer->mesh->GetBounds().Size();
        box->size = {size.x, size.y};
    }
}

// The sibling index serves as the button's index in buttonsSceneObjects. The level is normally set
// at creation and is searched for among the parents only if it is missing.
void PaginationElementBehaviour::OnPointerUpAsButton() {
    if (!paginationLevelBehaviour) paginationLevelBehaviour = GetComponentInParent<PaginationLevelBehaviour>();
    if (!paginationLevelBehaviour || !paginationLevelBehaviour->paginationBehaviour) return;
    paginationLevelBehaviour->paginationBehaviour->ButtonTapped(paginationLevelBehaviour, transform->SiblingIndex());
}

void PaginationLevelBehaviour::OnPointerUpAsButton() {
    if (paginationBehaviour) paginationBehaviour->LevelTapped(this);
}

// Opens the level on its remembered button. ChangePaginationState leads through SetActiveState to
// SetSelectedButton, which updates the global index; the linker compares that with the centre
// island and starts the flight. Taps are ignored while the mark from an earlier one is set.
void PaginationBehaviour::LevelTapped(const Ref<PaginationLevelBehaviour>& level) {
    if (selectedElementChangedManually) return;
    selectedElementChangedManually = true;
    ChangePaginationState(level, false);
}

// Works inside a level that is already open, so only the two buttons concerned move and the
// capsules keep their places.
void PaginationBehaviour::ButtonTapped(const Ref<PaginationLevelBehaviour>& level, int button) {
    if (selectedElementChangedManually) return;
    level->SetSelectedButton(button, 0.1f, true);
    selectedElementChangedManually = true;
}

// Finds the level and element by counting through the flow. With levels of 3 and 4 elements, index
// 5 is level 1, element 2. An index outside the flow gives a default SelectionData.
SelectionData PaginationBehaviour::GetSelectedElementData(int globalElementIndex) const {
    int position = 0;
    for (std::size_t level = 0; level < learningFlow.Levels.size(); ++level) {
        for (std::size_t element = 0; element < learningFlow.Levels[level].Elements.size(); ++element, ++position) {
            if (position == globalElementIndex) return {static_cast<int>(level), static_cast<int>(element)};
        }
    }
    return {};
}

// The way back from level and element to an island. GetSelectedElementData counts positions, so
// the two agree only as long as ElementGlobalIndex runs through the flow from 0 without gaps.
// Indices out of range give 0, which a caller cannot tell from an island numbered 0.
int PaginationBehaviour::GetIslandIdFromLocalData(int level, int element) const {
    if (level < 0 || level >= static_cast<int>(learningFlow.Levels.size())) return 0;
    const auto& elements = learningFlow.Levels[level].Elements;
    if (element < 0 || element >= static_cast<int>(elements.size())) return 0;
    return elements[element].ElementGlobalIndex;
}

// Changes the stored selection alone: no button moves and selectedPaginationLevelIndex stays as it
// was.
void PaginationBehaviour::ChangeSelectedElementLocalIndex(int level, int element) {
    selectedPaginationElementLocalIndex = element;
    selectedGlobalElementIndex = GetIslandIdFromLocalData(level, element);
}

// Opens a level and closes the one open before. It does nothing while the bar's object is
// inactive, so callers that need the selection changed in that case must set it themselves.
void PaginationBehaviour::ChangePaginationState(Ref<PaginationLevelBehaviour> level, bool immediately) {
    if (!sceneObject->ActiveInHierarchy() || !level) return;
    level->SetActiveState(immediately ? 0.05f : activeStateChangingDuration);
    // Two running copies of ReplaceElements would both write the same positions, so the old one is
    // stopped first.
    movingRoutine.Stop();
    // The layout has to outlast the tweens whose lengths it follows: in the immediate case it runs
    // 0.1 seconds against 0.05 for opening and 0.025 for closing.
    movingRoutine = Run(ReplaceElements(immediately ? 0.1f : 1.f, level->ElementId));
    // The old level is closed before the index is overwritten, since the index is the way to find
    // it. Choosing the open level again skips this, as it would otherwise close the level just
    // opened.
    if (level->ElementId != selectedPaginationLevelIndex) {
        const float d = immediately ? 0.025f : passiveStateChangingDuration;
        if (selectedPaginationLevelIndex < static_cast<int>(paginationElements.size())) {
            const Ref<PaginationLevelBehaviour>& previous = paginationElements[selectedPaginationLevelIndex];
            previous->ChangeElementStateFunc(d, 1);
            previous->ChangeButtonsStateFunc(d, ButtonsState::Hide);
        }
        selectedPaginationLevelIndex = level->ElementId;
    }
}

// Lets the bar follow an island chosen elsewhere. Within the open level only the buttons change
// places; for another level the button is stored first, because opening the level selects whatever
// SelectedButtonIndex holds.
void PaginationBehaviour::AutoChangePaginationState(int selectedGlobalIndex) {
    const SelectionData selection = GetSelectedElementData(selectedGlobalIndex);
    if (selection.selectedLevelId >= static_cast<int>(paginationElements.size())) return;
    const Ref<PaginationLevelBehaviour>& level = paginationElements[selection.selectedLevelId];
    if (selection.selectedLevelId == selectedPaginationLevelIndex) {
        level->SetSelectedButton(selection.selectedElementId, 0.5f, true);
    } else {
        level->SelectedButtonIndex = selection.selectedElementId;
        ChangePaginationState(level, false);
    }
    // Set here as well because ChangePaginationState returns early while the bar is inactive. The
    // selection would then stay behind, and the linker would find the same difference again on its
    // next pass.
    selectedPaginationElementLocalIndex = selection.selectedElementId;
    selectedGlobalElementIndex = GetIslandIdFromLocalData(selection.selectedLevelId, selection.selectedElementId);
}

// Rearranges the bar over several frames while capsules change length. In each frame it first
// shifts the holder so that no gap opens at either end of the view, then brings the chosen capsule
// fully into view, and finally packs the others outwards from it. Positions are relative to the
// middle of the view, which reaches from -w/2 to w/2.
Task PaginationBehaviour::ReplaceElements(float duration, int centre) {
    std::vector<Vector3> recorded;
    for (const Ref<PaginationLevelBehaviour>& element : paginationElements)
        recorded.push_back(element->transform->LocalPosition());
    const Vector3 holderStart = paginationHolder->transform->LocalPosition();
    const float w = cameraWidth;
    for (float t = 0; t < duration; t += Time::Delta()) {
        if (paginationElements.empty()) break;
        const Ref<Transform> holder = paginationHolder->transform;
        const Ref<PaginationLevelBehaviour>& first = paginationElements.front();
        const Ref<PaginationLevelBehaviour>& last = paginationElements.back();
        const float factor = Math::Clamp01(t / activeStateChangingDuration);
        Vector3 holderAt = holder->LocalPosition();
        const float firstX = first->transform->LocalPosition().x;
        const float lastX = last->transform->LocalPosition().x;
        // The first capsule's left edge has come inside the view. With w 2048, a capsule of 300 at
        // x 0 and the holder at -800, the edge is at -950; the holder heads for -1024 + 150 =
        // -874, which puts the edge exactly at -1024.
        if (firstX - first->ElementCurrentLenght / 2 + holderAt.x > -w / 2) {
            holderAt.x = Math::Lerp(holderStart.x, -w / 2 - firstX + first->ElementCurrentLenght / 2, factor);
        }
        // The same for the right end. It sees the holder position already corrected above and
        // starts again from holderStart, so if both ends need a shift this one decides.
        if (lastX + last->ElementCurrentLenght / 2 + holderAt.x < w / 2) {
            holderAt.x = Math::Lerp(holderStart.x, w / 2 - lastX - last->ElementCurrentLenght / 2, factor);
        }
        holder->SetLocalPosition(holderAt);
        if (centre < static_cast<int>(paginationElements.size())) {
            const Ref<PaginationLevelBehaviour>& chosen = paginationElements[centre];
            const float half = chosen->ElementCurrentLenght / 2;
            const Vector3 at = chosen->transform->LocalPosition();
            float target = at.x;
            // Moves the chosen capsule just far enough to be seen whole. With w 2048 and the
            // holder at 0, a capsule of 600 at x 900 ends at 1200, so its target is 1024 - 300 =
            // 724.
            if (at.x - half + holderAt.x < -w / 2) {
                target = -w / 2 - holderAt.x + half;
            } else if (at.x + half + holderAt.x > w / 2) {
                target = w / 2 - holderAt.x - half;
            }
            if (target != at.x) {
                // Doubling t brings the capsule to its target after half a second.
                chosen->transform->SetLocalPosition(
                    {Math::Lerp(recorded[centre].x, target, Math::Clamp01(2 * t)), at.y, at.z});
            }
            // Goes outwards from the chosen level, since each place depends on the neighbour just
            // moved. A capsule of 600 at x 0, a gap of 10 and a next one of 300 give 0 + 10 + 450
            // = 460.
            for (std::size_t i = centre + 1; i < paginationElements.size(); ++i) {
                const Ref<Transform> previous = paginationElements[i - 1]->transform;
                const float x =
                    previous->LocalPosition().x + offsetBetweenElements +
                    (paginationElements[i - 1]->ElementCurrentLenght + paginationElements[i]->ElementCurrentLenght) / 2;
                paginationElements[i]->transform->SetLocalPosition(
                    {x, previous->LocalPosition().y, previous->LocalPosition().z});
            }
            // The mirror image to the left. The index is signed because it has to drop to -1 to
            // end the loop.
            for (int i = centre - 1; i >= 0; --i) {
                const Ref<Transform> next = paginationElements[i + 1]->transform;
                const float x = next->LocalPosition().x -
                                (offsetBetweenElements + (paginationElements[i + 1]->ElementCurrentLenght +
                                                          paginationElements[i]->ElementCurrentLenght) /
                                                             2);
                paginationElements[i]->transform->SetLocalPosition(
                    {x, next->LocalPosition().y, next->LocalPosition().z});
            }
        }
        // The sum of the capsules' lengths alone, without the gaps between them.
        paginationTotalLenght = 0;
        for (const Ref<PaginationLevelBehaviour>& element : paginationElements)
            paginationTotalLenght += element->ElementCurrentLenght;
        // The tweens change the lengths between frames, so the loop continues in the next frame,
        // whose Delta is then added to t.
        co_await NextFrame();
    }
}

// Drags the bar sideways with a finger that went down near it. A move that would pull either end
// of the bar into the view is dropped whole, so the bar stays where the last accepted frame left
// it.
void PaginationBehaviour::Execute() {
    if (!inputEnabled) {
        // Forgets the press, so that a finger still down when input returns starts a new drag from
        // its place at that moment.
        tapped = false;
        return;
    }
    const Ref<Camera> camera = Camera::Main();
    if (!camera || paginationElements.empty()) return;
    const Vector3 pointer = Input::MousePosition();
    const Vector3 world = camera->ScreenToWorldPoint(pointer);
    const Ref<Transform> holder = paginationHolder->transform;
    if (Input::GetMouseButtonDown(0)) {
        tapped = true;
        // x is kept in screen pixels and y in world units. The x is converted again each frame
        // with the camera as it then stands, so the camera's own motion does not count as finger
        // movement; the y is compared with the holder's world height.
        startTapPosition = pointer;
        startTapPosition.y = world.y;
        startPaginationPosition = holder->Position();
    } else if (Input::GetMouseButton(0)) {
        // The button is held but its press was not seen here, for instance because input was
        // disabled then. The drag starts from the present position, not from that of an older
        // press.
        if (!tapped) {
            tapped = true;
            startTapPosition = pointer;
            startTapPosition.y = world.y;
            startPaginationPosition = holder->Position();
        }
        currentTapPosition = pointer;
        const float y = holder->Position().y;
        // Tests where the press began, not where the finger is now, so a drag goes on when the
        // finger slides off the bar.
        if (startTapPosition.y > y - kDragBandBelow && startTapPosition.y < y + kDragBandAbove) {
            // The finger's way across the screen, in the world's units, so that the bar stays under it.
            const float way = world.x - camera->ScreenToWorldPoint({startTapPosition.x, pointer.y, pointer.z}).x;
            const float x = startPaginationPosition.x + way;
            const Vector3 at = holder->Position();
            const float shift = x - at.x;
            const Ref<PaginationLevelBehaviour>& first = paginationElements.front();
            const Ref<PaginationLevelBehaviour>& last = paginationElements.back();
            const float viewLeft = camera->transform->Position().x - cameraWidth / 2;
            const float viewRight = camera->transform->Position().x + cameraWidth / 2;
            const float firstLeft = first->transform->Position().x - first->ElementCurrentLenght / 2 + shift;
            const float lastRight = last->transform->Position().x + last->ElementCurrentLenght / 2 + shift;
            // With the view's left edge at -1024 and the first capsule's at -1100, a shift of 50
            // leads to -1050 and is allowed, while 80 would lead to -1020 and is refused. A bar
            // shorter than the view can therefore not be dragged at all. Very small shifts are
            // ignored.
            if (std::abs(shift) >= kDragThreshold && firstLeft < viewLeft && lastRight > viewRight) {
                holder->SetPosition({x, at.y, at.z});
            }
        }
    }
    if (Input::GetMouseButtonUp(0)) tapped = false;
}

// Slides the bar and its shadow in or out by height alone, leaving the x to dragging and
// ReplaceElements. The heights come from Initialize, which must have run before.
void PaginationBehaviour::SetActive(bool value) {
    paginationEnabled = value;
    const float seconds = 0.25f;
    const Ease ease = value ? Ease::OutBack : Ease::InBack;
    Tweens::Kill(paginationHolder->transform, true);
    Tweens::LocalMoveY(paginationHolder->transform, value ? paginationPosition.y : paginationHidePosition.y, seconds)
        .SetEase(ease);
    if (shadowSceneObject) {
        Tweens::Kill(shadowSceneObject->transform, true);
        Tweens::LocalMoveY(shadowSceneObject->transform, value ? shadowPosition.y : shadowHidePosition.y, seconds)
            .SetEase(ease);
    }
}

// Opens the level. The tile is scaled to the length of the button row plus both ends: a row of 320
// with ends of 40 on a tile of 200 gives 400 / 200 = 2.
void PaginationLevelBehaviour::SetActiveState(float duration) {
    const float m = tileWidth > 0 ? (activeStateTileLenght + leftWidth + rightWidth) / tileWidth : 1.f;
    // ChangeElementStateFunc takes any factor above 1 as opening. A short row could give 1 or less
    // and would be taken for closing, hence the lower bound just above 1.
    ChangeElementStateFunc(duration, std::max(m, 1.0001f));
    ChangeButtonsStateFunc(duration, ButtonsState::Show);
    // No move is asked for, because the call above has already started the buttons' rise; this one
    // stores the selection and tints the chosen button.
    SetSelectedButton(SelectedButtonIndex, duration, false);
}

// A factor of exactly 1 means closing to ChangeElementStateFunc.
void PaginationLevelBehaviour::SetPassiveState(float duration) {
    ChangeElementStateFunc(duration, 1);
    ChangeButtonsStateFunc(duration, ButtonsState::Hide);
}

void PaginationLevelBehaviour::ChangeElementStateFunc(float duration, float m) {
    const bool active = m > 1;
    for (const Ref<SceneObject>& shadow : shadowSceneObjects) {
        if (shadow) shadow->SetActive(active);
    }
    // Nothing can be tapped while the capsule changes. When the tile's tween completes, one kind
    // of collider returns: the capsule's after closing, the buttons' after opening.
    if (boxCollider) boxCollider->SetEnabled(false);
    for (const Ref<SceneObject>& button : buttonsSceneObjects) {
        if (const Ref<BoxCollider2D> box = button->GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    }
    const Ref<Transform> left = Part(0);
    const Ref<Transform> tile = Part(1);
    const Ref<Transform> right = Part(2);
    for (const Ref<Transform>& part : {left, tile, right}) Tweens::Kill(part, true);
    const float y = active ? kActiveLift : 0.f;
    // Keeps the ends flush with the growing tile. With a tile of 200, a factor of 2 and a left end
    // of 40, the end goes to -(400 + 40) / 2 = -220, and its inner edge meets the tile's edge at
    // -200.
    Tweens::LocalMove(left, {-(tileWidth * m + leftWidth) / 2, y, 0}, duration);
    Tweens::LocalMove(tile, {0, y, 0}, duration);
    Tweens::LocalMove(right, {(tileWidth * m + rightWidth) / 2, y, 0}, duration);
    const Ref<PaginationLevelBehaviour> self = this;
    // The tile's tween also measures the capsule on each update, which is how ReplaceElements
    // learns the current length. The distance between the ends' centres plus one end's width is
    // the whole length when both ends are equally wide: with ends of 40 at -220 and 220 it is 440
    // + 40 = 480.
    Tweens::Scale(tile, {m, 1, 1}, duration)
        .OnUpdate([self] {
            if (!self) return;
            self->ElementCurrentLenght =
                std::abs(self->Part(2)->LocalPosition().x - self->Part(0)->LocalPosition().x) + self->leftWidth;
        })
        .OnComplete([self, active] {
            if (!self) return;
            self->ElementCurrentLenght =
                std::abs(self->Part(2)->LocalPosition().x - self->Part(0)->LocalPosition().x) + self->leftWidth;
            if (self->boxCollider) self->boxCollider->SetEnabled(!active);
            for (const Ref<SceneObject>& button : self->buttonsSceneObjects) {
                if (const Ref<BoxCollider2D> box = button->GetComponent<BoxCollider2D>()) box->SetEnabled(active);
            }
        });
    if (material) {
        // A capsule that closes while it still fills in would otherwise be coloured last by the slower opening.
        Tweens::Kill(material.get());
        // The capsule and its text swap the two colours, so the text stands out in either state.
        Tweens::Tint(material, active ? activeColor : passiveColor, duration);
    }
    if (left->ChildCount() > 0) {
        const Ref<Transform> text = left->GetChild(0);
        Tweens::Kill(text, true);
        Tweens::LocalMove(text, active ? kActiveTextPosition : bodyTextHolderDefaultPosition, duration);
        Tweens::Scale(text, active ? kActiveTextScale : Vector3::One(), duration);
        for (const Ref<TextLabel>& label : text->GetComponentsInChildren<TextLabel>()) {
            Tweens::Tint(Ref<Component>(label), active ? passiveColor : activeColor, duration / 10);
        }
    }
    // Clears the tint left from the last time the level was open; SetSelectedButton then colours
    // the chosen button again.
    if (active) {
        for (const Ref<SceneObject>& button : buttonsSceneObjects) {
            if (const Ref<PaginationElementBehaviour> element = button->GetComponent<PaginationElementBehaviour>();
                element && element->material) {
                element->material->SetColor("_Color", passiveColor);
            }
        }
    }
}

// Moves the buttons one after another, up from the last to the first and down from the first to
// the last. Hiding takes half the given time.
void PaginationLevelBehaviour::ChangeButtonsStateFunc(float duration, ButtonsState state) {
    const int n = static_cast<int>(buttonsSceneObjects.size());
    // Also guards the division by n in the next step.
    if (n == 0) return;
    // One button's share of the time is both its duration and the step between starts. Four
    // buttons in 0.4 seconds take 0.1 each; the last starts at 0.3 and arrives at 0.4.
    const float t = (state == ButtonsState::Show ? duration : duration / 2) / n;
    for (int i = 0; i < n; ++i) {
        const int index = state == ButtonsState::Show ? n - 1 - i : i;
        const Ref<Transform> button = buttonsSceneObjects[index]->transform;
        const Vector3 at = button->LocalPosition();
        float y = HiddenButtonY();
        if (state == ButtonsState::Show) {
            // The chosen button rises higher than the others, which is why SelectedButtonIndex
            // must be right before this runs.
            y = index == SelectedButtonIndex ? yActivePosition : yDefaultPosition;
            if (index != SelectedButtonIndex) {
                if (const auto element = button->GetComponent<PaginationElementBehaviour>();
                    element && element->material) {
                    element->material->SetColor("_Color", passiveColor);
                }
            }
        }
        Tweens::Kill(button, true);
        Tweens::LocalMove(button, {at.x, y, at.z}, t).SetDelay(t * i);
    }
}

// Makes a button the chosen one and passes the choice on to the bar, where the linker reads it. An
// index outside the list changes nothing, so a level without buttons leaves the earlier selection
// in place.
void PaginationLevelBehaviour::SetSelectedButton(int index, float duration, bool doMove) {
    if (index < 0 || index >= static_cast<int>(buttonsSceneObjects.size())) return;
    // Has to come before the new index is stored, because SelectedButtonIndex still tells it which
    // button to lower.
    SetSelectedButtonFunc(duration, index, doMove);
    SelectedButtonIndex = index;
    if (paginationBehaviour) {
        paginationBehaviour->selectedPaginationElementLocalIndex = index;
        paginationBehaviour->selectedGlobalElementIndex =
            paginationBehaviour->GetIslandIdFromLocalData(ElementId, index);
    }
}

void PaginationLevelBehaviour::SetSelectedButtonFunc(float duration, int index, bool doMove) {
    if (index < 0 || index >= static_cast<int>(buttonsSceneObjects.size())) return;
    // SelectedButtonIndex is also written directly by other code, so it is clamped here; the list
    // is known to have at least one entry after the test above.
    const Ref<SceneObject> previous =
        buttonsSceneObjects[std::clamp(SelectedButtonIndex, 0, static_cast<int>(buttonsSceneObjects.size()) - 1)];
    const Ref<SceneObject> chosen = buttonsSceneObjects[index];
    // Takes taps off the button that is already chosen. The previous one accepts them again once
    // it has come down.
    if (const Ref<BoxCollider2D> box = chosen->GetComponent<BoxCollider2D>()) box->SetEnabled(false);
    const auto materialOf = [](const Ref<SceneObject>& button) {
        const auto element = button->GetComponent<PaginationElementBehaviour>();
        return element ? element->material : nullptr;
    };
    if (doMove) {
        // Without a move the buttons' own show or hide goes on.
        Tweens::Kill(previous->transform);
        Tweens::Kill(chosen->transform);
        const Vector3 p = previous->transform->LocalPosition();
        const Ref<BoxCollider2D> previousBox = previous->GetComponent<BoxCollider2D>();
        Tweens::LocalMove(previous->transform, {p.x, yDefaultPosition, p.z}, duration).OnComplete([previousBox] {
            if (previousBox) previousBox->SetEnabled(true);
        });
        const Vector3 q = chosen->transform->LocalPosition();
        Tweens::LocalMove(chosen->transform, {q.x, yActivePosition, q.z}, duration);
        // Needed only with a move, inside an open level. When a level opens,
        // ChangeElementStateFunc has already given its buttons the passive colour.
        if (const auto material = materialOf(previous)) Tweens::Tint(material, passiveColor, duration);
    }
    if (const auto material = materialOf(chosen)) Tweens::Tint(material, Color::White(), duration);
}

}  // namespace Zelk::Quorvane::Games::MapMain
