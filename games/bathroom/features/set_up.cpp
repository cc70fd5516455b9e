// The bathroom as the game opens: the stand points, the letters with their foam, the shower, the barrels, the camera's
// first move, the finger, the silhouettes over the barrels and the end of the opening film.

#include <algorithm>
#include <limits>
#include <string>
#include <vector>

#include "app/core/app.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/services/ad_engine.h"
#include "app/core/sound/phonics_voice_system.h"
#include "app/core/sound/sounds.h"
#include "app/ui/overlay/app_ui_button.h"
#include "app/world/letters/offset_parent.h"
#include "engine/animation/animator.h"
#include "engine/animation/clip_player.h"
#include "engine/audio/audio_source.h"
#include "engine/base/text/strings.h"
#include "engine/input/input.h"
#include "engine/physics/body.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/mesh_renderer.h"
#include "engine/scene/resources.h"
#include "engine/tween/tweens.h"
#include "engine/ui/event_system.h"
#include "games/bathroom/behaviours.h"
#include "games/bathroom/features/common.h"
#include "games/bathroom/features/tree.h"
#include "games/bathroom/hand_helper.h"
#include "games/bathroom/settings.h"

namespace Zelk::Quorvane::Games::Bathroom {
namespace {

// Sets up the bathroom scene as a chain of systems that pass results on through the level settings
// and the entity groups. The way points settle the letter scale, the loader builds the word's
// letters with it and records how many it made, the barrels are laid out for that number, and the
// silhouettes are placed over the barrels and then shown by timers. Those steps must therefore
// initialise in that order. One non-family letter may be lent to the opening film: its controller
// is parked in the settings until the film stops, and its foams stay hidden until the film asks
// for them.
constexpr float kNarrowView = 2300;
constexpr Vector3 kNarrowScale{0.5f, 0.5f, 0.1f};
// The narrow layout has seven places: ids 0 to 3 come from this row and 4 to 6 from the next.
const std::vector<Vector3> kNarrowRow1{{-700, -100, -6}, {-220, -100, -6.5f}, {220, -100, -7.5f}, {700, -100, -6}};
const std::vector<Vector3> kNarrowRow2{{-450, -600, -19}, {100, -600, -18}, {600, -600, -20.3f}};
// Added before each use, so the first simple letter waits 0.4, the second 0.8 and the third 1.2.
constexpr float kLetterStep = 0.4f;
// Replaces the stepped delay of the letter that the film plays.
constexpr float kTimelineLetterDelay = 5;
constexpr float kBaseWordDelay = 2;
constexpr float kCameraDelay = 1;
constexpr float kCameraSeconds = 4;
constexpr float kCameraSize = 768;
constexpr float kTouchAfter = 3;
constexpr int kHosePoints = 10;
// Extra height given to a silhouette's body, on top of half its measured height.
constexpr float kSilhouetteLift = 350;
constexpr float kSilhouettesFrom = 4;
constexpr float kSilhouettesApart = 0.2f;
constexpr float kSilhouetteGrow = 0.45f;
constexpr float kFoamPop = 0.35f;
// A level scale strictly within kScaleTolerance of this needs no closing tween after the film. A
// scale of 0.52 is 0.03 away and passes, while the narrow layout's 0.5 lies on the edge and does
// not.
constexpr float kScaleSettled = 0.55f;
constexpr float kScaleTolerance = 0.05f;
constexpr float kScaleSeconds = 0.4f;

// Way points

class CreateBathroomInitialWayPointsSystem final : public IInitializeSystem {
public:
    explicit CreateBathroomInitialWayPointsSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        BathroomLevelSetings& level = Level(game_);
        // The width of the view that the letters are played in: the opening shows a wider one and narrows to it
        // within its first seconds, and a layout chosen on the opening's view leaves the outer letters half off a
        // narrow screen.
        const Ref<Camera> camera = Camera::Main();
        // The orthographic size is half the view's height, so the width is twice that times the
        // aspect. At 4:3 this gives 2048, which is narrow; at 16:9 it gives about 2731, which is
        // wide. With no camera the width is 0 and the narrow layout is used.
        const float width = camera ? 2 * kCameraSize * camera->Aspect() : 0;
        const bool narrow = width < kNarrowView;
        // Written into the shared level settings, so everything that reads the letter scale later
        // follows the narrow layout too.
        if (narrow) level.letterScale = kNarrowScale;
        // The count runs on from the first row into the second, which keeps ids unique across
        // both.
        int id = 0;
        for (const Vector3& point : narrow ? kNarrowRow1 : level.LetterStandPoints) Add(id++, point, true);
        for (const Vector3& point : narrow ? kNarrowRow2 : level.LetterStandPoints2) Add(id++, point, false);
    }

private:
    // The second row is stored as the negation of the first, so a point belongs to exactly one of
    // the two.
    void Add(int id, Vector3 point, bool row1) {
        E* entity = game_.CreateEntity();
        entity->AddWayPoint(id);
        entity->AddWayPointId(id);
        entity->isAvailable(true);
        entity->isInitialWayPoint(true);
        entity->AddPosition(point);
        entity->isWayPointRow1(row1);
        entity->isWayPointRow2(!row1);
    }

