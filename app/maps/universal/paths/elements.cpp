/*
 * Builds the objects that stand along a map's path, such as name panels, game buttons, level stars
 * and letter characters, and handles the buttons' taps and bounce. SpawnerElements drives the
 * path: RefreshElementParams passes a learning element to the factory and the position setter,
 * then GetElement makes an object of the asked kind and has it placed. The factory forwards to
 * creators found through the service locator; for a game button, one creator makes the holder and
 * another turns it into the button. Panels and buttons read the element's name from
 * constructorInfo, so the refresh has to come before the objects of an element are made.
 */
#include "app/maps/universal/paths/elements.h"

#include <algorithm>
#include <cmath>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/character_data.h"
#include "app/core/language/string_data.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/project_settings.h"
#include "app/core/sound/sounds.h"
#include "app/maps/shared/interactive_unit.h"
#include "app/maps/theme/live_letters.h"
#include "app/maps/universal/camera.h"
#include "app/maps/universal/content.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/base/time.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/text/text_label.h"
#include "engine/tween/tweens.h"
#include "toolkit/engine/scene/object_extensions.h"

namespace Zelk::Quorvane::Games::UniversalMap {
namespace {

// Looked for anywhere in an element's name, so a longer name that contains it counts as a bonus
// too.
constexpr const char* kBonus = "BONUS";
constexpr const char* kHolderName = "Quad_ico_Control";
// The mesh supplies the width and height of the holder's collider, while the depth is fixed, so
// even a flat mesh gets a box with volume.
constexpr float kColliderDepth = 10;
constexpr const char* kBoardName = "Panel";
constexpr const char* kHighlightName = "lastLearningGame";
constexpr const char* kPlaceName = "CrossPromo";
constexpr Vector3 kHighlightPosition{0, 0, 1};

/// The character count of a UTF-8 text.
std::size_t Characters(const std::string& text) {
    // Bytes of the form 10xxxxxx continue a character and are skipped, so each character counts
    // once by its first byte: the six bytes of "САМ" give 3, where size() would make a single
    // Cyrillic letter look like two.
    return static_cast<std::size_t>(std::ranges::count_if(text, [](char c) { return (c & 0xC0) != 0x80; }));
}

// Callers pick labels by index, 0 and 1, so what is written where depends on the order in which
// the template's labels are found.
std::vector<Ref<TextLabel>> Texts(const Ref<SceneObject>& object) {
    return object->GetComponentsInChildren<TextLabel>(true);
}

// Without settings the answer is no, and the settings are not touched.
bool UnlockProgress() {
    return App::HasQuorvaneSettings() && App::QuorvaneSettings().developmentSettings.UnlockProgress;
}

}  // namespace

// The holders.

CreatorHolder::CreatorHolder(std::shared_ptr<Mesh> learnedMesh, std::shared_ptr<Material> learnedMaterial,
                             std::shared_ptr<Mesh> unlearnedMesh, std::shared_ptr<Material> unlearnedMaterial)
    : learnedMesh(std::move(learnedMesh)),
      learnedMaterial(std::move(learnedMaterial)),
      unlearnedMesh(std::move(unlearnedMesh)),
      unlearnedMaterial(std::move(unlearnedMaterial)) {}

// The look follows the flag alone. A missing material leaves the renderer with what it has, and a
// missing mesh leaves the box at its default size.
Ref<SceneObject> CreatorHolder::GetElement(bool learned) {
    const Ref<SceneObject> holder = SceneObject::Create(kHolderName);
    const Ref<MeshRenderer> renderer = holder->AddComponent<MeshRenderer>();
    renderer->mesh = learned ? learnedMesh : unlearnedMesh;
    if (const std::shared_ptr<Material> material = learned ? learnedMaterial : unlearnedMaterial)
        renderer->SetMaterial(material);
    const Ref<BoxCollider> box = holder->AddComponent<BoxCollider>();
    if (renderer->mesh) {
        const Bounds bounds = renderer->mesh->GetBounds();
        box->center = bounds.center;
        box->size = {bounds.Size().x, bounds.Size().y, kColliderDepth};
    }
    holder->AddComponent<UniversalMapInteractiveUnit>();
    return holder;
}

// An empty object: it gives the position setter something to place and shows nothing by itself.
Ref<SceneObject> CreatorHolderCrossPromo::GetCrossPromo() { return SceneObject::Create("elementHolderCrossPromo"); }

// The name panel.

CreatorIslandName::CreatorIslandName(Ref<SceneObject> nameIslandTemplate, Ref<SceneObject> bonusTemplate)
    : nameIslandTemplate(std::move(nameIslandTemplate)), bonusTemplate(std::move(bonusTemplate)) {}

// The index is not used; the element's name decides. A bonus gets a picture, a name of several
// characters takes the second label alone, and a single character goes into the second label while
// the first keeps the template's text. A template with fewer than two labels is logged and its
// panel returned as instantiated, so the caller still has an object to place.
Ref<SceneObject> CreatorIslandName::GetElement(int) {
    const Ref<SceneObject> panel = Instantiate(nameIslandTemplate);
    const std::vector<Ref<TextLabel>> texts = Texts(panel);
    if (texts.size() < 2) {
        Log::Error(fmt::format("The name panel {} needs two texts and has {}", panel->name, texts.size()));
        return panel;
    }
    const std::string& name = constructorInfo.ElementName;
    if (name.find(kBonus) != std::string::npos) {
        // The picture is a child of the panel at its origin, so it follows wherever the panel is
        // later put. Without a bonus template the panel just loses its first text.
        if (bonusTemplate) Instantiate(bonusTemplate, panel->transform)->transform->SetLocalPosition({0, 0, 0});
        texts[0]->text.clear();
        return panel;
    }
    // Counted in characters, not bytes: "Я" keeps both labels, while "12" clears the first and
    // lifts the second by kLongNameLift.
    if (Characters(name) > 1) {
        texts[0]->text.clear();
        const Vector3 at = texts[1]->transform->LocalPosition();
        texts[1]->transform->SetLocalPosition({at.x, at.y + kLongNameLift, at.z});
    }
    texts[1]->text = name;
    return panel;
}

std::string CreatorIslandName::SetTextTypeIsland(const std::string& name) {
    // This has to come first, because all_of is true for an empty range and an empty name would
    // otherwise be called "Numeral".
    if (name.empty()) return {};
    // Digits are tested before the length, so "7" is a "Numeral" although it is one character
    // long. Of the rest, "circle" gives "Figures", "Я" gives an empty text and "AIRPLANE" gives
    // "Family".
    if (std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; })) return "Numeral";
    if (name == "square" || name == "circle") return "Figures";
    if (Characters(name) < 2) return {};
    return "Family";
}

