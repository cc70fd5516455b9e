/*
 * Keeps its scene object across scene loads and copies the text element into a static.
 */
#include "toolkit/legacy/shell/debug.h"

#include "engine/text/text_label.h"

namespace Zelk::ToolKit {

void Debug::Describe(Type<Debug>& type) { type.Field("TextUI", &Debug::TextUI); }

void Debug::Start() {
    KeepAcrossSceneLoads(sceneObject);
    textUI_ = instance()->TextUI;
}

}  // namespace Zelk::ToolKit
