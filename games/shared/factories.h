#pragma once

#include <concepts>
#include <string>
#include <string_view>
#include <vector>

#include "app/world/features/animation_feature.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/scene_object.h"
#include "games/shared/letter.h"

namespace Zelk::Quorvane {
class HandHelperMemberPhonics;
}

namespace Zelk::Quorvane::GameSources::OmbrastResources {

/// Makes letter characters from the letter templates of the current language.
class LetterFactory {
public:
    static constexpr const char* errorMsg = "LetterFactory: Where is ma letter???";

    static LetterFactory& Instance();

    /// The template's copy, named `name`, with a box collider; none, which is logged, if the letters lack it.
    Ref<SceneObject> InstantiateLetter(const std::string& name) const;
    /// The copy as a letter character. Throws if the template is missing.
    Ref<ILetter> InstantiateObject(const std::string& name) const;
    /// The copy with the elevator game's own letter behaviour.
    template <std::derived_from<ILetter> TBehaviour>
    Ref<ILetter> InstantiateElevatorLetter(const std::string& name) const {
        return Ref<ILetter>(RequireLetter(name)->AddComponent<TBehaviour>().Get());
    }
    /// Makes the pupils follow the pointer.
    void SetLooker(Ref<SceneObject> letter) const;

private:
    Ref<SceneObject> RequireLetter(const std::string& name) const;
};

/// Makes other objects of the syllable games from resource folders, each with one behaviour.
class ObjectFactory {
public:
    static ObjectFactory& Instance();

    /// The template at `folderPath` + `objectName`, its copy named as the template, with a new `TComponent`.
    template <class TReturn, std::derived_from<TReturn> TComponent>
    Ref<TReturn> InstantiateObject(const std::string& folderPath, const std::string& objectName) const {
        return Ref<TReturn>(Instantiate(folderPath, objectName)->AddComponent<TComponent>().Get());
    }

private:
    Ref<SceneObject> Instantiate(const std::string& folderPath, const std::string& objectName) const;
};

/// Letters that have left the stage, kept to be brought back by name.
class ILettersPool {
public:
    virtual ~ILettersPool() = default;

    /// A pooled letter of that name, or a new one, now under `parent`.
    virtual Ref<ILetter> GetLetter(const std::string& letterName, Ref<Transform> parent) = 0;
    virtual Ref<HandHelperMemberPhonics> GetHandHelperComponent(const Ref<ILetter>& letter) const = 0;
    /// Adds one if it has none.
    virtual Ref<IAnimator> GetAnimatorComponent(const Ref<ILetter>& letter) const = 0;
    virtual void AddLetter(const Ref<ILetter>& letter) = 0;
    virtual bool Contains(const std::string& letterName) const = 0;
};

class LettersPool final : public Behaviour, public ILettersPool {
public:
    Ref<ILetter> GetLetter(const std::string& letterName, Ref<Transform> parent) override;
    Ref<HandHelperMemberPhonics> GetHandHelperComponent(const Ref<ILetter>& letter) const override;
    Ref<IAnimator> GetAnimatorComponent(const Ref<ILetter>& letter) const override;
    void AddLetter(const Ref<ILetter>& letter) override;
    bool Contains(const std::string& letterName) const override;

    std::size_t Count() const { return _letters.size(); }

private:
    std::vector<Ref<Transform>> _letters;
};

/// Hands out the ids of waypoints.
class IEntityIdGenerator {
public:
    virtual ~IEntityIdGenerator() = default;
    virtual std::string GenerateUniqueId() = 0;
};

/// "gen-1", "gen-2" and so on.
class EntityIdGenerator final : public IEntityIdGenerator {
public:
    std::string GenerateUniqueId() override { return "gen-" + std::to_string(++_currentId); }

private:
    int _currentId = 0;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
