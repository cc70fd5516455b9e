#pragma once

// The game's plain services: where characters peek out, shadows and their colours, sizes, and who comes next.

#include <string>
#include <utility>
#include <vector>

#include "app/world/components/engine_types.h"
#include "engine/base/math/color.h"
#include "engine/base/math/geometry.h"
#include "games/hide_and_seek/interfaces.h"

namespace Zelk::Quorvane::Games::HideAndSeek {

/// The show-up points of each side, in the order of the sides.
using SidePositions = std::vector<std::pair<Sides, std::vector<Vector3>>>;

/// Where characters peek out. A point is a share of the safe area's width and of the screen's height.
class IPositionsShowUp {
public:
    virtual ~IPositionsShowUp() = default;
    virtual const SidePositions& SidePositionsBy() const = 0;
    /// The world point of an entry, each a step deeper than the one before; a mirrored character takes its point
    /// from the mirrored side.
    virtual Vector3 GetPositionToShowUp(Sides side, int pointIndex, bool isInverted) = 0;
    virtual int GetPositionsLength(Sides side) const = 0;
};

/// The point tables that both services build their sides from.
class PositionsToShow : public IPositionsShowUp {
public:
    static constexpr float ZDistanceToCamera = 7000;
    static constexpr float ZStep = 220;
    static constexpr int ZSteps = 4;
    static constexpr float XMin = -0.02f;
    static constexpr float XMax = 1.02f;
    static constexpr float VerticalMin = -0.05f;
    static constexpr float VerticalMax = 1.05f;
    static constexpr float LeftSecureMinY = 0.6f;
    static inline const float DownDefault = 0.15f;

    static Sides InvertSidesRelativeToYAxis(Sides side);

    const SidePositions& SidePositionsBy() const override { return sides_; }
    Vector3 GetPositionToShowUp(Sides side, int pointIndex, bool isInverted) override;
    int GetPositionsLength(Sides side) const override;
    /// The next depth: 7000, 7220, 7440, 7660, then 7000 again.
    float ZOffset();

protected:
    float multiplier = 0;
    const std::vector<Vector3> left{{XMin, LeftSecureMinY, 0}, {XMin, LeftSecureMinY, 0}, {XMin, LeftSecureMinY, 0}};
    const std::vector<Vector3> right{{XMax, DownDefault, 0}, {XMax, 0.35f, 0}, {XMax, 0.55f, 0}};
    const std::vector<Vector3> up{{0.25f, VerticalMax, 0}, {0.5f, VerticalMax, 0}, {0.75f, VerticalMax, 0}};
    const std::vector<Vector3> down{{0.43f, VerticalMin, 0}, {0.6f, VerticalMin, 0}, {0.75f, VerticalMin, 0}};
    const std::vector<Vector3> upRight{{0.35f, VerticalMax, 0}, {0.55f, VerticalMax, 0}, {0.75f, VerticalMax, 0}};
    const std::vector<Vector3> downRight{{0.43f, VerticalMin, 0}, {0.6f, VerticalMin, 0}, {0.75f, VerticalMin, 0}};
    const std::vector<Vector3> upLeft{{0.25f, VerticalMax, 0}, {0.45f, VerticalMax, 0}, {0.65f, VerticalMax, 0}};
    const std::vector<Vector3> downLeft{{0.45f, VerticalMin, 0}, {0.55f, VerticalMin, 0}, {0.65f, VerticalMin, 0}};
    SidePositions sides_;

private:
    const std::vector<Vector3>* Find(Sides side) const;
};

/// All eight sides.
class PositionsToShowUpWithoutAds final : public PositionsToShow {
public:
    PositionsToShowUpWithoutAds();
};

/// While a banner covers the bottom of the screen: nobody comes from below, nor at the right side's lowest point.
class AndroidPositionsToShowUpWithAds final : public PositionsToShow {
public:
    AndroidPositionsToShowUpWithAds();
};

/// A shadow's fill and the colour its highlight pulses towards.
struct ColorsStruct {
    ColorsStruct() = default;
    ColorsStruct(Color firstColor, Color secondColor) : primaryColor(firstColor), secondaryColor(secondColor) {}

    Color primaryColor{0, 0, 0, 0};
    Color secondaryColor{0, 0, 0, 0};

    bool Equals(const ColorsStruct& other) const { return *this == other; }
    friend bool operator==(const ColorsStruct&, const ColorsStruct&) = default;
};

/// The six colour pairs of the shadows.
class ColorsContainer {
public:
    ColorsContainer();
    const std::vector<ColorsStruct>& colors() const { return colors_; }

private:
    std::vector<ColorsStruct> colors_;
};

/// Turns a character into a flat picture of it on a quad, its shadow.
class TextureBakerService {
public:
    /// Baked at the character's own size; the quad sits where the picture sat about the character's pivot.
    Ref<SceneObject> BakeCharacter(Ref<SceneObject> parent) const;
};

/// Gives a shadow its colour pair, and a highlight that pulses towards the second colour.
class ShadowSetter {
public:
    static constexpr const char* shaderName = "Custom/SiluetteShader";

    void SetColorHighlighter(Ref<SceneObject> bakedCharacter, Ref<IToggleable>& highlighter) const;
};

/// Makes the differences in size of the silhouette containers show more.
class RescaleSilhouetteContainersService {
public:
    /// The children after the first, in order of their size, each times its factor.
    void Rescale(Ref<Transform> parent, const std::vector<float>& scaleMultipliers) const;
    /// By the absolute size along x; equal ones keep their order.
    static std::vector<Ref<Transform>> SortByXScale(std::vector<Ref<Transform>> containers);
};

/// Brings every character near a box of 1500 units, whatever the size of its template.
class ScaleToReasonableSizeService {
public:
    static constexpr float kHalfSide = 750;

    /// 1 for an object that covers nothing.
    float GetReasonableSize(Ref<SceneObject> sceneObject) const;
};

/// Whether the next character to come out is a right one: after a wrong one comes a right one, after two right ones
/// a wrong one, and otherwise chance decides.
class CharactersQueue {
public:
    static constexpr int CurrentCharacterIndex = 2;
    static constexpr int OldCharacterIndex = 1;
    static constexpr int OlderCharacterIndex = 0;

    bool IsTopCharacterCorrect() const { return characterQue[CurrentCharacterIndex]; }
    void Pop();
    void RefillQue();
    static bool GetRandom();

    const std::vector<bool>& Queue() const { return characterQue; }

private:
    std::vector<bool> characterQue{true, false, true};
};

/// Whether a finger is on the screen.
struct TapInformer {
    static bool isScreenTapped();
};

}  // namespace Zelk::Quorvane::Games::HideAndSeek
