/*
 * Builds the three-lane road from cell patterns, measures the camera's view, turns a syllable or
 * number into letter objects, reads vertical flicks and tests jumps. Middle road blocks go round
 * in a loop: built and decorated, stripped and parked when deleted, then found again by name.
 * Object names carry meaning between classes: deletion looks for First and Last, and the lane test
 * lets LETTER and PUDDLE through. The flick reader keeps its state between frames, so a press, its
 * held frames and its release must all reach it.
 */
#include "games/running/services.h"

#include <cmath>

#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/core/extensions/general_extensions.h"
#include "app/core/navigation/scene_parameters.h"
#include "engine/base/error.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/material.h"
#include "toolkit/engine/games/utils.h"

namespace Zelk::Quorvane::Games::Dashvale {
namespace {

using Zelk::Utils::Utils::RandomFloat;
using Zelk::Utils::Utils::RandomInt;

constexpr int kRoadCapVertices = 90;

// The list must not be empty: a size of 0 would give the range 0 to -1 and no item to refer to.
template <class T>
const T& Pick(const std::vector<T>& items) {
    return items[RandomInt(0, static_cast<int>(items.size()) - 1)];
}

Ref<LineRenderer> RoadLine(const Ref<Transform>& road) {
    return road ? road->sceneObject->GetComponent<LineRenderer>() : Ref<LineRenderer>();
}

}  // namespace

// Lane by lane, cells 0 to 4.
const std::vector<RoadPattern> Dashvale_RoadService::firstBlockPatterns = {
    {{{1, 1, 1, 0, 1}, {1, 1, 3, 1, 1}, {1, 1, 1, 2, 1}}},
};
// A pattern's index becomes the number in its block's name, which matches a parked block to a
// drawn pattern. No lane opens with a 0, so no gap begins right at a block's start.
const std::vector<RoadPattern> Dashvale_RoadService::blockPatterns = {
    {{{1, 2, 1, 1, 3}, {1, 3, 1, 0, 0}, {1, 0, 1, 1, 2}}}, {{{1, 0, 0, 0, 1}, {3, 1, 0, 1, 2}, {1, 2, 1, 1, 0}}},
    {{{1, 2, 1, 0, 0}, {1, 1, 2, 3, 1}, {1, 0, 1, 2, 1}}}, {{{1, 1, 0, 1, 1}, {1, 2, 1, 1, 0}, {1, 1, 0, 0, 1}}},
    {{{1, 0, 1, 1, 1}, {1, 2, 1, 2, 1}, {1, 0, 1, 0, 1}}},
};
const std::vector<RoadPattern> Dashvale_RoadService::lastBlockPatterns = {
    {{{1, 2, 1, 1, 1}, {1, 1, 0, 0, 0}, {1, 0, 0, 2, 1}}},
    {{{1, 1, 0, 0, 0}, {1, 2, 1, 1, 0}, {1, 0, 0, 0, 2}}},
    {{{1, 0, 0, 1, 2}, {1, 1, 0, 0, 0}, {1, 2, 1, 1, 0}}},
};
const std::array<Color, 3> Dashvale_RoadService::roadColors = {
    Color::FromBytes(108, 255, 178, 255), Color::FromBytes(255, 166, 206, 255), Color::FromBytes(255, 246, 139, 255)};

float LaneY(const Vantorin::Components::DashvaleGameSettings& settings, int lane) {
    return -(settings.roadWidth + settings.distanceBetweenRoads) * static_cast<float>(lane) - 100;
}

Dashvale_RoadService::Dashvale_RoadService(Curve roadCurve, std::vector<Ref<SceneObject>> pathObstacles,
                                           std::vector<Ref<SceneObject>> pathPuddles,
                                           std::vector<Ref<SceneObject>> pathAdditions, float roadLength,
                                           float roadWidth, float distanceBetweenRoads)
    : roadLength(roadLength),
      roadWidth(roadWidth),
      halfLengthOfRoad(roadLength * 0.5f),
      pathShiftY(roadWidth + distanceBetweenRoads),
      roadCurve(std::move(roadCurve)),
      pathObstacles(std::move(pathObstacles)),
      pathPuddles(std::move(pathPuddles)),
      pathAdditions(std::move(pathAdditions)) {}

std::vector<RoadPattern> Dashvale_RoadService::GetBlocks() { throw NotSupportedError("The road's patterns are fixed"); }
void Dashvale_RoadService::SetBlocks(const std::vector<RoadPattern>&) {
    throw NotSupportedError("The road's patterns are fixed");
}
void Dashvale_RoadService::AddBlock(const RoadPattern&) { throw NotSupportedError("The road's patterns are fixed"); }

Ref<SceneObject> Dashvale_RoadService::CreateFirstBlock() {
    return CreateBlock(firstBlockPatterns[0], 0, "FirstRoadBlock ");
}

Ref<SceneObject> Dashvale_RoadService::CreateLastBlock() {
    const int id = RandomInt(0, static_cast<int>(lastBlockPatterns.size()) - 1);
    return CreateBlock(lastBlockPatterns[id], id, "LastRoadBlock ");
}

// Draws the pattern before looking for a parked block, so the parked stock does not change the
// odds. A reused block stays at its parking place until the caller moves it.
Ref<SceneObject> Dashvale_RoadService::CreateRandomBlock() {
    const int id = RandomInt(0, static_cast<int>(blockPatterns.size()) - 1);
    const std::string name = "RoadBlock " + std::to_string(id);
    for (auto parked = blockObjects.begin(); parked != blockObjects.end(); ++parked) {
        if (!*parked || (*parked)->name != name) continue;
        // Copied before the erase, which removes the list's own reference and invalidates the
        // iterator.
        const Ref<SceneObject> block = *parked;
        SetAdditions(block);
        blockObjects.erase(parked);
        return block;
    }
    return CreateBlock(blockPatterns[id], id, "RoadBlock ");
}

void Dashvale_RoadService::DeleteBlock(Ref<SceneObject> block) {
    if (!block) return;
    if (Text::Contains(block->name, "First") || Text::Contains(block->name, "Last")) {
        Destroy(block);
        return;
    }
    // Parked far above the lanes. The decorations go now because CreateRandomBlock adds a fresh
    // set on reuse.
    block->transform->SetPosition({0, 4000, 0});
    DeleteAdditions(block);
    blockObjects.push_back(block);
}

// Relies on the holder being the last child, which holds because CreateBlock attaches the lanes
// before SetAdditions adds the holder. On a block without a holder it would remove a lane.
void Dashvale_RoadService::DeleteAdditions(Ref<SceneObject> block) {
    const int count = block->transform->ChildCount();
    if (count > 0) Destroy(block->transform->GetChild(count - 1)->sceneObject);
}

Ref<SceneObject> Dashvale_RoadService::CreateBlock(const RoadPattern& pattern, int id, const std::string& prefix) {
    const Ref<SceneObject> root = SceneObject::Create(prefix + std::to_string(id));
    for (int lane = 0; lane < 3; ++lane) {
        const Ref<SceneObject> path = CreatePath(pattern[lane], lane);
        path->transform->SetParent(root->transform, true);
        // With a pathShiftY of 350 the lanes get y 0, -350 and -700, and z 0, -10 and -20. PlayerZ
        // and the lane test use the same depth step of 10.
        path->transform->SetPosition({0, -pathShiftY * static_cast<float>(lane), -10.f * static_cast<float>(lane)});
    }
    SetAdditions(root);
    return root;
}

// Joins neighbouring cells into the longest runs of road or abyss and places items as it passes
// them. For {1, 3, 1, 0, 0} it makes a puddle at cell 1, a road over cells 0 to 2 and an abyss
// over cells 3 and 4.
Ref<SceneObject> Dashvale_RoadService::CreatePath(const std::array<int, 5>& cells, int lane) {
    const Ref<SceneObject> path = SceneObject::Create("Path");
    std::array<int, 5> codes = cells;
    int start = 0;
    while (start < 5) {
        int end = start;
        while (true) {
            if (codes[end] > 1) {
                CreatePathItem(codes[end], end, end + 1, lane, path->transform);
                codes[end] = 1;
            }
            const int next = end + 1;
            if (next >= 5) break;
            // Two zeros continue an abyss; two non-zero codes continue a road even when they
            // differ.
            const bool same = codes[next] == codes[end] || (codes[next] >= 1 && codes[end] >= 1);
            if (!same) break;
            end = next;
        }
        CreatePathItem(codes[start] == 0 ? 0 : 1, start, end + 1, lane, path->transform);
        start = end + 1;
    }
    return path;
}

void Dashvale_RoadService::CreatePathItem(int code, int start, int end, int lane, Ref<Transform> path) {
    switch (code) {
        case 0: CreateAbyss(start, end, path); break;
        case 1: CreateRoad(start, end, lane, path); break;
        case 3: CreatePuddle(start, path); break;
        default: CreateObstacle(start, path); break;
    }
}

void Dashvale_RoadService::CreateRoad(int start, int end, int lane, Ref<Transform> path) {
    const Ref<SceneObject> road = SceneObject::Create("Road", path);
    road->transform->SetLocalPosition({});
    const Ref<LineRenderer> line = road->AddComponent<LineRenderer>();
    // Local points let the road move with its block, and SetAdditions reads them as places along
    // the road.
    line->useWorldSpace = false;
    line->widthMultiplier = roadWidth;
    line->widthCurve = roadCurve;
    line->capVertices = kRoadCapVertices;
    line->materials = {std::make_shared<Material>(*Material::DefaultForSprites())};
    line->startColor = roadColors[lane];
    line->endColor = roadColors[lane];
    // Cells are centred on multiples of roadLength, hence the half-length shift. With a length of
    // 1000, start 0 and end 3 run from -500 to 2500, with the six points 600 apart.
    const float x0 = roadLength * static_cast<float>(start) - halfLengthOfRoad;
    const float x5 = roadLength * static_cast<float>(end) - halfLengthOfRoad;
    line->SetPositionCount(6);
    for (int i = 0; i < 6; ++i) line->SetPosition(i, {x0 + static_cast<float>(i) * (x5 - x0) / 5, 0, 0});
}

void Dashvale_RoadService::CreateAbyss(int start, int end, Ref<Transform> path) {
    const float e = static_cast<float>(end);
    const float n = e - static_cast<float>(start);
    const Ref<SceneObject> abyss = SceneObject::Create("Abyss", path);
    // The middle of the run: with a length of 1000, cells 3 and 4 give 1000 * (5 - 1.5) = 3500.
    abyss->transform->SetLocalPosition({roadLength * (e - (n * 0.5f + 0.5f)), 0, -1});
    const Ref<BoxCollider> box = abyss->AddComponent<BoxCollider>();
    box->isTrigger = true;
    // Half a cell shorter than the gap: 1000 * 2 - 500 = 1500 for two cells of 1000.
    // IsCanJumpOverAbyss judges a collider by its width, so a change here alters which gaps can be
    // jumped.
    box->size = {roadLength * n - halfLengthOfRoad, 225, 1};
    box->center = {-halfLengthOfRoad / 6, 0, 0};
}

void Dashvale_RoadService::CreatePuddle(int cell, Ref<Transform> path) {
    const Ref<SceneObject> puddle = Instantiate(Pick(pathPuddles), path);
    puddle->transform->SetLocalPosition({roadLength * static_cast<float>(cell), 0, -0.4f});
}

void Dashvale_RoadService::CreateObstacle(int cell, Ref<Transform> path) {
    const Ref<SceneObject> obstacle = Instantiate(Pick(pathObstacles), path);
    obstacle->transform->SetLocalPosition({roadLength * static_cast<float>(cell), 0, -0.4f});
}

void Dashvale_RoadService::SetAdditions(Ref<SceneObject> block) {
    const Ref<SceneObject> holder = SceneObject::Create("Additions", block->transform);
    for (const Ref<Transform>& lane : block->transform->Children()) {
        for (const Ref<Transform>& road : lane->Children()) {
            if (road->sceneObject->name != "Road") continue;
            const Ref<LineRenderer> line = RoadLine(road);
            if (!line || line->PositionCount() < 2) continue;
            const float xa = line->GetPosition(0).x;
            const float xb = line->GetPosition(line->PositionCount() - 1).x;
            // The upper limit is the run's length in cells. On three cells a draw of 1.2 rounds up
            // to 2 decorations, and the most is 3.
            const float u = RandomFloat(0, (xb - xa) / roadLength);
            const int count = static_cast<int>(std::ceil(u));
            for (int k = 0; k < count; ++k) {
                const Ref<SceneObject> addition = Instantiate(Pick(pathAdditions), road);
                const float x = RandomFloat(xa, xb);
                const bool odd = RandomInt(0, 1000) % 2 == 1;
                addition->transform->SetLocalPosition({x, odd ? 25.f : 175.f, odd ? -2.f : 0.f});
                // Placed relative to the road first, then handed to the holder, so that
                // DeleteAdditions can remove all decorations at once.
                addition->transform->SetParent(holder->transform, true);
            }
        }
    }
}

Dashvale_ScreenService::Dashvale_ScreenService() : camera(Camera::Main()) { RefreshValues(); }

// Looks for the main camera again if there was none before. While there is none, the previous
// values stay.
void Dashvale_ScreenService::RefreshValues() {
    if (!camera) camera = Camera::Main();
    if (!camera) return;
    const Vector3 bottomLeft = camera->ViewportToWorldPoint({0, 0, 0});
    const Vector3 topRight = camera->ViewportToWorldPoint({1, 1, 0});
    leftAndRightCorners = {Vector2(bottomLeft.x, bottomLeft.y), Vector2(topRight.x, topRight.y)};
    screenWidthAndHeight = Vector2(topRight.x - bottomLeft.x, topRight.y - bottomLeft.y);
}

Dashvale_WordService::Dashvale_WordService(std::shared_ptr<MinigameSceneParameters> parameters, Assets* assets)
    : minigameSceneParameters(std::move(parameters)), assets(assets) {
    InitializeWordService();
}

// Runs in the constructor, so missing parameters or an unplayable type stop the service from being
// made. Without a designer the type is None, which ends in the RangeError.
void Dashvale_WordService::InitializeWordService() {
    if (!minigameSceneParameters) throw ArgumentError("The running game needs a game's parameters");
    const SceneLearningType type =
        minigameSceneParameters->Designer ? minigameSceneParameters->Designer->LearningType : SceneLearningType::None;
    switch (type) {
        case SceneLearningType::Letters:
        case SceneLearningType::Syllables: InitializeSyllablesParameters(); break;
        case SceneLearningType::Numbers:
            number = true;
            word = minigameSceneParameters->Number;
            // Two equal units, so 7 becomes {7, 7}. LetterNames returns the same pair, which gives
            // each unit one character.
            wordItemsTransliteration = {word, word};
            break;
        default: throw RangeError(fmt::format("The running game does not play {}", EnumName(type)));
    }
}

void Dashvale_WordService::InitializeSyllablesParameters() {
    word = Text::ToLower(minigameSceneParameters->Syllable);
    wordItemsTransliteration = SplitSyllable(word, Text::ToLower(minigameSceneParameters->SyllableFamily));
    wordWithSplit.clear();
    for (std::size_t i = 0; i < wordItemsTransliteration.size(); ++i) {
        if (i > 0) wordWithSplit += "_";
        wordWithSplit += wordItemsTransliteration[i];
    }
}

// Starts a new unit for each character except the one after the family's first letter. The word
// kot with the family ko gives ko and t; ko with the family ko gives k and o; a single a gives a
// and a. An empty or absent family leaves all letters separate, and an empty word gives no units.
std::vector<std::string> Dashvale_WordService::SplitSyllable(const std::string& word, const std::string& family) {
    const std::vector<std::string> characters = Text::Characters(word);
    // The family's first letter is joined with the letter after it, every other letter stands alone.
    int joined = -1;
    if (!family.empty()) {
        const int byte = Text::IndexOf(word, family);
        // IndexOf gives a byte offset but the loop below counts characters. With one two-byte
        // letter before the family, byte 2 becomes character 1.
        if (byte >= 0) joined = Text::Length(word.substr(0, static_cast<std::size_t>(byte)));
    }
    std::vector<std::string> units;
    for (int i = 0; i < static_cast<int>(characters.size()); ++i) {
        if (i > 0 && i - 1 == joined) {
            units.back() += characters[i];
        } else {
            units.push_back(characters[i]);
        }
    }
    // A word that is its family would run alone, with nothing to meet: split it by letter. One letter meets itself.
    if (units.size() == 1) {
        units.clear();
        for (const std::string& character : characters) units.push_back(character);
        if (units.size() == 1) units.push_back(units.front());
    }
    return units;
}

std::vector<std::string> Dashvale_WordService::LetterNames() const {
    std::vector<std::string> names;
    if (number) {
        names = {word, word};
    } else {
        std::string upper = Text::ToUpper(word);
        // Underscores are merged last because the removals can leave two together: A_MUTE_B
        // becomes A__B, then A_B.
        upper = Text::Replace(Text::Replace(Text::Replace(upper, "&", ""), "MUTE", ""), "__", "_");
        names = Text::Characters(upper);
        // A one-letter word is made twice, as its units are.
        if (names.size() == 1) names.push_back(names.front());
    }
    IEnumerableExtensions::ClearUnnecessaryCharacters(names);
    return names;
}

// Makes all characters first, then deals them out to the units in order, so the names must follow
// the order of the units' letters. Units ko and t take two characters and one.
std::vector<Ref<SceneObject>> Dashvale_WordService::CreateWord() {
    const std::vector<std::string> names = LetterNames();
    const BundleName bundle = number ? BundleName::PrefabNumberCharacters : BundleName::PrefabLetterCharacters;
    const auto templates = assets->GetDictionary<SceneObject>(bundle, names);
    liveLetters.clear();
    for (const std::string& name : names) {
        const auto found = templates.find(name);
        if (found == templates.end() || !found->second) {
            throw KeyNotFoundError(fmt::format("The running game has no character \"{}\"", name));
        }
        const Ref<SceneObject> object = Instantiate(found->second);
        // Taps find letters by "CONTROL" and "LETTER", and the player meets the waiting ones by "Live".
        object->name = "Live_" + name + "_LETTER_CONTROL";
        liveLetters.push_back({.LetterName = name, .LetterTransliteration = name, .LetterSceneObject = object});
    }
    std::vector<Ref<SceneObject>> units;
    std::size_t next = 0;
    for (const std::string& text : wordItemsTransliteration) {
        const Ref<SceneObject> unit = SceneObject::Create(text);
        // A number is one character object however many digits it has, so 10 takes one and not
        // two.
        const int count = number ? 1 : Text::Length(text);
        for (int k = 0; k < count && next < liveLetters.size(); ++k, ++next) {
            const Ref<Transform> letter = liveLetters[next].LetterSceneObject->transform;
            letter->SetPosition({});
            letter->SetParent(unit->transform, true);
        }
        if (unit->transform->ChildCount() > 1) SetItemLettersOffset(unit->transform);
        units.push_back(unit);
    }
    return units;
}

// Goes half the scaled box width to either side of the box's centre: centre 10, width 200 and
// scale 1 give 110 on the right and -90 on the left. A null letter or a missing box gives 0.
float Dashvale_WordService::GetLetterEdge(Ref<Transform> letter, LetterEdge edge) const {
    const Ref<BoxCollider> box = letter ? letter->sceneObject->GetComponent<BoxCollider>() : Ref<BoxCollider>();
    if (!box) return 0;
    const float scale = letter->LocalScale().x;
    switch (edge) {
        case LetterEdge::Right: return box->center.x + scale * box->size.x * 0.5f;
        case LetterEdge::Left: return box->center.x - scale * box->size.x * 0.5f;
    }
    return 0;
}

// Lays the letters out from left to right, then shifts the row around the unit's origin. Centred
// boxes 200 and 100 wide at scale 1 first go to 100 and 275; the reference is 200, so they end at
// -100 and 75.
void Dashvale_WordService::SetItemLettersOffset(Ref<Transform> unit) const {
    float x = 0;
    const std::vector<Ref<Transform>> letters = unit->Children();
    for (const Ref<Transform>& letter : letters) {
        letter->SetLocalPosition({x + std::abs(GetLetterEdge(letter, LetterEdge::Left)), 0, 0});
        const Ref<BoxCollider> box = letter->sceneObject->GetComponent<BoxCollider>();
        x += (box ? box->size.x : 0) + letterOffset;
    }
    const int n = static_cast<int>(letters.size());
    if (n == 0) return;
    float reference = 0;
    // An odd count puts the middle letter's box centre on the origin. An even count puts the right
    // edge of the letter left of the middle there.
    if (n % 2 == 1) {
        const Ref<Transform>& middle = letters[(n - 1) / 2];
        const Ref<BoxCollider> box = middle->sceneObject->GetComponent<BoxCollider>();
        reference = middle->LocalPosition().x + (box ? box->center.x : 0);
    } else {
        const Ref<Transform>& left = letters[n / 2 - 1];
        reference = left->LocalPosition().x + GetLetterEdge(left, LetterEdge::Right);
    }
    for (const Ref<Transform>& letter : letters) {
        const Vector3 at = letter->LocalPosition();
        letter->SetLocalPosition({at.x - reference, at.y, at.z});
    }
}

Vector2 Dashvale_InputService::WorldPointer() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return {};
    const Vector3 point = camera->ScreenToWorldPoint(Input::MousePosition());
    return {point.x, point.y};
}