// The letter characters.

Ref<SceneObject> CreatorLetter::CreateLetter(const std::string& name) {
    // Starts as the name itself and changes when another letter is picked below. AddReaction reads
    // it afterwards as the voice, so CreateLetter has to run first.
    drawnLetter = name;
    if (!App::HasAssets()) return {};
    const bool number = name == GameFlowConstructInformation::numberName;
    // A word's element, such as a character's name, stands as the first letter of the word as the language writes
    // it: AIRPLANE is the Russian САМОЛЁТ. Only the alphabet's letters, which are cached for the whole run, are drawn
    // from.
    const std::vector<std::string>& alphabet = App::StringData().LettersLanguage.Current();
    // Also true for an empty name, which is why the next condition tests for emptiness separately.
    const bool digits = std::ranges::all_of(name, [](char c) { return c >= '0' && c <= '9'; });
    const bool word = !name.empty() && !number && !digits && std::ranges::find(alphabet, name) == alphabet.end();
    // With Russian, AIRPLANE is written САМОЛЁТ, so the key is "С" and drawnLetter becomes "С"
    // once that character is found. A name that is not a word is its own key.
    const std::string key = word ? Text::ToUpper(Text::Substring(WrittenCharacterName(name), 0, 1)) : name;
    // Asking for the one name first keeps the letters that were not cached out of the log. A word whose first letter
    // is not one of the alphabet's takes any letter.
    if (!word || std::ranges::find(alphabet, key) != alphabet.end()) {
        // A list of one name limits the request to the character wanted. If the answer lacks it or
        // holds a null, the code falls through to the random pick.
        const std::vector<std::string> own{key};
        if (const auto mine = App::Assets().GetDictionary<SceneObject>(BundleName::PrefabLetterCharacters, own);
            mine.contains(key) && mine.at(key)) {
            drawnLetter = key;
            return Instantiate(mine.at(key));
        }
    }
    OrderedMap<std::string, Ref<SceneObject>> letters =
        App::Assets().GetDictionary<SceneObject>(BundleName::PrefabLetterCharacters, alphabet);
    // Replaces the whole pool, so the number element is drawn from the number characters and not
    // from the letters.
    if (number) letters = App::Assets().GetDictionary<SceneObject>(BundleName::PrefabNumberCharacters);
    // Has to stand before the pick: with an empty map, begin() equals end() and could not be
    // dereferenced.
    if (letters.empty()) return {};
    auto chosen = letters.begin();
    // The step count must stay below the size; a pool of 33 allows 0 to 32, and a step of 33 would
    // land on end().
    std::advance(chosen, Random::Range(0, static_cast<int>(letters.size())));
    // A random letter speaks under its own name. For the number element drawnLetter keeps the
    // element's name.
    if (!number) drawnLetter = chosen->first;
    // A null entry gives an empty reference, which GetLetter logs and hands on.
    return chosen->second ? Instantiate(chosen->second) : Ref<SceneObject>();
}