    BathroomGameContext& game_;
};

// The letters

/// The bundle's letter characters.
const BundleId kLetterCharacters = BundleName::PrefabLetterCharacters;

// Turns the word into live letter entities. Letters of the syllable family are gathered under one
// base word entity, the others come in singly, and the first of those is bound to the film's
// timeline if there is one.
class BathroomLoadLettersSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    explicit BathroomLoadLettersSystem(TreeServices& services)
        : game_(services.game),
          assets_(services.assets),
          animationSettings_(Settings(services.game).animationSettings()),
          playableDirector_(services.timeline),
          parameters_(services.parameters) {}

    void Initialize() override {
        if (!Sounds::IsOn()) {
            for (const char* name : {"ShowerAudioSource", "SpongeAudioSource"}) {
                const Ref<SceneObject> object = SceneObject::Find(name);
                const Ref<AudioSource> source = object ? object->GetComponent<AudioSource>() : Ref<AudioSource>();
                if (source) source->mute = true;
            }
        }
        // Fills in lettersCount, which the barrels need when they initialise.
        CreateLiveLetters();
        Settings(game_).AddCleanedLettersCount(0);
    }

    void Execute() override {
        // The counter lets this through on the first tick alone. If there is no timeline or no
        // letter was given to it by then, this system does not start the film later.
        if (timeLineStarter_++ == 0 && playableDirector_ && game_.timeLineLetterEntity()) playableDirector_->Play();
    }

private:
    void CreateLiveLetters() {
        const std::string word = parameters_ ? Engine::Text::ToLower(parameters_->Syllable) : std::string();
        const std::string family = parameters_ ? Engine::Text::ToLower(parameters_->SyllableFamily) : std::string();
        // A family that is not in the word, or of one letter, makes no pair: the game plays without it.
        const auto found = family.empty() ? std::string::npos : word.find(family);
        std::vector<std::string> letters;
        // Upper case is used from here on: the same string is the template key, the letter's name
        // and the name its audio clip is matched by.
        for (const std::string& letter : Engine::Text::Characters(Engine::Text::ToUpper(word))) {
            if (letter != " " && letter != "-" && !letter.empty()) letters.push_back(letter);
        }
        // The family's place among the letters made, which leave out spaces and dashes.
        int familyIndex = -1;
        // The count stays 0 when the family is not found, which keeps the pair test below false
        // whatever the index holds.
        int familyCount = 0;
        if (found != std::string::npos) {
            const auto before = Engine::Text::Characters(word.substr(0, found));
            // Counts characters rather than bytes and skips the same ones as the letter list. For
            // the word "c-at" and the family "at", the match is at 2, the text before it is "c-",
            // and the index comes out as 1.
            familyIndex = static_cast<int>(
                std::ranges::count_if(before, [](const std::string& c) { return c != " " && c != "-" && !c.empty(); }));
            // With "at" this is 2, so ids 1 and 2 form the base word and id 0 stays a simple
            // letter.
            familyCount = static_cast<int>(Engine::Text::Characters(family).size());
        }
        std::vector<std::string> keys(letters.begin(), letters.end());
        const auto templates = assets_.GetDictionary<SceneObject>(kLetterCharacters, keys);
        std::vector<Ref<SceneObject>> objects;
        std::vector<std::string> names;
        BathroomLevelSetings& level = Level(game_);
        for (const std::string& letter : letters) {
            const auto found = templates.find(letter);
            // A letter without a template is left out altogether, so ids and lettersCount number
            // the objects made, not the characters of the word.
            if (found == templates.end() || !found->second) continue;
            // A letter that occurs twice in the word gets an object for each occurrence from the
            // same template.
            const Ref<SceneObject> object = SceneObjectExtensions::Instantiate(found->second);
            object->transform->SetLocalScale(level.letterScale);
            objects.push_back(object);
            names.push_back(letter);
        }
        Settings(game_).AddBathroomWord(word);
        // Must be set even when no letter was made: the barrels and their positions are worked out
        // from this number.
        level.lettersCount = static_cast<int>(objects.size());
        const bool pair = familyCount >= 2;
        for (int id = 0; id < static_cast<int>(objects.size()); ++id) {
            const bool inBase = pair && familyIndex <= id && id < familyIndex + familyCount;
            CreateLiveLetterEntity(objects[id], id, static_cast<int>(objects.size()), inBase, names[id], word);
        }
        // Runs after the entities exist, because the foam step finds a letter by its transform and
        // hides the foams if the letter has already been marked for the film.
        for (const Ref<SceneObject>& object : objects) Tweak(object);
        CreateBaseWord();
    }

