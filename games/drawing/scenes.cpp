/*
 * Runs the drawing game from the opened character to the report that the minigame is finished.
 * GameController loads the character and switches between a choose scene and a draw scene with
 * coroutines that cover the screen, close the old scene and initialize the next. In the draw scene
 * the character's script runs to its end event, which creates the letters game; that one shows a
 * letter, has it coloured and plays the character's play script. Both listen to the same end
 * event, so the draw scene must unsubscribe before the letters game starts. Voice names are
 * counted up from the script's last voice line.
 */
#include "games/drawing/scenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <optional>

#include <charconv>
#include "app/core/app.h"
#include "app/core/language/character_data.h"
#include "app/core/language/palette.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/ui/app_ui.h"
#include "engine/animation/clip_player.h"
#include "engine/assets/preferences.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_system.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "games/drawing/camera.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/settings.h"
#include "toolkit/engine/audio/audio.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/scene/routine_helper.h"
#include "toolkit/legacy/input/input_mt.h"
#include "toolkit/scenario/older/scenario_player.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Quorvane::Games::DudovovADU {
namespace {

namespace Scenario = Zelk::Modules::ToolKit::Scenario;
using Scenario::Audio;
using Scenario::AudioController;
using Scenario::ScenarioEndEventArgs;

// Seconds for one half of a transition: the cover fades in for 0.8, the old scene closes, and the
// cover fades out for another 0.8.
constexpr float kFade = 0.8f;
const PropertyId kColor("_Color");
constexpr const char* kPersFolder = "DrawABC/Pers/";

// Accepts a number only when it fills the whole text: "07" gives 7, while "7a" and "" give false.
// After a false result `number` may still have changed, as with "7a", so a caller that goes on
// must set it again.
bool ParseInt(const std::string& text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

/// Names the character's objects to the script as "@NAME".
void BindParts(OlderScenarioPlayer& player, const Ref<SceneObject>& character) {
    // Walks the tree with a stack, from the character itself down to its deepest children. Names
    // are the keys, so of two objects with the same name the one visited later is the one the
    // script gets.
    std::vector<Ref<Transform>> pending{character->transform};
    while (!pending.empty()) {
        const Ref<Transform> at = pending.back();
        pending.pop_back();
        player.LocalObjectValues["@" + at->sceneObject->name] = Scenario::Object(at->sceneObject.Get());
        for (int i = 0; i < at->ChildCount(); ++i) pending.push_back(at->GetChild(i));
    }
}

// The overlay can be absent, so both fades of a transition ask this before they reach for
// AppUI::Get().
bool HasOverlay() { return static_cast<bool>(AppUI::Slot().Controller); }

std::vector<Ref<ContourDrawable>> Zones(const Ref<SceneObject>& character) {
    // An empty character gives an empty list, so callers can loop over the result without a check
    // of their own.
    return character ? character->transform->GetComponentsInChildren<ContourDrawable>(true)
                     : std::vector<Ref<ContourDrawable>>();
}

Ref<SceneObject> Child(const Ref<SceneObject>& object, std::string_view name) {
    // Looks at direct children only and gives the first match. A script object nested one level
    // deeper is not found, and an empty `object` gives an empty result, so calls can be chained on
    // a missing parent.
    if (!object) return {};
    for (int i = 0; i < object->transform->ChildCount(); ++i) {
        const Ref<Transform> child = object->transform->GetChild(i);
        if (child->sceneObject->name == name) return child->sceneObject;
    }
    return {};
}

std::vector<std::string> LinesOf(const OlderScenarioPlayer& player) {
    std::vector<std::string> lines;
    if (!player.SourceCode) return lines;
    // A line without a value becomes an empty one instead of being dropped: GetLastVoice looks at
    // the line before a voice, so neighbours must stay neighbours.
    for (const auto& line : player.SourceCode->Lines) lines.push_back(line.value_or(""));
    return lines;
}

bool IsVoiceLine(const std::string& line) {
    // The quote test leaves out lines that carry quoted text, where the word could be part of what
    // is said instead of a command. The space after the word keeps longer command names from
    // matching.
    return line.find("voiceB ") != std::string::npos && line.find('"') == std::string::npos;
}
bool IsEndDrawLine(const std::string& line) {
    return line.find("enddraw") != std::string::npos && line.find('"') == std::string::npos;
}

/// The sound name of a voice line: its second word.
std::string SoundOf(const std::string& line) {
    // For "  voiceB 07_ABC sync=1" this gives "07_ABC". Empty words are removed, so extra spaces
    // do not shift the count; a line of a single word gives an empty name.
    const auto words = Text::Split(Text::Trim(line), ' ', Text::kRemoveEmpty);
    return words.size() > 1 ? words[1] : "";
}

std::string TwoDigits(int number) {
    // Sound names carry at least two digits: 7 becomes "07" and 12 stays "12". A negative number
    // is written as it is.
    return number < 10 && number >= 0 ? fmt::format("0{}", number) : std::to_string(number);
}

/// The index of the number part of split sound name parts, or -1.
int NumberPart(const std::vector<std::string>& parts) {
    // The number is the last part, or the one before it when the last part contains "ABC":
    // "07_ABC" gives 0, "cat_07" gives 1, and "ABC" alone gives -1. The part found need not be
    // numeric, so callers still parse it.
    if (parts.empty()) return -1;
    if (parts.size() == 1) return parts[0].find("ABC") != std::string::npos ? -1 : 0;
    return parts.back().find("ABC") != std::string::npos ? static_cast<int>(parts.size()) - 2
                                                         : static_cast<int>(parts.size()) - 1;
}

constexpr const char* kPencilSound = "pencil_2s-40";

/// The camera's zoom against the screen's design height: what the particle sizes are made for.
float CameraFactor() {
    const Ref<Camera> camera = Camera::Main();
    // A camera of size 1152 gives 1.5, so particles grow with the view; without a main camera
    // sizes stay as they were made.
    return camera ? camera->orthographicSize / 768 : 1;
}

/// Sets sparkles about a letter: behind it, over the middle of its box, which its pivot need not be, and as wide and
/// high as that share of the box.
void PlaceSparkles(ParticleSystem& system, const Ref<SceneObject>& letter, float share) {
    const Bounds box = SomeUtils::GetObjectRenderersBoundsWithRotation(letter);
    const Ref<Transform> place = system.transform;
    // Ten units further along z puts the sparkles behind the letter. The box must be measured
    // after the letter has been scaled and placed. For a box of 400 by 600 and a share of 0.5 the
    // scale becomes 200 by 300, with the depth scale kept.
    place->SetPosition(Vector3(box.center.x, box.center.y, letter->transform->Position().z + 10));
    place->SetLocalScale(Vector3(box.Size().x * share, box.Size().y * share, place->LocalScale().z));
}

/// Plays a bounce, the default clip of its player, from its start; gives the clip's length. With no speed given the
/// clip keeps the speed that it last had.
float PlayBounce(const Ref<ClipPlayer>& bounce, std::optional<float> speed = {}) {
    // The length returned is that of the clip at normal speed, not the time the bounce takes: at a
    // speed of 0.5 the caller has to wait twice as long. A missing player or clip gives 0, so such
    // a wait shrinks to nothing.
    if (!bounce || !bounce->clip) return 0;
    if (const Ref<ClipState> state = bounce->State(bounce->clip->name)) {
        if (speed) state->speed = *speed;
        state->time = 0;
    }
    bounce->Play();
    return bounce->clip->Length();
}

/// Plays a clip of the player backwards from its end at half speed: a fade that runs out.
Ref<ClipState> PlayBackwardsFromEnd(ClipPlayer& player, std::string_view name) {
    const Ref<ClipState> state = player.State(name);
    if (!state) return {};
    // With a negative speed the clip runs towards its start, so it has to be put at its end first;
    // from time 0 there would be nothing left to play. At half speed a clip of 1 second takes 2,
    // and callers derive their wait from the returned state.
    state->speed = -0.5f;
    state->time = state->Length();
    player.Play(name);
    return state;
}

void FinishTheGame() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    const auto parameters =
        bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
    // The executor comes with the parameters of the active scene. When a link of that chain is
    // missing the error is logged and the game stays open, as nothing else here ends it.
    if (parameters && parameters->Executor) {
        parameters->Executor->FinishGame(0);
    } else {
        Log::Error("The drawing game has no executor to finish with");
    }
}

}  // namespace

