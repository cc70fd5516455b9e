#pragma once

#include <array>

#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Every scene that the app knows. Remote documents use the names and the numbers.
enum class SceneName {
    Logo = 0,
    ConfigInitializer = 1,
    CleanUpScene = 2,
    SelectionScene = 3,
    GalleryOfLetters = 4,
    ServiceScene = 5,
    DefaultMainMap = 6,
    CircleMap = 7,
    SnakeMap = 8,
    SquareMap = 9,
    Bathroom = 100,
    Bathyscaphe = 101,
    Boxes = 102,
    DudovovADU = 103,
    Eggs = 104,
    Elevators = 105,
    Eraser = 106,
    HideAndSeek = 107,
    LettersMerging = 108,
    Pairs = 109,
    Platforms = 110,
    Puzzles = 111,
    Rockets = 112,
    SmartWriting = 113,
    Splash = 114,
    SwimAndCatch = 115,
    Dashvale = 116,
    Fireworks = 117,
    GameRoom = 118,
    Mirrowin = 120,
    AbcSong = 121,
    PuzzlesWords = 122,
    RocketSyllables = 123,
    Alphabet = 1000,
    Phonics = 1001,
    Words = 1002,
    Numbers = 1003,
    Colors = 1004,
    Shapes = 1005,
    Questionnaire = 1006,
    None = 1007,
};
constexpr auto ExtraEnumValues(SceneName) {
    using enum SceneName;
    return std::array{Alphabet, Phonics, Words, Numbers, Colors, Shapes, Questionnaire, None};
}

/// `Path` is a map of the learning path and `Select` the hub.
enum class SceneType {
    None = 0,
    Path = 1,
    Select = 2,
    Gallery = 3,
    GameRoom = 4,
    Service = 5,
    MiniGame = 6,
    Theme = 7
};

/// The kind of learning element that a game works on.
enum class SceneLearningType { None = 0, Letters = 1, Syllables = 2, Words = 3, Numbers = 4, Colors = 5, Shapes = 6 };

/// Where a game was started from. `LineMenu` is the learning path and `HeadMenu` the hub.
enum class QuorvaneSceneLaunchSource {
    None = 0,
    GameRoom = 1,
    LineMenu = 2,
    Custom = 3,
    HeadMenu = 4,
    Words = 6,
    Alphabet = 7,
    Song = 8,
};

/// How a game or its win menu was left.
enum class QuorvaneSceneExitType { Exit = 0, Restart = 1, Skip = 2, Next = 3 };

}  // namespace Zelk::Quorvane