    // Builds the entity for one letter object. The id is its place among the objects made, and it
    // decides the side, the row and the order within the base word.
    void CreateLiveLetterEntity(const Ref<SceneObject>& object, int id, int count, bool inBase, const std::string& name,
                                const std::string& word) {
        E* letter = game_.CreateEntity();
        letter->AddLiveLetterCharacter(name, name);
        letter->AddTransform(object->transform);
        // The animator sits on the first child, not on the root. The root gets one of its own if
        // the film takes the letter.
        const Ref<Transform> body = object->transform->ChildCount() > 0 ? object->transform->GetChild(0) : nullptr;
        letter->AddAnimator(body ? body->sceneObject->GetComponent<Animator>() : Ref<Animator>());
        letter->AddAnimatorParameter(animationSettings_.movingStateName,
                                     Vantorin::AnimatorValue(animationSettings_.idleAnimatorParameter));
        letter->AddBathroomLetterPositionInWord(id);
        // Stays null when no clip bears the letter's name, and the component is added all the
        // same, so readers must allow for an empty clip.
        std::shared_ptr<AudioClip> audio;
        for (const auto& clip : Level(game_).audioClips) {
            if (clip && clip->name == name) {
                audio = clip;
                break;
            }
        }
        letter->AddAudio(audio);
        if (inBase) {
            letter->isLetterFromBaseWord(true);
            // A placeholder: the transform is placed later, when the base word is laid out, and
            // the row and move delay are kept on the base word entity instead of on this letter.
            letter->AddPosition({});
        } else {
            CreateSimpleLetter(letter, id);
            // The first simple letter takes the film's part, and the test then fails for the rest.
            // If every letter belongs to the family, none is taken and the film is not started
            // here.
            if (!game_.timeLineLetterEntity()) CreateTimelineLetter(letter);
        }
        if (id == count - 1 && PhonicsVoiceSystemVantorin::LastLetterMuted(word))
            letter->isBathroomNeedMuteLetter(true);
    }

    // Places a letter off its spawn point with its own delay and row. Even ids start on the left
    // and are given row 2, odd ids start on the right and are given row 1.
    void CreateSimpleLetter(E* letter, int id) {
        const Ref<SceneObject> object = letter->transform().value->sceneObject;
        AddHint(letter, object);
        const Vector3 position = GetInitialLetterPosition(id);
        letter->AddPosition(position);
        // The component and the transform are set to the same point, so that they agree from the
        // start.
        object->transform->SetPosition(position);
        letterMoveDelay_ += kLetterStep;
        letter->AddMoveDelay(letterMoveDelay_);
        letter->isWayPointRow1(!U::IsEven(id));
        letter->isWayPointRow2(U::IsEven(id));
    }

    /// Letters come in from the left and the right by turns.
    Vector3 GetInitialLetterPosition(int letterId) const {
        const BathroomLevelSetings& level = Level(game_);
        return U::IsEven(letterId) ? level.leftSpawnPoint : level.rightSpawnPoint;
    }

    void AddHint(E* letter, const Ref<SceneObject>& object) {
        letter->AddHandHelperMember(object->AddComponent<HandHelperMemberBathroom>());
        letter->AddHandHelperTarget(object->AddComponent<HandHelperTargetBathroom>());
        // Simple letters take their numbers as they are created, and base letters afterwards. In
        // "cat" with the family "at", c gets 0, a gets 1 and t gets 2.
        letter->AddHandHelperPairIndex(pairCounter_++);
        letter->isHandHelperElementActive(true);
    }

    // Hands a letter to the film. The root's animator must be added before binding, since it is
    // what the first output is bound to; without a timeline the letter stays an ordinary one.
    void CreateTimelineLetter(E* letter) {
        if (!playableDirector_) return;
        letter->isTimeLineLetter(true);
        letter->ReplaceMoveDelay(kTimelineLetterDelay);
        const Ref<Transform> root = letter->transform().value;
        root->sceneObject->AddComponent<Animator>();
        FixAnimator(letter);
        SetLetterInTimeline(letter);
    }

    /// The film plays the letter's body meanwhile; its own controller waits in the settings.
    void FixAnimator(E* letter) {
        const Ref<Animator> body = AnimatorOf(letter);
        if (!body) return;
        // The controller has to be saved before it is cleared on the next line. It is put back
        // when the cut scene stops.
        Settings(game_).AddLetterRuntimeAnimatorController(body->Controller());
        body->SetController(nullptr);
    }

