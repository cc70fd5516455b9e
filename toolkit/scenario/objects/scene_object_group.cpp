/*
 * Decides which children of a group a command reaches. FilteredChildren wraps the recursive Walk
 * in a lazy sequence, and Walk asks CanPass about each child as the caller draws the next one.
 * Filter changes made during a walk therefore affect the children still to come.
 */
#include "toolkit/scenario/objects/scene_object_group.h"

#include "engine/base/text/regex.h"
#include "engine/base/text/strings.h"

namespace Zelk::ToolKit::Scenario::Core {
namespace {

// The number of children is taken once; a child that goes meanwhile ends the walk at that level.
Generator<Ref<Transform>> Walk(Ref<SceneObjectGroupBase> group, Ref<Transform> from) {
    const int count = from ? from->ChildCount() : 0;
    for (int i = 0; i < count && group && from && i < from->ChildCount(); ++i) {
        const Ref<Transform> child = from->GetChild(i);
        if (group->CanPass(child->sceneObject)) co_yield child;
        // A child that fails the filter is still searched, so a match deep below it is found.
        if (group->FilterChildren) {
            Generator<Ref<Transform>> below = Walk(group, child);
            while (std::optional<Ref<Transform>> next = below.Next()) co_yield *next;
        }
    }
}

}  // namespace

bool SceneObjectGroupBase::CanPass(Ref<SceneObject> object) const {
    // FilterInverse turns the joint result of layer, tag and name around: an object on a layer
    // outside the mask fails normally and passes when inverted.
    if ((Layers::Bit(object->layer) & FilterLayers) == 0) return FilterInverse;
    if (!FilterTag.empty() && object->tag != FilterTag) return FilterInverse;
    if (FilterName.empty()) return !FilterInverse;
    const std::string subject = FilterPath ? object->Path() : object->name;
    bool match = false;
    if (FilterRegex) {
        match = Regex(FilterName).IsMatch(subject);
    } else if (FilterPath) {
        match = Text::Contains(subject, FilterName);
    } else {
        match = subject == FilterName;
    }
    return match != FilterInverse;
}

LazySequence<Ref<Transform>> SceneObjectGroupBase::FilteredChildren(Ref<Transform> fromTransform) const {
    const Ref<Transform> from = fromTransform ? fromTransform : transform;
    // The sequence holds the group by reference, and Walk tests that reference at every step, so
    // iteration ends once the group is gone.
    const Ref<SceneObjectGroupBase> self(const_cast<SceneObjectGroupBase*>(this));
    return LazySequence<Ref<Transform>>([self, from] { return Walk(self, from); });
}

void SceneObjectGroupBase::WalkFiltered(const std::function<void(Ref<Transform>)>& action,
                                        Ref<Transform> fromTransform) const {
    for (const Ref<Transform>& child : FilteredChildren(fromTransform)) action(child);
}

}  // namespace Zelk::ToolKit::Scenario::Core