// The press is tested first, because its frame can also count as held and would then skip the
// reset. Held frames only measure; the answer comes with the release.
LLSwipeDirection Dashvale_InputService::GetSwipe() {
    if (Input::GetMouseButtonDown(0)) {
        CatchMouseDownForSwipe();
        return LLSwipeDirection::None;
    }
    if (Input::GetMouseButton(0)) {
        CatchMouseForSwipe();
        return LLSwipeDirection::None;
    }
    if (Input::GetMouseButtonUp(0)) return CatchMouseUpForSwipe();
    return LLSwipeDirection::None;
}

void Dashvale_InputService::CatchMouseDownForSwipe() {
    startSwipePosition = lastSwipePosition = WorldPointer();
    newTimer = 0;
    // Nothing clears this after a release, so without the reset a tap could repeat the previous
    // flick.
    lastDistance = 0;
}

void Dashvale_InputService::CatchMouseForSwipe() {
    lastSwipePosition = WorldPointer();
    newTimer += Time::Delta();
    // At 60 frames a second a frame takes about 0.017 s, over the default limit of 0.005 s, so
    // each held frame closes a measurement. Shorter frames add up until they pass the limit.
    if (newTimer > maxTimerTime) UpdateSwipeStartValues();
}

void Dashvale_InputService::UpdateSwipeStartValues() {
    // Must be taken before the start moves to the pointer for the next measurement.
    lastDistance = lastSwipePosition.y - startSwipePosition.y;
    startSwipePosition = WorldPointer();
    newTimer = 0;
}