Task SceneController::Terminate() {
    // The base version hides the scene at once. It is a coroutine so that overrides can wait for
    // their own closing animation first, and the transition awaits it before it uncovers the
    // screen.
    sceneObject->SetActive(false);
    co_return;
}

// The bootstrap

Ref<GameController>& GameController::instance() {
    // Returned by reference because InitSystems and OnDestroyed assign through it.
    static Ref<GameController> controller;
    return controller;
}

void GameController::Describe(Type<GameController>& type) {
    type.Field("chooseSceneController", &GameController::chooseSceneController)
        .Field("drawSceneController", &GameController::drawSceneController)
        .Field("persParent", &GameController::persParent);
}

void GameController::InitSystems() {
    // A second controller is reported but still takes the place of the first.
    if (instance()) Log::Error("GameManager already exists");
    instance() = Ref<GameController>(this);
}

void GameController::OnDestroyed() {
    // The comparison matters when a newer controller has already replaced this one: the old one's
    // end must not clear the new one's entry.
    if (instance().Get() == this) instance() = {};
}

void GameController::StartSystems() {
    // Checked before anything is loaded: without character parameters the game cannot choose a
    // letter, and it throws.
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    if (!parameters) throw InvalidOperationError("The drawing game opens with a character's minigame parameters");
    const std::u16string name = Text::ToUtf16(parameters->Character);
    TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    // The language zh is played with the English alphabet. The swap has to come before the
    // alphabet is built and searched, since both use this variable.
    if (language == TolvaneAppUILang::zh) language = TolvaneAppUILang::en;
    AlphabetsData::instance() = std::make_shared<AlphabetsData>();
    AlphabetsData::instance()->AddNewLanguage(language, AlphabetsData::FromCharacters(language));
    // The alphabet is built anew at each opening, but this container is kept, so a character
    // loaded once is not loaded again.
    if (!PersContainer::instance()) PersContainer::instance() = std::make_shared<PersContainer>();
    // The flows name a character by its name in the language; the alphabet knows it by its English initial.
    char16_t letter = name.empty() ? u'?' : name.front();
    // The first letter of the given name is the fallback, and "?" stands in for an empty name. A
    // match by key or by name replaces it with the first letter of the English name, so a
    // character whose English name is "Cat" is looked up as C. The loop does not stop at a match,
    // so a later one wins.
    for (const auto& [key, data] : App::CharacterData().Cache()) {
        if ((key == parameters->Character || data.Name == parameters->Character) && !data.EnglishName.empty()) {
            letter = Text::ToUtf16(data.EnglishName).front();
        }
    }
    const PersTriple& triple = AlphabetsData::instance()->GetCharacter(language, letter);
    auto& container = PersContainer::instance()->persesContainer;
    if (!container.contains(triple.pers)) {
        // Keyed by the character, not by its name. A failed load stores an empty object under that
        // key, so the key counts as present from then on.
        const std::shared_ptr<Template> pers = Resources::Load<Template>(kPersFolder + triple.persName);
        container[triple.pers] = pers ? pers->root : Ref<SceneObject>();
        if (pers) PersContainer::instance()->templates.push_back(pers);
    }
    const Ref<SceneObject> copy =
        Instantiate((*PersContainer::instance())[triple.pers], persParent ? persParent->transform : Ref<Transform>());
    character_ = copy->GetComponent<PersInfo>();
    // A character without its own PersInfo gets one here, because the scenes pass the character on
    // in that form.
    if (!character_) character_ = copy->AddComponent<PersInfo>();
    character_->pers = triple.pers;
    character_->persTriple = std::make_shared<PersTriple>(triple);
    // The paths are rewritten before the loop below loads the paintings, so that each zone already
    // has the path of this character and language.
    SetDerevativesPath(*character_);
    for (const Ref<ContourDrawable>& zone : Zones(copy)) {
        // ActiveSelf also lets through a zone that is switched on itself but stands under an
        // inactive parent. A zone that is switched off itself is skipped.
        if (zone->sceneObject->ActiveInHierarchy() || zone->sceneObject->ActiveSelf()) zone->ForceLoadUserPainting();
    }
    // Hidden only after its paintings are loaded; the scene opened below shows it again.
    copy->SetActive(false);
    AudioBundle::UpdateBundle();
    // A character that was coloured before opens with the choice between drawing again and
    // playing; a new one goes straight to drawing. The sender is empty in both cases, as there is
    // no scene to close yet.
    if (SomeUtils::IsCharacterDrew(copy)) {
        Run(Open({}, character_, true, kFade, 0), "ChooseScene");
    } else {
        Run(Open({}, character_, true, kFade, 1), "DrawScene");
    }
    ToolKit::InputMT::SetSwitchingCondition(ToolKit::SwitchingCondition::Always);
}

void GameController::SetDerevativesPath(PersInfo& pers) {
    const std::string prefix =
        fmt::format("letters/{}/{}", ToolKit::AppState::instance()->currentLangStr(), EnumName(pers.pers));
    for (const Ref<ContourDrawable>& zone : Zones(pers.sceneObject)) {
        // Only the last part of a zone's path survives, under a new prefix: "old/place/BODY"
        // becomes "letters/en/C/BODY" for language "en" and character "C". A second call therefore
        // gives the same path. A path without parts takes the object's name as its last part.
        const auto parts = Text::Split(zone->deriv_info.SrcPath, '/');
        const std::string last = parts.empty() ? zone->sceneObject->name : parts.back();
        zone->deriv_info.SrcPath = prefix + "/" + last;
    }
}

Task GameController::BeginingOfRun(Ref<SceneController> sender, bool fading, float fadingTime) {
    co_await NextFrame();
    if (fading) {
        // Without the overlay nothing covers the screen, but the sub-scene still closes after the same wait.
        if (HasOverlay()) AppUI::Get().Controller().ForceFadeIn(fadingTime, 0, true);
        co_await Seconds(fadingTime);
    }
    // Awaited while the cover is still up, so that a scene that animates its own closing has
    // finished before the screen is shown again. An empty sender is allowed and closes nothing.
    // Without fading this happens one frame after the call.
    if (sender) co_await sender->Terminate();
    if (fading && HasOverlay()) AppUI::Get().Controller().ForceFadeOut(fadingTime, 0, true);
}

Task GameController::Open(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime,
                          int which) {
    // `which` is 0 for the choose scene and 1 for the draw scene; other values open the draw scene
    // directly in its letters game.
    co_await BeginingOfRun(sender, fading, fadingTime);
    // Checked after the wait, because a reload can be asked for while the screen is fading. The
    // reload then wins: the character is hidden and no scene is opened under it.
    if (isTransitionReload) {
        if (persInfo) persInfo->sceneObject->SetActive(false);
        co_return;
    }
    switch (which) {
        case 0: chooseSceneController->Initialize(persInfo); break;
        case 1: drawSceneController->Initialize(persInfo); break;
        default: drawSceneController->DrawExtension(persInfo); break;
    }
}

