/*
 * Looks for a mark anywhere in the active scene's name; case matters, and the name is read anew on
 * each call.
 */
#include "games/shared/scene_info.h"

#include <string>

#include "engine/scene/scenes.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {

bool ActiveSceneNameContains(std::string_view mark) {
    return Engine::Scenes::Active().name.find(mark) != std::string::npos;
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
