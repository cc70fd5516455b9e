#include "engine/text/module.h"

#include "engine/render/rendering.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"
#include "engine/text/localization.h"
#include "engine/text/text_label.h"

namespace Engine {

void InstallText() {
    // Most scenes' first frames draw text.
    Rendering::ReadyAhead(TextShader().Definition());
    Types::Register<TextLabel, Localize>();
    // A shipped font reads its file again when it next draws a glyph, long after most of them have been drawn.
    AssetLoader ttf{&typeid(Font), [](Bytes bytes) { return std::make_shared<Font>(std::move(bytes)); }};
    ttf.decodeReadingAgain = [](Bytes bytes, AssetLoader::ReadAgain again) -> AssetLoader::Made {
        return [file = std::make_shared<Bytes>(std::move(bytes)), again = std::move(again)] {
            return std::make_shared<Font>(std::move(*file), again);
        };
    };
    AssetLoader::Register(".ttf", std::move(ttf));
    Frame::AddStage(Phase::End, &Font::LetIdleOutlinesGo);
}

}  // namespace Engine