    void SetLetterInTimeline(E* letter) {
        const Ref<Animator> rootAnimator = letter->transform().value->sceneObject->GetComponent<Animator>();
        const Ref<Animator> body = AnimatorOf(letter);
        // The outputs are used by position: the first drives the letter's root and the second its
        // body. A timeline with fewer outputs simply gets fewer bindings.
        const std::vector<TimelineOutput> outputs = playableDirector_->Outputs();
        if (outputs.size() >= 1) playableDirector_->Bind(outputs[0], rootAnimator);
        if (outputs.size() >= 2 && body) playableDirector_->Bind(outputs[1], body);
        // Comes after both bindings so that the rebuilt graph takes them in.
        playableDirector_->RebuildGraph();
    }

    // Needs the letter's entity to exist already, as RestructureFoams looks it up by this object's
    // transform.
    void Tweak(const Ref<SceneObject>& object) {
        object->AddComponent<BathroomLetterBehaviour>();
        object->AddComponent<Rigidbody>()->isKinematic = true;
        RestructureFoams(game_, object);
    }

    // Joins the family's letters into one entity that carries the row and the delay for all of
    // them.
    void CreateBaseWord() {
        const auto inBase = game_.GetGroup(M::LetterFromBaseWord).GetEntities();
        std::vector<E*> lettersInBase(inBase.begin(), inBase.end());
        // The word order matters twice below: it sets the spacing from left to right, and it
        // decides which letter counts as the first when the offsets are worked out.
        std::ranges::sort(lettersInBase, {}, [](E* l) { return l->bathroomLetterPositionInWord().value; });
        // Missing templates can leave fewer than two family letters even though the family itself
        // was long enough, and then no base word is made.
        if (lettersInBase.size() < 2) return;
        E* baseWord = game_.CreateEntity();
        baseWord->AddBaseWord(std::vector<Ref<BathroomGameEntity>>{});
        const bool row1 = U::RandomInt(0, 1) == 0;
        int k = 1;
        for (E* letter : lettersInBase) {
            baseWord->baseWord().letters.emplace_back(letter);
            // The letters stand 300 apart. In row 1 the first two are at x -2600 and -2300, in row
            // 2 at 2500 and 2800.
            const Vector3 at = row1 ? Vector3(300.f * k - 2900, -100, 0) : Vector3(300.f * k + 2200, -800, -30);
            letter->transform().value->SetPosition(at);
            ++k;
        }
        baseWord->isWayPointRow1(row1);
        baseWord->isWayPointRow2(!row1);
        baseWord->isCanChangeRow(true);
        baseWord->AddMoveDelay(kBaseWordDelay);
        // Shifts the letters from the places just given, so it must follow the loop above.
        FindLettersKray(lettersInBase);
        // Base letters carry their hint on the first child, unlike simple letters, which carry it
        // on the root. It is looked up after the offset parents have been made.
        for (E* letter : lettersInBase) AddHint(letter, letter->transform().value->GetChild(0)->sceneObject);
    }

    // Gives each letter an offset parent at its outer side and moves the letter the other way. The
    // first letter's offset goes to the left and that of every later one to the right.
    void FindLettersKray(const std::vector<E*>& lettersInBase) {
        bool first = true;
        for (E* letter : lettersInBase) {
            const Ref<Transform> root = letter->transform().value;
            const Ref<BoxCollider> box = root->sceneObject->GetComponent<BoxCollider>();
            const float c = box ? box->center.x : 0;
            const float w = box ? box->size.x : 0;
            const float s = root->LocalScale().x;
            // With a centre of 0, a width of 400 and a scale of 0.5, the first letter gets -200
            // and the others 200. Without a box both terms are 0 and nothing shifts.
            const float offset = first ? -(0.5f * c + w * s) : w * s - 0.5f * c;
            first = false;
            Vantorin::CreateOffsetParent(root, offset);
            const Vector3 p = root->Position();
            // The offset is scaled by the level's letter scale. At 0.5, an offset of -200 moves
            // the letter 100 to the right, and one of 200 moves it 100 to the left.
            root->SetPosition({p.x - offset * Level(game_).letterScale.x, p.y, p.z});
        }
    }

    BathroomGameContext& game_;
    Assets& assets_;
    // A reference into the settings entity's data, not a copy, so that data has to outlive this
    // system.
    const AnimationSettings& animationSettings_;
    Ref<TimelinePlayer> playableDirector_;
    std::shared_ptr<MinigameSceneParameters> parameters_;
    int pairCounter_ = 0;
    float letterMoveDelay_ = 0;
    int timeLineStarter_ = 0;
};

