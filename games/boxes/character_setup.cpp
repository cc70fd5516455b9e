#include "games/boxes/character_setup.h"

#include "engine/animation/clip_player.h"
#include "engine/render/mesh_renderer.h"
#include "games/boxes/behaviours.h"
#include "toolkit/engine/scene/object_extensions.h"
#include "toolkit/scenario/older/scenario_player.h"
#include "toolkit/scenario/text/text_with_fields.h"

namespace Zelk::Quorvane::Games::ZelkBoxes::CharacterSetup {
namespace {

constexpr Vector3 kStartPosition{0, 250, 0};
constexpr Vector3 kStartScale{0.72f, 0.72f, 1};
constexpr Vector3 kFinalPosition{0, -40, 0};
constexpr Vector3 kFinalScale{0.95f, 0.95f, 1};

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

std::vector<Vector3> WaitingPlaces(std::size_t count) {
    static const std::vector<Vector3> places = {{-760, 120, 0},  {760, 120, 0},  {-820, -240, 0}, {820, -240, 0},
                                                {-1080, 280, 0}, {1080, 280, 0}, {-1100, -60, 0}, {1100, -60, 0},
                                                {-560, 420, 0},  {560, 420, 0},  {-600, -420, 0}, {600, -420, 0}};
    std::vector<Vector3> chosen;
    for (std::size_t i = 0; i < count; ++i) chosen.push_back(places[i % places.size()]);
    return chosen;
}

void Prepare(Ref<SceneObject> character) {
    if (!character || character->transform->ChildCount() == 0) return;
    const Ref<SceneObject> control = character->transform->GetChild(0)->sceneObject;
    if (!character->GetComponent<CharacterPlayerInfo>()) {
        const Ref<CharacterPlayerInfo> info = character->AddComponent<CharacterPlayerInfo>();
        info->startPosition = kStartPosition;
        info->startScale = kStartScale;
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
        storing->_detaliPos = WaitingPlaces(storing->_detaliNames.size());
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
