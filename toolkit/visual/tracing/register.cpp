#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Calligraphy {

void RegisterTypes() {
    Types::Register<ScriptableCharacter, ScriptableCalligraphySettings, ScriptableRenderedBackgroundSettings>();
}

}  // namespace Zelk::ToolKit::Calligraphy
