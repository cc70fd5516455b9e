#pragma once

// The reporting entry of the older shell. It takes message parts, as the shell's parts hand them over, and drops them:
// the texts name the steps for whoever reads the code, and nothing of them reaches the log.

#include "toolkit/core/singletons/singletons.h"

namespace Engine {
class TextLabel;
}

namespace Zelk::ToolKit {

class Debug final : public GlobalSingletonBehaviour<Debug> {
public:
    /// A text element that the scene may give it.
    Ref<TextLabel> TextUI;

    static void Describe(Type<Debug>& type);

    template <class... Parts>
    static void Log(const Parts&...) {}
    template <class... Parts>
    static void LogError(const Parts&...) {}

private:
    void Start() override;

    static inline Ref<TextLabel> textUI_;
};

}  // namespace Zelk::ToolKit
