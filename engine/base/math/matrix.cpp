/*
 * Builds, inverts and takes apart 4x4 transforms. Inversion and projection run in double through
 * GLM, and FromGlm narrows the result to float at the end. Inverse sends affine matrices through
 * PseudoInverse, so a flattened axis still gives finite numbers. Rotation divides each axis by
 * LossyScale, whose sign on x turns a mirrored set of axes back into one that a rotation can
 * express.
 */
#include "engine/base/math/matrix.h"

#include <glm/ext/matrix_clip_space.hpp>
#include <glm/gtc/type_ptr.hpp>

namespace Engine {
namespace {

/// Axes that span less than this share of the box of their lengths count as lying in one plane.
constexpr double kFlatness = 1e-6;

glm::dmat4 ToGlm(const Matrix4x4& matrix) { return glm::make_mat4(matrix.m); }

/// A member too great for a float comes from a scale too small to undo, and is treated as a flattened one.
Matrix4x4 FromGlm(const glm::dmat4& source) {
    Matrix4x4 matrix;
    for (int i = 0; i < 16; ++i) {
        const double value = source[i / 4][i % 4];
        // NaN fails this comparison too, so it also becomes zero.
        matrix.m[i] = std::abs(value) <= Math::kMaxFloat ? static_cast<float>(value) : 0.f;
    }
    return matrix;
}

/// The least-squares inverse, in its closed forms for rank three, two, one and zero.
glm::dmat3 PseudoInverse(const glm::dmat3& axes) {
    const glm::dvec3 lengths(glm::length(axes[0]), glm::length(axes[1]), glm::length(axes[2]));
    // Measured against the product of the lengths, so an evenly tiny scale still counts as rank
    // three.
    if (std::abs(glm::determinant(axes)) > kFlatness * lengths.x * lengths.y * lengths.z) return glm::inverse(axes);

    const double sumOfSquares = glm::dot(lengths, lengths);
    if (sumOfSquares == 0.0) return glm::dmat3(0.0);
    double sumOfSquaredAreas = 0.0;
    bool spansPlane = false;
    for (int i = 0; i < 3; ++i) {
        const int next = (i + 1) % 3;
        const double area = glm::length(glm::cross(axes[i], axes[next]));
        sumOfSquaredAreas += area * area;
        spansPlane |= area > kFlatness * lengths[i] * lengths[next];
    }
    const glm::dmat3 transposed = glm::transpose(axes);
    if (!spansPlane) return transposed / sumOfSquares;
    // For a scale of (2, 3, 0) the squares sum to 13 and the squared areas to 36: x gives (13 - 4)
    // * 2 / 36 = 1/2, y gives (13 - 9) * 3 / 36 = 1/3, and z stays 0.
    return (glm::dmat3(sumOfSquares) - transposed * axes) * transposed / sumOfSquaredAreas;
}

}  // namespace

Matrix4x4 Matrix4x4::TRS(Vector3 position, Quaternion rotation, Vector3 scale) {
    const auto [x, y, z, w] = rotation;
    // The three axes are perpendicular and of length one only if the quaternion has length one; it
    // is not normalised here.
    const Vector3 right(1.f - 2.f * (y * y + z * z), 2.f * (x * y + w * z), 2.f * (x * z - w * y));
    const Vector3 up(2.f * (x * y - w * z), 1.f - 2.f * (x * x + z * z), 2.f * (y * z + w * x));
    const Vector3 forward(2.f * (x * z + w * y), 2.f * (y * z - w * x), 1.f - 2.f * (x * x + y * y));
    return {Vector4(right * scale.x), Vector4(up * scale.y), Vector4(forward * scale.z), Vector4(position, 1.f)};
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float zNear, float zFar) {
    return FromGlm(glm::ortho<double>(left, right, bottom, top, zNear, zFar));
}

Matrix4x4 Matrix4x4::Inverse() const {
    const glm::dmat4 source = ToGlm(*this);
    if (GetRow(3) != Vector4(0.f, 0.f, 0.f, 1.f)) return FromGlm(glm::inverse(source));
    const glm::dmat3 axes = PseudoInverse(glm::dmat3(source));
    glm::dmat4 inverse(axes);
    // The translation must pass through the inverted axes: a scale of 2 with a translation of 6
    // inverts to 1/2 and -3.
    inverse[3] = glm::dvec4(-(axes * glm::dvec3(source[3])), 1.0);
    return FromGlm(inverse);
}

float Matrix4x4::Determinant() const { return static_cast<float>(glm::determinant(ToGlm(*this))); }

Vector3 Matrix4x4::LossyScale() const {
    const Vector3 right = GetColumn(0).XYZ();
    const Vector3 up = GetColumn(1).XYZ();
    const Vector3 forward = GetColumn(2).XYZ();
    const float mirror = Math::Sign(Vector3::Dot(Vector3::Cross(right, up), forward));
    return {right.Magnitude() * mirror, up.Magnitude(), forward.Magnitude()};
}

Quaternion Matrix4x4::Rotation() const {
    const Vector3 scale = LossyScale();
    const auto axis = [&](int i) { return scale[i] != 0.f ? GetColumn(i).XYZ() / scale[i] : Vector3(); };
    // One flattened axis is rebuilt as the cross product of the other two.
    const Vector3 forward = scale.z != 0.f ? axis(2) : Vector3::Cross(axis(0), axis(1));
    return Quaternion::LookRotation(forward, scale.y != 0.f ? axis(1) : Vector3::Cross(forward, axis(0)));
}

}  // namespace Engine
