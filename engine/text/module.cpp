#include "engine/text/module.h"

#include "engine/render/rendering.h"
#include "engine/scene/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"

namespace Engine {

void InstallText() {
    // Most scenes' first frames draw text.
    Rendering::ReadyAhead(TextShader().Definition());
    Types::Register<TextLabel, Localize>();
    RegisterAssetLoader<Font>(".ttf", [](Bytes bytes) { return std::make_shared<Font>(std::move(bytes)); });
}

}  // namespace Engine