void CreatorLetter::AddReaction(const Ref<SceneObject>& character, const std::string& name) {
    const Ref<MapMain::ReactionLetter> reaction = character->AddComponent<MapMain::ReactionLetter>();
    reaction->Initialize(name);
    // A word's element stands as one of its letters, and that letter says its own name when touched: the voices of
    // the themes are the letters' names, and a word has none among them.
    reaction->voicedName = drawnLetter;
}

// Returns an empty reference when no character could be made, so callers have to check the result.
Ref<SceneObject> CreatorLetter::GetLetter(const std::string& name) {
    const Ref<SceneObject> character = CreateLetter(name);
    if (!character) {
        Log::Error(fmt::format("No letter character can stand for \"{}\"", name));
        return {};
    }
    AddReaction(character, name);
    // The wrapper is what the caller gets and moves. The character becomes its child before its
    // size and position are set, so those values are relative to the wrapper and survive any move
    // of it.
    const Ref<SceneObject> wrapper = SceneObject::Create("Letter " + name);
    character->transform->SetParent(wrapper->transform, true);
    SetSize(character->transform);
    SetLocalPosition(character->transform);
    return wrapper;
}

// The game buttons and their icons.

CreatorMiniGame::CreatorMiniGame(std::shared_ptr<MapSettings> mapSettings,
                                 std::shared_ptr<MapMain::MinigamesData> minigamesData)
    : mapSettings(std::move(mapSettings)), MinigamesDataStorage(std::move(minigamesData)) {}

// The unlock setting opens a game for tapping. The factory picks the holder's look from
// game.Learned alone, so this setting does not change that look.
bool CreatorMiniGame::IsMinigameLearned(const GameFlowMinigameInfo& game) { return game.Learned || UnlockProgress(); }

Ref<SceneObject> CreatorMiniGame::GetIcon(const Ref<SceneObject>& iconTemplate) {
    if (!iconTemplate) return {};
    const Ref<SceneObject> icon = Instantiate(iconTemplate);
    icon->transform->SetLocalPosition(kIconPosition);
    return icon;
}

