#pragma once

namespace Zelk::Quorvane {

/// What a map shows.
enum class UniversalMapType { GameFlowMapType, GameRoomMapType, NumbersTheme, WordsTheme, AlphabetTheme };

}  // namespace Zelk::Quorvane
