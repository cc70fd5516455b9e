/*
 * Builds the parameters that tell a scene what to play, and finds the parent scene to return to.
 * For a game, the constructor reads the element's name and a text of extra parameters into fields
 * such as Letter, Syllable, Character and Environment, picks a designer for the kind of element,
 * then reseeds the random numbers and makes the asset provider. The provider is made from those
 * fields, so a change of element must be followed by a new provider. Game room parameters override
 * these steps to draw their own element, and the helpers at the end parse the extra text and look
 * up the learning word.
 */
#include "app/core/navigation/scene_parameters.h"

#include <utility>

#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/flow/syllable_learning_system.h"
#include "app/core/language/character_data.h"
#include "app/core/language/random/random_element.h"
#include "app/core/language/random/seeded_symbol_pool.h"
#include "app/core/navigation/menu_scene_parameters.h"
#include "app/core/settings/globals_manager.h"
#include "engine/base/text/strings.h"

namespace Zelk::Quorvane {
namespace {

using namespace QuorvaneSceneUtilities;

/// The first character of a name, as a text.
std::string FirstCharacter(const std::string& name) {
    // An empty name gives an empty text, so a game without a character gets no letter.
    return name.empty() ? std::string() : Text::Substring(name, 0, 1);
}

/// The first letter of a word character as the current language writes it: SUN is the Russian СОЛНЦЕ.
std::string FirstLetterOfCharacter(const std::string& character) {
    // The name is put into the current language before the cut, so SUN gives С in Russian and not
    // S.
    return FirstCharacter(Text::ToUpper(WrittenCharacterName(character)));
}

// The highest number that can be drawn, itself included.
constexpr int kHighestRandomNumber = 9;

}  // namespace

// The dummy means that provider_ is set from the start, even for a scene that never chooses a
// provider of its own.
ISceneParameters::ISceneParameters(SceneName scene) : Scene(scene), provider_(std::make_shared<DummyProvider>()) {}

// Letters have a bundle of their own for each of the three looks. The other designers use one
// bundle for all three.
LettersMinigameDesigner::LettersMinigameDesigner() {
    LearningType = SceneLearningType::Letters;
    LiveCharacterBundle = BundleName::PrefabLetterCharacters;
    SilhouetteBundle = BundleName::PrefabLetterSilhouettes;
    OutlineSilhouetteBundle = BundleName::PrefabLetterOutlinedSilhouettes;
}

NumbersMinigameDesigner::NumbersMinigameDesigner() {
    LearningType = SceneLearningType::Numbers;
    LiveCharacterBundle = SilhouetteBundle = OutlineSilhouetteBundle = BundleName::PrefabNumberCharacters;
}

ColorsMinigameDesigner::ColorsMinigameDesigner() {
    LearningType = SceneLearningType::Colors;
    LiveCharacterBundle = SilhouetteBundle = OutlineSilhouetteBundle = BundleName::PrefabColorCharacters;
}

ShapesMinigameDesigner::ShapesMinigameDesigner() {
    LearningType = SceneLearningType::Shapes;
    LiveCharacterBundle = SilhouetteBundle = OutlineSilhouetteBundle = BundleName::PrefabShapeCharacters;
}

// Sets only the plain fields and the executor: no element is read and no provider is chosen. A
// class that builds on this constructor must call SetUpParameters and FinishConstruction itself,
// as the game room's does.
MinigameSceneParameters::MinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                 QuorvaneSceneLaunchSource sourceFrom)
    : ISceneParameters(scene),
      FullSceneName(std::move(fullSceneName)),
      LaunchSource(sourceFrom),
      Executor(std::make_unique<MinigameExecutor>(*this)) {}

MinigameSceneParameters::MinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                 const std::string& currentLearningElementName,
                                                 const std::string& additionalParameters,
                                                 QuorvaneSceneLaunchSource sourceFrom)
    : MinigameSceneParameters(scene, std::move(fullSceneName), sourceFrom) {
    // While a base constructor runs, overrides in derived classes are not reached, so the base
    // version runs here whatever class is being built. A class that needs its own set-up has to
    // start from the shorter constructor above.
    MinigameSceneParameters::SetUpParameters(scene, currentLearningElementName, additionalParameters);
    FinishConstruction();
}

// Call it at the end of a constructor, once the element is set, because the provider is made from
// the fields as they stand at that moment.
void MinigameSceneParameters::FinishConstruction() {
    // Whatever the scene derives from the seed differs from launch to launch, and its provider agrees with it.
    App::RandomSeed().ReSeed();
    ChooseAssetRequestProvider();
}

