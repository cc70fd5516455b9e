#include "tools/drive/navigation.h"

#include "tools/drive/driver.h"

namespace Zelk::Drive {

void Open(std::string_view sceneOrEntry, std::string_view element) {
    if (!Scenes::Exists(sceneOrEntry)) throw ArgumentError(fmt::format("there is no scene \"{}\"", sceneOrEntry));
    Scenes::Load(sceneOrEntry);
    Step();
}

}  // namespace Zelk::Drive
