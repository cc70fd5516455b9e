#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/reflection.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// A family such as AT, with its words (which the app calls syllables) in teaching order.
struct Syllable {
    std::string SyllableFamilyValue;
    std::vector<std::string> Syllables;

    static void Describe(Type<Syllable>& type);
};

/// The families of a language in teaching order.
struct SyllableContainer {
    std::vector<Syllable> SyllableFamilies;

    static void Describe(Type<SyllableContainer>& type);

    /// For tools.
    void Save(const std::filesystem::path& path) const;
    /// These give none for a missing file or empty text.
    static std::optional<SyllableContainer> Load(const std::filesystem::path& path);
    static std::optional<SyllableContainer> LoadFromText(std::string_view text);
};

}  // namespace Zelk::Quorvane
