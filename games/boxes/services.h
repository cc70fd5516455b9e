#pragma once

// The services of the character boxes game: the word and the layout of its boxes, the letters, the character's parts,
// the sounds, the points off the screen, the letters' animation recipes and the preparation of the boxes.

#include <memory>
#include <optional>
#include <queue>
#include <string>
#include <utility>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "app/world/components/engine_types.h"
#include "app/world/components/shared.h"
#include "app/world/hint_hand/hand_helper.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "games/boxes/components.h"

namespace Zelk::Quorvane::Games::ZelkBoxes {

/// The names of the animations that the game starts on its boxes and letters.
namespace BoxesAnimationsStatic {
inline constexpr std::array<const char*, 2> simpleBoxesFallAnim = {"Box_In_1", "Box_In_2"};
inline constexpr std::array<const char*, 2> openBoxesAnim = {"Box_Open_1", "Box_Open_2"};
inline constexpr std::array<const char*, 2> shakeBoxesAnim = {"Box_Prig", "Box_Skok"};
inline constexpr const char* letterJumpStart = "JUMP_START";
inline constexpr const char* letterJumpEnd = "JUMP_END";
inline constexpr const char* letterRun = "MOVING";
inline constexpr const char* letterAfterTap = "DANCE_2";
inline constexpr const char* letterJoinToSilhouette = "GIGGLES";
inline constexpr const char* letterDanceOnBox = "DANCE_4";
inline constexpr const char* bounce = "Obj_Scale_Bounce_small x2";
inline constexpr const char* letterVuruzJoy = "SUPERJOY";
inline constexpr const char* letterAppearance = "APPEARANCE";
inline constexpr const char* letterShowL = "PICABOO_L";
inline constexpr const char* letterShowUL = "PICABOO_UL";
inline constexpr const char* letterShowR = "PICABOO_R";
inline constexpr const char* letterShowUR = "PICABOO_UR";
}  // namespace BoxesAnimationsStatic

/// The parts of a character's name: its letters, syllables, their sound keys, and where spaces and dashes split it.
class CharacterNameService {
public:
    std::vector<std::string> GetCurrentLetters(const std::string& name) const;
    /// Per separator (a space or a dash), the index of the first syllable after it.
    std::vector<int> GetSpacesIndexesForName(const std::string& name) const;
    /// Per dash, the index of the first syllable after it, and the dash's text.
    std::pair<std::vector<int>, std::vector<std::string>> GetDashesPositionsForName(const std::string& name) const;
    std::vector<std::string> GetCleanSyllablesOfName(const std::string& name) const;
    std::vector<std::string> GetSoundKeysOfName(const std::string& name) const;
};

/// The box colours.
enum class BoxesMarker { Green = 0, Blue = 1, Orange = 2, Pink = 3, Violet = 4, Yellow = 5 };

/// The word of the scene and the layout of its boxes for the screen at hand.
class BoxCreateService {
public:
    static constexpr float MarksScaleFactorFinal = 1.105f;
    static constexpr float SpaceBetweenWords = 210;
    static constexpr int SizeOfBoxes = 590;
    static constexpr const char* BoxPath = "Boxes/BOX_PATTERN";
    static constexpr const char* BoxParentPath = "Boxes/BOX_PARENT";
    static constexpr const char* DashPath = "Symbols/";

    explicit BoxCreateService(std::shared_ptr<ISceneParameters> parameters);

    float BoxSizeMultiplier = 1.09f;

    /// The character's key, as the scene parameters give it.
    std::string CurrentCharacterName() const;
    /// Its name in the gameplay language, as the boxes spell it.
    std::string CurrentLocalName() const;
    std::vector<std::string> CurrentLetters() const { return names_.GetCurrentLetters(CurrentLocalName()); }
    std::vector<std::string> CleanSpellingSet() const { return names_.GetCleanSyllablesOfName(CurrentCharacterName()); }
    std::vector<std::string> CurrentSoundKeys() const { return names_.GetSoundKeysOfName(CurrentCharacterName()); }
    std::vector<int> SpacesIndexesForName() const { return names_.GetSpacesIndexesForName(CurrentCharacterName()); }
    std::pair<std::vector<int>, std::vector<std::string>> DashesPositionsForName() const {
        return names_.GetDashesPositionsForName(CurrentCharacterName());
    }

    BoxesMarker RandomColor() const;
    /// One position per syllable; it also scales `BoxSizeMultiplier` by the word's length, so it is asked once.
    std::vector<Vector3> GetBoxesPositions(const std::vector<std::string>& boxesSyllables,
                                           const std::vector<int>& spaces);
    float GetBoxAdditionalScale() const;
    float GetBoxAdditionalHeigth() const;
    bool IsPhone() const;

    /// The relative length of a box of so many letters.
    static float RelativeLength(int letters);
    /// The share of the multiplier that narrow screens take off.
    static float CalculateSizeOfBoxes(float aspect);
    void RecalculateByWordSize(int letterCount);

private:
    static void InitializeColorRandomizer();
    float ScaleForPhone() const;
    float ScaleForIpad() const;
    float AddHeigthForPhone() const;
    float AddHeigthForIPad() const;
    int NameLength() const;
    float Aspect() const;

