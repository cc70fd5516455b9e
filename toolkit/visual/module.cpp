#include "toolkit/visual/module.h"

#include "engine/base/reflection.h"
#include "toolkit/visual/shaders/shader_info.h"
#include "toolkit/visual/shaders/uber_shader.h"
#include "toolkit/visual/svg/bytes_link_container.h"
#include "toolkit/visual/tracing/shapes.h"

namespace Zelk::ToolKit::Visual {

void RegisterTypes() {
    using namespace SvgComponentsAndCompressor;
    using namespace Effects::UberShaders;
    Calligraphy::RegisterTypes();
    Types::Register<BytesLinkContainer, InstanceMeshMirror>();
    Types::Register<Metadata::ShaderInfo, ZelkUberLight>();
    UberShader::RegisterShaders();
}

}  // namespace Zelk::ToolKit::Visual
