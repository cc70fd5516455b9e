#include "games/drawing/scenes.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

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
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "games/drawing/camera.h"
#include "games/drawing/ui.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/draw_commands.h"
#include "toolkit/coloring/settings.h"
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

constexpr float kFade = 0.8f;
const PropertyId kColor("_Color");
constexpr const char* kPersFolder = "DrawABC/Pers/";

bool ParseInt(const std::string& text, int& number) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    return error == std::errc() && end == text.data() + text.size() && !text.empty();
}

/// Names the character's objects to the script as "@NAME".
void BindParts(OlderScenarioPlayer& player, const Ref<SceneObject>& character) {
    std::vector<Ref<Transform>> pending{character->transform};
    while (!pending.empty()) {
        const Ref<Transform> at = pending.back();
        pending.pop_back();
        player.LocalObjectValues["@" + at->sceneObject->name] = Scenario::Object(at->sceneObject.Get());
        for (int i = 0; i < at->ChildCount(); ++i) pending.push_back(at->GetChild(i));
    }
}

bool HasOverlay() { return static_cast<bool>(AppUI::Slot().Controller); }

std::vector<Ref<ContourDrawable>> Zones(const Ref<SceneObject>& character) {
    return character ? character->transform->GetComponentsInChildren<ContourDrawable>(true)
                     : std::vector<Ref<ContourDrawable>>();
}

Ref<SceneObject> Child(const Ref<SceneObject>& object, std::string_view name) {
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
    for (const auto& line : player.SourceCode->Lines) lines.push_back(line.value_or(""));
    return lines;
}

bool IsVoiceLine(const std::string& line) {
    return line.find("voiceB ") != std::string::npos && line.find('"') == std::string::npos;
}
bool IsEndDrawLine(const std::string& line) {
    return line.find("enddraw") != std::string::npos && line.find('"') == std::string::npos;
}

/// The sound name of a voice line: its second word.
std::string SoundOf(const std::string& line) {
    const auto words = Text::Split(Text::Trim(line), ' ', Text::kRemoveEmpty);
    return words.size() > 1 ? words[1] : "";
}

std::string TwoDigits(int number) {
    return number < 10 && number >= 0 ? fmt::format("0{}", number) : std::to_string(number);
}

/// The index of the number part of split sound name parts, or -1.
int NumberPart(const std::vector<std::string>& parts) {
    if (parts.empty()) return -1;
    if (parts.size() == 1) return parts[0].find("ABC") != std::string::npos ? -1 : 0;
    return parts.back().find("ABC") != std::string::npos ? static_cast<int>(parts.size()) - 2
                                                         : static_cast<int>(parts.size()) - 1;
}

void FinishTheGame() {
    const Ref<ISceneBootstrap> bootstrap = QuorvaneSceneUtilities::GetBootstrap(Scenes::Active());
    const auto parameters =
        bootstrap ? QuorvaneSceneUtilities::AsMinigameParameters(bootstrap->SceneParameters()) : nullptr;
    if (parameters && parameters->Executor) {
        parameters->Executor->FinishGame(0);
    } else {
        Log::Error("The drawing game has no executor to finish with");
    }
}

}  // namespace

Task SceneController::Terminate() {
    sceneObject->SetActive(false);
    co_return;
}

// The bootstrap

Ref<GameController>& GameController::instance() {
    static Ref<GameController> controller;
    return controller;
}

void GameController::Describe(Type<GameController>& type) {
    type.Field("chooseSceneController", &GameController::chooseSceneController)
        .Field("drawSceneController", &GameController::drawSceneController)
        .Field("persParent", &GameController::persParent);
}

void GameController::InitSystems() {
    if (instance()) Log::Error("GameManager already exists");
    instance() = Ref<GameController>(this);
}

void GameController::OnDestroyed() {
    if (instance().Get() == this) instance() = {};
}

