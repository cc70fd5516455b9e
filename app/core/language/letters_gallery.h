#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/base/asset.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

struct MinigameDesigner;

/// The silhouette templates of the letters.
class SilhouettesDatabase final : public SettingsAsset {
public:
    struct SilhouetteInfo {
        std::string letterTransliteration;
        Ref<SceneObject> silhouetteSceneObject;

        static void Describe(Type<SilhouetteInfo>& type);
    };

    std::vector<SilhouetteInfo> Silhouettes;

    static void Describe(Type<SilhouettesDatabase>& type);

    /// In any case; empty if there is none.
    Ref<SceneObject> GetSilhouetteByLetterTransliteration(std::string_view letterTransliteration) const;
};

/// One letter of the gallery.
struct GalleryLetter {
    enum class GalleryLetterLearningStatus { Learned = 0, Unlearned = 1 };

    std::string LetterName;
    std::string LetterTransliteration;
    /// The template at first, then the instance that was made last.
    Ref<SceneObject> LetterSceneObject;
    GalleryLetterLearningStatus LearningStatus = GalleryLetterLearningStatus::Learned;

    static void Describe(Type<GalleryLetter>& type);

    Ref<SceneObject> InstantiateLetter();
    /// Empty, and nothing changes, unless the database has exactly this letter's name.
    Ref<SceneObject> InstantiateSilhouette(const SilhouettesDatabase& silhouettesDatabase);
};

/// Shows the gallery's letters as characters or as silhouettes.
class LettersGalleryExample final : public Behaviour {
public:
    std::vector<GalleryLetter> galleryLettersInfoList;
    std::shared_ptr<SilhouettesDatabase> silhouettesDatabase;

    static void Describe(Type<LettersGalleryExample>& type);
    void LoadGalleryLettersInfo() {}

private:
    void Start() override;
};

namespace LettersGalleryManager {

/// The cached characters of the designer's bundle, in order and all marked as learned.
std::vector<GalleryLetter> GetGalleryLetters(const MinigameDesigner& designer);

}  // namespace LettersGalleryManager
}  // namespace Zelk::Quorvane