// Adds the button and icon to the given holder and returns that same holder. GetIcon is a virtual
// call, so a derived creator can change the icon without repeating these steps.
Ref<SceneObject> CreatorMiniGame::GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) {
    const MapMain::MinigameData* data =
        MinigamesDataStorage ? MinigamesDataStorage->GetDataByName(game.MinigameName) : nullptr;
    if (!data) {
        // A flow may name a game that this build does not know: its place stays blank.
        Log::Error(fmt::format("The map knows no game \"{}\"; its place stays blank", game.MinigameName));
        // The bare holder comes back without a MapPathMiniGamesButton, so code that looks for the
        // button afterwards has to allow for its absence.
        return holder;
    }
    const Ref<MapPathMiniGamesButton> button = holder->AddComponent<MapPathMiniGamesButton>();
    if (const Ref<SceneObject> icon = GetIcon(data->MinigameIcoSceneObject)) {
        icon->transform->SetParent(holder->transform, true);
        // Set again because GetIcon placed the icon before it had the holder as its parent.
        icon->transform->SetLocalPosition(kIconPosition);
    }
    // Without map settings the sound is null, and the button then gets no audio source and stays
    // silent when an unlearned game is tapped.
    button->Initialize(data->Minigame, game.MinigameName, game.MinigameGlobalIndex, game.LearningElementIndex,
                       game.IsFirst(), constructorInfo.ElementName, IsMinigameLearned(game),
                       mapSettings ? mapSettings->SharedVisualSettings.ClickUnlearningGame : nullptr,
                       QuorvaneSceneLaunchSource::LineMenu);
    return holder;
}

// Puts the holder at the origin of a new controller, so placing or scaling the controller moves
// the whole button.
Ref<SceneObject> CreatorMiniGame::WrapInController(const Ref<SceneObject>& controllerTemplate,
                                                   const GameFlowMinigameInfo& game, const Ref<SceneObject>& holder) {
    const Ref<SceneObject> controller = Instantiate(controllerTemplate);
    holder->transform->SetParent(controller->transform, true);
    holder->transform->SetLocalPosition({0, 0, 0});
    // The qualified name is needed: a plain virtual call would reach
    // CreatorMiniGamePath::GetElement, which calls this method again, and the two would recurse
    // without end.
    CreatorMiniGame::GetElement(game, holder);
    // The button is missing when the game is unknown; the controller is returned all the same,
    // around a blank holder.
    if (const Ref<MapPathMiniGamesButton> button = holder->GetComponent<MapPathMiniGamesButton>())
        button->SetAnimatorTap(controller->GetComponent<Animator>());
    return controller;
}

// The level star.

Ref<SceneObject> CreatorStar::GetStar(int levelIndex) {
    const Ref<SceneObject> star = Instantiate(starTemplate);
    const std::vector<Ref<TextLabel>> texts = Texts(star);
    // Levels count from 0 in the code and from 1 on the star: index 0 shows "1". A star with fewer
    // than two labels keeps its template texts.
    if (texts.size() > 1) texts[1]->text = std::to_string(levelIndex + 1);
    star->AddComponent<StarPartycleCreate>();
    return star;
}

// What the snake and square maps build alike.

CreatorIslandNamePath::CreatorIslandNamePath(Ref<SceneObject> nameIslandTemplate, Ref<SceneObject> bonusTemplate,
                                             float panelScale, Vector3 boardScale)
    : CreatorIslandName(std::move(nameIslandTemplate), std::move(bonusTemplate)),
      panelScale_(panelScale),
      boardScale_(boardScale) {}

Ref<SceneObject> CreatorIslandNamePath::GetElement(int index) {
    const Ref<SceneObject> panel = CreatorIslandName::GetElement(index);
    // Multiplies the scale the template came with: a template at 2 with a panelScale_ of 0.5 ends
    // at 1. The board below gets an absolute scale instead.
    panel->transform->SetLocalScale(panel->transform->LocalScale() * panelScale_);
    // The search may hand back the panel itself; giving it the board's scale would overwrite the
    // one just computed.
    if (const Ref<SceneObject> board = ToolKit::SceneObjectExtensions::FindChild(panel, kBoardName);
        board && board != panel)
        board->transform->SetLocalScale(boardScale_);
    return panel;
}

CreatorMiniGamePath::CreatorMiniGamePath(std::shared_ptr<MapSettings> settings,
                                         std::shared_ptr<MapMain::MinigamesData> minigamesData, Look look)
    : CreatorMiniGame(std::move(settings), std::move(minigamesData)), look_(std::move(look)) {}