void GameController::StartSystems() {
    const auto parameters = QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    if (!parameters) throw InvalidOperationError("The drawing game opens with a character's minigame parameters");
    const std::u16string name = Text::ToUtf16(parameters->Character);
    TolvaneAppUILang language = QuorvaneGlobalsManager::GetCurrentLaunguage(true);
    if (language == TolvaneAppUILang::zh) language = TolvaneAppUILang::en;
    AlphabetsData::instance() = std::make_shared<AlphabetsData>();
    AlphabetsData::instance()->AddNewLanguage(language, AlphabetsData::FromCharacters(language));
    if (!PersContainer::instance()) PersContainer::instance() = std::make_shared<PersContainer>();
    // The flows name a character by its name in the language; the alphabet knows it by its English initial.
    char16_t letter = name.empty() ? u'?' : name.front();
    for (const auto& [key, data] : App::CharacterData().Cache()) {
        if ((key == parameters->Character || data.Name == parameters->Character) && !data.EnglishName.empty()) {
            letter = Text::ToUtf16(data.EnglishName).front();
        }
    }
    const PersTriple& triple = AlphabetsData::instance()->GetCharacter(language, letter);
    auto& container = PersContainer::instance()->persesContainer;
    if (!container.contains(triple.pers))
        container[triple.pers] = Resources::LoadTemplate(kPersFolder + triple.persName);
    const Ref<SceneObject> copy =
        Instantiate((*PersContainer::instance())[triple.pers], persParent ? persParent->transform : Ref<Transform>());
    character_ = copy->GetComponent<PersInfo>();
    if (!character_) character_ = copy->AddComponent<PersInfo>();
    character_->pers = triple.pers;
    character_->persTriple = std::make_shared<PersTriple>(triple);
    SetDerevativesPath(*character_);
    for (const Ref<ContourDrawable>& zone : Zones(copy)) {
        if (zone->sceneObject->ActiveInHierarchy() || zone->sceneObject->ActiveSelf()) zone->ForceLoadUserPainting();
    }
    copy->SetActive(false);
    AudioBundle::UpdateBundle();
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
    if (sender) co_await sender->Terminate();
    if (fading && HasOverlay()) AppUI::Get().Controller().ForceFadeOut(fadingTime, 0, true);
}

Task GameController::Open(Ref<SceneController> sender, Ref<PersInfo> persInfo, bool fading, float fadingTime,
                          int which) {
    co_await BeginingOfRun(sender, fading, fadingTime);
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
    isTransitionReload = true;
    Run(ReloadScene(sender, fading, fadingTime), "ReloadScene");
}
void GameController::RunReloadScene(Ref<SceneController> sender, Ref<PersInfo>, bool fading, float fadingTime) {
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
    Run(ShowButtonsLater());
}

Task ChooseSceneController::ShowButtonsLater() {
    co_await NextFrame();
    if (drawBtn) drawBtn->ShowButton();
    if (gameBtn) gameBtn->ShowButton();
}

void ChooseSceneController::RunGalary(DrawingButton& button) {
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
    subscribed_ = true;
    AudioBundle::UpdateBundle();
    if (hmButton) hmButton->Selected.Add(this, &DrawSceneController::RunGalary);
}

void DrawSceneController::Unsubcribe() {
    if (subscribed_) Scenario::ScenarioStages::ScenarioEnd().Remove(this, &DrawSceneController::OnEndScenario);
    subscribed_ = false;
}

void DrawSceneController::Initialize(Ref<PersInfo> pi) {
    if (cas) cas->MarkerIsEraser = true;
    _persInfo = pi;
    pi->sceneObject->transform->SetLocalScale(Vector3(1, 1, 0.1f));
    sceneObject->SetActive(true);
    if (DrawableHintAnimator) DrawableHintAnimator->SetActive(true);
    SetCameraBorders();
    Run(OpenLater(), "OpenLater");
}

