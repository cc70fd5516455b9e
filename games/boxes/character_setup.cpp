#include "games/boxes/character_setup.h"

#include <algorithm>

#include "app/world/tools/bounds_tool.h"
#include "engine/animation/clip_player.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "games/boxes/behaviours.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/scenario/older/scenario_player.h"
#include "toolkit/scenario/text/text_with_fields.h"

namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup {
namespace {

constexpr Vector3 kStartPosition{0, 250, 0};
/// The view's half-height that the sizes below are given for.
constexpr float kReferenceSize = 768;
/// The scale at which a character is put together on such a view; a higher view shows it larger by as much, so that
/// its parts keep their size on the screen.
constexpr float kStartScale = 1.25f;
/// How far up the character may reach, below the game's buttons, and how far down, above the boxes, as parts of the
/// view's half-height from its middle; and how far out beside it, where the first parts wait.
constexpr float kRoomTop = 0.84f;
constexpr float kRoomBottom = -0.3f;
constexpr float kRoomSide = 480;
constexpr Vector3 kFinalPosition{0, -40, 0};
constexpr Vector3 kFinalScale{0.95f, 0.95f, 1};

float ViewSize() {
    const Ref<Camera> camera = Camera::Main();
    return camera ? camera->orthographicSize : kReferenceSize;
}

/// What the character draws, from its origin, at a scale of 1.
Bounds BodyAtUnitScale(const Ref<SceneObject>& character) {
    const Bounds drawn = BoundsTool::instance().GetBoundsAll(character->transform);
    const Vector3 at = character->transform->Position();
    const Vector3 scale = character->transform->WorldScale();
    const auto unit = [&](Vector3 p) { return Vector3((p.x - at.x) / scale.x, (p.y - at.y) / scale.y, 0); };
    Bounds body;
    body.SetMinMax(unit(drawn.Min()), unit(drawn.Max()));
    return body;
}

/// The clips of its final scene that a character has, in the order in which they play.
std::vector<std::string> FinalClips(const Ref<ClipPlayer>& player) {
    std::vector<std::string> clips;
    for (const char* name : {"YES", "CALL", "YES"}) {
        if (player->State(name)) clips.emplace_back(name);
    }
    return clips;
}

}  // namespace

const std::vector<std::string>& PartNames() {
    static const std::vector<std::string> names = {"TAIL",   "LEG_1", "LEG_2", "LEG_3",   "LEG_4",   "WING_1",
                                                   "WING_2", "EAR_1", "EAR_2", "WHEEL_1", "WHEEL_2", "ROTOR",
                                                   "SAILS",  "SNOUT", "PUFF",  "CARPET"};
    return names;
}

std::vector<Vector3> WaitingPlaces(std::size_t count, float spread) {
    // Offsets from the character on a view of the reference size, in the order in which the parts take them.
    static const std::vector<Vector3> places = {{-547, 86, 0},  {547, 86, 0},  {-590, -173, 0}, {590, -173, 0},
                                                {-778, 202, 0}, {778, 202, 0}, {-792, -43, 0},  {792, -43, 0},
                                                {-403, 302, 0}, {403, 302, 0}, {-432, -302, 0}, {432, -302, 0}};
    std::vector<Vector3> chosen;
    for (std::size_t i = 0; i < count; ++i) chosen.push_back(places[i % places.size()] * spread);
    return chosen;
}

float StartScale(const Bounds& body, float viewSize) {
    const float view = viewSize / kReferenceSize;
    float scale = kStartScale * view;
    const float up = body.Max().y;
    const float down = -body.Min().y;
    const float side = std::max(body.Max().x, -body.Min().x);
    if (up > 0) scale = std::min(scale, (kRoomTop * viewSize - kStartPosition.y) / up);
    if (down > 0) scale = std::min(scale, (kStartPosition.y - kRoomBottom * viewSize) / down);
    if (side > 0) scale = std::min(scale, kRoomSide * view / side);
    return scale;
}

void Prepare(Ref<SceneObject> character) {
    if (!character || character->transform->ChildCount() == 0) return;
    const Ref<SceneObject> control = character->transform->GetChild(0)->sceneObject;
    if (!character->GetComponent<CharacterPlayerInfo>()) {
        const Ref<CharacterPlayerInfo> info = character->AddComponent<CharacterPlayerInfo>();
        info->startPosition = kStartPosition;
        info->startScale = Vector3::One() * StartScale(BodyAtUnitScale(character), ViewSize());
        info->startScale.z = 1;
        info->finalPosition = kFinalPosition;
        info->finalScale = kFinalScale;
        if (const Ref<ClipPlayer> player = control->GetComponent<ClipPlayer>()) {
            if (const Ref<ClipState> yes = player->State("YES")) info->finalAnimation = yes->clip;
        }
    }
    if (!character->GetComponentInChildren<DetailsStoring>(true)) {
        const Ref<SceneObject> body = ToolKit::SceneObjectExtensions::FindChild(control, "BODY");
        const Ref<SceneObject> container = SceneObject::Create("DETAILS", character->transform);
        const Ref<DetailsStoring> storing = container->AddComponent<DetailsStoring>();
        storing->body = body ? body->transform : control->transform;
        for (const std::string& name : PartNames()) {
            const Ref<SceneObject> part = ToolKit::SceneObjectExtensions::FindChild(control, name);
            if (part && part->GetComponent<MeshRenderer>()) storing->_detaliNames.push_back(name);
        }
        // The parts wait at offsets that spread with the view; they are given in the character's own units.
        const float start = character->GetComponent<CharacterPlayerInfo>()->startScale.x;
        storing->_detaliPos =
            WaitingPlaces(storing->_detaliNames.size(), ViewSize() / kReferenceSize / (start > 0 ? start : 1));
    }
    using Player = Modules::ToolKit::Scenario::ScenarioPlayer;
    if (!character->GetComponentInChildren<Player>(true)) {
        const Ref<ClipPlayer> clips = control->GetComponent<ClipPlayer>();
        if (!clips) return;
        const Ref<SceneObject> final = SceneObject::Create("FINAL_SCENE", character->transform);
        final->SetActive(false);
        const Ref<Player> player = final->AddComponent<Player>();
        player->InitOnStart = true;
        auto source = CreateSettings<ToolKit::Scenario::TextWithFieldsAsset>();
        source->Lines.clear();
        for (const std::string& clip : FinalClips(clips))
            source->Lines.emplace_back("anim " + clip + " \x03&object=0\x02");
        source->Objects.patches.emplace_back();
        source->Objects.SetItem(0, final, ToolKit::Scenario::Object(control.Get()));
        player->SourceCode = source;
    }
}

}  // namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup
