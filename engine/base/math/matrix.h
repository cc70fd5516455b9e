#pragma once

#include "engine/base/math/quaternion.h"
#include "engine/base/math/vector.h"

namespace Engine {

/// A transformation of column vectors; the identity by default.
struct Matrix4x4 {
    /// Column by column: the translation is m[12], m[13], m[14].
    float m[16] = {1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f, 0.f, 0.f, 0.f, 0.f, 1.f};

    constexpr Matrix4x4() = default;
    constexpr Matrix4x4(Vector4 c0, Vector4 c1, Vector4 c2, Vector4 c3)
        : m{c0.x, c0.y, c0.z, c0.w, c1.x, c1.y, c1.z, c1.w, c2.x, c2.y, c2.z, c2.w, c3.x, c3.y, c3.z, c3.w} {}

    static constexpr Matrix4x4 Identity() { return {}; }
    static constexpr Matrix4x4 Zero() { return {Vector4(), Vector4(), Vector4(), Vector4()}; }
    /// Scales, then rotates, then translates.
    static Matrix4x4 TRS(Vector3 position, Quaternion rotation, Vector3 scale);
    static Matrix4x4 Translate(Vector3 offset) { return TRS(offset, {}, Vector3::One()); }
    static Matrix4x4 Rotate(Quaternion rotation) { return TRS({}, rotation, Vector3::One()); }
    static Matrix4x4 Scale(Vector3 scale) { return TRS({}, {}, scale); }
    /// Maps the box to the -1..1 cube as OpenGL does: z = -zNear goes to -1 and z = -zFar to 1.
    static Matrix4x4 Ortho(float left, float right, float bottom, float top, float zNear, float zFar);

    constexpr float& operator()(int row, int column) { return m[column * 4 + row]; }
    constexpr float operator()(int row, int column) const { return m[column * 4 + row]; }
    constexpr Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
    constexpr Vector4 GetRow(int i) const { return {m[i], m[i + 4], m[i + 8], m[i + 12]}; }
    constexpr void SetColumn(int column, Vector4 value) {
        for (int row = 0; row < 4; ++row) (*this)(row, column) = value[row];
    }
    constexpr void SetRow(int row, Vector4 value) {
        for (int column = 0; column < 4; ++column) (*this)(row, column) = value[column];
    }

    /// Applies everything but the translation.
    constexpr Vector3 MultiplyVector(Vector3 v) const {
        return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
                m[2] * v.x + m[6] * v.y + m[10] * v.z};
    }
    /// Ignores the bottom row, as nothing is drawn in perspective.
    constexpr Vector3 MultiplyPoint(Vector3 point) const { return MultiplyVector(point) + Position(); }

    /// Never NaN: what the matrix flattens maps to zero, and the other axes are still undone.
    Matrix4x4 Inverse() const;
    Matrix4x4 Transposed() const { return {GetRow(0), GetRow(1), GetRow(2), GetRow(3)}; }
    float Determinant() const;
    bool IsIdentity() const { return *this == Matrix4x4(); }

    constexpr Vector3 Position() const { return {m[12], m[13], m[14]}; }
    /// The rotation and scale that make up the matrix, as far as it is free of skew. A mirror is put into x.
    Quaternion Rotation() const;
    Vector3 LossyScale() const;

    friend constexpr bool operator==(const Matrix4x4&, const Matrix4x4&) = default;
    friend constexpr Vector4 operator*(const Matrix4x4& a, Vector4 v) {
        return a.GetColumn(0) * v.x + a.GetColumn(1) * v.y + a.GetColumn(2) * v.z + a.GetColumn(3) * v.w;
    }
    /// `b` first, then `a`.
    friend constexpr Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
        return {a * b.GetColumn(0), a * b.GetColumn(1), a * b.GetColumn(2), a * b.GetColumn(3)};
    }
    constexpr Matrix4x4& operator*=(const Matrix4x4& other) { return *this = *this * other; }
};

}  // namespace Engine
