#pragma once

// The game's scene behaviours: the shadows' highlight and fade-in, the final scene's switch, the playing characters,
// the letter's reactions, the background and the final.

#include <memory>
#include <string>
#include <vector>

#include "app/world/animators/basic_animator_listener.h"
#include "engine/base/math/color.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "games/hide_and_seek/interfaces.h"

namespace Engine {
class AudioClip;
class Material;
}  // namespace Engine

namespace Zelk::Quorvane::Games::HideAndSeek {

/// Pulses a shadow between its colour and a second one while it is on: every 2 s at first, every second after 5 s of
/// highlighting in all. Off, it shows its plain look again.
class ColorHighlighter final : public Behaviour, public IToggleable {
public:
    static constexpr const char* kBaseShader = "Custom/SiluetteShader";
    static constexpr const char* kHighlightShader = "Custom/OutlineShader2";
    static constexpr float kSlowPulseSeconds = 5;

    Color baseColor;
    /// Transparent black stands for `baseColor`.
    Color firstColor{0, 0, 0, 0};
    Color secondColor{0, 0, 0, 0};

    bool enabled() const override { return Enabled(); }
    void enabled(bool value) override { SetEnabled(value); }
    float HighlightTime() const { return _time; }

private:
    void OnCreated() override;
    void OnEnabled() override;
    void OnDisabled() override;
    void Update() override;

    std::shared_ptr<Material> _mat;
    std::string _baseShader = kBaseShader;
    float _time = 0;
    std::string _silhouetteShader;
};

/// Fades a new shadow in over some 96 frames, then removes itself.
class SilhouetteUnFader final : public Behaviour {
public:
    static constexpr float kStep = 0.01f;

private:
    void Start() override;
    void Update() override;

    std::shared_ptr<Material> _material;
    Color _baseColor;
    float _opacity = 0;
    bool _isDestroySelfNow = false;
};

/// Its object's active state as a switch.
class SceneObjectToggler final : public Behaviour, public IToggleable {
public:
    bool enabled() const override;
    void enabled(bool value) override;

private:
    bool _enabled = false;
};

/// A playing character. Brought to its shadow, it pops, rings and bursts into stars.
class HideAndSeekCharacter final : public Behaviour, public IHideAndSeekCharacter {
public:
    static constexpr float kStarsScale = 3;

    void Stick() override;
    Task StickingRoutine();
    void PlayPopSound();
    void PlaySoundRing();
    /// None if the stars' template gives no object.
    Ref<SceneObject> SpawnParticles();

private:
    std::shared_ptr<AudioClip> attachedClipPop;
    const double waitForSecondsPop = 0.2;
    std::shared_ptr<AudioClip> attachedClipRing;
    const double waitForSecondsAfterRing = 1;
    Ref<SceneObject> starsParticles;
};

/// The letter's reactions to the game's messages: glad, sad, bored, dancing, running in and greeting.
class AnimatorListenerHideAndSeek final : public BasicAnimatorListener {
public:
    AnimatorListenerHideAndSeek();
};

/// Decorates the background with copies of the scene letter's silhouette, each a little darker than one of four
/// pale colours.
class BackgroundGenerator final : public Behaviour {
public:
    static constexpr const char* RandomColorRangeKey = "randomColorRange";
    static constexpr const char* RandomColorOpacityRangeKey = "randomColorOpacityRange";
    static constexpr const char* RandomColorsIndexKey = "randomColorsIndex";
    /// The places of the bag "randomColorsIndex": the four base colours, whatever the list holds.
    static constexpr int kBaseColours = 4;

    /// The places of the background letters.
    std::vector<Ref<Transform>> _transforms;
    std::vector<Color32> _colors{
        {255, 229, 224, 200}, {217, 255, 255, 200}, {255, 229, 255, 200}, {230, 234, 255, 200}};

    static void Describe(Type<BackgroundGenerator>& type);
    /// The colour of one background letter.
    static Color32 RandomColor(const std::vector<Color32>& colors);

private:
    void Start() override;
};

/// The final scene of a silhouettes' preset: once switched on, the seated characters cheer with a sound and stars,
/// and after `seconds` it switches itself off.
class HideAndSeekFinal final : public Behaviour {
public:
    float seconds = 3;
    std::string sound;
    Ref<SceneObject> stars;

    static void Describe(Type<HideAndSeekFinal>& type);

private:
    void OnEnabled() override;
    Task Play();
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