Task DrawSceneController::OpenLater() {
    co_await Seconds(1);
    const bool first = Preferences::GetInt(kFirstDrawing, 1) == 1;
    if (duiManager) duiManager->ShowUIElements(first);
    Preferences::SetInt(kFirstDrawing, 0);
    Preferences::SaveInBackground();
    const Ref<SceneObject> script = Child(_persInfo->sceneObject, "SCENARIO_DRAW");
    const Ref<OlderScenarioPlayer> player = script ? script->GetComponent<OlderScenarioPlayer>() : nullptr;
    if (!player) throw InvalidOperationError(fmt::format("{} has no draw script", _persInfo->sceneObject->name));
    PrepareScript(*player, _persInfo->sceneObject);
    StartDraw(_persInfo);
}

std::string DrawSceneController::GetNameOfNextSound(const std::vector<std::string>& lines) {
    std::string name;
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
    copy->Lines.clear();
    for (const std::string& line : PasteVoiceBInDrawScenario(lines, name)) copy->Lines.emplace_back(line);
    player.SourceCode = copy;
    BindParts(player, character);
}

void DrawSceneController::StartDraw(const Ref<PersInfo>& pi) {
    pi->sceneObject->SetActive(true);
    SetDrwPersContainer(pi->sceneObject->transform);
    if (const Ref<SceneObject> script = Child(pi->sceneObject, "SCENARIO_DRAW")) script->SetActive(true);
}

void DrawSceneController::SetDrwPersContainer(const Ref<Transform>& piTrasform) {
    if (!drwPersContainer) return;
    piTrasform->SetParent(drwPersContainer->transform, false);
    piTrasform->SetLocalPosition(Vector3());
}