// Uses the last finished measurement, not the whole drag. With the default limit, 80 gives Up, -80
// gives Down, and 40 or exactly 65 gives None, so a long drag that slows before the release is no
// flick.
LLSwipeDirection Dashvale_InputService::CatchMouseUpForSwipe() {
    if (lastDistance > swipeMinimalDistance) {
        SwipeValuesToZero();
        return LLSwipeDirection::Up;
    }
    if (lastDistance < -swipeMinimalDistance) {
        SwipeValuesToZero();
        return LLSwipeDirection::Down;
    }
    return LLSwipeDirection::None;
}

void Dashvale_InputService::SwipeValuesToZero() { startSwipePosition = lastSwipePosition = {}; }

// In screen coordinates with z set to 0, unlike the flicks, which are measured in world units.
std::optional<Vector3> Dashvale_InputService::GetTouchDown() const {
    if (!Input::GetMouseButtonDown(0)) return std::nullopt;
    const Vector3 at = Input::MousePosition();
    return Vector3(at.x, at.y, 0);
}

std::optional<Vector3> Dashvale_InputService::GetTouch() const {
    if (!Input::GetMouseButton(0)) return std::nullopt;
    const Vector3 at = Input::MousePosition();
    return Vector3(at.x, at.y, 0);
}

std::optional<Vector3> Dashvale_InputService::GetTouchUp() const {
    if (!Input::GetMouseButtonUp(0)) return std::nullopt;
    const Vector3 at = Input::MousePosition();
    return Vector3(at.x, at.y, 0);
}

