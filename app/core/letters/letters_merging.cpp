/*
 * Runs a short film in which two letters meet. InitSystems makes the letters, picks a timeline
 * that suits the syllable family, binds animators, audio sources and reparenting clips to it, and
 * starts a delayed task that may quiet the music. Update then starts the film, reports the game as
 * finished when it ends, and plays it again unless the scene is being left. The chosen timeline's
 * name sits in one static string, so InstantiateTimeline must write it before the controller
 * lookup and the music task read it.
 */
#include "app/core/letters/letters_merging.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/extensions/scene_extensions.h"
#include "app/core/language/random/random_element.h"
#include "app/core/navigation/minigame_executor.h"
#include "app/core/navigation/navigation.h"
#include "app/core/navigation/scene_utilities.h"
#include "app/core/settings/qrv_settings.h"
#include "app/core/sound/music.h"
#include "engine/base/error.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/serializer.h"
#include "engine/base/text/strings.h"
#include "engine/render/camera.h"
#include "engine/scene/resources.h"
#include "toolkit/visual/drawing/timeline_tracks.h"

namespace Zelk::Quorvane {
namespace {

using Modules::Drawing::TimelineExtensions::SetParentClip;
using Modules::Drawing::TimelineExtensions::SetParentTrack;

constexpr std::string_view kTable = "zelk-quorvane/Timeline/timelineFamilies.json";
constexpr std::string_view kControllers = "TimelinesData/";
constexpr std::string_view kJugglers = "TIMELINE_JUGGLERS";
constexpr std::string_view kStep = "TIMELINE_STEP";
// Width over height: a 4:3 screen gives about 1.33 and counts as narrow, a 16:9 screen gives about
// 1.78 and does not.
constexpr float kNarrowAspect = 1.4f;
constexpr float kNarrowJugglersSize = 900;
constexpr float kMusicDelay = 1;  // seconds
const Vector3 kFirstStart(-3000, 0, 0);
const Vector3 kSecondStart(3000, 0, 0);

// Case counts. Tracks, clips and templates are recognised by such parts of their names, so
// renaming one can silently unhook it.
bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

}  // namespace

void TimelineFamily::Describe(Type<TimelineFamily>& type) {
    type.Field("Name", &TimelineFamily::Name).Field("Families", &TimelineFamily::Families);
}

void TimelineAnimationControllers::Describe(Type<TimelineAnimationControllers>& type) {
    type.Field("controllersForControls", &TimelineAnimationControllers::controllersForControls)
        .Field("controllersForCharacters", &TimelineAnimationControllers::controllersForCharacters);
}

namespace MergeTimelineBootstrap {

// Reads the table at the first call and keeps it. If it can't be parsed, the list stays empty for
// the rest of the run, and ProperScene then throws for whatever family it is given.
const std::vector<TimelineFamily>& ValidationFamilies() {
    static const std::vector<TimelineFamily> families =
        DataJson::Deserialize<std::vector<TimelineFamily>>(JsonData(std::string(kTable)), kTable)
            .value_or(std::vector<TimelineFamily>());
    return families;
}

std::string JsonData(const std::string& jsonPath) { return Files::ReadDataFile(jsonPath); }

std::string GetMergeTimelineName(const std::string& syllableFamily) { return ProperScene(syllableFamily); }

// Gathers the timelines that list the family and draws one. A timeline enters the draw once even
// if it lists the family twice. Two calls for the same family may give different names, so the
// caller has to keep the result.
std::string ProperScene(const std::string& family) {
    std::vector<std::string> names;
    for (const TimelineFamily& timeline : ValidationFamilies()) {
        if (std::ranges::find(timeline.Families, family) != timeline.Families.end()) names.push_back(timeline.Name);
    }
    if (names.empty()) throw KeyNotFoundError("No merging timeline shows the family " + family);
    return RandomElement::Random(names);
}

}  // namespace MergeTimelineBootstrap

// Returns a reference to a function-local static, so InstantiateTimeline can assign through it. It
// is empty until a timeline has been instantiated.
std::string& LettersMerge::sceneTimelineName() {
    static std::string name;
    return name;
}

void LettersMerge::Describe(Type<LettersMerge>& type) {
    type.Field("timelineTemplates", &LettersMerge::timelineTemplates)
        .Field("audioSourceSounds", &LettersMerge::audioSourceSounds)
        .Field("audioSourceMusic", &LettersMerge::audioSourceMusic);
}

std::shared_ptr<MinigameSceneParameters> LettersMerge::Parameters() const {
    return QuorvaneSceneUtilities::AsMinigameParameters(SceneParameters());
}

// The letters come first because the timeline is bound to them. Update does nothing until the
// timeline field is set here.
void LettersMerge::InitSystems() {
    const std::vector<Ref<SceneObject>> letters = InitializeLettersWithCurrentFamily();
    PrepareLetters(letters[0], letters[1]);
    timeline = TimelineSetup(letters[0], letters[1]);
    Run(MuteMusic());
}

std::vector<Ref<SceneObject>> LettersMerge::InitializeLettersWithCurrentFamily() {
    const std::shared_ptr<MinigameSceneParameters> parameters = Parameters();
    const std::vector<std::string> names = Text::Characters(parameters ? parameters->SyllableFamily : "");
    // Missing parameters count as an empty family and are refused here too. Of a family with three
    // characters, the third gets no letter.
    if (names.size() < 2)
        throw InvalidOperationError("A merging needs a family of two letters: " + sceneObject->Path());
    firstLetterTransliteration = names[0];
    secondLetterTransliteration = names[1];
    std::vector<Ref<SceneObject>> templates;
    for (const auto& [key, letter] : App::Assets().GetDictionary<SceneObject>(
             BundleName::PrefabLetterCharacters, std::vector<std::string>(names.begin(), names.begin() + 2))) {
        templates.push_back(letter);
    }
    if (templates.size() < 2)
        throw KeyNotFoundError("The letters " + firstLetterTransliteration + secondLetterTransliteration +
                               " are not cached");
    return SceneObjectExtensions::InstantiateEach(templates);
}

void LettersMerge::PrepareLetters(Ref<SceneObject> first, Ref<SceneObject> second) {
    for (const auto& [letter, start] : {std::pair{first, kFirstStart}, std::pair{second, kSecondStart}}) {
        letter->SetActive(true);
        letter->transform->SetParent({}, true);
        letter->transform->SetPosition(start);
    }
}

// Instantiation has to come first, because it stores the name that the controller lookup below
// uses. A missing controller asset is not an error: FillLetterSlots then leaves the animators'
// controllers alone.
Ref<TimelinePlayer> LettersMerge::TimelineSetup(Ref<SceneObject> first, Ref<SceneObject> second) {
    const Ref<SceneObject> instance = InstantiateTimeline();
    const Ref<TimelinePlayer> player = instance->GetComponentInChildren<TimelinePlayer>(true);
    if (!player) throw KeyNotFoundError("The merging timeline has no player: " + instance->Path());
    player->extrapolationMode = Extrapolation::None;

    const std::vector<TimelineOutput> slots = GetLettersTrack(*player);
    // The first two slots go to the first letter and the rest to the second. Four slots split into
    // 0-1 and 2-3, three into 0-1 and 2, and a single one leaves the second letter with none.
    const std::vector<TimelineOutput> firstSlots(slots.begin(), slots.begin() + std::min<std::size_t>(2, slots.size()));
    const std::vector<TimelineOutput> secondSlots(slots.begin() + std::min<std::size_t>(2, slots.size()), slots.end());
    const auto controllers =
        Resources::Load<TimelineAnimationControllers>(std::string(kControllers) + sceneTimelineName());
    FillLetterSlots(*player, controllers.get(), firstSlots, first, 0);
    FillLetterSlots(*player, controllers.get(), secondSlots, second, 1);
    FillAudioSlots(*player);
    SubstituteSetParentClips(player->Outputs(), first, second);
    return player;
}

// Draws the name anew, so a second call could give another film. The first template whose name
// contains it wins. A failed search throws before the shared name is changed.
Ref<SceneObject> LettersMerge::InstantiateTimeline() {
    const std::shared_ptr<MinigameSceneParameters> parameters = Parameters();
    const std::string name = MergeTimelineBootstrap::GetMergeTimelineName(parameters ? parameters->SyllableFamily : "");
    const auto found = std::ranges::find_if(
        timelineTemplates, [&](const Ref<SceneObject>& each) { return each && Contains(each->name, name); });
    if (found == timelineTemplates.end()) throw KeyNotFoundError("The merging scene has no timeline " + name);
    const Ref<SceneObject> instance = Instantiate(*found);
    const Ref<Camera> camera = Camera::Main();
    if (camera && camera->Aspect() < kNarrowAspect && name == kJugglers) camera->orthographicSize = kNarrowJugglersSize;
    sceneTimelineName() = name;
    return instance;
}

// Keeps the order of the player's outputs, on which TimelineSetup relies when it splits them by
// position. A name with LETTER but neither CONTROL nor PERS is left out.
std::vector<TimelineOutput> LettersMerge::GetLettersTrack(const TimelinePlayer& player) {
    std::vector<TimelineOutput> slots;
    for (const TimelineOutput& output : player.Outputs()) {
        const std::string& name = output.streamName;
        if (Contains(name, "LETTER") && (Contains(name, "CONTROL") || Contains(name, "PERS"))) slots.push_back(output);
    }
    return slots;
}

// The CONTROL slot drives the letter's own animator, the PERS slot that of its first child, the
// character body. A letter without children has no body, so its PERS slot stays unbound. If
// several slots match, the first is taken.
void LettersMerge::FillLetterSlots(TimelinePlayer& player, const TimelineAnimationControllers* controllers,
                                   const std::vector<TimelineOutput>& slots, Ref<SceneObject> letter, int id) {
    const Ref<::Engine::Animator> own = Animator(letter);
    const Ref<::Engine::Animator> body = letter->transform->ChildCount() > 0
                                             ? Animator(letter->transform->GetChild(0)->sceneObject)
                                             : Ref<::Engine::Animator>();
    if (controllers) {
        ResetAnimatorControl(*own, id, controllers->controllersForControls);
        if (body) ResetAnimatorControl(*body, id, controllers->controllersForCharacters);
    }
    const auto control =
        std::ranges::find_if(slots, [](const TimelineOutput& slot) { return Contains(slot.streamName, "CONTROL"); });
    if (control != slots.end()) player.Bind(*control, own);
    const auto pers =
        std::ranges::find_if(slots, [](const TimelineOutput& slot) { return Contains(slot.streamName, "PERS"); });
    if (pers != slots.end() && body) player.Bind(*pers, body);
}

// Within this class the plain name Animator means this method, which is why the component type is
// written in full.
Ref<::Engine::Animator> LettersMerge::Animator(Ref<SceneObject> sceneObject) {
    return sceneObject->GetOrAddComponent<::Engine::Animator>();
}

// An empty list means that the timeline does not replace controllers of this kind. A filled list
// must cover the letter's index: with one controller, id 0 works and id 1 throws.
void LettersMerge::ResetAnimatorControl(::Engine::Animator& animator, int id,
                                        const std::vector<std::shared_ptr<AnimatorController>>& controllers) {
    if (controllers.empty()) return;
    if (id < 0 || static_cast<std::size_t>(id) >= controllers.size()) {
        throw RangeError("The timeline has no controller for letter " + std::to_string(id));
    }
    animator.SetController(controllers[static_cast<std::size_t>(id)]);
}

// Binds the first audio track of each kind and ignores later ones. The Sounds track is also
// remembered, because Update puts the voices into its clips.
void LettersMerge::FillAudioSlots(TimelinePlayer& player) {
    bool sounds = false;
    bool music = false;
    for (const TimelineOutput& output : player.Outputs()) {
        if (!output.TrackAs<AudioTrack>()) continue;
        if (!sounds && Contains(output.track->name, "Sounds")) {
            player.Bind(output, audioSourceSounds);
            timelineSoundsTrack = output.track;
            sounds = true;
        } else if (!music && Contains(output.track->name, "Music")) {
            player.Bind(output, audioSourceMusic);
            music = true;
        }
    }
}

void LettersMerge::SubstituteSetParentClips(const std::vector<TimelineOutput>& outputs, Ref<SceneObject> first,
                                            Ref<SceneObject> second) {
    std::vector<TimelineTrack*> tracks;
    for (const TimelineOutput& output : outputs) {
        if (output.TrackAs<SetParentTrack>()) tracks.push_back(output.track.get());
    }
    if (tracks.empty()) return;
    Log::Info("Why not printed? ");
    SetParentClipAsset(*tracks[0], first);
    if (tracks.size() > 1) SetParentClipAsset(*tracks[1], second);
}

void LettersMerge::SetParentClipAsset(TimelineTrack& track, Ref<SceneObject> letter) {
    for (TimelineClip& clip : track.clips) {
        // The letter itself, in place of an object found by name.
        if (auto* reparenting = clip.AssetAs<SetParentClip>()) {
            reparenting->gameObject.exposedName.clear();
            reparenting->gameObject.defaultValue = letter;
        }
    }
}

void LettersMerge::SetAudioClipsToTimeline(TimelineTrack& track, std::shared_ptr<AudioClip> firstLetterAudio,
                                           std::shared_ptr<AudioClip> secondLetterAudio,
                                           std::shared_ptr<AudioClip> phonicsAudio) {
    // Gives the audio to the first clip whose display name contains the part. A null sound leaves
    // the clip as it was. Without the return after the move, a second matching clip would get an
    // emptied pointer.
    const auto give = [&track](std::string_view part, std::shared_ptr<AudioClip> audio) {
        if (!audio) return;
        for (TimelineClip& clip : track.clips) {
            if (!Contains(clip.displayName, part)) continue;
            if (auto* asset = clip.AssetAs<AudioClipAsset>()) asset->clip = std::move(audio);
            return;
        }
    };
    give("First", std::move(firstLetterAudio));
    give("Second", std::move(secondLetterAudio));
    give("Phonics", std::move(phonicsAudio));
}

void LettersMerge::EndCutScene() {
    if (const std::shared_ptr<MinigameSceneParameters> parameters = Parameters(); parameters && parameters->Executor) {
        parameters->Executor->FinishGame(0);
    }
}

// Returns early while the film plays. At its end the order matters: EndCutScene runs before the
// navigator is asked, since finishing the game is what may set the scene change off. If no change
// is under way, the film restarts in the same call. Once leaving_ is true, nothing here resets it.
void LettersMerge::Update() {
    if (!timeline) return;
    if (isTimelinePlaying && (!timeline->IsPlaying() || timeline->Time() >= timeline->Duration())) {
        isTimelinePlaying = false;
        EndCutScene();
        // The navigator releases the voices of a scene as it starts to leave it, so the film does not begin again.
        leaving_ = App::Navigator().IsChangingScene();
    }
    if (isTimelinePlaying || leaving_) return;
    Assets& assets = App::Assets();
    const std::shared_ptr<MinigameSceneParameters> parameters = Parameters();
    if (timelineSoundsTrack) {
        SetAudioClipsToTimeline(*timelineSoundsTrack,
                                assets.Get<AudioClip>(BundleName::SoundLetterNames, firstLetterTransliteration),
                                assets.Get<AudioClip>(BundleName::SoundLetterNames, secondLetterTransliteration),
                                assets.Get<AudioClip>(BundleName::SoundCutePhonics, Sounds::Phonics(parameters.get())));
    }
    // The whole film again, with the same voices, until the scene is left.
    timeline->Stop();
    // Without the rewind the time could still stand at the duration, and the next Update would
    // take the new pass as finished.
    timeline->SetTime(0);
    timeline->RebuildGraph();
    timeline->Play();
    isTimelinePlaying = true;
}

// Reads the settings after the delay, not before it. The two branches exclude each other: the
// first needs the sound on, the second needs it off. With sound on and music off, neither runs.
Task LettersMerge::MuteMusic() {
    co_await Seconds(kMusicDelay);
    const std::string& name = sceneTimelineName();
    if (QrvSettings::GetMusicStatus() && QrvSettings::GetSoundStatus() && (name == kStep || name == kJugglers)) {
        Music::TurnOff();
    }
    if (!QrvSettings::GetSoundStatus()) {
        if (const Ref<SceneObject> music = SceneObject::Find("AudioSourceMusic")) {
            if (const Ref<AudioSource> source = music->GetComponent<AudioSource>()) source->mute = true;
        }
    }
}

// Goes by the music setting alone, so it also calls TurnOn after timelines whose music MuteMusic
// left playing.
void LettersMerge::OnDestroyed() {
    if (QrvSettings::GetMusicStatus()) Music::TurnOn();
}

}  // namespace Zelk::Quorvane