namespace {

void SetBanners(Ref<SceneObject> top, Ref<SceneObject> bottom, Ref<SceneObject> right, Ref<SceneObject> left) {
    const Ref<VuruzCam2> director = VuruzCam2::Instance();
    if (!director) return;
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
    if (duiManager) duiManager->HideUIElements();
    SetUpDrawExtension();
}

void DrawSceneController::SetUpDrawExtension() {
    if (DrawableHintChanger) DrawableHintChanger->SetEnabled(true);
    SetCameraBorders_ForExtension();
    Unsubcribe();
    if (!lettersGameController) {
        Log::Error("The draw scene has no letters game");
        return;
    }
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
    PrepareScript(*player, pi->sceneObject);
    SetUpDrawExtension();
}

void DrawSceneController::RunGalary(DrawingButton& button) {
    _isHome = true;
    button.widgetSettings.SetCanExecute(false);
    GameController::instance()->RunReloadScene(Ref<SceneController>(this), true, kFade);
}

Task DrawSceneController::Terminate() {
    Unsubcribe();
    if (DrawableHintAnimator) Destroy(DrawableHintAnimator);
    if (!_isHome && duiManager) co_await Seconds(duiManager->HideUIElements());
    // The home button stays on the screen as it was while the scene closes under it, and goes a frame later.
    if (hmButton) {
        const Ref<SceneObject> home = hmButton->sceneObject;
        home->transform->SetParent(Ref<Transform>(), true);
        ToolKit::RoutineHelper::StartRoutine(home, ToolKit::RoutineHelper::WaitThenCallback(1, [home] {
                                                 if (home) home->SetActive(false);
                                             }));
    }
    co_await SceneController::Terminate();
}

// The letters game

void LettersGameController::Describe(Type<LettersGameController>& type) {
    type.Field("letterContainer", &LettersGameController::letterContainer)
        .Field("letterAlpha", &LettersGameController::letterAlpha)
        .Field("persContainer", &LettersGameController::persContainer)
        .Field("magicClip", &LettersGameController::magicClip)
        .Field("particlesBefore", &LettersGameController::particlesBefore)
        .Field("particlesAfter", &LettersGameController::particlesAfter)
        .Method("DrawLetterAgain", &LettersGameController::DrawLetterAgain);
}

std::string LettersGameController::GetLastVoice(const std::vector<std::string>& lines) {
    for (std::size_t i = lines.size(); i-- > 0;) {
        if (!IsVoiceLine(lines[i])) continue;
        const std::string name = SoundOf(lines[i]);
        if (name.empty()) return "";
        auto parts = Text::Split(name, '_');
        const int at = NumberPart(parts);
        int number = 0;
        if (at < 0 || !ParseInt(parts[static_cast<std::size_t>(at)], number)) return "";
        const bool afterEndDraw = i > 0 && lines[i - 1].find("enddraw") != std::string::npos;
        parts[static_cast<std::size_t>(at)] = TwoDigits(afterEndDraw ? number : number + 1);
        return Text::Join("_", parts);
    }
    return "";
}

std::string LettersGameController::GetNextSoundName(const std::string& soundName) {
    auto parts = Text::Split(soundName, '_');
    if (!parts.empty() && parts.back() == "123") parts.resize(std::min<std::size_t>(2, parts.size()));
    const int at = NumberPart(parts);
    int number = 0;
    if (at < 0) {
        // A name of no number part gets one.
        parts.insert(parts.begin(), TwoDigits(1));
        return Text::Join("_", parts);
    }
    if (!ParseInt(parts[static_cast<std::size_t>(at)], number)) number = 0;
    parts[static_cast<std::size_t>(at)] = TwoDigits(number + 1);
    return Text::Join("_", parts);
}

void LettersGameController::Initialize(Ref<SceneObject> pers, Ref<DUIManager> duiManager, Ref<SceneObject> GUI_123_ABC,
                                       Ref<ContourAnalyzisSettings> cas) {
    if (subscribed_) Scenario::ScenarioStages::ScenarioEnd().Remove(this, &LettersGameController::ScenarioEnd);
    Scenario::ScenarioStages::ScenarioEnd().Add(this, &LettersGameController::ScenarioEnd);
    subscribed_ = true;
    _duiManager = duiManager;
    _panel = GUI_123_ABC;
    _GUI_123_ABC_anim = GUI_123_ABC ? GUI_123_ABC->GetComponent<GUI_ABC_123_Controller>() : nullptr;
    _cas = cas;
    _pers = pers;
    pers->SetActive(true);
    if (!GUI_123_ABC) {
        Log::Error("Not Set GUI_123_ABC!!");
    } else if (const Ref<SceneObject> button = Child(GUI_123_ABC, "CheckBoxButton"); !button) {
        Log::Error("Can't Find CheckBoxButton!");
    } else {
        checkButton_ = button;
        if (const Ref<ButtonsFor_ABC_123> widget = button->GetComponent<ButtonsFor_ABC_123>()) {
            widget->Selected.Add(this, &LettersGameController::CheckBoxButton);
        }
    }
    const Ref<SceneObject> script = Child(pers, "SCENARIO_DRAW");
    const Ref<OlderScenarioPlayer> player = script ? script->GetComponent<OlderScenarioPlayer>() : nullptr;
    if (!player) {
        Log::Error("Can't Find SCENARIO_DRAW");
        return;
    }
    _lastVoiceName = GetLastVoice(LinesOf(*player));
    const float voice = PlayVoice(true);
    const Ref<PersInfo> info = pers->GetComponent<PersInfo>();
    if (info && info->persTriple) InstantiateLetters(*info->persTriple);
    SetPositionAndCamera();
    if (const Ref<VuruzCam2> director = VuruzCam2::Instance()) {
        director->focuson(_boundsToFocuson, 1, 0.9f, 0.9f, false, false, 0, 0, 0, 0);
    }
    if (persContainer) pers->transform->SetParent(persContainer->transform, true);
    const bool muted = AudioController::GetGroup(Audio::GroupName_Voice).Volume() <= 1e-6f;
    Run(ShowLetterAndStartDraw(muted ? 0 : voice), "ShowLetterAndStartDraw");
}

float LettersGameController::PlayVoice(bool isNextSound) {
    if (isNextSound) _lastVoiceName = GetNextSoundName(_lastVoiceName);
    std::string clipName = _lastVoiceName;
    if (clipName.find("ABC") == std::string::npos) clipName += "_ABC";
    const auto clip = AudioBundle::GetAudioClip(clipName);
    if (!clip) {
        Log::Warning("The drawing game has no voice " + clipName);
        return 0;
    }
    Audio::PlaySound(clip, 1, 1, false, false, {}, Audio::GroupName_Voice);
    return clip->Length();
}

void LettersGameController::PlayVoice() {
    static int timesIsPlayedVoice = 0;
    if (timesIsPlayedVoice > 1) return;
    if (const auto clip = AudioBundle::GetAudioClip("MAIN_NEXT_ABC")) {
        Audio::PlaySound(clip, 1, 1, false, false, {}, Audio::GroupName_Voice);
        ++timesIsPlayedVoice;
    }
}

void LettersGameController::DrawLetterAgain() { Run(DrawLetterAgainRoutine(), "DrawLetterAgain"); }

Task LettersGameController::DrawLetterAgainRoutine() {
    co_await Seconds(1);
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
        drawableLetter->Completeness = 0;
    }
    _isDrawing = true;
    co_await Seconds(t > a ? t - 1.5f : a);
    if (_numberOfRepeat == 1) {
        if (_GUI_123_ABC_anim) _GUI_123_ABC_anim->PlayAnimNextButton(1);
        PlayVoice();
        if (drawableLetter) drawableLetter->ShowHintAnimation = true;
    }
}