void GameController::RunChooseScene(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading,
                                    float fadingTime) {
    Run(Open(sender, persInfo, fading, fadingTime, 0), "ChooseScene");
}
void GameController::RunDrawScene(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime) {
    Run(Open(sender, persInfo, fading, fadingTime, 1), "DrawScene");
}
void GameController::RunPlayScene(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime) {
    Run(Open(sender, persInfo, fading, fadingTime, 2), "DrawSceneExtension");
}
void GameController::RunReloadScene(Ref<SceneController> sender, bool fading, float fadingTime) {
    // Set before the reload starts, so that an Open still waiting in its fade sees it and gives
    // up.
    isTransitionReload = true;
    Run(ReloadScene(sender, fading, fadingTime), "ReloadScene");
}
void GameController::RunReloadScene(Ref<SceneController> sender, Ref<PersInfo>, bool fading, float fadingTime) {
    // The character is ignored: a reload leaves the scene and has no use for it.
    RunReloadScene(std::move(sender), fading, fadingTime);
}

Task GameController::ReloadScene(Ref<SceneController> sender, bool fading, float fadingTime) {
    co_await BeginingOfRun(sender, fading, fadingTime);
    ToolKit::AppState::instance()->SetUIViewMode(TolvaneAppUIViewMode{});
    // Home leaves the game the way the overlay's back button does, rather than leave an empty screen.
    const auto parameters = SceneParameters();
    const auto parent = parameters ? parameters->ParentSceneParameters() : nullptr;
    if (parent) {
        App::Navigator().LoadScene(parent);
    } else {
        // Without parent parameters there is nowhere to go back to, so the current scene is loaded
        // again.
        App::Navigator().ReloadScene();
    }
}

// The choose scene

void ChooseSceneController::Describe(Type<ChooseSceneController>& type) {
    type.Field("drawBtn", &ChooseSceneController::drawBtn)
        .Field("homeBtn", &ChooseSceneController::homeBtn)
        .Field("gameBtn", &ChooseSceneController::gameBtn);
}

void ChooseSceneController::OnCreated() {
    // The handlers are attached once, at creation, and taken off in Terminate. The three buttons
    // are optional, here and in the other methods of this scene.
    if (homeBtn) homeBtn->Selected.Add(this, &ChooseSceneController::RunGalary);
    if (drawBtn) drawBtn->Selected.Add(this, &ChooseSceneController::RunDraw);
    if (gameBtn) gameBtn->Selected.Add(this, &ChooseSceneController::RunGameMode);
}

void ChooseSceneController::Initialize(Ref<PersInfo> pi) {
    _persInfo = pi;
    sceneObject->SetActive(true);
    if (pi) pi->sceneObject->SetActive(true);
    if (drawBtn) drawBtn->sceneObject->SetActive(true);
    if (gameBtn) gameBtn->sceneObject->SetActive(true);
    // Showing is put off by a frame, as the button objects have just been switched on above.
    Run(ShowButtonsLater());
}

Task ChooseSceneController::ShowButtonsLater() {
    co_await NextFrame();
    if (drawBtn) drawBtn->ShowButton();
    if (gameBtn) gameBtn->ShowButton();
}

void ChooseSceneController::RunGalary(DrawingButton& button) {
    // The button is blocked at once because this scene stays up until the fade is over, 0.8
    // seconds later; another press in that time would start a second transition.
    button.widgetSettings.SetCanExecute(false);
    GameController::instance()->RunReloadScene(Ref<SceneController>(this), true, kFade);
}
void ChooseSceneController::RunDraw(DrawingButton& button) {
    button.widgetSettings.SetCanExecute(false);
    GameController::instance()->RunDrawScene(Ref<SceneController>(this), _persInfo, true, kFade);
}
void ChooseSceneController::RunGameMode(DrawingButton& button) {
    button.widgetSettings.SetCanExecute(false);
    GameController::instance()->RunPlayScene(Ref<SceneController>(this), _persInfo, true, kFade);
}

Task ChooseSceneController::Terminate() {
    // The scene is hidden first and lets go of its buttons afterwards.
    co_await SceneController::Terminate();
    Unsubcribe();
}

void ChooseSceneController::Unsubcribe() {
    if (homeBtn) homeBtn->Selected.Remove(this, &ChooseSceneController::RunGalary);
    if (drawBtn) drawBtn->Selected.Remove(this, &ChooseSceneController::RunDraw);
    if (gameBtn) gameBtn->Selected.Remove(this, &ChooseSceneController::RunGameMode);
}

// The draw scene

void DrawSceneController::Describe(Type<DrawSceneController>& type) {
    type.Field("duiManager", &DrawSceneController::duiManager)
        .Field("hmButton", &DrawSceneController::hmButton)
        .Field("drwPersContainer", &DrawSceneController::drwPersContainer)
        .Field("DrawableHintAnimator", &DrawSceneController::DrawableHintAnimator)
        .Field("DrawableHintChanger", &DrawSceneController::DrawableHintChanger)
        .Field("cas", &DrawSceneController::cas)
        .Field("lettersGameController", &DrawSceneController::lettersGameController)
        .Field("GUI_123_ABC", &DrawSceneController::GUI_123_ABC)
        .Field("topBorder", &DrawSceneController::topBorder)
        .Field("rightBorder", &DrawSceneController::rightBorder)
        .Field("rightBorder_ForExtension", &DrawSceneController::rightBorder_ForExtension)
        .Field("bottomBorder", &DrawSceneController::bottomBorder)
        .Field("leftBorder", &DrawSceneController::leftBorder);
}

void DrawSceneController::OnCreated() {
    Scenario::ScenarioStages::ScenarioEnd().Add(this, &DrawSceneController::OnEndScenario);
    // Remembers the subscription, so that Unsubcribe can run more than once.
    subscribed_ = true;
    AudioBundle::UpdateBundle();
    if (hmButton) hmButton->Selected.Add(this, &DrawSceneController::RunGalary);
}

void DrawSceneController::Unsubcribe() {
    // Called when the letters game takes over and again when the scene closes; the flag turns the
    // second call into nothing.
    if (subscribed_) Scenario::ScenarioStages::ScenarioEnd().Remove(this, &DrawSceneController::OnEndScenario);
    subscribed_ = false;
}

void DrawSceneController::Initialize(Ref<PersInfo> pi) {
    if (cas) cas->MarkerIsEraser = true;
    _persInfo = pi;
    // The character must be given: it is used here without a check. Width and height go back to 1,
    // and the depth is flattened to a tenth.
    pi->sceneObject->transform->SetLocalScale(Vector3(1, 1, 0.1f));
    sceneObject->SetActive(true);
    if (DrawableHintAnimator) DrawableHintAnimator->SetActive(true);
    SetCameraBorders();
    Run(OpenLater(), "OpenLater");
}

Task DrawSceneController::OpenLater() {
    co_await Seconds(1);
    // A missing preference counts as 1, so the first opening shows the interface in its first-time
    // form. The 0 stored below makes later openings ordinary ones.
    const bool first = Preferences::GetInt(kFirstDrawing, 1) == 1;
    if (duiManager) duiManager->ShowUIElements(first);
    Preferences::SetInt(kFirstDrawing, 0);
    Preferences::SaveInBackground();
    const Ref<SceneObject> script = Child(_persInfo->sceneObject, "SCENARIO_DRAW");
    const Ref<OlderScenarioPlayer> player = script ? script->GetComponent<OlderScenarioPlayer>() : nullptr;
    if (!player) throw InvalidOperationError(fmt::format("{} has no draw script", _persInfo->sceneObject->name));
    // Must come before StartDraw, which switches the script object on: from then on the player has
    // to have the lines and "@" names prepared here.
    PrepareScript(*player, _persInfo->sceneObject);
    StartDraw(_persInfo);
}