void MinigameSceneParameters::SetUpParameters(SceneName scene, const std::string& currentLearningElementName,
                                              const std::string& additionalParameters) {
    // SetElement must come first: it sets typeElement_, by which SetTypeElement picks the
    // designer, and the Character and Letter that are read below.
    SetElement(scene, currentLearningElementName, additionalParameters);
    // A word game's element is its character, whose first letter is the game's letter.
    SetTypeElement(
        GetLearningType(scene) == SceneLearningType::Words && !Character.empty() ? Letter : currentLearningElementName);
}

void MinigameSceneParameters::SetElement(SceneName scene, const std::string& currentLearningElementName,
                                         const std::string& additionalParameters) {
    // Without a text the parameters are all empty, and typeElement_ keeps the value it had. With a
    // text that names no type, it becomes Letters.
    const StructParametersGameFlowScene parameters =
        additionalParameters.empty() ? StructParametersGameFlowScene{}
                                     : ParametersGameFlowScene::GetParametersScene(additionalParameters);
    if (!additionalParameters.empty()) typeElement_ = SetTypeLearningElement(parameters.TypeElement);
    // The name of a bonus level is no learning element, so it fills no syllable, number or
    // character here. The extra parameters below still apply to it.
    if (currentLearningElementName.find(BonusLevelNamePart) == std::string::npos) {
        switch (GetLearningType(scene)) {
            case SceneLearningType::Syllables:
                // The numbers of a scene that also plays syllables, as the running game does, are no family.
                if (typeElement_ == SceneLearningType::Numbers) {
                    Number = currentLearningElementName;
                    break;
                }
                SyllableFamily = currentLearningElementName;
                Syllable = SyllableLearningSystem::GetCurrentSyllableFromFamily(currentLearningElementName);
                break;
            case SceneLearningType::Words:
                Character = currentLearningElementName;
                Letter = FirstLetterOfCharacter(currentLearningElementName);
                break;
            // Letters and the remaining kinds need nothing here, as SetTypeElement stores the
            // element's name as the Letter.
            default: break;
        }
    }
    if (additionalParameters.empty()) return;

    // Parameters that name no character keep the one of the element: a hub launch carries only an environment.
    if (!parameters.Character.empty()) Character = parameters.Character;
    // ElementName follows the text even when that names no character, and is then empty, while
    // Character keeps its earlier value.
    ElementName = parameters.Character;
    Environment = parameters.Environment;
}

// The name is taken by value, so a caller may pass Letter itself, as the game room does to pick a
// designer and keep the letter.
void MinigameSceneParameters::SetTypeElement(std::string name) {
    Letter = std::move(name);
    switch (typeElement_) {
        case SceneLearningType::Numbers: Designer = std::make_shared<NumbersMinigameDesigner>(); break;
        case SceneLearningType::Colors: Designer = std::make_shared<ColorsMinigameDesigner>(); break;
        case SceneLearningType::Shapes: Designer = std::make_shared<ShapesMinigameDesigner>(); break;
        // Syllable and word games get the letters designer too, since the type in the extra
        // parameters tells apart only numbers, shapes, colors and letters.
        default: Designer = std::make_shared<LettersMinigameDesigner>(); break;
    }
    // A number's game reads its element as the number.
    if (typeElement_ == SceneLearningType::Numbers && Number.empty()) Number = Letter;
}

// Keeps the element and brings up to date what depends on it: the family stays, but its current
// syllable is asked for again. Game room and custom games replace this with a draw of a new
// element.
void MinigameSceneParameters::UpdateParameters() {
    if (!SyllableFamily.empty()) Syllable = SyllableLearningSystem::GetCurrentSyllableFromFamily(SyllableFamily);
    ChooseAssetRequestProvider();
}

// Draws an element by the scene's own learning type and not by typeElement_. A scene without a
// learning type keeps its fields and only gets a new provider, while numbers, colors and shapes
// throw.
void MinigameSceneParameters::DrawRandomElement() {
    switch (GetLearningType(Scene)) {
        case SceneLearningType::Letters: Letter = GetCurrentElementName(Scene); break;
        case SceneLearningType::None: break;
        case SceneLearningType::Syllables:
            SyllableFamily = SyllableLearningSystem::GetRandomFamily();
            // One syllable is asked for, and front() takes it out of the returned list. The family
            // is stored first because the syllables come from it.
            Syllable =
                RandomElement::Random(SyllableLearningSystem::GetSyllablesFromCurrentFamily(SyllableFamily), 1).front();
            break;
        case SceneLearningType::Words:
            Character = GetCurrentElementName(Scene);
            // The letter is derived from the character just drawn, so the two stay in step.
            Letter = FirstLetterOfCharacter(Character);
            break;
        default: throw RangeError(fmt::format("{} has no element to draw", EnumName(Scene)));
    }
    ChooseAssetRequestProvider();
}

