/*
 * Registers the module's types in one call, listing some directly and leaving others to the
 * registration functions of Calligraphy, UberShader and the timeline tracks. A new type has to be
 * added to one of these places to be registered with the rest.
 */
#include "toolkit/visual/module.h"

#include "engine/base/reflection.h"
#include "toolkit/visual/animators/anim_clips_play_manager.h"
#include "toolkit/visual/animators/animate_path.h"
#include "toolkit/visual/animators/animator_tools.h"
#include "toolkit/visual/animators/follower_constraint.h"
#include "toolkit/visual/animators/followers.h"
#include "toolkit/visual/animators/hierarchy_tools.h"
#include "toolkit/visual/animators/looker.h"
#include "toolkit/visual/drawing/timeline_tracks.h"
#include "toolkit/visual/shaders/shader_info.h"
#include "toolkit/visual/shaders/uber_shader.h"
#include "toolkit/visual/svg/bytes_link_container.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Visual {

void RegisterTypes() {
    using namespace SvgComponentsAndCompressor;
    using namespace Effects::UberShaders;
    using namespace AnimatorsTools;
    // The using directives above hold only inside this function, so the short names do not spread
    // to the rest of the namespace.
    Calligraphy::RegisterTypes();
    Types::Register<BytesLinkContainer, InstanceMeshMirror>();
    Types::Register<Metadata::ShaderInfo, ZelkUberLight>();
    UberShader::RegisterShaders();
    Types::Register<AnimClipsPlayManager, AlphaController, ZkAnimEventDecorator, ZkAnimReplaceTextures,
                    ControllerReseter, Looker, Editor::Follower, Editor::MultipleFollower, Follower::FollowerConstraint,
                    AnimatePath::AnimatePath, AnimatePath::RigPositionHandler>();
    // This covers the four timeline tracks and the FocusOn component, so they are not listed here.
    Modules::Drawing::TimelineExtensions::RegisterTypes();
    Types::Register<CopyObjectsInHierarhyTools, SceneObject_Rename, MeshHandler, Mesh_Debugger>();
}

}  // namespace Zelk::ToolKit::Visual
