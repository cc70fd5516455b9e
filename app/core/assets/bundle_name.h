/*
 * Names the app's asset bundles by enum and folds a value of any such enum into one small key
 * type, BundleId, which can be compared and hashed. An id pairs the enum's type information with
 * the number, so bundles of separate enums can share one container.
 */
#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <type_traits>

#include "engine/base/enums.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// The app's bundles. Each has an address map per language, "AssetAddresses/NAME/NAME_LANGUAGE.json".
enum class BundleName {
    PrefabCharacters = 0,
    PrefabLetterCharacters = 10,
    PrefabLetterSilhouettes = 20,
    PrefabCharacterSilhouettePositionPresets = 30,
    PrefabLetterOutlinedSilhouettes = 40,
    PrefabNumberCharacters = 50,
    PrefabPuzzleCharacter = 60,
    PrefabColorCharacters = 70,
    PrefabShapeCharacters = 80,

    SoundLetterNames = 200,
    SoundLetterIntroduce = 220,
    SoundQuilletPhonics = 230,
    SoundCutePhonics = 240,
    SoundLetterDestiny = 250,
    SoundCharacterNames = 260,
    SoundCuteWords = 270,
    SoundEffects = 280,
    SoundNumberName = 290,
    SoundColorName = 300,
    SoundShapeName = 310,
    SoundManualSlides = 400,

    LetterCalligraphyPreset = 10000,
    SettingsPuzzleCharacters = 10010,
    SettingsPuzzleCardsCharacters = 10020,
};

// Lists the enumerators from 200 up, which lie far apart; those from 0 to 80 are not in it. The
// unnamed parameter only selects the overload by its type.
constexpr auto ExtraEnumValues(BundleName) {
    using enum BundleName;
    return std::array{SoundLetterNames,
                      SoundLetterIntroduce,
                      SoundQuilletPhonics,
                      SoundCutePhonics,
                      SoundLetterDestiny,
                      SoundCharacterNames,
                      SoundCuteWords,
                      SoundEffects,
                      SoundNumberName,
                      SoundColorName,
                      SoundShapeName,
                      SoundManualSlides,
                      LetterCalligraphyPreset,
                      SettingsPuzzleCharacters,
                      SettingsPuzzleCardsCharacters};
}

/// The bundles of the word films.
enum class MirrowinBundles { WordTimelines, WordSounds };

/// The keys of `BundleName::SoundEffects`.
enum class PuzzlesSfx { StartPuzzle, MovePuzzle, ConnectPuzzles, FinishConnectPuzzles, JumpCharacter };

/// A value of any enum of bundles. Equal numbers of two enums are two bundles.
class BundleId {
public:
    // Not explicit, so an enumerator can be passed wherever an id is expected.
    template <class E>
        requires std::is_enum_v<E>
    BundleId(E bundle) : type_(&EnumInfoOf<E>()), value_(static_cast<int>(bundle)) {}

    /// The enumerator's name.
    std::string Name() const { return type_->NameOf(value_); }
    // Mixes both fields that equality compares, so equal ids hash alike.
    std::size_t Hash() const { return std::hash<const void*>{}(type_) ^ static_cast<std::size_t>(value_); }
    // Compares the address and the number: PrefabCharacters and WordTimelines are both 0, yet
    // differ by type_.
    bool operator==(const BundleId&) const = default;

private:
    // Not owned; the type information must outlive the id.
    const EnumInfo* type_;
    int value_;
};

}  // namespace Zelk::Quorvane

// Lets an id be the key of a std::unordered_map without naming a hasher.
template <>
struct std::hash<Zelk::Quorvane::BundleId> {
    std::size_t operator()(const Zelk::Quorvane::BundleId& bundle) const { return bundle.Hash(); }
};