// The shower

class FindShowerSystem final : public IInitializeSystem {
public:
    explicit FindShowerSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        const BathroomLevelSetings& level = Level(game_);
        if (const Ref<SceneObject> shower = SceneObject::Find(level.showerName)) {
            E* entity = game_.CreateEntity();
            entity->AddTransform(shower->transform);
            entity->isShower(true);
            // Records the height at which the shower stands when the scene opens.
            entity->AddShowerStartPositionY(shower->transform->Position().y);
            const Ref<SceneObject> jets = SceneObject::Find(level.waterJetsObjectName);
            entity->AddWaterJets(jets ? jets->transform : Ref<Transform>());
            entity->AddVizualizeLineRendererPointCount(kHosePoints);
        }
        if (const Ref<SceneObject> spray = SceneObject::Find(level.showerSprayName)) {
            E* entity = game_.CreateEntity();
            entity->AddTransform(spray->transform);
            entity->isShowerSprey(true);
            entity->AddPosition(spray->transform->Position());
        }
        // The index is the line's id: 0 is the hose and 1 to 9 are the jets.
        const std::string* names[] = {&level.hoseLineRendererName, &level.jet1LineRendererName,
                                      &level.jet2LineRendererName, &level.jet3LineRendererName,
                                      &level.jet4LineRendererName, &level.jet5LineRendererName,
                                      &level.jet6LineRendererName, &level.jet7LineRendererName,
                                      &level.jet8LineRendererName, &level.jet9LineRendererName};
        // The bound is inclusive because of the hose at 0. The table above has ten names, so
        // kJetCount must not exceed nine unless names are added with it.
        for (int id = 0; id <= kJetCount; ++id) {
            const Ref<SceneObject> object = SceneObject::Find(*names[id]);
            E* entity = game_.CreateEntity();
            entity->AddLineRenderBathroom(id, object ? object->GetComponent<LineRenderer>() : Ref<LineRenderer>());
        }
        game_.ReplaceNeededBlend(0);
    }

private:
    BathroomGameContext& game_;
};

// The barrels

class CreateBarrelsSystem final : public IInitializeSystem {
public:
    explicit CreateBarrelsSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        const BathroomLevelSetings& level = Level(game_);
        const int count = level.lettersCount;
        // The draw yields indices into the level's barrel list, and the loop stops at whichever
        // ends first, the letters or the draw.
        const std::vector<int> drawn = DrawBarrels(static_cast<int>(level.barrels.size()), count);
        for (int k = 0; k < count && k < static_cast<int>(drawn.size()); ++k) {
            const Vector3 place = BarrelPosition(k, count);
            const Ref<SceneObject> barrel = SceneObjectExtensions::Instantiate(level.barrels[drawn[k]]);
            barrel->transform->SetPosition(place);
            barrel->SetActive(true);
            E* entity = game_.CreateEntity();
            entity->isBarrel(true);
            // The silhouettes find barrels by this component together with the barrel flag, so a
            // barrel without it would get none.
            entity->AddPosition(place);
            entity->AddTransform(barrel->transform);
        }
    }

private:
    BathroomGameContext& game_;
};

// The camera

class MainCameraInitializeSystem final : public IInitializeSystem {
public:
    MainCameraInitializeSystem(BathroomGameContext& game, GameTweens& tweens) : game_(game), tweens_(tweens) {}

    void Initialize() override {
        const Ref<Camera> camera = Camera::Main();
        if (!camera) return;
        E* entity = game_.CreateEntity();
        entity->isMainCamera(true);
        entity->AddAudioSource(camera->sceneObject->GetComponent<AudioSource>());
        entity->AddTransform(camera->transform);
        const Ref<Transform> transform = camera->transform;
        GameTweens& tweens = tweens_;
        tweens_.Keep(Tweens::DelayedCall(
            kCameraDelay,
            [camera, transform, y = defaultOffsetY_, size = defaultCameraSize_, &tweens]() mutable {
                // The camera may have gone during the wait.
                if (!camera) return;
                // The banner as it stands once the wait is over.
                const BannerConfiguration banner = App::AdService().AdEngine().BannerConfiguration();
                if (App::AdService().AdEngine().BannerIsShowing() && banner.Settings) {
                    y = banner.Settings->OffsetYCamera;
                    size = banner.Settings->CameraOrthographicSize;
                }
                // Both tweens start together after the one second wait and last four, so the view
                // settles about five seconds in.
                tweens.Keep(Tweens::Move(transform, {0, y, -1000}, kCameraSeconds).SetEase(Ease::Linear));
                tweens.Keep(Tweens::OrthographicSize(camera, size, kCameraSeconds).SetEase(Ease::InSine));
            },
            false));
    }

private:
    BathroomGameContext& game_;
    GameTweens& tweens_;
    const float defaultCameraSize_ = kCameraSize;
    const float defaultOffsetY_ = 0;
};

