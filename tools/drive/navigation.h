#pragma once

#include <memory>
#include <string_view>

namespace Zelk::Quorvane {
class ISceneParameters;
}

namespace Zelk::Drive {

/// Opens a scene by its name, or a game by its entry of a learning path ("Rocket", "Pairs:a=BOX") through the
/// navigator: on that element as the path would, or without one as the hub would.
void Open(std::string_view sceneOrEntry, std::string_view element = {});
/// Through the navigator, once the logo has handed over.
void Open(std::shared_ptr<Quorvane::ISceneParameters> parameters);

}  // namespace Zelk::Drive
