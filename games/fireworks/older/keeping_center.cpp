/*
 * Supplies the older game's look-ups and turns plain letter objects into playable ones. A letter's
 * name becomes an id through SetLetterIndex, and that id then selects its prefab path and its
 * voice. LetterSetting attaches a CharactersControl to make a letter that can be dragged,
 * LetterToShadow attaches a pulse to make a silhouette; both give the object a LetterCenter whose
 * letterID later matches the two. LetterEdit and LetterShadowEdit readjust objects equipped that
 * way.
 */
#include "games/fireworks/older/keeping_center.h"

#include <functional>

#include "app/core/assets/bundle_name.h"
#include "app/core/sound/minigames_sounds_manager.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "games/fireworks/older/characters_control.h"
#include "games/fireworks/older/effects.h"
#include "games/fireworks/older/parameters.h"
#include "games/fireworks/station.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {
namespace {

constexpr Vector3 kParked{10000, 10000, 0};

// The collider is looked for on the letter's first child, not on the letter itself; the result is
// empty when there is no child or it has none.
Ref<Collider> BodyCollider(const Ref<SceneObject>& letter) {
    if (letter->transform->ChildCount() == 0) return {};
    return letter->transform->GetChild(0)->sceneObject->GetComponent<Collider>();
}

}  // namespace

KeepingCenter::KeepingCenter() {
    // An id is a position in this list, so A is 0 and Z is 25.
    for (char c = 'A'; c <= 'Z'; ++c) _englishAlphabet.emplace_back(1, c);
    AnimationsNames = {"LETTER_BEG_L",   "LETTER_BEG_R",       "LETTER_0",      "LETTER_beg1_L",  "LETTER_beg2_L",
                       "LETTER_beg3_L",  "LETTER_beg4_L",      "LETTER_beg1_R", "LETTER_beg2_R",  "LETTER_beg3_R",
                       "LETTER_beg4_R",  "PodPalcem",          "HEAD_RADOST",   "HEAD_NEDOVOLEN", "PERS_DENIAL",
                       "LETTER_PRIZHOK", "LETTER_jump_button", "LETTER_its_me"};
}

// Case does not matter: "b" and "B" both give 1. Anything but a single letter A to Z gives -1,
// which the look-ups by id answer with an empty result.
int KeepingCenter::SetLetterIndex(const std::string& letterName) const {
    const std::string upper = Text::ToUpper(letterName);
    for (std::size_t i = 0; i < _englishAlphabet.size(); ++i)
        if (_englishAlphabet[i] == upper) return static_cast<int>(i);
    return -1;
}

std::string KeepingCenter::ReturnPathToLetter(int letterID) const {
    return letterID >= 0 && letterID < static_cast<int>(_englishAlphabet.size())
               ? _pathToLetters + _englishAlphabet[static_cast<std::size_t>(letterID)]
               : std::string();
}

// Unlike the look-up by id, this one does not check the name against the alphabet, so a name
// outside it still yields a path.
std::string KeepingCenter::ReturnPathToLetter(const std::string& letterName) const {
    return _pathToLetters + Text::ToUpper(letterName);
}

std::shared_ptr<AudioClip> KeepingCenter::ReturnLetterAudio(int letterID) const {
    // An id of -1 from SetLetterIndex ends here, so an unknown letter has no voice.
    if (letterID < 0 || letterID >= static_cast<int>(_englishAlphabet.size())) return nullptr;
    // The letters' name voices are those of the letter-names bundle.
    const auto clip = MinigamesSoundsManager::GetAudioClip(BundleName::SoundLetterNames,
                                                           _englishAlphabet[static_cast<std::size_t>(letterID)]);
    return clip ? clip->Clone() : nullptr;
}

Ref<SceneObject> KeepingCenter::ReturnObjectsForHands(Ref<Transform> container) const {
    const std::string& path = _pathToObjectsHands[Random::Index(_pathToObjectsHands.size())];
    const Ref<SceneObject> prop = Resources::LoadTemplate(path);
    return prop ? Instantiate(prop, container) : Ref<SceneObject>();
}

Ref<SceneObject> KeepingCenter::ReturnObjectsFireworks(int ID, Ref<Transform> container) const {
    if (ID < 0 || ID >= static_cast<int>(_pathToFireworks.size())) return {};
    const Ref<SceneObject> firework = Resources::LoadTemplate(_pathToFireworks[static_cast<std::size_t>(ID)]);
    if (!firework) return {};
    const Ref<SceneObject> copy = Instantiate(firework, container);
    // The copy waits at the parking position; showing it means moving it.
    copy->transform->SetPosition(kParked);
    return copy;
}

std::vector<Ref<PlatformParameters>> KeepingCenter::ReturnListOfPlatforms(Ref<Transform> container) const {
    std::vector<Ref<PlatformParameters>> platforms;
    for (const std::string& name : namesOfPlatforms) {
        const Ref<SceneObject> platform = Resources::LoadTemplate("Prefabs/" + name);
        // A missing prefab still adds an empty entry, so positions keep matching namesOfPlatforms:
        // entry 0 is for 2 letters, entry 3 for 5. Callers have to expect empty entries.
        platforms.push_back(platform ? Instantiate(platform, container)->GetComponent<PlatformParameters>()
                                     : Ref<PlatformParameters>());
    }
    return platforms;
}

std::string KeepingCenter::ReturnAnimationName(Animations anim) const {
    return ReturnAnimationName(static_cast<int>(anim));
}