std::string DrawSceneController::GetNameOfNextSound(const std::vector<std::string>& lines) {
    std::string name;
    // Searches from the end for the last voice and stops there, even if its name turns out to be
    // unusable. With "voiceB 07_ABC" as the last voice the result is "08_ABC". A script without
    // voices, or a name without a readable number, gives an empty name.
    for (auto it = lines.rbegin(); it != lines.rend(); ++it) {
        if (IsVoiceLine(*it)) {
            name = SoundOf(*it);
            break;
        }
    }
    if (name.empty()) return "";
    auto parts = Text::Split(name, '_');
    const int at = NumberPart(parts);
    int number = 0;
    if (at < 0 || !ParseInt(parts[static_cast<std::size_t>(at)], number)) return "";
    parts[static_cast<std::size_t>(at)] = TwoDigits(number + 1);
    return Text::Join("_", parts);
}

std::vector<std::string> DrawSceneController::PasteVoiceBInDrawScenario(const std::vector<std::string>& lines,
                                                                        const std::string& nameOfSound) {
    std::vector<std::string> out;
    bool pasted = false;
    for (const std::string& line : lines) {
        out.push_back(line);
        // Only after the first end of the drawing: the letters game looks for the voice right there.
        if (!pasted && IsEndDrawLine(line)) {
            // The inserted line keeps the indent of its neighbour, which is the text before the
            // first "e": for "    enddraw" that is four spaces. A script without an end of drawing
            // comes back unchanged.
            const std::string indent = line.substr(0, line.find('e'));
            out.push_back(indent + "voiceB " + nameOfSound + " sync=1");
            pasted = true;
        }
    }
    return out;
}

void DrawSceneController::PrepareScript(OlderScenarioPlayer& player, const Ref<SceneObject>& character) {
    const std::vector<std::string> lines = LinesOf(player);
    const std::string name = GetNameOfNextSound(lines);
    Log::Info("KEKEKE + " + name);
    // The script's lines are shared by every copy of the character: each opening works on lines of its own, so that a
    // second drawing in a run finds one inserted voice, not two.
    auto copy = player.SourceCode ? std::make_shared<Scenario::TextWithFieldsAsset>(*player.SourceCode)
                                  : std::make_shared<Scenario::TextWithFieldsAsset>();
    // The copy keeps the other fields of the asset; only its lines are built again.
    copy->Lines.clear();
    for (const std::string& line : PasteVoiceBInDrawScenario(lines, name)) copy->Lines.emplace_back(line);
    player.SourceCode = copy;
    BindParts(player, character);
}

void DrawSceneController::StartDraw(const Ref<PersInfo>& pi) {
    // The character is shown and put in its container first, and its script is switched on last,
    // so that the script starts with the character already in place.
    pi->sceneObject->SetActive(true);
    SetDrwPersContainer(pi->sceneObject->transform);
    if (const Ref<SceneObject> script = Child(pi->sceneObject, "SCENARIO_DRAW")) script->SetActive(true);
}

void DrawSceneController::SetDrwPersContainer(const Ref<Transform>& piTrasform) {
    if (!drwPersContainer) return;
    // With `false` the local values are kept, so the scale set in Initialize survives the move;
    // the position is then zeroed to put the character on the container's origin.
    piTrasform->SetParent(drwPersContainer->transform, false);
    piTrasform->SetLocalPosition(Vector3());
}

namespace {

void SetBanners(Ref<SceneObject> top, Ref<SceneObject> bottom, Ref<SceneObject> right, Ref<SceneObject> left) {
    const Ref<VuruzCam2> director = VuruzCam2::Instance();
    if (!director) return;
    // The lists are emptied first because the scene sets its borders twice, once for drawing and
    // once for the letters game. Without this the old borders would count along with the new ones.
    // The sizes are calculated after the lists are filled.
    director->objectsBannerUp.clear();
    director->objectsBannerDown.clear();
    director->objectsBannerLeft.clear();
    director->objectsBannerRight.clear();
    director->objectsBannerUp.push_back(top);
    director->objectsBannerDown.push_back(bottom);
    director->objectsBannerRight.push_back(right);
    if (left) director->objectsBannerLeft.push_back(left);
    director->calcBannersSize();
}

}  // namespace

void DrawSceneController::SetCameraBorders() { SetBanners(topBorder, bottomBorder, rightBorder, leftBorder); }

// The letters game leaves the left edge to the letter.
void DrawSceneController::SetCameraBorders_ForExtension() {
    SetBanners(topBorder, bottomBorder, rightBorder_ForExtension, {});
}

void DrawSceneController::OnEndScenario(const Tracked*, const ScenarioEndEventArgs&) {
    // The arguments are not looked at: the first script that ends while the scene is subscribed
    // counts as the end of the drawing.
    if (duiManager) duiManager->HideUIElements();
    SetUpDrawExtension();
}

void DrawSceneController::SetUpDrawExtension() {
    if (DrawableHintChanger) DrawableHintChanger->SetEnabled(true);
    SetCameraBorders_ForExtension();
    // Without this the end of the later play script would come back to OnEndScenario and create a
    // second letters game. It has to happen before the new game is initialized, which subscribes
    // to the same event.
    Unsubcribe();
    if (!lettersGameController) {
        Log::Error("The draw scene has no letters game");
        return;
    }
    // Made as a child of this scene's object, so it disappears with the scene when that is hidden.
    const Ref<SceneObject> game = Instantiate(lettersGameController, sceneObject->transform);
    game->SetActive(true);
    _lettersGameController = game->GetComponent<LettersGameController>();
    _lettersGameController->Initialize(_persInfo->sceneObject, duiManager, GUI_123_ABC, cas);
}

void DrawSceneController::DrawExtension(Ref<PersInfo> pi) {
    _persInfo = pi;
    pi->sceneObject->transform->SetLocalScale(Vector3(1, 1, 0.1f));
    pi->sceneObject->transform->SetPosition(Vector3());
    pi->sceneObject->SetActive(true);
    sceneObject->SetActive(true);
    if (DrawableHintAnimator) DrawableHintAnimator->SetActive(true);
    const Ref<SceneObject> script = Child(pi->sceneObject, "SCENARIO_DRAW");
    const Ref<OlderScenarioPlayer> player = script ? script->GetComponent<OlderScenarioPlayer>() : nullptr;
    if (!player) throw InvalidOperationError(fmt::format("{} has no draw script", pi->sceneObject->name));
    // The drawing is skipped here and the script is not switched on, but its lines are still
    // prepared: the letters game finds its first voice by reading them, and counts on the inserted
    // one.
    PrepareScript(*player, pi->sceneObject);
    SetUpDrawExtension();
}

void DrawSceneController::RunGalary(DrawingButton& button) {
    // Read by Terminate, which then does not wait for the drawing interface to hide.
    _isHome = true;
    button.widgetSettings.SetCanExecute(false);
    GameController::instance()->RunReloadScene(Ref<SceneController>(this), true, kFade);
}

Task DrawSceneController::Terminate() {
    Unsubcribe();
    if (DrawableHintAnimator) Destroy(DrawableHintAnimator);
    // HideUIElements gives the seconds its animation needs, and the scene stays up for that long.
    // After the home button this is skipped and the interface goes together with the scene.
    if (!_isHome && duiManager) co_await Seconds(duiManager->HideUIElements());
    // The home button stays on the screen as it was while the scene closes under it, and goes a frame later.
    if (hmButton) {
        const Ref<SceneObject> home = hmButton->sceneObject;
        // Without a parent the button is no longer hidden along with the scene; `true` keeps it
        // where it stands on the screen.
        home->transform->SetParent(Ref<Transform>(), true);
        // The routine belongs to the button and not to this scene, whose object is switched off
        // just below. The callback checks the button again, as it may be gone a frame later.
        ToolKit::RoutineHelper::StartRoutine(home, ToolKit::RoutineHelper::WaitThenCallback(1, [home] {
                                                 if (home) home->SetActive(false);
                                             }));
    }
    co_await SceneController::Terminate();
}