// The finger

class CreateTouchEntitySystem final : public IExecuteSystem {
public:
    explicit CreateTouchEntitySystem(BathroomGameContext& game) : game_(game) {}

    void Execute() override {
        // Returning here leaves an existing touch entity as it is, neither moved nor destroyed,
        // for as long as the shower is to be hidden.
        if (game_.isShowerNeedHide() || Time::SinceSceneLoad() < kTouchAfter) return;
        E* touch = game_.mouseTouchEntity();
        const E* settings = game_.settingsEntity();
        // Blocked input stops a new touch from starting, but one already under way goes on until
        // the button is released.
        if (Input::GetMouseButton(0) && (!settings->isBathroomBlockInput() || touch)) {
            const Ref<Camera> camera = Camera::Main();
            // Over an app button no touch begins, and one in progress keeps its last position.
            if (!camera || IsPointerOnAppUIButton(*camera)) return;
            if (!touch) {
                touch = game_.CreateEntity();
                touch->isMouseTouch(true);
            }
            const Vector3 point = camera->ScreenToWorldPoint(Input::MousePosition());
            // Depth is dropped, so the touch lies on the plane z = 0 wherever the camera stands.
            touch->ReplacePosition({point.x, point.y, 0});
        } else if (!Input::GetMouseButton(0) && touch) {
            touch->Destroy();
        }
    }

private:
    BathroomGameContext& game_;
};

// The silhouettes

class CreateSilhouettesSystem final : public IInitializeSystem {
public:
    explicit CreateSilhouettesSystem(BathroomGameContext& game) : game_(game) {}

    void Initialize() override {
        const BathroomLevelSetings& level = Level(game_);
        auto barrels = game_.GetGroup(AllOf(M::Barrel, M::Position)).GetEntities();
        // Letters are taken in the group's order, and the first of them gets the leftmost barrel.
        std::ranges::stable_sort(barrels, {}, [](E* b) { return b->position().value.x; });
        int rank = 0;
        for (E* letter : game_.GetGroup(AllOf(M::LiveLetterCharacter).NoneOf(M::WithSilhouette)).GetEntities()) {
            // Letters beyond the number of barrels get no silhouette and stay unmarked.
            if (rank >= static_cast<int>(barrels.size())) break;
            const Vector3 place = barrels[rank++]->position().value + Vector3(0, level.ySilhouetteDelta, 0);
            const Ref<SceneObject> silhouette = MakeSilhouette(*letter, level);
            silhouette->transform->SetPosition(place);
            E* entity = game_.CreateEntity();
            // The letter's transform id is the link from a silhouette back to its letter.
            entity->AddSilhouette(letter->transform().value->InstanceId());
            entity->AddTransform(silhouette->transform);
            entity->AddPosition(place);
            letter->isWithSilhouette(true);
        }
        Resources::UnloadUnusedAssets();
    }

private:
    /// The letter's silhouette, or a blank one where the set has none of its name.
    static Ref<SceneObject> MakeSilhouette(const E& letter, const BathroomLevelSetings& level) {
        // Strips the prefix and the clone suffix, so "Live_A(Clone)" becomes "A".
        const std::string name = Engine::Text::ToUpper(Engine::Text::Replace(
            Engine::Text::Replace(letter.transform().value->sceneObject->name, "Live_", ""), "(Clone)", ""));
        Ref<SceneObject> source;
        for (const Ref<SceneObject>& candidate : level.silhouettesPrefabs) {
            // A match is any prefab whose name contains the letter's name, ignoring case. The
            // first one wins, so the order of the list counts.
            if (candidate && Engine::Text::Contains(Engine::Text::ToUpper(candidate->name), name)) {
                source = candidate;
                break;
            }
        }
        const Ref<SceneObject> silhouette =
            source ? SceneObjectExtensions::Instantiate(source) : SceneObject::Create(name);
        if (silhouette->transform->ChildCount() > 0) {
            const Ref<Transform> body = silhouette->transform->GetChild(0);
            const Ref<MeshRenderer> renderer = body->sceneObject->GetComponent<MeshRenderer>();
            // Measured before the letter scale is set below. A height of 600 puts the body at 300
            // + 350 = 650 above its root.
            const float height = renderer ? renderer->WorldBounds().Size().y : 0;
            body->SetLocalPosition({0, height / 2 + kSilhouetteLift, 0});
            if (renderer && level.silhouettMaterialPrefab) renderer->materials = {level.silhouettMaterialPrefab};
        }
        silhouette->transform->SetLocalScale(level.letterScale);
        silhouette->name = Engine::Text::ToUpper(level.silhouetteLiteral) + silhouette->name;
        // Starts hidden; the show system switches it on when its delay runs out.
        silhouette->SetActive(false);
        return silhouette;
    }

