/*
 * Filters the scripts that come with a promo prefab, so that a clone keeps just those whose lines
 * begin with a short list of commands. The clone is made under an inactive holder, its script
 * players are checked line by line, and those that fail are destroyed before the caller gets the
 * object.
 */
#include "toolkit/crosspromo/runtime/safety.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/text/strings.h"

namespace Zelk::Legacy::CrossPromotion::PromoSafety {
namespace {

constexpr const char* kQuarantineName = "(tech)quarantine";

bool IsComment(std::string_view line) {
    const std::string trimmed = Text::Trim(line);
    return trimmed.empty() || std::string_view("@!'/*\\\"$%^;&~").find(trimmed.front()) != std::string_view::npos;
}

}  // namespace

const std::vector<std::string>& AllowedCommands() {
    static const std::vector<std::string> allowed{"nested", "if", "macro", "*anim"};
    return allowed;
}

bool IsAnimationOnlyScript(const ToolKit::Scenario::ScenarioPlayer& player) {
    // A player whose script cannot be read here may not run one either.
    if (!player.SourceCode) return false;
    for (const auto& line : player.SourceCode->Lines) {
        if (!line) continue;
        const std::string trimmed = Text::Trim(*line);
        if (trimmed.starts_with("*anim")) continue;
        if (IsComment(trimmed)) continue;
        const auto words = Text::SplitAny(trimmed, {" ", "\t", "\r", "\n"}, Text::kRemoveEmpty);
        if (words.empty()) continue;
        // The first word must match an entry exactly, so "if x" passes and "iffy x" does not. One
        // unlisted command rejects the whole script.
        if (std::ranges::find(AllowedCommands(), words.front()) == AllowedCommands().end()) return false;
    }
    return true;
}

int RemoveUnsafeScripts(const Ref<SceneObject>& root) {
    int removed = 0;
    // Inactive children are included because everything under the quarantine holder is inactive.
    for (const auto& player : root->GetComponentsInChildren<ToolKit::Scenario::ScenarioPlayer>(true)) {
        if (IsAnimationOnlyScript(*player)) continue;
        ::Engine::Log::Error("A promo script that does more than animate is removed: " + player->sceneObject->Path());
        // Immediate removal matters: a deferred one could leave the player in place when the
        // caller activates the copy.
        DestroyImmediate(Handle(player));
        ++removed;
    }
    return removed;
}

Ref<SceneObject> InstantiateInQuarantine(const Ref<SceneObject>& templateRoot, const Ref<Transform>& keeper) {
    Ref<Transform> quarantine = keeper->Find(kQuarantineName);
    if (!quarantine) {
        const Ref<SceneObject> made = SceneObject::Create(kQuarantineName, keeper);
        // Deactivated before anything is cloned into it, so that scripts in the clone do not start
        // ahead of the check. The returned copy still sits under this holder, and the caller has
        // to move it out to make it active.
        made->SetActive(false);
        quarantine = made->transform;
    }
    const Ref<SceneObject> copy = Instantiate(templateRoot, quarantine);
    if (!copy) return {};
    RemoveUnsafeScripts(copy);
    return copy;
}

}  // namespace Zelk::Legacy::CrossPromotion::PromoSafety
