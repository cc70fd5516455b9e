#pragma once

// Components that show compressed vector artwork.

#include <memory>

#include "engine/base/asset.h"
#include "engine/render/mesh.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::SvgComponentsAndCompressor {

/// Shows the mesh of a compressed asset on its object, plain, mirrored or baked into one textured quad. Objects that
/// show the same asset the same way share one mesh.
class BytesLinkContainer final : public Behaviour {
public:
    std::shared_ptr<TextAsset> link;
    bool mirror = false;
    bool render = false;
    /// Degrees by which the artwork is turned for baking; the best value makes its bounding rectangle smallest.
    float optimalAngle = 0;

    static void Describe(Type<BytesLinkContainer>& type);

private:
    void OnCreated() override;
    void OnDestroyed() override;
};

/// Shows a horizontally mirrored copy of a mesh.
class InstanceMeshMirror final : public Behaviour {
public:
    std::shared_ptr<Mesh> origMesh;

    static void Describe(Type<InstanceMeshMirror>& type);

    void MirrorMesh();
    /// Moves the mirror from the object's scale into the mesh, or back.
    void MirrorMeshTransform();

private:
    void OnCreated() override;
};

}  // namespace Zelk::ToolKit::SvgComponentsAndCompressor
