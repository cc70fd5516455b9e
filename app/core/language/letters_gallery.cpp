/*
 * Puts gallery letters into the scene, as their live character if learned and as a silhouette if
 * not. A learned letter first refers to the object to copy, and instantiating it replaces that
 * reference with the copy, which later steps then see. A separate function builds a list of such
 * letters from the current language's alphabet and the designer's bundle of characters.
 */
#include "app/core/language/letters_gallery.h"

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/language/string_data.h"
#include "app/core/letters/letter_loader.h"
#include "app/core/navigation/scene_parameters.h"
#include "engine/base/log.h"
#include "engine/base/text/strings.h"

namespace Zelk::Quorvane {

void SilhouettesDatabase::SilhouetteInfo::Describe(Type<SilhouetteInfo>& type) {
    type.Field("letterTransliteration", &SilhouetteInfo::letterTransliteration)
        .Field("silhouetteSceneObject", &SilhouetteInfo::silhouetteSceneObject);
}

void SilhouettesDatabase::Describe(Type<SilhouettesDatabase>& type) {
    type.Field("Silhouettes", &SilhouettesDatabase::Silhouettes);
}

// Ignores case, so "a" finds "A", and the first match wins. An empty reference means there is
// none.
Ref<SceneObject> SilhouettesDatabase::GetSilhouetteByLetterTransliteration(
    std::string_view letterTransliteration) const {
    const std::string wanted = Text::ToUpper(letterTransliteration);
    for (const SilhouetteInfo& info : Silhouettes) {
        if (Text::ToUpper(info.letterTransliteration) == wanted) return info.silhouetteSceneObject;
    }
    return {};
}

void GalleryLetter::Describe(Type<GalleryLetter>& type) {
    type.Field("LetterName", &GalleryLetter::LetterName)
        .Field("LetterTransliteration", &GalleryLetter::LetterTransliteration)
        .Field("LetterSceneObject", &GalleryLetter::LetterSceneObject)
        .Field("LearningStatus", &GalleryLetter::LearningStatus);
}

Ref<SceneObject> GalleryLetter::InstantiateLetter() {
    // The copy takes the place of its source in the field, so a second call would copy the copy.
    LetterSceneObject = Instantiate(LetterSceneObject);
    return LetterSceneObject;
}

Ref<SceneObject> GalleryLetter::InstantiateSilhouette(const SilhouettesDatabase& silhouettesDatabase) {
    for (const SilhouettesDatabase::SilhouetteInfo& info : silhouettesDatabase.Silhouettes) {
        if (info.letterTransliteration == LetterName) {
            LetterSceneObject = Instantiate(info.silhouetteSceneObject);
            return LetterSceneObject;
        }
    }
    // With no match the field keeps what it had, and the empty result is the only sign.
    return {};
}

void LettersGalleryExample::Describe(Type<LettersGalleryExample>& type) {
    type.Field("galleryLettersInfoList", &LettersGalleryExample::galleryLettersInfoList)
        .Field("silhouettesDatabase", &LettersGalleryExample::silhouettesDatabase);
}

void LettersGalleryExample::Start() {
    // By reference, so that the new objects are stored in the list itself and the log below can
    // name them.
    for (GalleryLetter& letter : galleryLettersInfoList) {
        if (letter.LearningStatus == GalleryLetter::GalleryLetterLearningStatus::Learned) {
            letter.InstantiateLetter();
        } else if (silhouettesDatabase) {
            // Without a database, no object is made for an unlearned letter.
            letter.InstantiateSilhouette(*silhouettesDatabase);
        }
    }
    for (const GalleryLetter& letter : galleryLettersInfoList) {
        Log::Info(letter.LetterName + " " + letter.LetterTransliteration + " " +
                  (letter.LetterSceneObject ? letter.LetterSceneObject->name : std::string()) + " " +
                  EnumName(letter.LearningStatus));
    }
}

namespace LettersGalleryManager {

std::vector<GalleryLetter> GetGalleryLetters(const MinigameDesigner& designer) {
    // The language's own letters, in alphabet order.
    const std::vector<std::string>& alphabet = App::StringData().LettersLanguage.Current();
    const auto characters = App::Assets().GetDictionary<SceneObject>(designer.LiveCharacterBundle, alphabet);
    std::vector<GalleryLetter> letters;
    for (const std::string& name : alphabet) {
        const auto found = characters.find(name);
        // A letter without a character still gets its place, with an empty object, so the list
        // matches the alphabet one to one. The name also serves as the transliteration, and each
        // letter is marked learned.
        letters.push_back({name, name, found != characters.end() ? found->second : Ref<SceneObject>(),
                           GalleryLetter::GalleryLetterLearningStatus::Learned});
    }
    return letters;
}

}  // namespace LettersGalleryManager
}  // namespace Zelk::Quorvane