// The old provider goes on describing the old element until this runs, so call it after the last
// field has changed.
void MinigameSceneParameters::ChooseAssetRequestProvider() { SetAssetRequestProvider(MakeMinigameProvider(*this)); }

InAppMenus::Source MinigameSceneParameters::GetSource() const {
    switch (LaunchSource) {
        case QuorvaneSceneLaunchSource::Words: return InAppMenus::Source::Words;
        case QuorvaneSceneLaunchSource::Alphabet: return InAppMenus::Source::Alphabet;
        // Every other launch source is reported as the learning path, including None.
        default: return InAppMenus::Source::LineMenu;
    }
}

// The match is exact and in capitals: NUMBER gives Numbers, but number, an empty text or an
// unknown word gives Letters.
SceneLearningType MinigameSceneParameters::SetTypeLearningElement(std::string_view typeString) {
    if (typeString == "NUMBER") return SceneLearningType::Numbers;
    if (typeString == "SHAPE") return SceneLearningType::Shapes;
    if (typeString == "COLOR") return SceneLearningType::Colors;
    return SceneLearningType::Letters;
}

GameFlowMinigameSceneParameters::GameFlowMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                                 const std::string& currentLearningElementName,
                                                                 const std::string& additionalParameters,
                                                                 QuorvaneSceneLaunchSource sourceFrom,
                                                                 int learningElementIndex, int minigameGlobalIndex,
                                                                 bool isFirstMinigameInLevel)
    : MinigameSceneParameters(scene, std::move(fullSceneName), currentLearningElementName, additionalParameters,
                              sourceFrom) {
    // The base constructor has already made the provider by now, so the provider was built while
    // these three fields still had their initial values.
    IsFirstMinigameInLevel = isFirstMinigameInLevel;
    MinigameGlobalIndex = minigameGlobalIndex;
    LearningElementIndex = learningElementIndex;
}

// A new object is made on each call, so changes to the returned parameters do not reach a later
// caller.
std::shared_ptr<ISceneParameters> GameFlowMinigameSceneParameters::ParentSceneParameters() const {
    return std::make_shared<MapSceneParameters>(Scene);
}

AlphabetMinigameSceneParameters::AlphabetMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                                 const std::string& currentLearningElementName,
                                                                 const std::string& additionalParameters,
                                                                 QuorvaneSceneLaunchSource sourceFrom,
                                                                 int learningElementIndex, int minigameGlobalIndex,
                                                                 bool isFirstMinigameInLevel)
    : GameFlowMinigameSceneParameters(scene, std::move(fullSceneName), currentLearningElementName, additionalParameters,
                                      sourceFrom, learningElementIndex, minigameGlobalIndex, isFirstMinigameInLevel) {
    // Building the parameters is enough to update the active alphabet game for the current
    // language, whether or not the scene is opened afterwards. Do not build them just to look
    // something up.
    QuorvaneGlobalsManager::UpdateAlphabetActiveGame(QuorvaneGlobalsManager::GetCurrentLaunguage(true),
                                                     minigameGlobalIndex);
}

std::shared_ptr<ISceneParameters> AlphabetMinigameSceneParameters::ParentSceneParameters() const {
    return std::make_shared<AlphabetThemeSceneParameters>(Scene);
}

WordsMinigameSceneParameters::WordsMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                           const std::string& currentLearningElementName,
                                                           const std::string& additionalParameters,
                                                           QuorvaneSceneLaunchSource sourceFrom,
                                                           int learningElementIndex, int minigameGlobalIndex,
                                                           bool isFirstMinigameInLevel)
    : GameFlowMinigameSceneParameters(scene, std::move(fullSceneName), currentLearningElementName, additionalParameters,
                                      sourceFrom, learningElementIndex, minigameGlobalIndex, isFirstMinigameInLevel) {
    // As with the alphabet, the update happens on construction and not when the scene opens.
    QuorvaneGlobalsManager::UpdateWordsActiveGame(QuorvaneGlobalsManager::GetCurrentLaunguage(true),
                                                  minigameGlobalIndex);
}

std::shared_ptr<ISceneParameters> WordsMinigameSceneParameters::ParentSceneParameters() const {
    return std::make_shared<WordsThemeSceneParameters>(Scene);
}

