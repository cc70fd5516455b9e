#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/core/assets/bundle_name.h"
#include "app/core/language/letters.h"
#include "engine/base/ordered_map.h"

namespace Zelk::Quorvane {

struct MinigameDesigner;

/// The template of each letter, by its name in upper case.
using LiveLetterTable = OrderedMap<std::string, LiveLetter>;

/// The characters of one bundle of the asset cache, in the order of its address map.
struct CachedLetters {
    std::shared_ptr<const LetterContainer> collection;
    std::shared_ptr<const LiveLetterTable> liveLetters;
};

/// Makes letter characters by name.
class LetterLoader {
public:
    /// For the letters of the current language.
    LetterLoader();
    /// For a game's own kind of character: letters, numbers, colours or shapes.
    explicit LetterLoader(const MinigameDesigner& minigameDesigner);

    /// The bundle must have been cached.
    static CachedLetters CacheLetters(BundleId bundleName);

    /// The cached alphabet itself, or a shuffled copy.
    std::shared_ptr<const LetterContainer> LoadLetterCollection(bool shuffle) const;

    /// A new, active character for each name that is not empty, in any case. An unknown one throws `KeyNotFoundError`.
    std::vector<LiveLetter> LoadLetters(const std::vector<std::string>& letterNamesList, Ref<SceneObject> parent = {},
                                        std::optional<Vector3> localScale = {}) const {
        return LoadLettersFromCache(letterNamesList, parent, localScale);
    }
    std::vector<LiveLetter> LoadLettersFromCache(const std::vector<std::string>& lettersNamesList,
                                                 Ref<SceneObject> parent = {},
                                                 std::optional<Vector3> localScale = {}) const;
    /// The first letters of an alphabet, from the resource folder "LiveLettersPrefabs".
    static std::vector<LiveLetter> LoadLetters(int lettersCount, Ref<SceneObject> parent,
                                               std::optional<Vector3> localScale,
                                               const LetterContainer& letterCollection);

    static Ref<SceneObject> LoadLetterBundle(const std::string& name);
    static Ref<SceneObject> ApplySceneObjectModifiers(Ref<SceneObject> current, Ref<SceneObject> parent,
                                                      std::optional<Vector3> localScale);

private:
    CachedLetters cached_;
};

}  // namespace Zelk::Quorvane