    BathroomGameContext& game_;
};

// Reveals the silhouettes one after another from left to right. Initialize hands out the delays,
// so the silhouettes must have been made before it runs, and Execute counts them down.
class BathroomSilhouettesShowSystem final : public IInitializeSystem, public IExecuteSystem {
public:
    BathroomSilhouettesShowSystem(BathroomGameContext& game, GameTweens& tweens)
        : silhouettes_(game.GetGroup(AllOf(M::Silhouette, M::Position))),
          delays_(game.GetGroup(M::SilhouetteShowingDelay)),
          tweens_(tweens) {}

    void Initialize() override {
        const auto all = silhouettes_.GetEntities();
        sortedSilEntities_.assign(all.begin(), all.end());
        std::ranges::stable_sort(sortedSilEntities_, {}, [](E* s) { return s->position().value.x; });
        float delay = kSilhouettesFrom;
        for (E* silhouette : sortedSilEntities_) {
            // The delays run 4, 4.2, 4.4 and so on, in order of x.
            silhouette->AddSilhouetteShowingDelay(delay);
            delay += kSilhouettesApart;
        }
    }

    void Execute() override {
        for (E* silhouette : delays_.GetEntities()) {
            float& left = silhouette->silhouetteShowingDelay().value;
            // A delay that reaches zero in one tick is acted on in the next, because the countdown
            // branch always skips the rest.
            if (left > 0) {
                left -= Time::Delta();
                continue;
            }
            silhouette->RemoveSilhouetteShowingDelay();
            const Ref<Transform> transform = TransformOf(silhouette);
            if (!transform) continue;
            // The full scale is read before it is zeroed, as it is the tween's target. Zeroing
            // before activation keeps the silhouette from showing at full size for a moment.
            const Vector3 scale = transform->LocalScale();
            transform->SetLocalScale({});
            transform->sceneObject->SetActive(true);
            tweens_.Keep(Tweens::Scale(transform, scale, kSilhouetteGrow).SetEase(Ease::InOutBack));
        }
    }

private:
    Group<E> silhouettes_, delays_;
    std::vector<E*> sortedSilEntities_;
    GameTweens& tweens_;
};

// The opening film's letter

class BathroomFixLetterScaleAfterTimeLineSystem final : public ReactiveSystem<E> {
public:
    BathroomFixLetterScaleAfterTimeLineSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::CutSceneStopped.Added()), game_(game), tweens_(tweens) {}

private:
    void React(const std::vector<E*>&) override {
        E* letter = game_.timeLineLetterEntity();
        const Ref<Transform> root = TransformOf(letter);
        if (!root) return;
        E& settings = Settings(game_);
        if (settings.hasLetterRuntimeAnimatorController()) {
            if (const Ref<Animator> body = AnimatorOf(letter)) {
                body->SetController(settings.letterRuntimeAnimatorController().value);
            }
            settings.RemoveLetterRuntimeAnimatorController();
        }
        // The film moves the transform and not the component, so the component is brought up to
        // date here.
        letter->position().value = root->Position();
        const Vector3 scale = Level(game_).letterScale;
        // This tests the level's scale, not the root's present one. When it is close enough the
        // letter is released at once, otherwise after the tween.
        if (std::abs(scale.x - kScaleSettled) < kScaleTolerance) {
            letter->isTimeLineLetter(false);
            return;
        }
        BathroomGameContext& game = game_;
        tweens_.Keep(Tweens::Scale(root, scale, kScaleSeconds).OnComplete([&game] {
            // The letter is looked up again at completion instead of being captured, since it may
            // no longer be there or no longer be the film's.
            if (E* held = game.timeLineLetterEntity()) held->isTimeLineLetter(false);
        }));
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
};

/// Pops in the opening film's letter's foams: the lower ones at the film's first call, the upper ones at its second.
class BathroomPlayFoamOnTimeLineLetterSystem final : public ReactiveSystem<E> {
public:
    BathroomPlayFoamOnTimeLineLetterSystem(BathroomGameContext& game, GameTweens& tweens)
        : ReactiveSystem(game, M::NeedSpawnFoamOnTimeLineLetter.Added()), game_(game), tweens_(tweens) {}

private:
    void React(const std::vector<E*>& entities) override {
        // The first entity's number decides for the whole batch. Values other than 0 and 1 spawn
        // nothing.
        const int iteration = entities.front()->needSpawnFoamOnTimeLineLetter().iteration;
        const E* letter = game_.timeLineLetterEntity();
        if (!letter) return;
        if (iteration == 0 && letter->hasDownFoamsList()) {
            for (const Ref<Transform>& foam : letter->downFoamsList().value) Spawn(foam);
        } else if (iteration == 1 && letter->hasUpFoamsList()) {
            for (const Ref<Transform>& foam : letter->upFoamsList().value) Spawn(foam);
        }
    }

