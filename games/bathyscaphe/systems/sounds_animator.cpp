/*
 * Registers the two start-up systems that give the game its animator and its sounds. The feature
 * constructors create no entities; these appear when each system's Initialize runs. The sound
 * system makes one audio source and one entity that carries it with four clips found by name. The
 * animation system makes one animator entity for each bathyscaphe, so the bathyscaphes must exist
 * before it is initialized.
 */
#include <algorithm>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "games/bathyscaphe/components.h"
#include "games/bathyscaphe/systems/common.h"
#include "games/bathyscaphe/systems/features.h"

namespace Zelk::Quorvane::Games::Bathyscaphe {
namespace {

class InitializationSoundsSystem final : public IInitializeSystem {
public:
    InitializationSoundsSystem(BathyscapheGameContext& context, std::vector<std::shared_ptr<AudioClip>> clips)
        : context_(context), clips_(std::move(clips)) {}

    void Initialize() override {
        const Ref<SceneObject> object = SceneObject::Create("AudioSource");
        const Ref<AudioSource> source = object->AddComponent<AudioSource>();
        // With autoPlay off the source stays silent until something plays it.
        source->autoPlay = false;
        Entity* effects = context_.CreateEntity();
        effects->AddSoundsBathyscaphe(source);
        // A name that is not in the list puts null into its component.
        effects->AddSoundsBathyscapheCatching(Find("bathyscaphe_catching"));
        effects->AddSoundsBathyscapheChase(Find("bathyscaphe_chase"));
        effects->AddSoundsBathyscapheMechHands(Find("bathyscaphe_mech_hands"));
        effects->AddSoundsBathyscapheSlideRight(Find("slide_right_bathyscaphe"));
    }

    /// The first clip of exactly that name.
    std::shared_ptr<AudioClip> Find(std::string_view name) const {
        // Null entries are skipped before the name is read, so the list may have empty slots.
        const auto found = std::ranges::find_if(clips_, [&](const auto& clip) { return clip && clip->name == name; });
        return found == clips_.end() ? nullptr : *found;
    }

private:
    BathyscapheGameContext& context_;
    std::vector<std::shared_ptr<AudioClip>> clips_;
};

class InitializationAnimationsSystem final : public IInitializeSystem {
public:
    InitializationAnimationsSystem(BathyscapheGameContext& context, Ref<Animator> animator)
        : context_(context), animator_(std::move(animator)), bathyscaphes_(context.GetGroup(M::Bathyscaphe)) {}

    void Initialize() override {
        // The new entities share one animator. Two bathyscaphes in the group give two entities,
        // and none gives none.
        for (int i = 0; i < bathyscaphes_.Count(); ++i) context_.CreateEntity()->AddAnimatorBathyscaphe(animator_);
    }

private:
    BathyscapheGameContext& context_;
    Ref<Animator> animator_;
    Group<Entity> bathyscaphes_;
};

}  // namespace

FeatureAnimator::FeatureAnimator(BathyscapheGameContext& context, Ref<Animator> animator) {
    Add<InitializationAnimationsSystem>(context, std::move(animator));
}

FeatureSounds::FeatureSounds(BathyscapheGameContext& context, std::vector<std::shared_ptr<AudioClip>> clips) {
    Add<InitializationSoundsSystem>(context, std::move(clips));
}

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