// Enum values are not positions in AnimationsNames, since each random run stands for four entries:
// Touch is 6 in the enum but entry 11 in the table. DanceOnFloor and unknown numbers give an empty
// name.
std::string KeepingCenter::ReturnAnimationName(int anim) const {
    switch (static_cast<Animations>(anim)) {
        case Animations::LeftRun: return AnimationsNames[0];
        case Animations::RightRun: return AnimationsNames[1];
        case Animations::Zero: return AnimationsNames[2];
        // Entries 3 to 6 are the numbered _L runs and 7 to 10 the _R ones, so reordering the table
        // means changing these bounds too.
        case Animations::RandomLeftRun: return AnimationsNames[static_cast<std::size_t>(Random::Range(3, 7))];
        case Animations::RandomRightRun: return AnimationsNames[static_cast<std::size_t>(Random::Range(7, 11))];
        case Animations::Touch: return AnimationsNames[11];
        case Animations::Head_Good: return AnimationsNames[12];
        case Animations::Head_Bad: return AnimationsNames[13];
        case Animations::Denial: return AnimationsNames[14];
        case Animations::Jump: return AnimationsNames[15];
        case Animations::Jump_button: return AnimationsNames[16];
        case Animations::Its_me: return AnimationsNames[17];
        default: return "";
    }
}

// The letter's root takes the LetterCenter and its first child the CharactersControl, which finds
// the centre through its parent. A letter without children is left as it is. Each call adds
// components, so later changes of scale belong in LetterEdit.
void ObjectsSettings::LetterSetting(Ref<SceneObject> letter, const std::string& letterName, float endScale,
                                    float startScale, bool wrong) {
    if (letter->transform->ChildCount() == 0) return;
    const Ref<SceneObject> character = letter->transform->GetChild(0)->sceneObject;
    const Ref<CharactersControl> control = character->AddComponent<CharactersControl>();
    const Ref<LetterCenter> center = letter->AddComponent<LetterCenter>();
    center->downComponent = control;
    center->letterID = SetLetterIndex(letterName);
    // Width follows the scale at this moment: a letter scaled to 0.5 counts as 400 wide.
    center->widthOfLetter = letter->transform->LocalScale().x * _letterWidth;
    center->isWrong = wrong;
    center->letterName = ReturnLetterAudio(center->letterID);
    center->objectInHand = {};
    control->endScale = endScale;
    control->startScale = startScale;
    if (const Ref<Collider> collider = character->GetComponent<Collider>()) collider->SetEnabled(true);
    std::function<void(const Ref<Transform>&)> walk = [&](const Ref<Transform>& at) {
        // The walk goes on after a match, so with several such nodes the last one visited supplies
        // the container.
        if (at->sceneObject->name == "R_R_3" && at->ChildCount() > 0) center->objectInHandContainer = at->GetChild(0);
        for (const Ref<Transform>& child : at->Children()) walk(child);
    };
    walk(character->transform);
}

void ObjectsSettings::LetterEdit(Ref<SceneObject> letter, float endScale, float startScale) {
    if (const Ref<LetterCenter> center = letter->GetComponent<LetterCenter>(); center && center->downComponent) {
        center->downComponent->endScale = endScale;
        center->downComponent->startScale = startScale;
    }
    // OnMouseUpMT turns the collider off, so a reused letter could not be touched again without
    // this.
    if (const Ref<Collider> collider = BodyCollider(letter)) collider->SetEnabled(true);
}

void ObjectsSettings::LetterObjectSetting(Ref<SceneObject> letter, Ref<Transform> parent, float localScale) {
    letter->transform->SetLocalPosition(kParked);
    letter->transform->SetParent(parent, true);
    // Set after the parent change, so the given value holds relative to the new parent.
    letter->transform->SetLocalScale(Vector3::One() * localScale);
}

void ObjectsSettings::LetterToShadow(Ref<SceneObject> letter, Vector3 localPosition, const std::string& letterName,
                                     float localScale) {
    std::function<void(const Ref<Transform>&)> hide = [&](const Ref<Transform>& at) {
        for (const std::string& part : hideInLetterShadow)
            if (at->sceneObject->name == part) at->sceneObject->SetActive(false);
        for (const Ref<Transform>& child : at->Children()) hide(child);
    };
    hide(letter->transform);
    const Ref<myAlphaController> alpha = letter->AddComponent<myAlphaController>();
    alpha->FindTargetObject();
    if (alpha->targetObject) {
        // The colour must be in place before the HighlightingDetail below starts, because its
        // Start takes the material's colour as the resting one to fade back to.
        if (const auto material = alpha->targetObject->OwnMaterial()) material->SetColor({0.3f, 0.4f, 0.8f, 0.3f});
        alpha->alpha = 0.3f;
        alpha->targetObject->sceneObject->AddComponent<HighlightingDetail>();
    }
    letter->transform->SetLocalPosition(localPosition);
    if (const Ref<Collider> collider = BodyCollider(letter)) collider->SetEnabled(false);
    const Ref<LetterCenter> center = letter->AddComponent<LetterCenter>();
    center->letterID = SetLetterIndex(letterName);
    center->letterName = ReturnLetterAudio(center->letterID);
    letter->transform->SetLocalScale(Vector3::One() * localScale);
}

// Moves and scales a silhouette that LetterToShadow has equipped; its id, voice and colour stay.
void ObjectsSettings::LetterShadowEdit(Ref<SceneObject> letter, Vector3 localPosition, float localScale) {
    letter->transform->SetLocalPosition(localPosition);
    letter->transform->SetLocalScale(Vector3::One() * localScale);
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