// The letters game

void LettersGameController::Describe(Type<LettersGameController>& type) {
    type.Field("particleSystemObjectBeforeDrawing", &LettersGameController::particleSystemObjectBeforeDrawing)
        .Field("particleSystemObjectAfterDrawing", &LettersGameController::particleSystemObjectAfterDrawing)
        .Field("letterContainer", &LettersGameController::letterContainer)
        .Field("persContainer", &LettersGameController::persContainer)
        .Field("letterAlpha", &LettersGameController::letterAlpha)
        .Field("magicClip", &LettersGameController::magicClip)
        .Method("DrawLetterAgain", &LettersGameController::DrawLetterAgain);
}

std::string LettersGameController::GetLastVoice(const std::vector<std::string>& lines) {
    // Gives the name of the voice that PrepareScript inserted, so that the next step continues
    // after it. If the script's last voice was 05, the inserted one is 06. When that is now the
    // last voice, it follows "enddraw" and is taken as it is. When 05 stands later in the script,
    // it is still the last one found, and adding 1 gives 06 again.
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!IsVoiceLine(lines[i])) continue;
        const std::string name = SoundOf(lines[i]);
        if (name.empty()) return "";
        auto parts = Text::Split(name, '_');
        const int at = NumberPart(parts);
        int number = 0;
        if (at < 0 || !ParseInt(parts[static_cast<std::size_t>(at)], number)) return "";
        // The line just before tells the two cases apart. A voice on the very first line has none
        // and counts as an ordinary one.
        const bool afterEndDraw = i > 0 && lines[i - 1].find("enddraw") != std::string::npos;
        parts[static_cast<std::size_t>(at)] = TwoDigits(afterEndDraw ? number : number + 1);
        return Text::Join("_", parts);
    }
    return "";
}

std::string LettersGameController::GetNextSoundName(const std::string& soundName) {
    auto parts = Text::Split(soundName, '_');
    // A "123" ending is cut off together with whatever follows the second part: "cat_07_123"
    // becomes "cat_07" and then "cat_08".
    if (!parts.empty() && parts.back() == "123") parts.resize(std::min<std::size_t>(2, parts.size()));
    const int at = NumberPart(parts);
    int number = 0;
    // For example, "ABC" becomes "01_ABC".
    if (at < 0) {
        // A name of no number part gets one.
        parts.insert(parts.begin(), TwoDigits(1));
        return Text::Join("_", parts);
    }
    // An unreadable number counts as 0, so the next name gets "01". An empty name, which
    // GetLastVoice gives for a script without a usable voice, ends up as "01" as well.
    if (!ParseInt(parts[static_cast<std::size_t>(at)], number)) number = 0;
    parts[static_cast<std::size_t>(at)] = TwoDigits(number + 1);
    return Text::Join("_", parts);
}

std::pair<Color, Color> LettersGameController::SparkleColours(LetterInfo::LetterColorGroup group) {
    using Group = LetterInfo::LetterColorGroup;
    switch (group) {
        case Group::Violet: return {Color(1, 0.31f, 0.47f, 1), Color(0.6f, 0.11f, 0.62f, 1)};
        case Group::Green: return {Color(0.9f, 1, 0, 1), Color(0.016f, 0.93f, 0.14f, 1)};
        case Group::Orange: return {Color(0.93f, 1, 0.31f, 1), Color(0.94f, 0.17f, 0.17f, 1)};
        // Blue leaves the switch for the pair below, which also serves a value outside the enum.
        case Group::Blue: break;
    }
    return {Color(0.56f, 0.9f, 1, 1), Color(0.035f, 0.43f, 0.82f, 1)};
}

void LettersGameController::Initialize(Ref<SceneObject> pers, Ref<DUIManager> duiManager, Ref<SceneObject> GUI_123_ABC,
                                       Ref<ContourAnalyzisSettings> cas) {
    // A repeated call first takes off the earlier subscription, so that one script end is not
    // handled twice.
    if (subscribed_) Scenario::ScenarioStages::ScenarioEnd().Remove(this, &LettersGameController::ScenarioEnd);
    Scenario::ScenarioStages::ScenarioEnd().Add(this, &LettersGameController::ScenarioEnd);
    subscribed_ = true;
    _duiManager = duiManager;
    _GUI_123_ABC = GUI_123_ABC;
    _GUI_123_ABC_anim = GUI_123_ABC ? GUI_123_ABC->GetComponent<GUI_ABC_123_Controller>() : nullptr;
    _cas = cas;
    pers->SetActive(true);
    SubscribeToButtons(GUI_123_ABC);
    const Ref<SceneObject> script = Child(pers, "SCENARIO_DRAW");
    if (!script) {
        Log::Error("Can't Find SCENARIO_DRAW");
        return;
    }
    const Ref<OlderScenarioPlayer> player = script->GetComponent<OlderScenarioPlayer>();
    // Must come before PlayVoice, which counts on from this name. An empty name is allowed and
    // starts the count at 01.
    _lastVoiceName = player ? GetLastVoice(LinesOf(*player)) : std::string();
    // Starts the voice before the letters are loaded. The result is its length in seconds, or 0 if
    // there is no such clip.
    const float voice = PlayVoice(true);
    if (const Ref<PersInfo> info = pers->GetComponent<PersInfo>()) InstantiateLetters(*info);
    // The letter is placed in the world here and moved into its container later, because the
    // container takes over the letter's position. `_letterPlain` may be empty; the camera then
    // takes in the character alone.
    SetPositionAndCamera(pers, _letterPlain);
    if (const Ref<VuruzCam2> director = VuruzCam2::Instance()) {
        director->focuson(_boundsToFocuson, 1, 0.9f, 0.9f, false, false, 0, 0, 0, 0);
    }
    // Set before the next call, which moves `_pers` into its container.
    _pers = pers;
    SetObjectsToContainers();
    // With the voice group turned down to nothing the length counts as 0, so that the child does
    // not wait through silence.
    const bool muted = AudioController::GetGroup(Audio::GroupName_Voice).Volume() <= 0;
    Run(ShowLetterAndStartDraw(muted ? 0 : voice), "ShowLetterAndStartDraw");
}

void LettersGameController::SubscribeToButtons(const Ref<SceneObject>& buttonParent) {
    if (!buttonParent) {
        Log::Error("Not Set GUI_123_ABC!!");
        return;
    }
    const Ref<SceneObject> button = Child(buttonParent, "CheckBoxButton");
    if (!button) {
        Log::Error("Can't Find CheckBoxButton!");
        return;
    }
    // A missing button is logged but does not stop the game: the letter can still end by being
    // complete, and the methods that switch the button check for it.
    if (const Ref<ButtonsFor_ABC_123> widget = button->GetComponent<ButtonsFor_ABC_123>()) {
        widget->Selected.Add(this, &LettersGameController::CheckBoxButton);
    }
    _checkBoxButton = button->transform;
}

