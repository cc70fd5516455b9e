#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/reflection.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// One letter of an alphabet.
struct Letter {
    std::string LetterName;
    std::string LetterTransliteration;
    std::string SceneObjectName;

    static void Describe(Type<Letter>& type);

    void SetValues(std::string letterName, std::string letterTransliteration, std::string sceneObjectName);
};

/// An alphabet, in order. The running app builds it from the letter characters; the files are for tools.
struct LetterContainer {
    std::vector<Letter> Letters;

    static void Describe(Type<LetterContainer>& type);

    void Save(const std::filesystem::path& path) const;
    /// The alphabet file of the app's language. These give none for a missing file or empty text.
    static std::optional<LetterContainer> Load();
    static std::optional<LetterContainer> Load(std::string_view path);
    static std::optional<LetterContainer> LoadFromText(std::string_view text);
};

/// A letter with its animated character.
struct LiveLetter {
    std::string LetterName = "letterName";
    std::string LetterTransliteration;
    Ref<SceneObject> LetterSceneObject;
};

}  // namespace Zelk::Quorvane