    std::shared_ptr<ISceneParameters> sceneParameters_;
    Ref<Camera> camera_;
    CharacterNameService names_;
};

/// Sizes and distances of the letters and silhouettes, and what a letter's object needs.
class LettersService {
public:
    float silhouetteSize = 0.37f;
    float letterOnSilhouetteSize = 0.37f;
    Vector3 silhoettePosition{0, -46, -30};
    float letterSize = 0.63f;
    float letterSizeTapped = 0.75f;
    float letterAttachmentDistance = 400;
    float letterAttachmentTime = 0.7f;

    /// The letter's place in the language's alphabet, -1 when it has none.
    int GetLetterId(const std::string& letter) const;
    /// Its touch area and its eyes that follow the finger.
    void PrepareComponentsInLetter(Ref<SceneObject> letter) const;
    void SetLooker(Ref<SceneObject> letter) const;
};

/// The drag-and-drop values of the character's parts, and their split into one group per syllable.
class CharactersService {
public:
    static constexpr const char* _testPath = "Characters.Animals/";
    float detailAttachmentDistance = 100;
    float detailAttachmentTime = 0;
    float detailSizeTappedMeltiply = 1.2f;

    /// The container's parts, largest first, into one new child of the container per syllable; the container is then
    /// switched off.
    void GroupOfDetails(const std::vector<std::string>& syllableList, Ref<Transform> detailsContainer) const;
    /// Which parts of so many go to which of so many groups.
    static std::vector<std::vector<int>> Groups(int parts, int syllables);
    std::string GetCharacterPath(const std::string& name) const;
    static std::string FilterCharacterName(const std::string& name);
};

/// The game's effect sounds, and the voice of letters, syllables and names.
class SoundsService {
public:
    SoundsService();

    const std::string BoxesSoundFall = "Sounds/BoxXX_In_1";
    const std::string DetailAttached = "Sounds/oldPrilip";
    const std::string LetterAttached = "Sounds/PlaceFixed";
    const std::string ThrowDetails = "Sounds/Slide";
    const std::vector<std::string> openBoxWhenCollected{"Sounds/BOX_1s", "Sounds/BOX_15s"};
    const std::vector<std::string> pathToLetterRun{"Sounds/anim/N/LETTER_BEG_L", "Sounds/anim/S/LETTER_BEG_L",
                                                   "Sounds/anim/U/LETTER_BEG_L", "Sounds/anim/V/LETTER_BEG_L"};
    const std::vector<std::string> pathToLetterJump{"Sounds/anim/N/VSPRIG", "Sounds/anim/S/VSPRIG",
                                                    "Sounds/anim/U/VSPRIG", "Sounds/anim/V/VSPRIG"};
    const std::vector<std::string> pathToLetterHideAndSeek{"Sounds/anim/S/HEAD_RADOST", "Sounds/anim/U/HEAD_RADOST",
                                                           "Sounds/anim/V/HEAD_RADOST", "Sounds/anim/S/HEAD_UDIVLENIE",
                                                           "Sounds/anim/V/HEAD_UDIVLENIE"};

    std::string PathToRandomRunSound() const;
    std::string PathToRandomJumpSound() const;
    std::string PathToRandomOpenBoxSound() const;
    std::string PathToRandomLetterHideActivity() const;
    /// A syllable by its sound key, or the word by the character's name; what the reading mode's bundle lacks is said
    /// by the character's own voice.
    void PlayPlayBoxesPhonics(const std::string& name) const;
    void PlayCharacterName(const std::string& name) const;
    void PlayLetterName(const std::string& name) const;

private:
    Ref<AudioSource> audioSource_;
};

/// Points just off the screen, from which letters come and to which they run, and the row of the joined marks.
class PositionsService {
public:
    static constexpr const char* _sideKey = "BoxesSideKey";
    static constexpr float _spaceBetweenWords = 100;
    static constexpr float defaultLetterZPos = -1300;
    static constexpr float shiftInversion = 700;

    static constexpr const char* KeyOf(sideKey side) {
        switch (side) {
            case sideKey::leftScreenPos: return "leftScreenPos";
            case sideKey::rightScreenPos: return "rightScreenPos";
            case sideKey::upperScreenPos: return "upperScreenPos";
        }
        return "leftScreenPos";
    }

    void GeneratePositionsOutOfScreen();
    void ClearDataForPosOutOfScreen();
    void ResetScreenParams();
    /// Also for a camera given, in tests.
    void ResetScreenParams(float orthographicSize, float aspect);
    Vector2 GetPointOutOfScreen();
    std::pair<Vector2, Vector2> GetPairPointsOutOfScreenByHorizontal();
    /// Beyond the screen in the direction of the position; straight up from the middle of the screen.
    Vector2 GetPositionOutOfScreenNearest(Vector2 position) const;
    float UpperInversion(Vector3 targetPos) const;
    sideKey GetLastSideKey() const { return _currentSide; }
    std::vector<Vector3> GetJoinedPositions(const std::vector<Ref<Transform>>& marks, float scaleFactor = 1,
                                            const std::optional<std::vector<int>>& spaces = std::nullopt) const;
    /// The same from the widths of the marks, before the factor 1.1.
    static std::vector<float> JoinedXs(const std::vector<float>& widths, const std::optional<std::vector<int>>& spaces);