NumbersMinigameSceneParameters::NumbersMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                               const std::string& currentLearningElementName,
                                                               const std::string& additionalParameters,
                                                               QuorvaneSceneLaunchSource sourceFrom)
    : MinigameSceneParameters(scene, std::move(fullSceneName), currentLearningElementName, additionalParameters,
                              sourceFrom) {
    // The base constructor picks the designer by the type named in the extra parameters, which
    // falls back to letters. This replaces it, so the designer is for numbers whatever the text
    // says.
    Designer = std::make_shared<NumbersMinigameDesigner>();
}

std::shared_ptr<ISceneParameters> NumbersMinigameSceneParameters::ParentSceneParameters() const {
    return std::make_shared<NumbersThemeSceneParameters>(Scene);
}

std::string NumbersMinigameSceneParameters::GetCurrentElementName() {
    // The bound passed is 10, one past the highest number, for a draw from 1 to 9.
    return std::to_string(Random::Range(1, kHighestRandomNumber + 1));
}

// Uses the short base constructor, so that element_ is in place before this class's own
// SetUpParameters uses it up.
GameRoomMinigameSceneParameters::GameRoomMinigameSceneParameters(SceneName scene, SceneName gameRoomSource,
                                                                 std::string minigameNameFull,
                                                                 const std::string& additionalParameters,
                                                                 int minigameIndex, std::string element)
    : MinigameSceneParameters(scene, std::move(minigameNameFull), QuorvaneSceneLaunchSource::GameRoom),
      MinigameIndex(minigameIndex),
      GameRoomSource(gameRoomSource),
      element_(std::move(element)) {
    // A caller that gives no extra parameters gets the current ones of the scene.
    const std::string parameters =
        additionalParameters.empty() ? GetCurrentAdditionalParameters(scene) : additionalParameters;
    GameRoomMinigameSceneParameters::SetUpParameters(scene, {}, parameters);
    FinishConstruction();
}

std::shared_ptr<ISceneParameters> GameRoomMinigameSceneParameters::ParentSceneParameters() const {
    return std::make_shared<GameRoomSceneParameters>();
}

// The order matters. UpdateParameters and SetElement both read drawsNumber_, so it is set first.
// UpdateParameters then settles the element, SetElement adds the environment and the number type,
// and SetTypeElement picks the designer by that type.
void GameRoomMinigameSceneParameters::SetUpParameters(SceneName scene, const std::string&,
                                                      const std::string& additionalParameters) {
    // True only for a scene of syllables whose extra parameters name the type NUMBER. The text is
    // not parsed when it is empty or the scene teaches something else.
    drawsNumber_ =
        !additionalParameters.empty() && GetLearningType(scene) == SceneLearningType::Syllables &&
        SetTypeLearningElement(ParametersGameFlowScene::GetParametersScene(additionalParameters).TypeElement) ==
            SceneLearningType::Numbers;
    // The provider chosen in this call does not last: FinishConstruction makes another once the
    // environment and designer are known.
    UpdateParameters();
    SetElement(scene, {}, additionalParameters);
    SetTypeElement(Letter);
}

void GameRoomMinigameSceneParameters::UpdateParameters() {
    // In a number game no letter or syllable is drawn, and only the provider is renewed.
    if (drawsNumber_) {
        ChooseAssetRequestProvider();
        return;
    }
    // The given element serves one call and is emptied by it. With A given to a letters game, the
    // first call sets Letter to A, and the next call draws a letter at random.
    const std::string element = std::exchange(element_, {});
    if (element.empty()) {
        DrawRandomElement();
        return;
    }
    switch (GetLearningType(Scene)) {
        case SceneLearningType::Letters: Letter = element; break;
        case SceneLearningType::Syllables:
            SyllableFamily = element;
            Syllable = SyllableLearningSystem::GetCurrentSyllableFromFamily(element);
            break;
        // For other kinds of scene the given element is dropped and one is drawn.
        // DrawRandomElement has already chosen the provider, hence the return.
        default: DrawRandomElement(); return;
    }
    ChooseAssetRequestProvider();
}

// Takes only the environment from the text, and the type only for numbers. A character named there
// is ignored, since UpdateParameters has already settled the element.
void GameRoomMinigameSceneParameters::SetElement(SceneName, const std::string&,
                                                 const std::string& additionalParameters) {
    if (additionalParameters.empty()) return;
    Environment = ParametersGameFlowScene::GetEnvironmentScene(additionalParameters);
    if (drawsNumber_) typeElement_ = SceneLearningType::Numbers;
}