// Tests the neighbouring lane with rays before a hop. It refuses when the player, its lane, its
// transform or the settings are missing, and when lane 0 would go up or lane 2 down.
bool JumpService::IsCanJumpUpOrDown(LLSwipeDirection direction) {
    DashvaleGameEntity* player = context.playerEntity();
    if (!player || !player->hasCurrentPath() || !player->hasOnlyTransform() || !context.hasDashvaleGameSettings()) {
        return false;
    }
    const int lane = player->currentPath().value;
    int target = lane;
    if (direction == LLSwipeDirection::Up) {
        if (lane == 0) return false;
        target = lane - 1;
    } else if (direction == LLSwipeDirection::Down) {
        if (lane == 2) return false;
        target = lane + 1;
    } else {
        return false;
    }
    const Ref<Transform> unit = player->onlyTransform().value;
    const int k = unit->ChildCount();
    if (k == 0) return false;
    const Ref<Transform> probe = unit->GetChild(k - 1);
    const Ref<BoxCollider> box = probe->sceneObject->GetComponent<BoxCollider>();
    const float s = box ? box->size.x : 0;
    const float c = box ? box->center.x : 0;
    const float m = probe->WorldScale().x;
    // From the probe's origin to its box's right edge, plus 300: a centred box 200 wide at scale 1
    // gives 0 + 300 + 100 = 400.
    const float reach = c + 300 + s * m * 0.5f;
    const auto& settings = context.dashvaleGameSettings();
    const float t = static_cast<float>(target);
    // With two or more children the ray starts 150 further left and is 150 longer, so it ends at
    // the same point.
    const Vector3 origin(probe->Position().x - (k >= 2 ? 150.f : 0.f),
                         -(settings.roadWidth + settings.distanceBetweenRoads) * t + settings.roadBlockPositionY,
                         -10 * t - 1);
    return HitRayCast(origin, reach + (k >= 2 ? 150.f : 0.f));
}

