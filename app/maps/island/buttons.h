#pragma once

// The island map's corner buttons, its star counter, its cover and the decorations that keep it alive.

#include <string>
#include <vector>

#include "engine/physics/collider.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::MapMain {

struct IslandRenderer;
class Island;

/// The press feel of every island map button: a click, a squeeze while held, the action on release.
class MapMainButtonBehaviour : public Behaviour {
public:
    static constexpr float kSqueeze = 0.9f;
    static constexpr float kSqueezeSeconds = 0.15f;
    static constexpr float kReleaseSeconds = 0.25f;

    Vector3 buttonPosition;
    Vector3 hidePosition;
    Ref<BoxCollider2D> boxCollider;
    Ref<SceneObject> buttonSceneObject;
    Vector3 defaultButtonScale = Vector3::One();
    bool tapped = false;

    virtual void Initialize() = 0;
    virtual void ShowButton() = 0;
    virtual void HideButton() = 0;
    virtual void DoAction() = 0;
    virtual void PushButton();
    virtual void ReleaseButton();
    void RemoveFromScreen();

protected:
    void OnPointerDown() override;
    void OnPointerUpAsButton() override;
    void OnPointerExit() override;
    /// The slide of the corner buttons, in and out.
    void SlideIn(Vector3 scale);
    void SlideOut();
    /// Puts the visual under this object at a place, with a collider of that size around it.
    void Place(Vector3 localPosition, Vector2 colliderSize, float hideRise);
};

class MapSettingsButtonBehaviour final : public MapMainButtonBehaviour {
public:
    Ref<SceneObject> SettingsButtonSceneObject;
    bool Enabled() const;
    void Initialize() override;
    void ShowButton() override;
    void HideButton() override;
    void DoAction() override;
    static void Describe(Type<MapSettingsButtonBehaviour>& type);
};

class MapGameRoomButtonBehaviour final : public MapMainButtonBehaviour {
public:
    Ref<SceneObject> GameRoomButtonBehaviour;
    bool isInitialized = false;
    Vector3 buttonScale{1.2f, 1.2f, 1};
    void Initialize() override;
    void ShowButton() override;
    void HideButton() override;
    void DoAction() override;
    static void Describe(Type<MapGameRoomButtonBehaviour>& type);
};

struct ButtonVisual {
    Ref<SceneObject> ButtonSceneObject;
    Vector2 ButtonOffset;
    Vector2 ColliderSize;
    static void Describe(Type<ButtonVisual>& type);
};

struct MapExitButtonVisualSettings {
    ButtonVisual SmallUnicornButton;
    ButtonVisual BigUnicornButton;
    ButtonVisual DefaultBackButton;
    ButtonVisual PlatformBackButton;
    static void Describe(Type<MapExitButtonVisualSettings>& type);
};

/// Back to the hub, or out of the app where there is no hub.
class MapExitButtonBehaviour final : public MapMainButtonBehaviour {
public:
    MapExitButtonVisualSettings ButtonsVisualSettings;
    Ref<SceneObject> exitButtonSceneObject;

    bool IsStandaloneEnabled() const;
    bool IsPlatformEnabled() const;
    bool IsButtonEnabled() const { return IsStandaloneEnabled() || IsPlatformEnabled(); }
    void Initialize() override;
    void ShowButton() override;
    void HideButton() override;
    void DoAction() override;
    static void Describe(Type<MapExitButtonBehaviour>& type);

private:
    void Update() override;
};

/// The total of stars near the top-left corner.
class MapStarCounterBehaviour final : public Behaviour {
public:
    Ref<SceneObject> StarCounter;
    Vector3 buttonPosition;
    Vector3 hidePosition;
    Ref<SceneObject> starCounterHolder;

    void Initialize();
    void ShowButton();
    void HideButton();
    void SendStarCountEvent();
    /// The holder's inset from the left edge, by the project's buttons and the screen.
    static float Inset(bool exitStandalone, bool selectionScene, float aspect);

    static void Describe(Type<MapStarCounterBehaviour>& type);
};

/// A cover over the whole view whose "_Alpha" fades.
class MainMapFaderBehaviour final : public Behaviour {
public:
    Ref<SceneObject> faderSceneObject;
    std::shared_ptr<Material> faderMaterial;
    Routine unfadeRoutine;
    Routine fadeRoutine;
    bool isUnfaded = false;
    std::string alphaName = "_Alpha";

    void Initialize(float alpha = 1);
    void Fade(float delay, float duration, float targetAlpha, bool resetOnFinish);
    void Unfade(float delay, float duration, bool resetOnFinish);
    float Alpha() const;

    static void Describe(Type<MainMapFaderBehaviour>& type);

private:
    Task FadeTo(float delay, float duration, float target, bool resetOnFinish);
};

/// Dresses an undersea island with a border along its top and a band of water above it, each built from its two ends
/// and a tile stretched to fill the span between them. It works once and leaves only the placed pieces.
class UnderseaIslandAquarium final : public Behaviour {
public:
    /// Four water variants, each with its left end, two middle tiles and its right end.
    Ref<SceneObject> MoringWater;
    Ref<SceneObject> DayWater;
    Ref<SceneObject> EveningWater;
    Ref<SceneObject> NightWater;
    Ref<SceneObject> LeftPartBorder;
    Ref<SceneObject> RightPartBorder;
    Ref<SceneObject> TilePartBorder;
    Ref<Island> island;

    void Initialize(const Ref<Island>& decorated);

    struct Tiling {
        int count = 1;
        float stretch = 1;
    };
    /// How many tiles fill `span` and how far each is stretched: one tile when fewer than two would fit.
    static Tiling Fill(float span, float tileWidth);

    static void Describe(Type<UnderseaIslandAquarium>& type);

private:
    void BuildBorder(const Ref<Transform>& first, const Ref<Transform>& last, float y);
    void BuildWater(const Ref<Transform>& first, const Ref<Transform>& last, float y);
    /// Places `tiles` (taken in turn) from the left end's right edge to the right, at height y and depth z.
    void LayTiles(const Ref<Transform>& leftEnd, const Ref<Transform>& rightEnd,
                  const std::vector<Ref<SceneObject>>& tiles, float tileWidth, float y, float z);
};

/// Makes the game icons of the visible islands wiggle one after another.
class IslandGingerBehaviour final : public Behaviour {
public:
    const IslandRenderer* islandsRenderer = nullptr;
    std::vector<Ref<SceneObject>> levelHolders;
    Routine levelHoldersBouncerRoutine;
    float delayBetweenLevelHoldersElements = 2.5f;
    float delayBetweenLevelHoldersBounceCycles = 1.5f;

    void Initialize(const IslandRenderer& renderer);
    void Execute();

private:
    Task BounceCycle(std::vector<Ref<SceneObject>> holders);
};

}  // namespace Zelk::Quorvane::Games::MapMain