// The element and extra parameters are the current ones of the scene, not the caller's. The
// class's own LaunchSource holds the scene that the game came from and hides the base field of
// that name, so the value read depends on the type through which it is accessed.
CustomMinigameSceneParameters::CustomMinigameSceneParameters(SceneName scene, std::string fullSceneName,
                                                             SceneName sceneSource,
                                                             QuorvaneSceneLaunchSource launchSource)
    : MinigameSceneParameters(scene, std::move(fullSceneName), GetCurrentElementName(scene),
                              GetCurrentAdditionalParameters(scene), launchSource),
      LaunchSource(sceneSource) {}

// Gives null when the game came from neither the hub nor a map, so callers must check the result.
std::shared_ptr<ISceneParameters> CustomMinigameSceneParameters::ParentSceneParameters() const {
    if (LaunchSource == SceneName::SelectionScene) return std::make_shared<SelectionSceneParameters>(Scene);
    if (IsMapPath(LaunchSource)) return std::make_shared<MapSceneParameters>(Scene);
    return nullptr;
}

// Each update moves on to a new element, where the base version would keep the family it has. The
// provider is renewed within the draw.
void CustomMinigameSceneParameters::UpdateParameters() { DrawRandomElement(); }

// The name, element and extra text are all empty, so no character or environment is set and
// typeElement_ keeps its initial value.
LettersGallerySceneParameters::LettersGallerySceneParameters(SceneName sourceFrom)
    : MinigameSceneParameters(SceneName::GalleryOfLetters, {}, {}, {}, QuorvaneSceneLaunchSource::HeadMenu),
      SourceFrom(sourceFrom) {}

std::shared_ptr<ISceneParameters> LettersGallerySceneParameters::ParentSceneParameters() const {
    return std::make_shared<SelectionSceneParameters>(SceneName::GalleryOfLetters);
}

namespace ParametersGameFlowScene {
namespace {

/// The value of the first piece that begins with the letter: what lies between its first "=" and the next.
std::string ValueOf(std::string_view text, char literal) {
    // The first piece with the letter decides, even if its value is empty. For the letter Q, the
    // text P=SEA;Q=SUN gives SUN, Q=A=B gives A, and a bare Q gives an empty text. Only the first
    // character of a piece is compared, so a longer key with the same initial matches too.
    for (const std::string& piece : Text::Split(text, ";")) {
        // The test for an empty piece must come first, as front() is undefined on an empty string.
        if (piece.empty() || piece.front() != literal) continue;
        const std::vector<std::string> parts = Text::Split(piece, "=");
        return parts.size() > 1 ? parts[1] : std::string();
    }
    return {};
}

}  // namespace

std::string GetCharacterScene(std::string_view text) { return ValueOf(text, CharacterLiteral); }
std::string GetEnvironmentScene(std::string_view text) { return ValueOf(text, EnvironmentLiteral); }
std::string GetTypeElementScene(std::string_view text) { return ValueOf(text, TypeElementLiteral); }

// A piece that is absent comes out as an empty field, which SetElement reads as no character named
// and as the type Letters.
StructParametersGameFlowScene GetParametersScene(std::string_view text) {
    return {.Environment = GetEnvironmentScene(text),
            .Character = GetCharacterScene(text),
            .TypeElement = GetTypeElementScene(text)};
}

}  // namespace ParametersGameFlowScene

namespace ExtensionSceneParameters {

std::string GetCurrentLearningWord(const MinigameSceneParameters& parameters) {
    // The designer decides here, not the scene's learning type. Without a designer the type is
    // None, which throws below.
    const SceneLearningType type = parameters.Designer ? parameters.Designer->LearningType : SceneLearningType::None;
    switch (type) {
        case SceneLearningType::Letters:
        // Letters and syllables share a result because syllable games carry the letters designer,
        // so Letters must lead to the syllable as well.
        case SceneLearningType::Syllables: return parameters.Syllable;
        case SceneLearningType::Numbers: return parameters.Number;
        case SceneLearningType::Colors: return parameters.Color;
        case SceneLearningType::Shapes: return parameters.Shape;
        default: throw RangeError(fmt::format("A designer of {} has no learning word", EnumName(type)));
    }
}

// For callers that hold only general scene parameters. Those of a menu throw ArgumentError, so
// check the kind of scene first.
std::string GetCurrentLearningWord(const std::shared_ptr<ISceneParameters>& parameters) {
    const auto game = AsMinigameParameters(parameters);
    if (!game) throw ArgumentError("Only a game's parameters have a learning word");
    return GetCurrentLearningWord(*game);
}

}  // namespace ExtensionSceneParameters
}  // namespace Zelk::Quorvane
