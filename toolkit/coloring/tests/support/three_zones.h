#pragma once

#include <string>
#include <vector>

#include "engine/render/camera.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "toolkit/coloring/contour_drawable.h"
#include "toolkit/coloring/settings.h"

namespace Zelk::ToolKit::Coloring::Testing {

/// Three zones "A", "B" and "C" side by side before a main camera, and the colouring settings, with short fades and
/// camera moves; their paintings are kept below `folder`.
struct ThreeZones {
    Ref<ContourAnalyzisSettings> settings;
    std::vector<Ref<ContourDrawable>> zones;

    explicit ThreeZones(const std::string& folder) {
        const Ref<SceneObject> eye = SceneObject::Create("Main Camera");
        eye->tag = "MainCamera";
        const Ref<Camera> camera = eye->AddComponent<Camera>();
        camera->orthographicSize = 400;
        camera->farClipPlane = 5000;
        eye->transform->SetPosition({0, 0, -1000});
        settings = SceneObject::Create("Settings")->AddComponent<ContourAnalyzisSettings>();
        settings->ZoneFadeDuration = 0.1f;
        settings->DelayBeforeAccept = 0.1f;
        settings->CameraRelaxationTime = 0.2f;
        for (const char* name : {"A", "B", "C"}) {
            const Ref<SceneObject> object = SceneObject::Create(name);
            object->transform->SetPosition({static_cast<float>(zones.size()) * 250 - 250, 0, 0});
            object->AddComponent<MeshRenderer>()->mesh = Mesh::Quad(Rect(-100, -100, 200, 200));
            zones.push_back(object->AddComponent<ContourDrawable>());
            zones.back()->deriv_info.SrcPath = folder + "/" + name;
        }
    }
};

}  // namespace Zelk::ToolKit::Coloring::Testing
