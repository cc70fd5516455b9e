/*
 * Makes letter characters by copying templates, which come from one of two places. A loader holds
 * shared pointers to a cached collection and a table of templates, and looks names up there; the
 * static LoadLetters instead takes the first letters of a given collection and loads each template
 * from the resource folder. Both pass the new copy through ApplySceneObjectModifiers before
 * returning it.
 */
#include "app/core/letters/letter_loader.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/qrv_resources.h"
#include "engine/base/error.h"
#include "engine/base/math/random.h"
#include "engine/base/text/strings.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane {
namespace {

constexpr std::string_view kLettersFolder = "LiveLettersPrefabs/";

}  // namespace

LetterLoader::LetterLoader() : cached_{QrvResources::GetCachedLetterCollection(), QrvResources::GetCachedLetters()} {}

// Builds its own tables from the game's bundle, whereas the default constructor takes those that
// QrvResources has cached.
LetterLoader::LetterLoader(const MinigameDesigner& minigameDesigner)
    : cached_(CacheLetters(minigameDesigner.LiveCharacterBundle)) {}

CachedLetters LetterLoader::CacheLetters(BundleId bundleName) {
    auto collection = std::make_shared<LetterContainer>();
    auto liveLetters = std::make_shared<LiveLetterTable>();
    for (const auto& [key, template_] : App::Assets().GetDictionary<SceneObject>(bundleName)) {
        collection->Letters.push_back({key, key, template_->name});
        (*liveLetters)[Text::ToUpper(key)] = LiveLetter{key, key, template_};
    }
    return {std::move(collection), std::move(liveLetters)};
}

std::shared_ptr<const LetterContainer> LetterLoader::LoadLetterCollection(bool shuffle) const {
    if (!shuffle || !cached_.collection) return cached_.collection;
    // The collection is shared and constant, so the shuffle works on a copy and leaves the cached
    // order as it is.
    auto copy = std::make_shared<LetterContainer>(*cached_.collection);
    RandomGenerator generator;
    generator.Shuffle(copy->Letters);
    return copy;
}

std::vector<LiveLetter> LetterLoader::LoadLettersFromCache(const std::vector<std::string>& lettersNamesList,
                                                           Ref<SceneObject> parent,
                                                           std::optional<Vector3> localScale) const {
    std::vector<LiveLetter> letters;
    for (const std::string& name : lettersNamesList) {
        if (name.empty()) continue;
        // A loader without a table treats each name as unknown and throws.
        const LiveLetter* found = cached_.liveLetters ? cached_.liveLetters->Find(Text::ToUpper(name)) : nullptr;
        if (!found) throw KeyNotFoundError("There is no letter character " + name);
        letters.push_back({found->LetterName, found->LetterTransliteration,
                           ApplySceneObjectModifiers(Instantiate(found->LetterSceneObject), parent, localScale)});
    }
    return letters;
}

std::vector<LiveLetter> LetterLoader::LoadLetters(int lettersCount, Ref<SceneObject> parent,
                                                  std::optional<Vector3> localScale,
                                                  const LetterContainer& letterCollection) {
    // Asking for exactly as many letters as there are is allowed: of 26, a count of 26 passes and
    // 27 throws. Zero gives an empty list.
    if (lettersCount < 0 || static_cast<std::size_t>(lettersCount) > letterCollection.Letters.size()) {
        throw RangeError("The alphabet has fewer than " + std::to_string(lettersCount) + " letters");
    }
    std::vector<LiveLetter> letters;
    for (int index = 0; index < lettersCount; ++index) {
        const Letter& letter = letterCollection.Letters[static_cast<std::size_t>(index)];
        // Resource names are looked up in lower case, unlike the upper-case keys of the cached
        // table.
        const Ref<SceneObject> template_ = LoadLetterBundle(Text::ToLower(letter.SceneObjectName));
        if (!template_) throw KeyNotFoundError("There is no letter template " + letter.SceneObjectName);
        letters.push_back({letter.LetterName, letter.LetterTransliteration,
                           ApplySceneObjectModifiers(Instantiate(template_), parent, localScale)});
    }
    return letters;
}

Ref<SceneObject> LetterLoader::LoadLetterBundle(const std::string& name) {
    return Resources::LoadTemplate(std::string(kLettersFolder) + name);
}

Ref<SceneObject> LetterLoader::ApplySceneObjectModifiers(Ref<SceneObject> current, Ref<SceneObject> parent,
                                                         std::optional<Vector3> localScale) {
    // The scale is set after the parent, so that attaching cannot alter it, and activation comes
    // last, when both are in place. An unset parent or scale leaves the copy's own.
    if (parent) current->transform->SetParent(parent->transform);
    if (localScale) current->transform->SetLocalScale(*localScale);
    current->SetActive(true);
    return current;
}

}  // namespace Zelk::Quorvane