void LettersGameController::UnsubscribeToButtons(const Ref<SceneObject>& buttonParent) {
    if (!buttonParent) {
        Log::Error("Not Set GUI_123_ABC!!");
        return;
    }
    // The button found at the start is used again without a new search.
    Ref<SceneObject> button = _checkBoxButton ? _checkBoxButton->sceneObject : Child(buttonParent, "CheckBoxButton");
    if (!button) {
        Log::Error("Can't Find CheckBoxButton!");
        return;
    }
    if (const Ref<ButtonsFor_ABC_123> widget = button->GetComponent<ButtonsFor_ABC_123>()) {
        widget->Selected.Remove(this, &LettersGameController::CheckBoxButton);
    }
}

float LettersGameController::PlayVoice(bool isNextSound) {
    if (isNextSound) _lastVoiceName = GetNextSoundName(_lastVoiceName);
    std::string clipName = _lastVoiceName;
    // The suffix goes on the local copy only, so that `_lastVoiceName` stays in the form that
    // GetNextSoundName counts from.
    if (clipName.find("ABC") == std::string::npos) clipName += _drawABC;
    const auto clip = AudioBundle::GetAudioClip(clipName);
    if (!clip) {
        Log::Warning("The drawing game has no voice " + clipName);
        // A missing voice gives 0 seconds; callers then wait for their animations alone.
        return 0;
    }
    Audio::PlaySound(clip, 1, 1, false, false, {}, Audio::GroupName_Voice);
    return clip->Length();
}

void LettersGameController::PlayVoice() {
    // Limits how often this prompt is heard. The count also rises when the clip is missing.
    if (_timesIsPlayedVoice >= _maxTimeIsCanPlayVoice) return;
    if (const auto clip = AudioBundle::GetAudioClip(_MainNextABC)) {
        Audio::PlaySound(clip, 1, 1, false, false, {}, Audio::GroupName_Voice);
    }
    ++_timesIsPlayedVoice;
}

// Registered by name in Describe, so it can be called from outside the code; the work runs as a
// routine because it is spread over several waits.
void LettersGameController::DrawLetterAgain() { Run(DrawLetterAgainRoutine(), "DrawLetterAgain"); }

Task LettersGameController::DrawLetterAgainRoutine() {
    co_await Seconds(1);
    // The first repeat moves on to the next voice; later ones play that same voice again.
    const float t = PlayVoice(_numberOfRepeat == 0);
    ++_numberOfRepeat;
    co_await Seconds(1);
    HideNextButton();
    const float a = _GUI_123_ABC_anim ? _GUI_123_ABC_anim->PlayAnimCheckButton(1) : 0;
    if (_duiManager) _duiManager->ShowPalete(1);
    co_await Seconds(1.2);
    if (drawableLetter) {
        drawableLetter->ResetDrawable();
        drawableLetter->SetDrawingEnabled(true);
        // Cleared before `_isDrawing` is set, since Update would otherwise read the old share and
        // show the next button, or finish, on a letter that was just emptied.
        drawableLetter->Completeness = 0;
    }
    _isDrawing = true;
    // The voice started 2.2 seconds ago, so waiting its length less 1.5 ends about 0.7 seconds
    // after it: a voice of 4 seconds leaves 2.5 to wait. A voice no longer than the button's
    // animation gives way to the animation's length. Colouring is already possible during this
    // wait.
    co_await Seconds(t > a ? t - 1.5f : a);
    // Already counted up above, so 1 means the first repeat. Later repeats come without the next
    // button's animation, the prompt and the hint.
    if (_numberOfRepeat == 1) {
        if (_GUI_123_ABC_anim) _GUI_123_ABC_anim->PlayAnimNextButton(1);
        PlayVoice();
        if (drawableLetter) drawableLetter->ShowHintAnimation = true;
    }
}

