/*
 * Builds the game's pools once and lends their entries out round by round, so later rounds reuse
 * the same letters, props and stars. The steps of SetUp feed each other: the chosen syllables
 * decide the right letters and the fireworks, the silhouettes rule out ids for the wrong letters,
 * and the wrong letters set the number of props. ReturnLetter and ReturnStar mark what they hand
 * out, and the Revert methods free or park it between rounds, except that fireworks are destroyed.
 */
#include "games/fireworks/older/parameters.h"

#include <algorithm>
#include <map>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "engine/base/math/random.h"
#include "engine/scene/resources.h"
#include "engine/scene/scenes.h"
#include "games/fireworks/older/characters_control.h"
#include "games/fireworks/older/process.h"
#include "games/fireworks/station.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {
namespace {

constexpr Vector3 kAway{10000, 0, 0};
// GenerateObjects takes three walkers for each position of a syllable, so fewer copies would leave
// its reserve short.
constexpr int kLetterCopies = 3;

// Takes each char as one letter, so a letter must fit in a single byte; GameProcess splits
// syllables by the same rule.
std::vector<std::string> Characters(const std::string& syllable) {
    std::vector<std::string> letters;
    for (const char c : syllable) letters.emplace_back(1, c);
    return letters;
}

}  // namespace

void LetterCenter::Describe(Type<LetterCenter>& type) {
    type.Field("objectInHandContainer", &LetterCenter::objectInHandContainer);
}

void GameParameters::Describe(Type<GameParameters>& type) {
    type.Field("syllableSounds", &GameParameters::syllableSounds)
        .Field("backgroundAnimation", &GameParameters::backgroundAnimation)
        .Field("blackScreen", &GameParameters::blackScreen)
        .Field("baseContainer", &GameParameters::baseContainer)
        .Field("wrongInHorovod", &GameParameters::wrongInHorovod)
        .Field("horovodSpeed", &GameParameters::horovodSpeed)
        .Field("gameIterations", &GameParameters::gameIterations)
        .Field("baseTakeDistance", &GameParameters::baseTakeDistance)
        .Field("overTakeDistance", &GameParameters::overTakeDistance)
        .Field("starsCount", &GameParameters::starsCount);
}

void GameParameters::OnCreated() {
    if (!GetComponent<GameProcess>()) sceneObject->AddComponent<GameProcess>();
}

void GameParameters::Start() { Run(Prepare()); }

// Waits for the sounds before SetUp, because GameProcess starts its first round once IsSetUp is
// true.
Task GameParameters::Prepare() {
    // The letters' voices come from the asset cache, which a scene opened by itself has not filled.
    if (App::HasAssets()) {
        std::vector<std::string> letters = ReturnAlphabet();
        co_await App::Assets().Cache({AssetRequest(BundleName::SoundLetterNames, letters)});
    }
    SetUp();
}

void GameParameters::SetUp() {
    // The flag is set as it is read, so a second call returns before it can fill the pools twice.
    if (std::exchange(_setUp, true)) return;
    generalLetterParams = ReturnListOfPlatforms(baseContainer ? baseContainer->Parent() : Ref<Transform>());
    CreateSyllablesList();
    CreateLettersRight();
    // Must follow CreateLettersRight, because GetWrongIndex avoids the ids found in shadowsList.
    CreateLettersWrong();
    CreateObjectsToHands();
    CreateFireworks();
    // Goes on over later fixed steps, so IsSetUp can be true while Stars is still filling.
    Run(CreateStars());
}

void GameParameters::CreateSyllablesList() {
    if (syllableSounds.empty()) return;
    for (int i = 0; i < gameIterations; ++i)
        syllableList.push_back(syllableSounds[Random::Index(syllableSounds.size())]);
}

// Rounds use the pool one after another, so it needs only the largest count of a letter within a
// single syllable. The first pass finds that count and the second keeps that many. For "ma" and
// "mam" the counts are m 2 and a 1, so m, a, m, a, m is cut to m, a, m.
std::vector<std::string> GameParameters::LettersKept(const std::vector<std::string>& syllables) {
    std::vector<std::string> all;
    std::map<std::string, int> most;
    for (const std::string& syllable : syllables) {
        std::map<std::string, int> here;
        for (const std::string& letter : Characters(syllable)) {
            all.push_back(letter);
            most[letter] = std::max(most[letter], ++here[letter]);
        }
    }
    std::vector<std::string> kept;
    std::map<std::string, int> taken;
    for (const std::string& letter : all)
        if (taken[letter]++ < most[letter]) kept.push_back(letter);
    return kept;
}

void GameParameters::CreateLettersRight() {
    std::vector<std::string> names;
    for (const auto& clip : syllableList) names.push_back(clip ? clip->name : "");
    for (const std::string& letter : LettersKept(names)) {
        const Ref<SceneObject> source = Resources::LoadTemplate(ReturnPathToLetter(letter));
        if (!source) continue;
        const Ref<SceneObject> first = Instantiate(source);
        first->transform->SetParent(baseContainer, true);
        // The walkers are copied before LetterToShadow changes the first instance into the
        // silhouette, so they do not inherit that change.
        for (int copy = 0; copy < kLetterCopies; ++copy) {
            const Ref<SceneObject> walker = Instantiate(first, baseContainer);
            LetterSetting(walker, letter, 1, 1, false);
            LetterObjectSetting(walker, baseContainer, 1);
            useList.push_back({false, walker->GetComponent<LetterCenter>(), walker});
        }
        LetterToShadow(first, kAway, letter, 1);
        shadowsList.push_back({false, first->GetComponent<LetterCenter>(), first});
    }
}

