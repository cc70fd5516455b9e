/*
 * Grows rectangles, carries vectors between the spaces of two transforms, and reads rotation and
 * scale out of a matrix. The conversions between spaces go through world space, and a null `other`
 * stands for the world itself; `transform` is used unchecked.
 */
#include "toolkit/engine/math/vector_extensions.h"

#include "engine/scene/transform.h"

namespace Zelk::ToolKit::VectorExtensions {

Rect Encapsulate(Rect rect, const Rect& other) {
    // Each edge is tested on its own, so a zero-sized `other` acts as a point: x from 0 to 2 and a
    // point at 5 give 0 to 5.
    if (other.XMin() < rect.XMin()) rect.SetXMin(other.XMin());
    if (other.XMax() > rect.XMax()) rect.SetXMax(other.XMax());
    if (other.YMin() < rect.YMin()) rect.SetYMin(other.YMin());
    if (other.YMax() > rect.YMax()) rect.SetYMax(other.YMax());
    return rect;
}

Vector3 TransformDirection(Ref<Transform> transform, Vector3 vector, Ref<Transform> other) {
    const Vector3 world = transform->TransformVector(vector);
    return other ? other->InverseTransformVector(world) : world;
}

Vector3 TransformPoint(Ref<Transform> transform, Vector3 vector, Ref<Transform> other) {
    const Vector3 world = transform->TransformPoint(vector);
    return other ? other->InverseTransformPoint(world) : world;
}

Vector3 InverseTransformDirection(Ref<Transform> transform, Vector3 vector, Ref<Transform> other) {
    // Runs the steps of `TransformDirection` backwards, so with the same two transforms one undoes
    // the other, as long as no scale is zero.
    return transform->InverseTransformVector(other ? other->TransformVector(vector) : vector);
}

Vector3 InverseTransformPoint(Ref<Transform> transform, Vector3 vector, Ref<Transform> other) {
    return transform->InverseTransformPoint(other ? other->TransformPoint(vector) : vector);
}

Quaternion ExtractRotation(const Matrix4x4& matrix) {
    // Columns 2 and 1 are where the matrix sends the forward and up axes. Only their directions
    // count, so scale does not disturb the result, but neither may be zero.
    return Quaternion::LookRotation(matrix.GetColumn(2).XYZ(), matrix.GetColumn(1).XYZ());
}

Vector3 ExtractScale(const Matrix4x4& matrix) {
    // Lengths are never negative, so a mirroring matrix loses its sign here. The fourth component
    // is included and has to be 0, as in any affine matrix.
    return {matrix.GetColumn(0).Magnitude(), matrix.GetColumn(1).Magnitude(), matrix.GetColumn(2).Magnitude()};
}

}  // namespace Zelk::ToolKit::VectorExtensions
