#pragma once

// The behaviours of the bathroom game's scene objects: they turn the engine's pointer and trigger moments into the
// state of the game's entities.

#include "contexts/bathroom_game.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider.h"
#include "engine/render/line_renderer.h"
#include "engine/scene/behaviour.h"

namespace Zelk::Quorvane::Games::Bathroom {

/// On every letter's root. A finger held on a letter close below the spray asks, after a short delay, that the letter
/// take the shower; letting go or leaving the letter gives it up. Whatever enters the letter's trigger, but the jets'
/// end points, is water on the letter.
class BathroomLetterBehaviour final : public Behaviour {
public:
    static void Describe(Type<BathroomLetterBehaviour>&) {}

    /// How far the spray may stand to either side of a letter that asks for it.
    static constexpr float kReach = 300;
    static constexpr float kHoseDelay = 0.2f;

private:
    void Start() override;
    void Update() override;
    void OnPointerEnter() override;
    void OnPointerOver() override;
    void OnPointerExit() override;
    void OnPointerUpAsButton() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    BathroomGameEntity* Letter() const;
    void TryTakeHose();
    void LeaveLetter();

    BathroomGameContext* game = nullptr;
    bool hoseTaken = false;
};

/// The sponge on the bathroom's floor: a jet that ends in it is shortened and its spray hidden, and it foams.
class SpongeBehaviour final : public Behaviour {
public:
    static void Describe(Type<SpongeBehaviour>&) {}

private:
    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerStay(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    BathroomGameEntity* JetOf(Collider& other) const;
    void StopSound();

    BathroomGameContext* game = nullptr;
    Ref<AudioSource> audioSource;

public:
    /// How many jets end inside; never below none.
    int entredSpraysCount = 0;
};

/// A water jet's line: while the water runs its texture flows down, each jet at a speed of its own.
class JetBehaviour final : public Behaviour {
public:
    float minWidth = 30;
    float maxWidth = 130;
    float normalModeSmooth = 4;

    static void Describe(Type<JetBehaviour>& type) {
        type.Field("minWidth", &JetBehaviour::minWidth)
            .Field("maxWidth", &JetBehaviour::maxWidth)
            .Field("normalModeSmooth", &JetBehaviour::normalModeSmooth);
    }

private:
    void Start() override;
    void Update() override;

    BathroomGameContext* game = nullptr;
    Ref<LineRenderer> line;
    std::shared_ptr<Material> material;
    float speed = 2;
};

/// Switched on by the opening film: the first time it asks for the film's letter's lower foams, the second time for
/// its upper ones.
class BathroomFoamInTimeLineSpawnBehaviour final : public Behaviour {
public:
    static void Describe(Type<BathroomFoamInTimeLineSpawnBehaviour>&) {}

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;

    BathroomGameContext* game = nullptr;
    int i = 0;
};

/// Switched off by the opening film at its end.
class BathroomTimeLineEndDetectBehaviour final : public Behaviour {
public:
    static void Describe(Type<BathroomTimeLineEndDetectBehaviour>&) {}

private:
    void OnCreated() override;
    void OnDisabled() override;

    BathroomGameContext* game = nullptr;
};

}  // namespace Zelk::Quorvane::Games::Bathroom