void LettersGameController::InstantiateLetters(const PersInfo& persInfo) {
    if (!persInfo.persTriple) return;
    const PersTriple& triple = *persInfo.persTriple;
    // A letter without pictures of its own takes its silhouette for both: coloured plainly in the letter's colour, and
    // to be coloured by the child.
    const Ref<SceneObject> silhouette = triple.plain && triple.deriv
                                            ? Ref<SceneObject>()
                                            : Resources::LoadTemplate("Letters/Silhouettes/" + triple.shownLetter);
    const Ref<SceneObject> plain = triple.plain ? triple.plain : silhouette;
    const Ref<SceneObject> deriv = triple.deriv ? triple.deriv : silhouette;
    // If either letter is missing neither is made. The later steps check for this, and the camera
    // then shows the character alone.
    if (!plain || !deriv) return;
    _letterPlain = Instantiate(plain, Vector3(), plain->transform->Rotation());
    // Both letters stay hidden until ShowLetterAndStartDraw shows them one after the other.
    _letterPlain->SetActive(false);
    if (!triple.plain) {
        Color colour = Palette::Blue;
        // The palette can throw for a letter it has no colour for; the blue set above then stays.
        try {
            colour = App::Palette().ColorFor(triple.shownLetter);
        } catch (const std::exception&) {
        }
        _letterPlain->name = "PlainLetter";
        for (const Ref<MeshRenderer>& renderer : _letterPlain->transform->GetComponentsInChildren<MeshRenderer>(true)) {
            // A new material for each renderer, so that the tint does not reach other objects that
            // use the silhouette's own material.
            auto material = Material::Create("Sprites/Default");
            material->SetColor(kColor, colour);
            renderer->SetMaterial(material);
        }
        // The letter carries these values itself: the sparkles take their colours from its group,
        // and the additional symbols decide how complete the colouring must be.
        const Ref<LetterInfo> info = _letterPlain->AddComponent<LetterInfo>();
        info->colorGroup = LetterInfo::ColorGroupOf(colour);
        info->IsLetterWithAdditionalSymbols = LetterInfo::HasAdditionalSymbols(triple.shownLetter);
    }
    _letterDeriv = Instantiate(deriv, Vector3(), deriv->transform->Rotation());
    _letterDeriv->SetActive(false);
    if (!triple.deriv) _letterDeriv->name = "LetterToColour";
    // The letter's own mesh is switched off; the fresh copy made after a colouring gets the same
    // treatment.
    if (const Ref<MeshRenderer> renderer = _letterDeriv->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
    drawableLetter = _letterDeriv->GetComponent<ContourDrawable>();
    if (!drawableLetter) {
        drawableLetter = _letterDeriv->AddComponent<ContourDrawable>();
        // A drawable added here gets a path that depends on the language and not on the letter.
        drawableLetter->deriv_info.SrcPath = "letters/" + ToolKit::AppState::instance()->currentLangStr() + "/LETTER";
    }
}

void LettersGameController::SetPositionAndCamera(const Ref<SceneObject>& pers,
                                                 const Ref<SceneObject>& objectToPlaceWithPers) {
    const Bounds p = SomeUtils::GetObjectRenderersBoundsWithRotation(pers);
    if (!objectToPlaceWithPers) {
        _boundsToFocuson = p;
        return;
    }
    const Ref<Transform> letter = objectToPlaceWithPers->transform;
    const Bounds l = SomeUtils::GetObjectRenderersBoundsWithRotation(objectToPlaceWithPers);
    // The factor that makes the letter as high as the character; a letter without height keeps 1,
    // which avoids a division by zero.
    const float k = l.Size().y > 0 ? p.Size().y / l.Size().y : 1;
    // An ordinary character gets a slightly lower letter, and one more than twice as wide as high
    // gets a larger one. With a letter 300 high, a character of 400 by 600 gives k = 2 and f =
    // 1.67, a letter 500 high; one of 1500 by 600 gives f = 3 and a letter 900 high.
    const float f = p.Size().y > 0 && p.Size().x / p.Size().y > 2 ? k * 1.5f : k / 1.2f;
    const Vector3 s = letter->LocalScale();
    // The sign of each axis is kept, so a mirrored letter stays mirrored. The factor replaces the
    // old scale instead of multiplying it, so the heights come out right for a letter that arrives
    // at a scale of one.
    letter->SetLocalScale(Vector3(std::copysign(f, s.x), std::copysign(f, s.y), s.z));
    // The letter's box is centred where its pivot may not be: the box, not the pivot, goes beside the character.
    const Bounds l2 = SomeUtils::GetObjectRenderersBoundsWithRotation(objectToPlaceWithPers);
    const Vector3 at = letter->Position();
    // Leaves 200 units between the two boxes, measured with the letter at its new scale. For a
    // character centred at 0 with half width 300 and a letter with half width 200, x is -700: the
    // letter ends at -500 and the character begins at -300.
    const float x = p.center.x - p.extents.x - l2.extents.x - 200;
    letter->SetPosition(Vector3(x + (at.x - l2.center.x), p.center.y + (at.y - l2.center.y), at.z));
    // Measured once more after the move. The joined box is kept, because the camera returns to it
    // when the play script ends.
    _boundsToFocuson = SomeUtils::AddBounces(p, SomeUtils::GetObjectRenderersBoundsWithRotation(objectToPlaceWithPers));
}

void LettersGameController::SetObjectsToContainers() {
    _letterContainerBounce = letterContainer ? letterContainer->GetComponent<ClipPlayer>() : nullptr;
    _persContainerBounce = persContainer ? persContainer->GetComponent<ClipPlayer>() : nullptr;
    if (letterContainer && _letterPlain && _letterDeriv) {
        // The container stands where the letter does, so that its bounce swells the letter about itself.
        const Vector3 at = _letterPlain->transform->Position();
        // Only x and y follow the letter; the container keeps its own depth.
        letterContainer->transform->SetPosition(Vector3(at.x, at.y, letterContainer->transform->Position().z));
        // SetPositionAndCamera scaled the plain letter only, so the one to colour takes its scale
        // from it and the two cover each other.
        _letterDeriv->transform->SetLocalScale(_letterPlain->transform->LocalScale());
        for (const Ref<SceneObject>& letter : {_letterDeriv, _letterPlain}) {
            letter->transform->SetParent(letterContainer->transform, false);
            letter->transform->SetLocalPosition(Vector3());
        }
        // The plain letter fades in and out in front of the one to colour.
        _letterPlain->transform->SetLocalPosition(Vector3(0, 0, -1));
    }
    // Under its container the character shares in the bounce played on it. This does not depend on
    // the letters having been made.
    if (persContainer && _pers) _pers->transform->SetParent(persContainer->transform, false);
}

void LettersGameController::SetParticleSystemBeforeDrawing() {
    const Ref<ParticleSystem> system = particleSystemObjectBeforeDrawing;
    if (!system || !_letterPlain) return;
    PlaceSparkles(*system, _letterPlain, 0.5f);
    // The factor multiplies the sizes in place, so it may be applied once. The flag is cleared in
    // SetParticleSystemAfterDrawing, which runs later and scales its own system under the same
    // condition.
    if (isFirstStart) {
        const float factor = CameraFactor();
        system->main.startSize.min *= factor;
        system->main.startSize.max *= factor;
    }
    // Blue serves a letter that has no LetterInfo.
    LetterInfo::LetterColorGroup group = LetterInfo::LetterColorGroup::Blue;
    if (const Ref<LetterInfo> info = _letterPlain->GetComponent<LetterInfo>()) group = info->colorGroup;
    const auto [first, second] = SparkleColours(group);
    system->main.startColor = MinMaxGradient(first, second);
    system->sceneObject->SetActive(true);
}

void LettersGameController::SetParticleSystemAfterDrawing() {
    const Ref<ParticleSystem> system = particleSystemObjectAfterDrawing;
    if (!system || !_letterDeriv) return;
    PlaceSparkles(*system, _letterDeriv, 0.75f);
    const std::vector<Ref<ParticleSystem>> systems =
        system->sceneObject->transform->GetComponentsInChildren<ParticleSystem>(true);
    if (isFirstStart) {
        const float factor = CameraFactor();
        // The system itself and the first one below it.
        for (std::size_t i = 0; i < std::min<std::size_t>(2, systems.size()); ++i) {
            systems[i]->main.startSize.min *= factor;
            systems[i]->main.startSize.max *= factor;
        }
        // Cleared here and not in the method before drawing, so that both systems have had their
        // one scaling; later colourings leave the sizes alone.
        isFirstStart = false;
    }
    // These sparkles take the average of the child's own colours, so this must run while the
    // coloured letter is still there.
    const Color average = drawableLetter ? Color(drawableLetter->AverageColor()) : Color::White();
    for (const Ref<ParticleSystem>& each : systems) each->main.startColor = MinMaxGradient(average.WithAlpha(0.8f));
    system->sceneObject->SetActive(true);
}

Ref<ClipPlayer> LettersGameController::AddAlphaAnimationToObject(const Ref<SceneObject>& letter) {
    // A letter copied from an earlier one already has a player, which is used again. A new one
    // does not play on its own, so the fade starts when the caller asks for it.
    Ref<ClipPlayer> player = letter->GetComponent<ClipPlayer>();
    if (!player) {
        player = letter->AddComponent<ClipPlayer>();
        player->playAutomatically = false;
    }
    if (letterAlpha) {
        // At half speed the fade takes twice the clip's length, and the waits in
        // ShowLetterAndStartDraw count on that. Without the clip the player is given back with
        // nothing added.
        if (const Ref<ClipState> state = player->AddClip(letterAlpha, letterAlpha->name)) state->speed = 0.5f;
    }
    return player;
}

Task LettersGameController::ShowLetterAndStartDraw(float audioLenth) {
    // Without a fade clip this is 0, and the waits built on it disappear.
    const float A = letterAlpha ? letterAlpha->Length() : 0;
    co_await Seconds(1.5);
    SetParticleSystemBeforeDrawing();
    if (particleSystemObjectBeforeDrawing) particleSystemObjectBeforeDrawing->Play();
    PlayBounce(_persContainerBounce, 0.35f);
    Ref<ClipPlayer> fade;
    if (_letterPlain) {
        _letterPlain->SetActive(true);
        fade = AddAlphaAnimationToObject(_letterPlain);
        if (letterAlpha) fade->Play(letterAlpha->name);
    }
    // Holds the plain letter for the voice if that is longer than the clip, otherwise for the 2 *
    // A that the fade takes at half speed. With A = 1, a voice of 3 seconds gives 3 and one of 0.8
    // gives 2.
    co_await Seconds(audioLenth > A ? audioLenth : 2 * A);
    const float bounce = PlayBounce(_letterContainerBounce, 0.5f);
    // Shown while the plain letter still stands in front of it, so the change is not seen until
    // that one fades out below.
    if (_letterDeriv) _letterDeriv->SetActive(true);
    // The bounce was started at half speed, so it takes twice the length returned.
    co_await Seconds(2 * bounce);
    if (fade && letterAlpha) PlayBackwardsFromEnd(*fade, letterAlpha->name);
    HideNextButton();
    if (_duiManager) _duiManager->ShowPalete(1);
    if (_GUI_123_ABC_anim) _GUI_123_ABC_anim->PlayAnimCheckButton(1);
    co_await Seconds(0.5f * A);
    if (_cas) {
        // Changes the settings object in place: a second run on the same settings would make the
        // marker sixteen times as large.
        _cas->MarkerScale *= 4;
        _cas->MarkerBrushPresetID = 0;
    }
    if (drawableLetter) drawableLetter->SetDrawingEnabled(true);
    // From here Update watches the letter. The hint follows A seconds later, so the child can
    // begin before it.
    _isDrawing = true;
    co_await Seconds(A);
    if (particleSystemObjectBeforeDrawing) particleSystemObjectBeforeDrawing->Stop();
    if (drawableLetter) drawableLetter->ShowHintAnimation = true;
    const Ref<LetterInfo> info = _letterPlain ? _letterPlain->GetComponent<LetterInfo>() : nullptr;
    // Raises the settings' threshold only; the 0.8 at which the next button appears stays the
    // same.
    if (info && info->IsLetterWithAdditionalSymbols && _cas) _cas->SufficientCompleteness = 0.99f;
}

void LettersGameController::Update() {
    if (!_isDrawing || !drawableLetter) return;
    // There are two ways out of a colouring: the drawable reports itself complete, or the child
    // presses the button that CheckNextState has switched on. Both go through FinishDrawingLetter,
    // which clears `_isDrawing`, so this stops after one.
    CheckNextState();
    if (drawableLetter->IsComplete) FinishDrawingLetter();
}

void LettersGameController::CheckNextState() {
    // Judged again in every frame of the colouring, so the button goes back to inactive if the
    // share falls. Exactly 0.8 is not enough.
    if (drawableLetter->Completeness > 0.8f) {
        _isCanNext = true;
        ShowNextButton();
    } else {
        _isCanNext = false;
        HideNextButton();
    }
}

void LettersGameController::ShowNextButton() {
    // Returns early once the button is active, so the children are not searched again in each
    // frame.
    if (_isActive || !_checkBoxButton) return;
    _isActive = true;
    if (const Ref<SceneObject> act = Child(_checkBoxButton->sceneObject, "ACT")) act->SetActive(true);
    if (const Ref<SceneObject> inact = Child(_checkBoxButton->sceneObject, "INACT")) inact->SetActive(false);
}

void LettersGameController::HideNextButton() {
    // Unlike ShowNextButton this does not look at the old state, so it also puts the button right
    // when it is called before the first colouring.
    _isCanNext = false;
    _isActive = false;
    if (!_checkBoxButton) return;
    if (const Ref<SceneObject> act = Child(_checkBoxButton->sceneObject, "ACT")) act->SetActive(false);
    if (const Ref<SceneObject> inact = Child(_checkBoxButton->sceneObject, "INACT")) inact->SetActive(true);
}

void LettersGameController::CheckBoxButton(DrawingButton&) {
    // The button can be pressed before enough is coloured; such a press does nothing.
    if (!_isActive) return;
    // Set before the colouring is finished, so that an ending by the button uses its own fade
    // duration.
    if (_cas) _cas->ZoneFadeDuration = _cas->ZoneFadeDurationArrow;
    FinishDrawingLetter();
}

void LettersGameController::FinishDrawingLetter() {
    if (drawableLetter) {
        drawableLetter->FadeDirection = 0;
        drawableLetter->SetDrawingEnabled(false);
    }
    // The pencil's scratch plays through the brush, in the newer audio library; nothing of it is left in either.
    Audio::AbortSound(std::string_view(kPencilSound));
    Zelk::ToolKit::Audio::AbortSound(std::string_view(kPencilSound));
    // Cleared before the routine starts, so that the next Update does not finish the same letter a
    // second time.
    _isDrawing = false;
    _isActive = false;
    if (_duiManager) _duiManager->ShowPalete(-1);
    if (_GUI_123_ABC_anim) _GUI_123_ABC_anim->PlayAnimCheckButton(-1);
    SetParticleSystemAfterDrawing();
    Run(HideLetterAndStartFinaleAnim(), "HideLetterAndStartFinaleAnim");
}

Task LettersGameController::HideLetterAndStartFinaleAnim() {
    co_await Seconds(0.1);
    // Without a speed the bounce keeps the 0.5 it got when the letter was shown.
    PlayBounce(_letterContainerBounce);
    if (magicClip) Audio::PlaySound(magicClip, 1, 1, false, false, {}, Audio::GroupName_Sound);
    co_await Seconds(0.5);
    if (particleSystemObjectAfterDrawing) particleSystemObjectAfterDrawing->Play(true);
    float fadeLength = 0;
    float fadeSeconds = 0;
    if (_letterDeriv && letterAlpha) {
        const Ref<ClipPlayer> fade = AddAlphaAnimationToObject(_letterDeriv);
        if (const Ref<ClipState> state = PlayBackwardsFromEnd(*fade, letterAlpha->name)) {
            fadeLength = state->Length();
            // The length is divided by the size of the speed, because the fade runs backwards at
            // -0.5: a clip of 1 second needs 2. Without a letter or clip both values stay 0 and
            // the script starts at once.
            fadeSeconds = fadeLength / std::abs(state->speed);
        }
    }
    co_await Seconds(fadeSeconds);
    if (particleSystemObjectAfterDrawing) particleSystemObjectAfterDrawing->Stop(true);
    ActivateScenarioPlay();
    // The coloured letter is replaced a while after the play script has started.
    co_await Seconds(fadeLength + 0.5f);
    if (_letterDeriv && letterContainer) {
        // A fresh letter, uncoloured and out of sight, waits for the next colouring.
        const Ref<SceneObject> old = _letterDeriv;
        _letterDeriv =
            Instantiate(old, old->transform->Position(), old->transform->Rotation(), letterContainer->transform);
        _letterDeriv->name = old->name;
        if (const Ref<MeshRenderer> renderer = _letterDeriv->GetComponent<MeshRenderer>()) renderer->SetEnabled(false);
        Destroy(old);
        // Must point to the copy, since the drawable it held belongs to the letter just destroyed.
        // DrawLetterAgain resets and enables this one.
        drawableLetter = _letterDeriv->GetComponent<ContourDrawable>();
    }
}

void LettersGameController::ActivateScenarioPlay() {
    const Ref<SceneObject> play = Child(_pers, "SCENARIO_PLAY_ABC");
    if (!play) {
        // Without a play script the game still ends.
        Log::Error("Can't Find SCENARIO_PLAY_ABC");
        Finish();
        return;
    }
    // A copy is played and the character's own script object stays untouched; ScenarioEnd destroys
    // the copy.
    _tempScenario = Instantiate(play);
    if (const Ref<OlderScenarioPlayer> player = _tempScenario->GetComponent<OlderScenarioPlayer>()) {
        player->SetEnabled(true);
        // The names are bound before the object is switched on, so that the script finds its "@"
        // objects from its first line.
        BindParts(*player, _pers);
    }
    _tempScenario->SetActive(true);
}

void LettersGameController::ScenarioEnd(const Tracked*, const ScenarioEndEventArgs&) {
    // As in the draw scene, the arguments are not examined, so the end of whichever script comes
    // while this game is subscribed leads here.
    if (drawableLetter) drawableLetter->ShowHintAnimation = false;
    if (_tempScenario) Destroy(_tempScenario);
    _tempScenario = {};
    if (const Ref<VuruzCam2> director = VuruzCam2::Instance()) {
        // Goes back to the box computed at the start, as the script may have moved the camera.
        director->focuson(_boundsToFocuson, 1, 0.85f, 0.85f, false, false, 0, 0, 0, 0);
    }
    Finish();
}

void LettersGameController::Finish() {
    // A missing play script and the end of a script both lead here; the flag lets the first one
    // through and turns later calls into nothing.
    if (std::exchange(finished_, true)) return;
    FinishTheGame();
}

void LettersGameController::OnDestroyed() {
    // The end event does not belong to this object, so the handler has to be taken off before the
    // object is gone. The button is part of the draw scene's interface and is released for the
    // same reason.
    if (subscribed_) Scenario::ScenarioStages::ScenarioEnd().Remove(this, &LettersGameController::ScenarioEnd);
    UnsubscribeToButtons(_GUI_123_ABC);
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