// The first ray looks in depth at the landing spot, from 4 units before the origin, and a hit on
// anything but a puddle refuses the hop. The second looks right along the lane, where a clear way,
// a letter or a puddle allows it.
bool JumpService::HitRayCast(Vector3 origin, float length) {
    const auto below = Physics::Raycast(Ray({origin.x, origin.y, origin.z - 4}, Vector3::Forward()), length);
    if (below && !Text::Contains(below->sceneObject->name, "PUDDLE")) return false;
    const auto ahead = Physics::Raycast(Ray(origin, Vector3::Right()), length);
    if (!ahead) return true;
    const std::string& name = ahead->sceneObject->name;
    return Text::Contains(name, "LETTER") || Text::Contains(name, "PUDDLE");
}

// The touch must be in world units, as it is compared with the player's position. For a player at
// x 0 and y -450 it must lie between y -600 and -300 and beyond x 200, the limits themselves
// excluded.
bool JumpService::IsCanJumpOverObstacle(Vector3 touchPosition, float playerPositionY, DashvaleGameEntity* player) {
    if (!player || !player->hasOnlyTransform()) return false;
    return touchPosition.y < playerPositionY + 150 && touchPosition.y > playerPositionY - 150 &&
           touchPosition.x > player->onlyTransform().value->Position().x + 200;
}

}  // namespace Zelk::Quorvane::Games::Dashvale
