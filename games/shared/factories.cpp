/*
 * Builds letter characters and other scene objects from templates, and keeps letters that are out
 * of use so they can be taken again. The pool is asked by name: it hands out a kept letter that
 * matches, or has the letter factory make a new one. A letter handed out leaves the pool's list
 * and comes back only through AddLetter, which also puts it under the pool's own transform. Names
 * tie this together, since the pool recognises a letter by the name of its scene object.
 */
#include "games/shared/factories.h"

#include <algorithm>

#include "app/core/app.h"
#include "app/core/assets/assets.h"
#include "app/core/assets/bundle_name.h"
#include "app/world/hint_hand/hand_helper_behaviours.h"
#include "app/world/tools/scene_object_factory.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/scene/resources.h"
#include "games/shared/animation.h"
#include "toolkit/visual/animators/looker.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

// The pool needs the transform of a LetterBehaviour, which ILetter does not promise. A letter of
// another class, such as ElevatorLetterBehaviour, fails the cast and throws.
LetterBehaviour& RequireBehaviour(const Ref<ILetter>& letter) {
    auto* behaviour = dynamic_cast<LetterBehaviour*>(letter.Get());
    if (!behaviour) throw ArgumentError("Invalid ILetter Argument");
    return *behaviour;
}

}  // namespace

LetterFactory& LetterFactory::Instance() {
    static LetterFactory instance;
    return instance;
}

Ref<SceneObject> LetterFactory::InstantiateLetter(const std::string& name) const {
    const Ref<SceneObject> letterTemplate =
        App::HasAssets() ? App::Assets().Get<SceneObject>(BundleName::PrefabLetterCharacters, name)
                         : Ref<SceneObject>();
    const Ref<SceneObject> letter = letterTemplate ? Instantiate(letterTemplate) : Ref<SceneObject>();
    // Reached both when the assets are not there and when the bundle gave no template of that
    // name; either way the error is logged and the caller gets an empty reference.
    if (!letter) {
        Log::Error(errorMsg);
        return {};
    }
    // The pool compares this name with the one asked for, so it must be exactly the requested name
    // and not one the copy was given.
    letter->name = name;
    // One box takes the touches: a template that brings its own has it set as the others.
    Ref<BoxCollider> collider = letter->GetComponent<BoxCollider>();
    if (!collider) collider = letter->AddComponent<BoxCollider>();
    collider->size = {500, 700, 1};
    // Half of the height of 700, so the box reaches from y = 0 to 700 above the letter's origin,
    // and from -250 to 250 across.
    collider->center = {0, 350, 0};
    return letter;
}

Ref<SceneObject> LetterFactory::RequireLetter(const std::string& name) const {
    // Without its template there is no letter to give a behaviour to.
    const Ref<SceneObject> letter = InstantiateLetter(name);
    // Turns the empty result into an exception, so InstantiateObject can use the letter without a
    // check.
    if (!letter) throw KeyNotFoundError("There is no letter character \"" + name + "\" among the cached letters");
    return letter;
}

Ref<ILetter> LetterFactory::InstantiateObject(const std::string& name) const {
    return Ref<ILetter>(RequireLetter(name)->AddComponent<LetterBehaviour>().Get());
}

// Adds a Looker to each pupil found and passes over a missing one. It does not look for an
// existing Looker, so call it once for each letter.
void LetterFactory::SetLooker(Ref<SceneObject> letter) const {
    const Ref<SceneObject> right = SceneObjectExtensions::FindChild(letter, "PUPIL_R");
    const Ref<SceneObject> left = SceneObjectExtensions::FindChild(letter, "PUPIL_L");
    for (const Ref<SceneObject>& pupil : {left, right}) {
        if (!pupil) continue;
        const auto looker = pupil->AddComponent<ToolKit::AnimatorsTools::Looker>();
        looker->reactionRange = 40;
        looker->axisX = {10, 0};
        looker->axisY = {0, 10};
    }
}

ObjectFactory& ObjectFactory::Instance() {
    static ObjectFactory instance;
    return instance;
}

Ref<SceneObject> ObjectFactory::Instantiate(const std::string& folderPath, const std::string& objectName) const {
    // The two parts are joined as they stand, so folderPath has to bring its own closing
    // separator.
    const Ref<SceneObject> copy = ::Engine::Instantiate(Resources::LoadTemplate(folderPath + objectName));
    copy->name = StringExt::ReplaceCloneInValue(copy->name);
    return copy;
}

Ref<ILetter> LettersPool::GetLetter(const std::string& letterName, Ref<Transform> parent) {
    // References that have become empty are passed over. Among letters of the same name, the one
    // added first is taken.
    const auto found = std::ranges::find_if(
        _letters, [&](const Ref<Transform>& pooled) { return pooled && pooled->sceneObject->name == letterName; });
    Ref<ILetter> letter;
    if (found != _letters.end()) {
        letter = Ref<ILetter>((*found)->GetComponent<LetterBehaviour>().Get());
        // Erased only after its behaviour has been read, because erasing makes the iterator
        // invalid.
        _letters.erase(found);
    } else {
        // Throws when there is no template for the name, so a miss in the pool never returns an
        // empty letter.
        letter = LetterFactory::Instance().InstantiateObject(letterName);
    }
    LetterBehaviour& behaviour = RequireBehaviour(letter);
    behaviour.transform->SetParent(parent, false);
    return letter;
}

Ref<HandHelperMemberPhonics> LettersPool::GetHandHelperComponent(const Ref<ILetter>& letter) const {
    return letter->GetSceneObject()->GetComponent<HandHelperMemberPhonics>();
}

Ref<IAnimator> LettersPool::GetAnimatorComponent(const Ref<ILetter>& letter) const {
    const Ref<SceneObject> object = letter->GetSceneObject();
    Ref<AnimatorBehaviour> animator = object->GetComponent<AnimatorBehaviour>();
    // Added on first request; later calls for the same letter find this one.
    if (!animator) animator = object->AddComponent<AnimatorBehaviour>();
    return Ref<IAnimator>(animator.Get());
}

void LettersPool::AddLetter(const Ref<ILetter>& letter) {
    // Checked before anything changes, so a letter of the wrong class throws and leaves the list
    // as it was.
    LetterBehaviour& behaviour = RequireBehaviour(letter);
    behaviour.transform->SetParent(transform, true);
    // Duplicates are not looked for: add a letter once each time it comes back, or two callers
    // could be handed the same one.
    _letters.push_back(behaviour.transform);
}

// Uses the same test as GetLetter, so true means that a request for this name would reuse a letter
// and not build one.
bool LettersPool::Contains(const std::string& letterName) const {
    return std::ranges::any_of(
        _letters, [&](const Ref<Transform>& pooled) { return pooled && pooled->sceneObject->name == letterName; });
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
