/*
 * Runs the word puzzle scene from the spawning of its character to the end of the game. The
 * bootstrap spawns the character, lets its settings choose the background, and after a short wait
 * has the builder make a puzzle whose kind follows from the element's index; then it prepares the
 * word's plate and hands the character to the ending. The builder's ending awaits the cut scene,
 * which drives character and plate in turn and finally reports the game finished. The character
 * and the plate keep a raw pointer to the bootstrap's banner adaptation, so the bootstrap must
 * outlive their use of it.
 */
#include "games/puzzles/words.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/animator_extensions.h"
#include "app/core/language/palette.h"
#include "app/core/language/word_splitter.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/sound_engine.h"
#include "app/core/sound/sounds.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "toolkit/puzzles/stars.h"
#include "toolkit/puzzles/strokes.h"

namespace Zelk::Quorvane::Games::PuzzleWords {
namespace {

bool BannerShows() { return App::AdService().AdEngine().BannerIsShowing(); }

}  // namespace

void CharacterPuzzlesCardsSettings::Describe(Type<CharacterPuzzlesCardsSettings>& type) {
    type.Field("Position", &CharacterPuzzlesCardsSettings::Position)
        .Field("Size", &CharacterPuzzlesCardsSettings::Size)
        .Field("SuitableBackgrounds", &CharacterPuzzlesCardsSettings::SuitableBackgrounds)
        .Field("CutSceneCameraSize", &CharacterPuzzlesCardsSettings::CutSceneCameraSize)
        .Field("CutSceneCameraOffset", &CharacterPuzzlesCardsSettings::CutSceneCameraOffset)
        .Field("CutScenePos", &CharacterPuzzlesCardsSettings::CutScenePos)
        .Field("CutSceneScale", &CharacterPuzzlesCardsSettings::CutSceneScale);
}

// The character.

void Character::Setup(std::string characterName, std::shared_ptr<CharacterPuzzlesCardsSettings> settings,
                      std::shared_ptr<AudioClip> sound, const AdaptationPuzzlesForAdBanner* adaptation) {
    // `settings_` is filled before the coroutine starts and is never left null here, because
    // placement and the ending read it unchecked. A character without settings gets the defaults:
    // position zero, size 1.
    name_ = std::move(characterName);
    settings_ = settings ? std::move(settings) : std::make_shared<CharacterPuzzlesCardsSettings>();
    SoundName = std::move(sound);
    adaptationPuzzlesForAdBanner = adaptation;
    Run(SetupAnim(), "Setup");
}

// Prefers the animator on the first child and searches the rest of the hierarchy only if that
// fails. The default pose is triggered first, and the character is placed `delayAppearance`
// seconds later, so until then `Placed()` is false.
Task Character::SetupAnim() {
    animator = transform->ChildCount() > 0 ? transform->GetChild(0)->GetComponent<Animator>() : Ref<Animator>();
    if (!animator) animator = GetComponentInChildren<Animator>(true);
    if (animator) animator->SetTrigger("APPEARANCE_DEFAULT");
    co_await Seconds(delayAppearance);
    SetupTransform();
}

void Character::SetupTransform() {
    transform->SetLocalPosition(settings_->Position);
    transform->SetLocalScale(Vector3::One() * settings_->Size);
    placed_ = true;
}

// Length of the named clip in seconds, which the ending uses as its waiting time; `otherwise`
// stands in when there is no animator or no such clip.
float Character::ClipLength(std::string_view clip, float otherwise) const {
    if (!animator) return otherwise;
    const std::shared_ptr<AnimationClip> found = AnimatorExtensions::GetClip(*animator, clip);
    // A character without the clip waits as long as one of its kind plays.
    return found ? found->Length() : otherwise;
}

Task Character::Appearance() {
    if (animator) animator->SetTrigger("APPEARANCE");
    co_await Seconds(ClipLength("APPEARANCE", 1));
}

Task Character::Joy() {
    App::SoundEngine().VoiceSFX(PuzzlesSfx::JumpCharacter);
    const Ref<Animator> target = animator;
    if (target) target->SetBool(std::string(joyAnim), true);
    Tweens::DelayedCall(ClipLength(joyAnim, 1.2f), [target] {
        if (target) target->SetBool(std::string(joyAnim), false);
    }).SetTarget(target);
    co_await NextFrame();
}

Task Character::Dance() {
    // The upper bound is exclusive, so 0 to 9 covers the ten names; a change to the size of
    // `danceName` must be matched here.
    const std::string_view dance = danceName[static_cast<std::size_t>(Random::Range(0, 10))];
    if (animator) animator->SetBool(std::string(dance), true);
    const float length = ClipLength(dance, 3);
    // A dance shorter than 3 seconds is given time for two rounds: a 2 second clip waits 4, while
    // one of 3 seconds waits just 3.
    co_await Seconds(length >= 3 ? length : 2 * length);
}

// With a banner on screen, a positive size setting widens the view and a positive offset lowers
// the camera, which lifts the picture. Both changes are relative to the camera's present state, so
// a second call would add to the first. Without a banner the camera stays put.
void Character::CameraMoveBack() {
    if (!BannerShows()) return;
    const Ref<Camera> camera = Camera::Main();
    if (!camera) return;
    Tweens::OrthographicSize(camera, camera->orthographicSize + settings_->CutSceneCameraSize, duration);
    Tweens::LocalMoveY(camera->transform, camera->transform->LocalPosition().y - settings_->CutSceneCameraOffset,
                       duration);
}

// Camera, scale and position move together over the same `duration`, and the single wait at the
// end covers them all. Unlike the plate, the character has its target adapted whenever an
// adaptation was given, without asking here whether a banner shows.
Task Character::MoveBack() {
    CameraMoveBack();
    const Vector3 to = adaptationPuzzlesForAdBanner
                           ? adaptationPuzzlesForAdBanner->AdaptPositionVector(settings_->CutScenePos)
                           : settings_->CutScenePos;
    Tweens::Scale(transform, settings_->CutSceneScale, duration);
    Tweens::LocalMove(transform, to, duration);
    co_await Seconds(duration);
}

// Holds the caller until the name has been spoken; with no sound clip the wait is zero and the
// ending goes straight on.
Task Character::VoiceNameCharacter() {
    Sounds::PlaySoundWithoutMute(SoundName);
    co_await Seconds(SoundName ? SoundName->Length() : 0.f);
}

// Its kind and its making.

DatabaseTypeCharacter::DatabaseTypeCharacter(const MinigameSceneParameters& parameters) : sceneParameters(parameters) {
    // The three kinds share the element's name and differ only in the bundle that holds their
    // sound. A new kind of character needs its entry here, or `GetCharacterType` throws for it.
    const std::string& name = parameters.ElementName;
    typeCharacter = {{SceneLearningType::Numbers, {name, BundleName::SoundNumberName}},
                     {SceneLearningType::Colors, {name, BundleName::SoundColorName}},
                     {SceneLearningType::Shapes, {name, BundleName::SoundShapeName}}};
}

// Parameters without a designer count as letters, which the table does not hold, so they end in
// the same exception as an unsupported type.
CharacterType DatabaseTypeCharacter::GetCharacterType() const {
    const SceneLearningType type =
        sceneParameters.Designer ? sceneParameters.Designer->LearningType : SceneLearningType::Letters;
    const auto found = typeCharacter.find(type);
    if (found == typeCharacter.end()) {
        throw KeyNotFoundError(fmt::format("The word puzzles have no characters of {}", EnumName(type)));
    }
    return found->second;
}

// The parameters are kept by reference and the adaptation by plain pointer, so both must outlive
// the factory.
CharacterFactory::CharacterFactory(const MinigameSceneParameters& parameters, Ref<Transform> parent,
                                   const AdaptationPuzzlesForAdBanner* adaptation)
    : sceneParameters(parameters),
      characterParent(std::move(parent)),
      databaseTypeCharacter(parameters),
      adaptationPuzzlesForAdBanner(adaptation) {}

// Reads the designer unchecked: `SpawnCharacter` asks for the character's type first, and that
// throws when there is no designer. Returns an empty reference if the bundle has no such prefab.
Ref<SceneObject> CharacterFactory::CreatePrefab(const std::string& name) {
    const Ref<SceneObject> original =
        App::Assets().Get<SceneObject>(sceneParameters.Designer->LiveCharacterBundle, name);
    if (!original) return {};
    const Ref<SceneObject> made = Instantiate(original, characterParent, true);
    made->SetActive(true);
    return made;
}

// Settings and name sound are both looked up under the element's name. Missing settings are
// allowed, as `Character::Setup` replaces them with defaults.
Ref<Character> CharacterFactory::SetupCharacter(const Ref<SceneObject>& prefab, const CharacterType& characterType) {
    const Ref<Character> character = prefab->AddComponent<Character>();
    const std::string& name = sceneParameters.ElementName;
    character->Setup(name,
                     App::Assets().Get<CharacterPuzzlesCardsSettings>(BundleName::SettingsPuzzleCardsCharacters, name),
                     App::Assets().Get<AudioClip>(characterType.SoundGroupName, name), adaptationPuzzlesForAdBanner);
    return character;
}

// An empty result is a valid outcome that the callers test for: no background is then chosen, no
// word is laid out, and the cut scene skips the character's steps.
Ref<Character> CharacterFactory::SpawnCharacter() {
    const CharacterType type = databaseTypeCharacter.GetCharacterType();
    const Ref<SceneObject> prefab = CreatePrefab(type.NameCharacter);
    return prefab ? SetupCharacter(prefab, type) : Ref<Character>();
}

// The background.

void Background::Describe(Type<Background>& type) { type.Field("backgroundType", &Background::backgroundType); }

void BackgroundBoostrap::Describe(Type<BackgroundBoostrap>& type) {
    type.Field("backgrounds", &BackgroundBoostrap::backgrounds);
}

// An empty list, or one that contains `All`, admits every background. Otherwise a background
// enters once for each matching entry, so a type listed twice doubles its chance in the draw. A
// background whose own type is `All` matches no specific list and can then only come in as the
// fallback.
void BackgroundBoostrap::Initialize(const CharacterPuzzlesCardsSettings& settings) {
    std::vector<Ref<Background>> candidates;
    const auto& suitable = settings.SuitableBackgrounds;
    if (suitable.empty() || std::ranges::find(suitable, BackgroundType::All) != suitable.end()) {
        candidates = backgrounds;
    } else {
        for (const Ref<Background>& each : backgrounds) {
            for (const BackgroundType type : suitable) {
                if (each && each->backgroundType == type) candidates.push_back(each);
            }
        }
    }
    // A character that no background suits stands on the first.
    if (candidates.empty() && !backgrounds.empty()) candidates.push_back(backgrounds.front());
    // The upper bound is exclusive: three candidates give an index from 0 to 2. The chosen entry
    // may itself be an empty reference, because the unfiltered list is copied as it is, hence the
    // test below.
    const Ref<Background> chosen =
        candidates.empty()
            ? Ref<Background>()
            : candidates[static_cast<std::size_t>(Random::Range(0, static_cast<int>(candidates.size())))];
    currentBackground = chosen;
    if (chosen) {
        chosen->sceneObject->SetActive(true);
        // The index is the background's place among its siblings in the scene, not its place in
        // `backgrounds` or its enum value. The builder receives it too, so reordering the scene's
        // children changes what both the stars and the puzzle are told.
        backgroundIndex_ = 0;
        if (const Ref<Transform> parent = chosen->transform->Parent()) {
            const std::vector<Ref<Transform>> siblings = parent->Children();
            backgroundIndex_ = static_cast<int>(std::ranges::find(siblings, chosen->transform) - siblings.begin());
        }
    }
    // The pool gets false for the siblings at 5 and 7 and true for the others, including when no
    // background was found and the index is still 0.
    ToolKit::Puzzles::StarsObjectPool::RestartPool(backgroundIndex_ != 5 && backgroundIndex_ != 7);
}

// The plate and its word.

void Label::Describe(Type<Label>& type) {
    type.Field("punch", &Label::punch)
        .Field("duration", &Label::duration)
        .Field("sizeMultiplier", &Label::sizeMultiplier);
}

// Only the width follows the word: at the default multiplier five letters give an x scale of 0.9,
// while y and z stay as the scene set them. The result is remembered in `targetScale` for later
// resets.
void Label::Initialize(int countLetters, const AdaptationPuzzlesForAdBanner* adaptation) {
    adaptationPuzzlesForAdBanner = adaptation;
    const Vector3 scale = transform->LocalScale();
    targetScale = {sizeMultiplier * static_cast<float>(countLetters), scale.y, scale.z};
    transform->SetLocalScale(targetScale);
}

// Shrinks a plate that is wider than the screen's width less 500. On a screen of 1500 the room is
// 1000, so a plate of 1250 is scaled by 0.8. The test for a positive width also keeps the division
// from a zero.
void Label::CheckNeedResize() {
    const Ref<Renderer> renderer = GetComponent<Renderer>();
    if (!renderer) return;
    const float width = renderer->WorldBounds().extents.x * 2;
    const float room = static_cast<float>(Screen::Width()) - 500;
    if (width >= room && width > 0) Resize(room / width);
}

// Scales x and y alike to keep the proportions, and stores the result, since `ResetLabel` would
// otherwise bring back the old size.
void Label::Resize(float multiplier) {
    const Vector3 scale = transform->LocalScale();
    targetScale = {scale.x * multiplier, scale.y * multiplier, scale.z};
    transform->SetLocalScale(targetScale);
}

// Tweens are killed first, because one still running would overwrite the scale and position set
// here. The plate then waits 500 below its parent's origin.
void Label::ResetLabel() {
    Tweens::Kill(transform);
    transform->SetLocalScale(targetScale);
    transform->SetLocalPosition({0, -500, 0});
}

Task Label::AppearanceWord() {
    ResetLabel();
    const Vector3 target = BannerShows() && adaptationPuzzlesForAdBanner
                               ? adaptationPuzzlesForAdBanner->AdaptPositionVector({})
                               : Vector3::Zero();
    // The punch starts a third of the way into the rise and so outlasts it. With a duration of 0.5
    // the rise ends at 0.5 seconds, the punch runs from about 0.17 to 0.67, and the method returns
    // as it ends.
    Tweens::LocalMove(transform, target, duration).SetEase(Ease::OutBack, 3);
    co_await Seconds(duration / 3);
    Tweens::PunchScale(transform, punch, duration, 4, 4);
    co_await Seconds(duration);
}

// Returns after a frame while the punch goes on for a second, so the character can already say its
// name.
Task Label::PunchLabel() {
    Tweens::PunchScale(transform, {0.15f, 0.15f, 0.15f}, 1, 5, 5);
    co_await NextFrame();
}

// Stops tweens that would otherwise go on driving a transform that no longer exists.
void Label::OnDestroyed() { Tweens::Kill(transform); }

void Word::Describe(Type<Word>& type) {
    type.Field("label", &Word::label)
        .Field("startPos", &Word::startPos)
        .Field("sizeLetter", &Word::sizeLetter)
        .Field("defaultOffset", &Word::defaultOffset);
}

// The table covers one to five letters; any other count, zero included, takes `defaultOffset`.
float Word::Offset(int count) const {
    const auto found = offsetsEdge.find(count);
    return found == offsetsEdge.end() ? defaultOffset : static_cast<float>(found->second);
}

// Gives every character an object, even if an empty one, so that it keeps its slot in the row and
// the callers can use the result untested. A dash is put inside a holder, which takes the letter's
// scale and position while the mark stays at the holder's centre.
Ref<SceneObject> Word::SpawnObject(const std::string& character) {
    if (character == Dash) {
        const Ref<SceneObject> dash = SceneObject::Create("Dash");
        if (const Ref<SceneObject> mark = Resources::LoadTemplate(std::string(pathDash) + std::string(Dash))) {
            const Ref<SceneObject> copy = Instantiate(mark, dash->transform);
            copy->name = std::string(Dash);
            copy->transform->SetLocalPosition(Vector3::Zero());
        }
        return dash;
    }
    if (character == Space) return SceneObject::Create("Space");
    const Ref<SceneObject> silhouette = App::Assets().Get<SceneObject>(BundleName::PrefabLetterSilhouettes, character);
    return silhouette ? Instantiate(silhouette) : SceneObject::Create(character);
}

// Spaces, dashes and placeholders without a child have nothing to paint. The palette is asked with
// the character as the word spells it, not with the upper-case form used to find the silhouette.
void Word::PaintLetter(const Ref<SceneObject>& object, const std::string& character) {
    if (character == Dash || character == Space || object->transform->ChildCount() == 0) return;
    if (const Ref<Renderer> renderer = object->transform->GetChild(0)->GetComponent<Renderer>()) {
        renderer->OwnMaterial()->SetColor(App::Palette()[character]);
    }
}

// Destroys the previous letters first, so a repeated call replaces the word instead of adding to
// it.
void Word::SpawnLetter(const std::string& word) {
    for (const Ref<SceneObject>& letter : letters) {
        if (letter) Destroy(letter);
    }
    letters.clear();
    for (const std::string& character : WordSplitter::SplitWord(word)) {
        const Ref<SceneObject> object = SpawnObject(Text::ToUpper(character));
        PaintLetter(object, character);
        object->transform->SetLocalScale(sizeLetter);
        object->SetActive(true);
        letters.push_back(object);
    }
}

// Spreads the letters evenly between the edge margins, from left to right. For three letters on a
// plate 1000 wide the margin is 125, which leaves 750: the step is 375 and the letters stand at
// -375, 0 and 375 from the plate's middle. The divisor is at least 1, so a single letter does not
// divide by zero.
void Word::SetupLetterPositions() {
    if (!label) return;
    const Ref<Renderer> renderer = label->GetComponent<Renderer>();
    const float width = renderer ? renderer->WorldBounds().extents.x * 2 : 0.f;
    const int n = static_cast<int>(letters.size());
    const float edge = Offset(n);
    const float d = static_cast<float>(std::max(n - 1, 1));
    // Across the plate, wherever the scene puts it.
    const float middle = label->transform->Position().x;
    for (int i = 0; i < n; ++i) {
        const Ref<SceneObject>& letter = letters[static_cast<std::size_t>(i)];
        const Vector3 at = letter->transform->Position();
        letter->transform->SetPosition(
            {middle + (width - 2 * edge) / d * static_cast<float>(i) - (width - 2 * edge) / 2, at.y, at.z});
        // The letter is parented only after its world x is set, and the local x is then read back
        // and kept. Only y and z come from `startPos`, which puts it at the right height and in
        // front of the plate.
        letter->transform->SetParent(label->transform, true);
        const Vector3 local = letter->transform->LocalPosition();
        letter->transform->SetLocalPosition({local.x, startPos.y, startPos.z});
    }
}

// Changes the letters on a plate that is already sized; neither its scale nor its position is
// touched.
void Word::SpawnWord(const std::string& text) {
    SpawnLetter(text);
    SetupLetterPositions();
}

// The order matters: the plate gets its width before the letters are spread over it, and the
// letters become its children before it is shrunk to the screen, so that they shrink along. The
// reset comes last and hides the finished plate below.
void Word::Initialize(const std::string& text, const AdaptationPuzzlesForAdBanner* adaptation) {
    if (!label) return;
    label->Initialize(static_cast<int>(WordSplitter::SplitWord(text).size()), adaptation);
    SpawnLetter(text);
    SetupLetterPositions();
    label->CheckNeedResize();
    label->ResetLabel();
}

// The ending.

void FinalCutScene::Describe(Type<FinalCutScene>& type) {
    type.Field("label", &FinalCutScene::label)
        .Field("danceDelay", &FinalCutScene::danceDelay)
        .Field("startCutSceneDelay", &FinalCutScene::startCutSceneDelay)
        .Field("joyDelay", &FinalCutScene::joyDelay);
}

void FinalCutScene::Initialize(Ref<Character> value, std::shared_ptr<MinigameSceneParameters> parameters) {
    character = std::move(value);
    sceneParameters = std::move(parameters);
}

// Each step is awaited, but `Joy` and `PunchLabel` return after a frame, so the plate rises during
// the jump and the second naming overlaps the punch. Without a character or a plate their steps
// drop out and the rest still runs. `ended_` is set before the game is reported finished, and also
// when there are no parameters to report to.
Task FinalCutScene::PlayCutScene() {
    App::SoundEngine().VoiceSFX(PuzzlesSfx::FinishConnectPuzzles);
    co_await Seconds(startCutSceneDelay);
    if (character) {
        co_await character->VoiceNameCharacter();
        co_await character->MoveBack();
        co_await character->Appearance();
        co_await Seconds(joyDelay);
        co_await character->Joy();
    }
    if (label) co_await label->AppearanceWord();
    co_await Seconds(danceDelay);
    if (label) co_await label->PunchLabel();
    if (character) {
        co_await character->VoiceNameCharacter();
        co_await character->Dance();
    }
    ended_ = true;
    if (sceneParameters) sceneParameters->Executor->FinishGame(0);
}

// The builder.

void RenderPuzzles::Describe(Type<RenderPuzzles>& type) {
    type.Base<Puzzles::PuzzleBuilder>()
        .Field("finalCutScene", &RenderPuzzles::finalCutScene)
        .Field("characterParent", &RenderPuzzles::characterParent);
}

// Started with `Run` rather than awaited, since this hook is no coroutine and cannot hold up the
// builder.
void RenderPuzzles::AfterStrips() {
    Run(ToolKit::Puzzles::StrokePieces::PlaySoundCreatePuzzlesWithDelay(), "StartSound");
}

// The ending lasts as long as the cut scene; with none set it is over at once, and nothing here
// reports the game finished.
Task RenderPuzzles::Ending() {
    if (finalCutScene) co_await finalCutScene->PlayCutScene();
}

// Takes ownership of the adaptation and stores it, the background and the camera before any puzzle
// is started. Difficulties 0 to 3 have their own kind, and every other value, 4 included, falls to
// the larger rotatable puzzle.
void RenderPuzzles::Create(int difficult, int background, std::unique_ptr<AdaptationPuzzlesForAdBanner> adaptation) {
    backgroundIndex = background;
    adaptationPuzzlesForAdBanner = std::move(adaptation);
    if (!mainCamera) mainCamera = Camera::Main();
    switch (difficult) {
        case 0: return StrokeNoMaskEvent(10, 5, 8, 1);
        case 1: return RotatableEvent(5, 9, "t", 2, 6);
        case 2: return ConcentricEvent(4, 7, 5, 9, "r");
        case 3: return StrokeMaskEvent(40, 8, 11, 2, 1, 7);
        default: return RotatableEvent(6, 11, "rst", 4, 7);
    }
}

// The bootstrap.

void PuzzleWordsBootstrap::Describe(Type<PuzzleWordsBootstrap>& type) {
    type.Field("background", &PuzzleWordsBootstrap::background)
        .Field("renderPuzzles", &PuzzleWordsBootstrap::renderPuzzles)
        .Field("characterParent", &PuzzleWordsBootstrap::characterParent)
        .Field("word", &PuzzleWordsBootstrap::word)
        .Field("finalCutScene", &PuzzleWordsBootstrap::finalCutScene)
        .Field("renderTimeWait", &PuzzleWordsBootstrap::renderTimeWait);
}

// Indices up to 7 give 0, 8 to 11 give 1, 12 to 15 give 2, 16 to 19 give 3, and all from 20 on
// give 4. Index 13, for example, leads to the concentric puzzle in `RenderPuzzles::Create`.
int PuzzleWordsBootstrap::GetDifficultyPuzzles(int index) {
    if (index < 8) return 0;
    if (index < 12) return 1;
    if (index < 16) return 2;
    if (index < 20) return 3;
    return 4;
}

std::string PuzzleWordsBootstrap::GetLearningLetter() const {
    const std::shared_ptr<MinigameSceneParameters> parameters =
        QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    return parameters ? parameters->Letter : std::string();
}

// The character comes first because its settings decide which backgrounds suit it.
void PuzzleWordsBootstrap::SetupScene() {
    currentCharacter = characterFactory->SpawnCharacter();
    if (currentCharacter && background) background->Initialize(*currentCharacter->Settings());
}

// Must run before `StartSystems`: the check for parameters here is what lets `StartGame` use them
// without one. The adaptation is made before the factory, which passes its address on to the
// character.
void PuzzleWordsBootstrap::InitSystems() {
    const std::shared_ptr<MinigameSceneParameters> parameters =
        QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    if (!parameters) throw InvalidOperationError("The word puzzles need a game's parameters");
    adaptationPuzzlesForAdBanner = std::make_unique<AdaptationPuzzlesForAdBanner>(GetLearningLetter());
    characterFactory =
        std::make_unique<CharacterFactory>(*parameters, characterParent, adaptationPuzzlesForAdBanner.get());
    SetupScene();
}

void PuzzleWordsBootstrap::StartSystems() { Run(StartGame(), "StartGame"); }

// With the defaults this waits 0.3 seconds against the character's 0.2 before it is placed, so the
// character stands in position when the puzzle is made. Keep `renderTimeWait` the longer of the
// two.
Task PuzzleWordsBootstrap::StartGame() {
    co_await Seconds(renderTimeWait);
    const std::shared_ptr<MinigameSceneParameters> parameters =
        QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
    // The builder gets an adaptation of its own because it takes ownership; the bootstrap's must
    // stay, as the character and the plate point to it.
    renderPuzzles->Create(GetDifficultyPuzzles(parameters->LearningElementIndex),
                          background ? background->BackgroundIndex() : 0,
                          std::make_unique<AdaptationPuzzlesForAdBanner>(parameters->Letter));
    if (word && currentCharacter) word->Initialize(currentCharacter->Name(), adaptationPuzzlesForAdBanner.get());
    if (finalCutScene) finalCutScene->Initialize(currentCharacter, parameters);
}

}  // namespace Zelk::Quorvane::Games::PuzzleWords