    Vector2 ScreenSize() const { return _screenSize; }
    float Diagonal() const { return diagonal; }

private:
    Vector2 _screenSize;
    Vector2 _screenShift{170, 30};
    float diagonal = 0;
    sideKey _currentSide = sideKey::upperScreenPos;
};

/// The recipes of the boxes game's letter animations: each appends its items to a letter's queue.
class AnimationService {
public:
    using Queue = std::queue<AnimationQueue>;

    void AddJump(Queue& value) const;
    void AddRunLoop(Queue& value, float xPos, float xFinal) const;
    void AddRunLoopForSides(Queue& value, float xPos, float xFinal) const;
    void StopRun(Queue& value) const;
    void AddTappedReaction(Queue& value) const;
    void AddUnTappedReaction(Queue& value) const;
    void AddJoinToBoxReaction(Queue& value) const;
    void AddLetterDanceOnBox(Queue& value) const;
    void AddLetterPronounceReaction(Queue& value) const;
    void AddLookToSide(Queue& value, sideKey side) const;
    void AddLookFromSide(Queue& value, sideKey side, float xPosition, int direction) const;
    void HideLimbs(Queue& value) const;
    /// How long the character's final scene lasts, by its name.
    static float GetTimeOutByCharacter(const std::string& characterName);
};

/// Tools of the box preparer.
class AssetPreparerTools {
public:
    std::string GetMarkerString(BoxesMarker marker) const;
    std::vector<BoxesMarker> GetWrongMarkers(BoxesMarker marker) const;
    /// Every descendant, depth first, the object itself left out.
    std::vector<Ref<SceneObject>> GetHierarchy(Ref<SceneObject> asset) const;
};

/// Turns a copy of the box template into the box of one syllable, pulls its mark out, and gives it materials of its
/// own before it fades.
class BoxesAssetsPreparer {
public:
    static Color PatternColor(BoxesMarker marker);
    static constexpr std::array<float, 9> shadowSizesByTiling = {1, 0.45f, 0.65f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f, 0.9f};

    void PrepareAsset(Ref<SceneObject> asset, BoxesMarker boxesMarker, int lettersCount) const;
    Ref<SceneObject> PullOutMarkObject(Ref<SceneObject> asset, int controlsCount) const;
    void ResetMainMaterial(Ref<SceneObject> asset) const;
    /// Half the width of a row of so many letter slots.
    static float SlotsHalfWidth(int count);

private:
    void ClearFromObject(std::vector<Ref<SceneObject>>& list, BoxesMarker marker) const;
    void PatternsPainting(const std::vector<Ref<SceneObject>>& list, BoxesMarker marker,
                          Ref<SceneObject> patternLink) const;
    void BoxTiling(const std::vector<Ref<SceneObject>>& list, int count) const;
    /// One copy of each tile piece per further letter; gives where the last copy ends.
    float GenerateTiling(const std::vector<Ref<SceneObject>>& list, int count, const Bounds& tile) const;
    void JoinLeftObjects(const std::vector<Ref<SceneObject>>& list, float rightEdge) const;
    void JoinRightObjects(const std::vector<Ref<SceneObject>>& list, float leftEdge) const;
    void CenteringOfObjects(const std::vector<Ref<SceneObject>>& list) const;
    void CreatePresetOfShadow(Ref<SceneObject> asset, Ref<SceneObject> boxParent) const;

    AssetPreparerTools assetPreparerTools;
};

/// Hides, per character, the parts of its body that the game does not show.
class DisableChildsByList {
public:
    void DisableChilds(Ref<SceneObject> child) const;
    void RecursiveFind(Ref<Transform> parent, const std::vector<std::string>& namesList) const;
    static std::vector<std::string> ChildList(const std::string& characterName);
};

/// The hint hand's values in this game: the first hint after 25 s, then every 9 s.
class HelperParamsService final : public Quorvane::HelperParamsService {
public:
    HelperParamsService()
        : Quorvane::HelperParamsService(
              Values{.screenShift = {-300, 0}, .sleep = 9, .sleepAwait = 1, .firstSleep = 25, .z = -4000}) {}
};

/// The hand of "Hand Helper ECS", which carries a faint copy of a letter as it stands, its pose and rig untouched; a
/// letter's body lies below its visual root.
class HelperInitService final : public Quorvane::HelperInitService {
public:
    HelperInitService()
        : Quorvane::HelperInitService(Variant{.resetAnimator = false, .body = "MESHES_FINAL/BODY", .quietRig = false}) {
    }
};

}  // namespace Zelk::Quorvane::Games::ZelkBoxes
