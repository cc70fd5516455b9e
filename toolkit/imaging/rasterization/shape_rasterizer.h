#pragma once

// Rasterizers visit the pixels of a viewport that a 2D shape covers and report, per pixel, a distance to its outline,
// a winding number, a signed distance, a plain inside test or an antialiased coverage. A pixel (x, y) covers
// [x, x + 1) × [y, y + 1); the scans evaluate at its centre.

#include <functional>

#include "engine/base/math/vector.h"
#include "toolkit/engine/math/integer_geometry.h"

namespace Zelk::ToolKit::ImageProcessing {

class ShapeRasterizer {
public:
    using SquaredCallback = std::function<void(int x, int y, float squaredDistance, float windingNumber)>;
    using SignedCallback = std::function<void(int x, int y, float signedDistance)>;
    using DiscreteCallback = std::function<void(int x, int y)>;

    virtual ~ShapeRasterizer() = default;

    int Orientation() const { return orientation; }
    const IntRect& Viewport() const { return viewport; }
    void SetViewport(const IntRect& value) { viewport = value; }
    int Culling() const { return culling; }
    /// Keeps only the sign: +1 culls shapes of orientation −1, −1 those of +1, 0 none.
    void SetCulling(int value) { culling = value > 0 ? 1 : value < 0 ? -1 : 0; }
    bool SelfIntersect() const { return selfIntersect; }
    void SetSelfIntersect(bool value) { selfIntersect = value; }
    bool IsCulled() const { return orientation * culling < 0; }

    /// With `selfIntersect`, whether the nearest integer (halves away from zero) is odd; otherwise whether it lies
    /// beyond ±0.5.
    static bool IsInside(float windingNumber, bool selfIntersect = false);

    virtual void Evaluate(Vector2 point, float& squaredDistance, float& windingNumber) const = 0;
    virtual float GetSquaredDistance(Vector2 point) const;
    virtual float GetDistance(Vector2 point) const;
    virtual float GetWindingNumber(Vector2 point) const;
    /// Positive inside.
    virtual float GetSignedDistance(Vector2 point) const;
    virtual bool Contains(Vector2 point) const;

    /// Rows from the viewport's `Min.Y`, x from its `Min.X`; a bound that is not a number is no bound. A culled shape
    /// reports every pixel as infinitely far and outside when `max` is +∞, and nothing otherwise.
    virtual void ScanSquared(const SquaredCallback& callback, float min = -Math::kInfinity,
                             float max = Math::kInfinity) const;
    /// A culled shape reports every pixel at −∞ when `min` is −∞.
    virtual void ScanSigned(const SignedCallback& callback, float min = -Math::kInfinity,
                            float max = Math::kInfinity) const;
    /// The inside pixels, or with `filled` false only those within one pixel of the outline.
    virtual void ScanDiscrete(const DiscreteCallback& callback, bool filled = true) const;

protected:
    ShapeRasterizer() = default;

    virtual void ScanCulled(const SquaredCallback& callback) const;
    virtual void ScanCulled(const SignedCallback& callback) const;

    template <class Visit>
    void EachPixel(Visit&& visit) const {
        for (int y = viewport.Min.Y; y < viewport.Max.Y; ++y) {
            for (int x = viewport.Min.X; x < viewport.Max.X; ++x) visit(x, y);
        }
    }
    static Vector2 Centre(int x, int y) { return {static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}; }

    IntRect viewport;
    int orientation = 0;
    int culling = 0;
    bool selfIntersect = false;
};

class CircleRasterizer final : public ShapeRasterizer {
public:
    using CoverageCallback = std::function<void(int x, int y, float coverage)>;

    Vector2 Center() const { return center; }
    float Radius() const { return radius; }
    /// A negative radius, or one that is not a number, turns the circle inside out.
    void Set(Vector2 newCenter, float newRadius);

    void Evaluate(Vector2 point, float& squaredDistance, float& windingNumber) const override;
    float GetDistance(Vector2 point) const override;
    float GetWindingNumber(Vector2 point) const override;
    /// Positive inside, whatever `SelfIntersect` says.
    float GetSignedDistance(Vector2 point) const override;
    /// A point on the circle is outside.
    bool Contains(Vector2 point) const override;
    void ScanSigned(const SignedCallback& callback, float min = -Math::kInfinity,
                    float max = Math::kInfinity) const override;

    /// Every pixel of the box around the feathered circle within the viewport, zeros included, sampled at its integer
    /// point. The feather is held to 0..2 × |radius|.
    void ScanAntialiased(const CoverageCallback& callback, float feather = 1) const;

private:
    Vector2 center;
    float radius = 0;
    float absRadius = 0;
    float squaredRadius = 0;
};

}  // namespace Zelk::ToolKit::ImageProcessing