// Reached through the virtual call in CreatorMiniGame::GetElement. Without an iconScale the
// template's own scale stays.
Ref<SceneObject> CreatorMiniGamePath::GetIcon(const Ref<SceneObject>& iconTemplate) {
    const Ref<SceneObject> icon = CreatorMiniGame::GetIcon(iconTemplate);
    if (icon && look_.iconScale) icon->transform->SetLocalScale(*look_.iconScale);
    return icon;
}

// The result is the controller with the holder inside it, not the holder that was passed in.
Ref<SceneObject> CreatorMiniGamePath::GetElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) {
    return WrapInController(look_.controller, game, holder);
}

Ref<SceneObject> CreatorMiniGamePath::GetLastOpenElement(const GameFlowMinigameInfo& game, Ref<SceneObject> holder) {
    const Ref<SceneObject> controller = GetElement(game, std::move(holder));
    if (look_.highlight) {
        // A child of the controller, so the highlight takes part in the scale below and in any
        // scaling of the controller later.
        const Ref<SceneObject> ring = SceneObject::Create(kHighlightName, controller->transform);
        ring->transform->SetLocalPosition(kHighlightPosition);
        ring->transform->SetLocalScale(Vector3::One());
        const Ref<MeshRenderer> renderer = ring->AddComponent<MeshRenderer>();
        renderer->mesh = look_.highlightMesh;
        if (look_.highlightMaterial) renderer->SetMaterial(look_.highlightMaterial);
    }
    // Set before the bounce is added, because BounceElement::Start takes the local scale it finds
    // as the base for its punches.
    if (look_.lastOpenScale) controller->transform->SetLocalScale(*look_.lastOpenScale);
    AddBounce(controller);
    return controller;
}

Ref<SceneObject> CreatorCrossPromoPath::GetCrossPromo() { return SceneObject::Create(kPlaceName); }

// The factory.

FactorySpawnerMapPath::FactorySpawnerMapPath(const IServiceLocator& locator)
    : creatorIslandName_(locator.GetService<ICreatorIslandName>()),
      creatorHolder_(locator.GetService<ICreatorHolder>()),
      creatorMiniGame_(locator.GetService<ICreatorMiniGame>()),
      creatorStar_(locator.GetService<ICreatorStar>()),
      creatorHolderCrossPromo_(locator.GetService<ICreatorHolderCrossPromo>()) {}

Ref<SceneObject> FactorySpawnerMapPath::CreatorIslandName(int index) { return creatorIslandName_->GetElement(index); }

Ref<SceneObject> FactorySpawnerMapPath::CreatorMiniGame(const GameFlowMinigameInfo& game) {
    // The holder is handed over to the game creator, and what comes back may be that holder or a
    // controller around it. Callers should place the result, not the holder.
    return creatorMiniGame_->GetElement(game, creatorHolder_->GetElement(game.Learned));
}

Ref<SceneObject> FactorySpawnerMapPath::CreatorLastOpenMiniGame(const GameFlowMinigameInfo& game) {
    return creatorMiniGame_->GetLastOpenElement(game, creatorHolder_->GetElementLastOpenGame(game.Learned));
}

Ref<SceneObject> FactorySpawnerMapPath::CreatorStar(int levelIndex) { return creatorStar_->GetStar(levelIndex); }

// This creator is optional: without it the result is empty, and the spawner then skips the
// placing.
Ref<SceneObject> FactorySpawnerMapPath::CreatorCrossPromo(int) {
    return creatorHolderCrossPromo_ ? creatorHolderCrossPromo_->GetCrossPromo() : Ref<SceneObject>();
}

// Creators that are absent are passed over. The cross-promo creator is not refreshed, as its call
// takes nothing from the element.
void FactorySpawnerMapPath::RefreshConstructorInfo(const GameFlowLearningElementInfo& element) {
    if (creatorIslandName_) creatorIslandName_->RefreshConstructorInfo(element);
    if (creatorHolder_) creatorHolder_->RefreshConstructorInfo(element);
    if (creatorMiniGame_) creatorMiniGame_->RefreshConstructorInfo(element);
    if (creatorStar_) creatorStar_->RefreshConstructorInfo(element);
}

// The spawner.