void LettersGameController::InstantiateLetters(const PersTriple& triple) {
    const std::string path = "Letters/Silhouettes/" + triple.shownLetter;
    const Ref<SceneObject> silhouette = Resources::LoadTemplate(path);
    if (!silhouette) return;
    Color colour = Palette::Blue;
    try {
        colour = App::Palette().ColorFor(triple.shownLetter);
    } catch (const std::exception&) {
    }
    plainLetter = Instantiate(silhouette);
    plainLetter->name = "PlainLetter";
    for (const Ref<MeshRenderer>& renderer : plainLetter->transform->GetComponentsInChildren<MeshRenderer>(true)) {
        auto material = Material::Create("Sprites/Default");
        material->SetColor(kColor, colour);
        renderer->SetMaterial(material);
    }
    plainLetter->SetActive(false);
    derivLetter = Instantiate(silhouette);
    derivLetter->name = "LetterToColour";
    derivLetter->SetActive(false);
    drawableLetter = derivLetter->AddComponent<ContourDrawable>();
    drawableLetter->deriv_info.SrcPath = "letters/" + ToolKit::AppState::instance()->currentLangStr() + "/LETTER";
}

void LettersGameController::SetPositionAndCamera() {
    const Bounds p = SomeUtils::GetObjectRenderersBoundsWithRotation(_pers);
    if (!plainLetter || !derivLetter) {
        _boundsToFocuson = p;
        return;
    }
    const Bounds l = SomeUtils::GetObjectRenderersBoundsWithRotation(plainLetter);
    const float k = l.Size().y > 0 ? p.Size().y / l.Size().y : 1;
    const float f = p.Size().y > 0 && p.Size().x / p.Size().y > 2 ? k * 1.5f : k / 1.2f;
    for (const Ref<SceneObject>& letter : {plainLetter, derivLetter}) {
        const Vector3 s = letter->transform->LocalScale();
        letter->transform->SetLocalScale(Vector3(std::copysign(f, s.x), std::copysign(f, s.y), s.z));
    }
    const Bounds l2 = SomeUtils::GetObjectRenderersBoundsWithRotation(plainLetter);
    const float x = p.center.x - p.extents.x - l2.extents.x - 200;
    for (const Ref<SceneObject>& letter : {plainLetter, derivLetter}) {
        const Vector3 at = letter->transform->Position();
        letter->transform->SetPosition(
            Vector3(x + (at.x - l2.center.x), p.center.y + (at.y - l2.center.y), p.center.z - 1));
    }
    _boundsToFocuson = SomeUtils::AddBounces(p, SomeUtils::GetObjectRenderersBoundsWithRotation(plainLetter));
    SetObjectsToContainers();
}

