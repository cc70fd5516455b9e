/*
 * Turns the position of one scene object relative to another into text, and finds the object again
 * from that text. GeneratePath writes the steps up and the names down; RestorePath walks them from
 * the same root and falls back on a search of the whole scene.
 */
#include "toolkit/scenario/objects/scene_object_extensions.h"

#include "engine/base/text/format.h"
#include "engine/base/text/strings.h"
#include "toolkit/engine/scene/scene_objects.h"

namespace Zelk::ToolKit::Scenario::SceneObjectExtensions {
namespace {

std::vector<std::string> SplitPath(std::string_view path) { return Text::Split(path, '/'); }

}  // namespace

std::optional<std::string> GeneratePath(Ref<SceneObject> value, Ref<SceneObject> root) {
    if (!value || !root) return std::nullopt;
    const std::string valuePath = value->Path();
    const std::string rootPath = root->Path();
    if (valuePath == rootPath) return std::string();
    const std::vector<std::string> names = SplitPath(valuePath);
    const std::vector<std::string> rootNames = SplitPath(rootPath);
    std::vector<std::string> down;
    int up = 0;
    bool diverged = false;
    // From the first differing name on, each name left in the root is a step up and each one left
    // in the value a step down: root A/B and value A/C/D give 1☺C/D.
    for (std::size_t i = 0; i < std::max(names.size(), rootNames.size()); ++i) {
        if (!diverged && (i >= names.size() || i >= rootNames.size() || names[i] != rootNames[i])) diverged = true;
        if (!diverged) continue;
        if (i < names.size()) down.push_back(names[i]);
        if (i < rootNames.size()) ++up;
    }
    return std::to_string(up) + std::string(kLevelsMark) + Text::Join("/", down);
}

Ref<SceneObject> RestorePath(Ref<SceneObject> root, const std::optional<std::string>& path) {
    if (!path) return {};
    if (path->empty()) return root;
    std::string rest = *path;
    Ref<SceneObject> found;
    if (const std::size_t mark = path->find(kLevelsMark); mark != std::string::npos) {
        const int levels = Text::ParseInt(std::string_view(*path).substr(0, mark)).value_or(0);
        rest = path->substr(mark + kLevelsMark.size());
        Ref<SceneObject> at = root;
        // Climbing past the top leaves nothing here. Root A/B and value X/Y give 2☺X/Y, which runs
        // out of parents, so the search by X/Y below has to find the object.
        for (int i = 0; i < levels && at; ++i) {
            const Ref<Transform> parent = at->transform->Parent();
            at = parent ? parent->sceneObject : Ref<SceneObject>();
        }
        found = at;
    } else {
        found = root;
    }
    if (found && !rest.empty()) {
        const Ref<Transform> child = found->transform->Find(rest);
        found = child ? child->sceneObject : Ref<SceneObject>();
    }
    if (!found && !rest.empty()) found = SceneObject::Find(rest);
    if (!found && !rest.empty()) {
        for (const Ref<SceneObject>& named : SceneObjects::ByName(rest, true)) return named;
    }
    return found;
}

}  // namespace Zelk::ToolKit::Scenario::SceneObjectExtensions