void GameParameters::CreateLettersWrong() {
    for (int i = 0; i < wrongInHorovod; ++i) {
        const int id = GetWrongIndex();
        const Ref<SceneObject> source = Resources::LoadTemplate(ReturnPathToLetter(id));
        if (!source) continue;
        const Ref<SceneObject> letter = Instantiate(source);
        LetterSetting(letter, ReturnAlphabet()[static_cast<std::size_t>(id)], 1, 1, true);
        LetterObjectSetting(letter, baseContainer, 1);
        useListWrong.push_back({false, letter->GetComponent<LetterCenter>(), letter});
    }
}

void GameParameters::CreateObjectsToHands() {
    const int wrong = static_cast<int>(useListWrong.size());
    // Rounds up to two props for three wrong letters: 3 letters give 2 props, and 4 give 3, since
    // 4 / 1.5 is about 2.67.
    for (int i = 0; static_cast<float>(i) < static_cast<float>(wrong) / 1.5f; ++i) {
        const Ref<SceneObject> prop = ReturnObjectsForHands(baseContainer);
        if (!prop) continue;
        prop->transform->SetLocalPosition({10000, 10000, 0});
        ObjectsToHands.push_back(prop);
    }
}

// Lays the fireworks out in round order, one for each letter. GenerateObjects reads from index 0,
// so a round's fireworks must leave the list before the next round.
void GameParameters::CreateFireworks() {
    for (std::size_t a = 0; a < syllableList.size(); ++a) {
        const std::string syllable = syllableList[a] ? syllableList[a]->name : "";
        for (std::size_t k = 0; k < syllable.size(); ++k)
            if (const Ref<SceneObject> firework = ReturnObjectsFireworks(static_cast<int>(a), baseContainer))
                Fireworks.push_back(firework);
    }
}

Task GameParameters::CreateStars() {
    const Ref<SceneObject> star = Resources::LoadTemplate(PathToStarPrefab());
    for (int count = starsCount; count > 0 && star; --count) {
        const Ref<SceneObject> made = Instantiate(star);
        made->transform->SetPosition(kAway);
        Stars.push_back({false, {}, made});
        co_await FixedStep();
    }
}

std::vector<GameParameters::ObjectInUse>* GameParameters::PoolOf(int Type) {
    switch (Type) {
        case 1: return &useList;
        case 0: return &shadowsList;
        case -1: return &useListWrong;
        default: return nullptr;
    }
}

// Hands out the first free letter and marks it used until RevertLetters. Type picks the pool, and
// an Id of -1 accepts any letter in it. The result is empty when the Type has no pool or no free
// letter matches, so callers must check it.
Ref<LetterCenter> GameParameters::ReturnLetter(int Id, int Type) {
    std::vector<ObjectInUse>* pool = PoolOf(Type);
    if (!pool) return {};
    for (ObjectInUse& record : *pool) {
        if (record.use || !record.letter) continue;
        if (Id != -1 && record.letter->letterID != Id) continue;
        record.use = true;
        return record.letter;
    }
    return {};
}

std::shared_ptr<AudioClip> GameParameters::ReturnCurrentSyllable(const std::string& name) const {
    for (const auto& clip : syllableSounds)
        if (clip && clip->name == name) return clip;
    return nullptr;
}

// The parameter is a copy, so it stays valid through the erase even if the caller passes an
// element of Fireworks.
void GameParameters::RevertFireworks(Ref<SceneObject> firework) {
    std::erase(Fireworks, firework);
    if (firework) Destroy(firework);
}

void GameParameters::RevertStars() {
    for (ObjectInUse& record : Stars) {
        if (!record.use) continue;
        record.use = false;
        if (record.newObject) record.newObject->transform->SetPosition(kAway);
    }
}

// Frees used and unused entries alike, so GameProcess must drop its own references before it draws
// letters again.
void GameParameters::RevertLetters() {
    for (std::vector<ObjectInUse>* pool : {&useListWrong, &shadowsList, &useList}) {
        for (ObjectInUse& record : *pool) {
            record.use = false;
            if (!record.letter) continue;
            if (record.letter->objectInHand) {
                SetObjectFromHands(record.letter->objectInHand->transform);
                record.letter->objectInHand = {};
            }
            record.letter->transform->SetPosition(kAway);
        }
    }
}

void GameParameters::SetObjectFromHands(Ref<Transform> prop) {
    if (!prop) return;
    prop->SetParent(baseContainer, true);
    prop->SetPosition(kAway);
    ObjectsToHands.push_back(prop->sceneObject);
}

void GameParameters::RevertObjectsForHands() {
    for (const Ref<SceneObject>& prop : ObjectsToHands) {
        if (!prop) continue;
        prop->transform->SetParent(baseContainer, true);
        prop->transform->SetPosition(kAway);
    }
}

Ref<SceneObject> GameParameters::ReturnStar() {
    for (ObjectInUse& record : Stars) {
        if (record.use) continue;
        record.use = true;
        return record.newObject;
    }
    return {};
}

// Starts at a random id and steps past those of the silhouettes, wrapping to 0 at the end. A step
// can land on an id compared earlier in the same pass, so passes repeat until one finds no match.
// With length 5, silhouettes 3 then 2 and a start of 2, the index goes to 3, then 4, and the third
// pass accepts 4. At least one id must be free for the loop to end.
int GameParameters::GetWrongIndex() const {
    int index = Random::Range(0, currentAlphabetLength);
    for (bool hit = true; hit;) {
        hit = false;
        if (index >= currentAlphabetLength) index = 0;
        for (const ObjectInUse& record : shadowsList) {
            if (record.letter && index == record.letter->letterID) {
                ++index;
                hit = true;
            }
        }
    }
    return index;
}

void GameParameters::Reload(const std::string& SceneName) { Scenes::Load(SceneName); }

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