void LettersGameController::SetObjectsToContainers() {
    if (!letterContainer) return;
    _letterContainerBounce = letterContainer->GetComponent<ClipPlayer>();
    // The container stands where the letter does, so that its bounce swells the letter about itself.
    const Vector3 at = plainLetter->transform->Position();
    letterContainer->transform->SetPosition(Vector3(at.x, at.y, letterContainer->transform->Position().z));
    derivLetter->transform->SetLocalScale(plainLetter->transform->LocalScale());
    for (const Ref<SceneObject>& letter : {derivLetter, plainLetter}) {
        letter->transform->SetParent(letterContainer->transform, true);
        letter->transform->SetLocalPosition(Vector3());
    }
    // The plain letter fades away in front of the one to colour.
    plainLetter->transform->SetLocalPosition(Vector3(0, 0, -1));
}

Ref<ClipPlayer> LettersGameController::AddAlphaAnimationToObject(const Ref<SceneObject>& letter) {
    Ref<ClipPlayer> player = letter->GetComponent<ClipPlayer>();
    if (!player) {
        player = letter->AddComponent<ClipPlayer>();
        player->playAutomatically = false;
    }
    if (letterAlpha) {
        if (const Ref<ClipState> state = player->AddClip(letterAlpha)) state->speed = 0.5f;
    }
    return player;
}

float LettersGameController::PlayBounce(float speed) {
    if (!_letterContainerBounce || !_letterContainerBounce->clip) return 0;
    if (const Ref<ClipState> state = _letterContainerBounce->State(_letterContainerBounce->clip->name)) {
        state->speed = speed;
        state->time = 0;
    }
    _letterContainerBounce->Play();
    return _letterContainerBounce->clip->Length();
}

Task LettersGameController::ShowLetterAndStartDraw(float audioLenth) {
    // The fade's length; it plays at half speed.
    const float kFadeLength = letterAlpha ? letterAlpha->Length() : 0.6f;
    co_await Seconds(1.5);
    if (particlesBefore && plainLetter) {
        particlesBefore->transform->SetPosition(plainLetter->transform->Position() + Vector3(0, 0, -10));
        particlesBefore->SetActive(true);
    }
    Ref<ClipPlayer> fade;
    if (plainLetter) {
        plainLetter->SetActive(true);
        fade = AddAlphaAnimationToObject(plainLetter);
        if (letterAlpha) fade->Play(letterAlpha->name);
    }
    co_await Seconds(audioLenth > kFadeLength ? audioLenth : 2 * kFadeLength);
    const float bounce = PlayBounce(0.5f);
    if (derivLetter) derivLetter->SetActive(true);
    co_await Seconds(bounce > 0 ? 2 * bounce : 0.4f);
    if (fade && letterAlpha) {
        if (const Ref<ClipState> state = fade->State(letterAlpha->name)) {
            state->speed = -0.5f;
            state->time = state->Length();
        }
        fade->Play(letterAlpha->name);
    } else if (plainLetter) {
        plainLetter->SetActive(false);
    }
    HideNextButton();
    if (_duiManager) _duiManager->ShowPalete(1);
    if (_GUI_123_ABC_anim) _GUI_123_ABC_anim->PlayAnimCheckButton(1);
    co_await Seconds(0.5 * kFadeLength);
    if (_cas) {
        _cas->MarkerScale *= 4;
        _cas->MarkerBrushPresetID = 0;
    }
    if (drawableLetter) drawableLetter->SetDrawingEnabled(true);
    _isDrawing = true;
    co_await Seconds(kFadeLength);
    if (particlesBefore) particlesBefore->SetActive(false);
}

void LettersGameController::Update() {
    if (!_isDrawing || !drawableLetter) return;
    CheckNextState();
    if (drawableLetter->IsComplete) FinishDrawingLetter();
}