SpawnerElements::SpawnerElements(const IServiceLocator& locator)
    : factory(locator.GetService<IFactorySpawnerMapPath>()),
      setterPositionElement(locator.GetService<ISetterPositionElement>()) {}

void SpawnerElements::RefreshElementParams(const GameFlowLearningElementInfo& element, Ref<Transform> parent) {
    constructorInfo = element;
    factory->RefreshConstructorInfo(element);
    setterPositionElement->RefreshElementParams(element, std::move(parent));
    // Restarts the count of games, so the next game asked for is the first of the new element.
    numberMiniGame = 0;
}

// Games are taken in the element's own order, whatever index is asked for; the index serves the
// position alone. Plain and last open games share one count, so the kinds minigame,
// lastOpenMiniGame, minigame take entries 0, 1 and 2. Asking for more games than the element has
// makes at() throw.
Ref<SceneObject> SpawnerElements::NextGame(bool lastOpen, TypePosition type, int index) {
    const GameFlowMinigameInfo& game = constructorInfo.Minigames.at(static_cast<std::size_t>(numberMiniGame));
    const Ref<SceneObject> object = lastOpen ? factory->CreatorLastOpenMiniGame(game) : factory->CreatorMiniGame(game);
    setterPositionElement->SetterPosition(type, object->transform, index);
    ++numberMiniGame;
    return object;
}

Ref<SceneObject> SpawnerElements::GetCrossPromo(int index) {
    const Ref<SceneObject> place = factory->CreatorCrossPromo(index);
    if (place) setterPositionElement->SetterPosition(TypePosition::crossPromo, place->transform, index);
    return place;
}

Ref<SceneObject> SpawnerElements::GetElement(TypePosition type, int index) {
    switch (type) {
        case TypePosition::islandName: {
            const Ref<SceneObject> panel = factory->CreatorIslandName(index);
            setterPositionElement->SetterPosition(type, panel->transform, index);
            return panel;
        }
        case TypePosition::minigame: return NextGame(false, type, index);
        case TypePosition::lastOpenMiniGame: return NextGame(true, type, index);
        case TypePosition::crossPromo: return GetCrossPromo(index);
        case TypePosition::star: {
            const Ref<SceneObject> star = factory->CreatorStar(index);
            setterPositionElement->SetterPosition(type, star->transform, index);
            return star;
        }
        // A known kind for which nothing is built here, so callers have to accept an empty
        // reference. A kind outside the listed ones throws instead.
        case TypePosition::interactive: return {};
        default: throw RangeError(fmt::format("typePosition: no element of kind {}", static_cast<int>(type)));
    }
}

// The buttons.

void MinigamesButton::OnPointerDown() {
    // Remembers where the camera stood at the press, so that the release can tell a tap from a
    // drag of the map.
    if (const Ref<Camera> camera = Camera::Main()) camTouchPosition = camera->transform->Position();
}

void MinigamesButton::OnPointerUpAsButton() {
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    // A drag moves the camera, not the button, so the pointer may still be over the button at
    // release. Sideways camera travel of kSwipeDistance or more cancels the tap; vertical travel
    // is not counted.
    if (std::abs(camera->transform->Position().x - camTouchPosition.x) < kSwipeDistance) DoIcoTouch();
}

// Stores what ClickOnGame later passes to the navigator, so it has to run before the button can be
// tapped.
void MapPathMiniGamesButton::Initialize(SceneName scene, const std::string& fullName, int gameIndex, int elementIndex,
                                        bool firstInLevel, const std::string& element, bool learning,
                                        std::shared_ptr<AudioClip> clickUnlearningGame,
                                        QuorvaneSceneLaunchSource launcher) {
    sceneName = scene;
    fullMinigameName = fullName;
    minigameIndex = gameIndex;
    learningElementIndex = elementIndex;
    isFirstMinigameInLevel = firstInLevel;
    learningElement = element;
    isLearning = learning;
    sceneLauncher = launcher;
    additionalParameters = QuorvaneSceneUtilities::GetSceneAdditionals(fullName);
    // The source exists only when there is a sound to play, and ClickOnGame checks for it.
    if (clickUnlearningGame) {
        audioSource = AddComponent<AudioSource>();
        audioSource->clip = std::move(clickUnlearningGame);
    }
    // Looked up once, here. If there is no main camera or no linker beneath it, a tap on an
    // unlearned game does not move the map.
    if (const Ref<Camera> camera = Camera::Main())
        linkerPagination = camera->GetComponentInChildren<UniversalContentAndPaginationLinker>(true);
}

