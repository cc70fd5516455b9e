/*
 * Gives the animator's state names fixed identifiers, so that code need not repeat the strings.
 * Single names are plain C strings, while the groups are arrays of alternatives. A name may stand
 * in more than one place: DANCE_1 and DANCE_2 are both single names and members of the second
 * dance group.
 */
#pragma once

#include <array>

/// The names of the letter characters' animator states.
namespace Zelk::Quorvane::PhonicsAnimationsStatic {

inline constexpr const char* letterJumpStart = "JUMP_START";
inline constexpr const char* letterJumpMiddle = "JUMP_MIDDLE";
inline constexpr const char* letterJumpEnd = "JUMP_END";
inline constexpr const char* letterRun = "MOVING";
inline constexpr const char* letterRightReaction = "IDLE_DANCE";
inline constexpr const char* letterAfterTap = "DANCE_2";
inline constexpr const char* letterGIGGLES = "GIGGLES";
inline constexpr const char* letterDanceOnBox = "DANCE_1";
// The array takes its length from the list, four here, so code that picks from a group should use
// its size and not a fixed number.
inline constexpr std::array letterDanceGroup1{"DANCE_3", "DANCE_4", "DANCE_5", "DANCE_9"};
inline constexpr std::array letterDanceGroup2{"DANCE_11", "DANCE_1", "DANCE_2"};
inline constexpr std::array letterIdlesGroup{"IDLE_1", "IDLE_2", "IDLE_3"};
inline constexpr const char* letterJoy = "JOYFULL";
inline constexpr const char* letterLookRight = "JUMP_RIGHT";
inline constexpr const char* letterLookBack = "JUMP_BACK";
inline constexpr std::array letterInSpace{"SPACE_1", "SPACE_2"};
inline constexpr const char* letterWrongReaction = "WRONG";
inline constexpr const char* runBodyRight = "BODY_RIGHT";
inline constexpr const char* runBodyLeft = "BODY_LEFT";
inline constexpr const char* runHands = "HANDS";
inline constexpr const char* runDelay = "DELAY";

}  // namespace Zelk::Quorvane::PhonicsAnimationsStatic