void LettersGameController::CheckNextState() {
    if (drawableLetter->Completeness > 0.8f) {
        _isCanNext = true;
        ShowNextButton();
    } else {
        _isCanNext = false;
        HideNextButton();
    }
}

void LettersGameController::ShowNextButton() {
    if (_isActive || !checkButton_) return;
    _isActive = true;
    if (const Ref<SceneObject> act = Child(checkButton_, "ACT")) act->SetActive(true);
    if (const Ref<SceneObject> inact = Child(checkButton_, "INACT")) inact->SetActive(false);
}

void LettersGameController::HideNextButton() {
    _isCanNext = false;
    _isActive = false;
    if (!checkButton_) return;
    if (const Ref<SceneObject> act = Child(checkButton_, "ACT")) act->SetActive(false);
    if (const Ref<SceneObject> inact = Child(checkButton_, "INACT")) inact->SetActive(true);
}

void LettersGameController::CheckBoxButton(DrawingButton&) {
    if (!_isActive) return;
    if (_cas) _cas->ZoneFadeDuration = _cas->ZoneFadeDurationArrow;
    FinishDrawingLetter();
}

void LettersGameController::FinishDrawingLetter() {
    if (drawableLetter) {
        drawableLetter->FadeDirection = 0;
        drawableLetter->SetDrawingEnabled(false);
    }
    _isDrawing = false;
    _isActive = false;
    if (_duiManager) _duiManager->ShowPalete(-1);
    if (_GUI_123_ABC_anim) _GUI_123_ABC_anim->PlayAnimCheckButton(-1);
    Run(HideLetterAndStartFinaleAnim(), "HideLetterAndStartFinaleAnim");
}

Task LettersGameController::HideLetterAndStartFinaleAnim() {
    co_await Seconds(0.1);
    PlayBounce(0.5f);
    if (magicClip) Audio::PlaySound(magicClip, 1, 1, false, false, {}, Audio::GroupName_Sound);
    co_await Seconds(0.5);
    if (particlesAfter && derivLetter) {
        particlesAfter->transform->SetPosition(derivLetter->transform->Position() + Vector3(0, 0, -10));
        particlesAfter->SetActive(true);
    }
    co_await Seconds(1.0);
    ActivateScenarioPlay();
}

void LettersGameController::ActivateScenarioPlay() {
    const Ref<SceneObject> play = Child(_pers, "SCENARIO_PLAY_ABC");
    if (!play) {
        // Without a play script the game still ends.
        Log::Error("Can't Find SCENARIO_PLAY_ABC");
        Finish();
        return;
    }
    _tempScenario = Instantiate(play);
    if (const Ref<OlderScenarioPlayer> player = _tempScenario->GetComponent<OlderScenarioPlayer>()) {
        player->SetEnabled(true);
        BindParts(*player, _pers);
    }
    _tempScenario->SetActive(true);
}

void LettersGameController::ScenarioEnd(const Tracked*, const ScenarioEndEventArgs&) {
    if (drawableLetter) drawableLetter->ShowHintAnimation = false;
    if (_tempScenario) Destroy(_tempScenario);
    _tempScenario = {};
    if (const Ref<VuruzCam2> director = VuruzCam2::Instance()) {
        director->focuson(_boundsToFocuson, 1, 0.85f, 0.85f, false, false, 0, 0, 0, 0);
    }
    Finish();
}

void LettersGameController::Finish() {
    if (std::exchange(finished_, true)) return;
    FinishTheGame();
}

void LettersGameController::OnDestroyed() {
    if (subscribed_) Scenario::ScenarioStages::ScenarioEnd().Remove(this, &LettersGameController::ScenarioEnd);
    if (!_panel) {
        Log::Error("Not Set GUI_123_ABC!!");
    } else if (checkButton_) {
        if (const Ref<ButtonsFor_ABC_123> widget = checkButton_->GetComponent<ButtonsFor_ABC_123>()) {
            widget->Selected.Remove(this, &LettersGameController::CheckBoxButton);
        }
    }
}

}  // namespace Zelk::Quorvane::Games::DudovovADU