void MapPathMiniGamesButton::SetAnimatorTap(Ref<Animator> animator) {
    animatorTap = std::move(animator);
    if (animatorTap) animatorTap->Rebind();
}

void MapPathMiniGamesButton::MoveToLastLearnigGame() {
    if (linkerPagination) linkerPagination->MoveToLastLearningGame();
}

void MapPathMiniGamesButton::ClickOnGame() {
    // An unlearned game loads no scene: the tap plays the sound and animation, where present, and
    // sends the map to the last learning game.
    if (!isLearning) {
        if (audioSource) audioSource->Play();
        if (animatorTap) animatorTap->SetTrigger(kTapTrigger);
        MoveToLastLearnigGame();
        return;
    }
    Sounds::PlayClick();
    App::Navigator().LoadScene(std::make_shared<GameFlowMinigameSceneParameters>(
        sceneName, fullMinigameName, learningElement, additionalParameters, sceneLauncher, learningElementIndex,
        minigameIndex, isFirstMinigameInLevel));
}

// The bounce.

void BounceElement::Start() {
    // Comes first so that the derived class's timing values are in place before SetTimeToBound
    // runs.
    SetConstants();
    // Read once. A scale given to the object after this does not change the size of the punches.
    normalScale = transform->LocalScale();
    SetTimeToBound();
}

void BounceElement::Update() {
    // Counts from the start of the previous punch, not its end: with a timeToBound of 3.5 and a
    // punch of 0.8 seconds, the object rests for about 2.7. A timeToBound shorter than timeScale
    // would start a punch while the last is still running.
    timeAfterFinishBound += Time::Delta();
    if (timeToBound < timeAfterFinishBound) {
        timeAfterFinishBound = 0;
        IdleScale();
    }
}

void BounceElement::IdleScale() {
    // The punch is a share of the normal scale, so large and small objects bounce alike: a scale
    // of 2 with a coefScale of 0.12 is pushed by 0.24.
    Tweens::PunchScale(transform, normalScale * coefScale, timeScale, vibrato, elasticity);
}

void BounceElement::StopTween() {
    transform->SetRotation(Quaternion::Identity());
    Tweens::Kill(transform, false);
}

void BounceElementCircleMap::SetConstants() {
    timePauseInterval = 3.5f;
    timeScale = 0.8f;
    coefScale = 0.12f;
    vibrato = 5;
    elasticity = 1;
}

void BounceElementSnakePath::SetConstants() {
    timePauseInterval = 3.5f;
    timeScale = 0.8f;
    // Negative, so the punch goes inwards first: an object of scale 1 is pushed by -0.2 rather
    // than grown.
    coefScale = -0.2f;
    vibrato = 5;
    elasticity = 0.3f;
}

void BounceElementSquarePath::SetConstants() {
    timePauseInterval = 3.5f;
    timeScale = 1.1f;
    coefScale = 0.12f;
    vibrato = 4;
    elasticity = 0.8f;
    const Ref<Camera> camera = Camera::Main();
    // Runs after the defaults because it replaces just some of them. Without a main camera the
    // defaults stand.
    if (camera) SetParamsForAspect(camera->Aspect());
}

void BounceElementSquarePath::SetParamsForAspect(float aspect) {
    // Lets through aspects above 1.3 and up to 1.4 inclusive: 4:3, about 1.33, gets the inward and
    // softer punch below, while 16:9, about 1.78, keeps the defaults. The pause and duration stay
    // the same for both.
    if (aspect <= 1.3f || aspect > 1.4f) return;
    coefScale = -0.12f;
    vibrato = 3;
    elasticity = 0.5f;
}

}  // namespace Zelk::Quorvane::Games::UniversalMap