    // Relies on the foam's scale still being its full one, since that is read as the target before
    // being set to zero.
    void Spawn(const Ref<Transform>& foam) {
        if (!foam) return;
        const Vector3 target = foam->LocalScale();
        foam->SetLocalScale({});
        foam->sceneObject->SetActive(true);
        tweens_.Keep(Tweens::Scale(foam, target, kFoamPop).SetEase(Ease::OutBack));
    }

    BathroomGameContext& game_;
    GameTweens& tweens_;
};

}  // namespace

// Moves a letter's foams from their control node onto the bones, so that they follow the body, and
// stores them as an upper and a lower list. A letter with no entity or no body is left without
// either list, so readers must check for them.
void RestructureFoams(BathroomGameContext& game, const Ref<SceneObject>& object) {
    E* letter = game.GetEntityWithTransform(object->transform);
    if (!letter || object->transform->ChildCount() == 0) return;
    const Ref<Transform> body = object->transform->GetChild(0);
    // The bones are reached by going down first children: body, bones, lower, middle, upper. A gap
    // anywhere leaves the rest null, and foams meant for a missing bone stay under their control
    // node.
    const Ref<Transform> bones = body->ChildCount() > 0 ? body->GetChild(0) : nullptr;
    const Ref<Transform> lower = bones && bones->ChildCount() > 0 ? bones->GetChild(0) : nullptr;
    const Ref<Transform> middle = lower && lower->ChildCount() > 0 ? lower->GetChild(0) : nullptr;
    const Ref<Transform> upper = middle && middle->ChildCount() > 0 ? middle->GetChild(0) : nullptr;
    const Ref<Transform> control = body->Find("OBJECTS/FOAM_CONTROL");
    std::vector<Ref<Transform>> foams;
    // The children are copied out first, because reparenting takes them away from the control node
    // and would upset an index running over it.
    for (int i = 0; control && i < control->ChildCount(); ++i) foams.push_back(control->GetChild(i));
    std::vector<Ref<Transform>> up, down;
    for (const Ref<Transform>& foam : foams) {
        if (foam->ChildCount() > 0) {
            if (const Ref<ClipPlayer> player = foam->GetChild(0)->sceneObject->GetComponent<ClipPlayer>()) {
                player->playAutomatically = false;
            }
        }
        // The test is case sensitive, and any foam without "UP" in its name counts as a lower one.
        const bool isUp = Engine::Text::Contains(foam->sceneObject->name, "UP");
        const Ref<Transform> holder = isUp ? upper : lower;
        if (holder) foam->SetParent(holder, true);
        (isUp ? up : down).push_back(foam);
    }
    // The film's letter starts without visible foam; its foams are switched on when the film calls
    // for them.
    if (letter->isTimeLineLetter()) {
        for (const Ref<Transform>& foam : down) foam->sceneObject->SetActive(false);
        for (const Ref<Transform>& foam : up) foam->sceneObject->SetActive(false);
    }
    letter->AddUpFoamsList(up);
    letter->AddDownFoamsList(down);
}

// The order here carries the dependencies: letter scale, then letters and their count, then
// barrels, silhouettes and their delays. Move an entry only after checking what it reads from
// those before it.
void AddSetUp(Feature& tree, TreeServices& services) {
    BathroomGameContext& game = services.game;
    tree.Add<CreateBathroomInitialWayPointsSystem>(game);
    tree.Add<BathroomLoadLettersSystem>(services);
    tree.Add<FindShowerSystem>(game);
    tree.Add<CreateBarrelsSystem>(game);
    tree.Add(MakeCreateShinesSystem(services));
    tree.Add<MainCameraInitializeSystem>(game, services.tweens);
    tree.Add<CreateTouchEntitySystem>(game);
    tree.Add<CreateSilhouettesSystem>(game);
    tree.Add<BathroomSilhouettesShowSystem>(game, services.tweens);
    tree.Add<BathroomFixLetterScaleAfterTimeLineSystem>(game, services.tweens);
}

// Not part of the set-up list above: the caller receives this system and places it in the tree
// itself.
std::unique_ptr<ISystem> MakePlayFoamOnTimeLineLetterSystem(TreeServices& services) {
    return std::make_unique<BathroomPlayFoamOnTimeLineLetterSystem>(services.game, services.tweens);
}

}  // namespace Zelk::Quorvane::Games::Bathroom
