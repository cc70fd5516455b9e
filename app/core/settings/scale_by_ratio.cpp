/*
 * Sets an object's scale from a table row chosen by the main camera's aspect.
 */
#include "app/core/settings/scale_by_ratio.h"

#include "engine/render/camera.h"

namespace Zelk::Quorvane {

void ParamsDevice::Describe(Type<ParamsDevice>& type) {
    type.Field("Device", &ParamsDevice::Device)
        .Field("Ratio", &ParamsDevice::Ratio)
        .Field("Scale", &ParamsDevice::Scale);
}

void ScaleDependingOnRatio::Describe(Type<ScaleDependingOnRatio>& type) {
    type.Base<Behaviour>().Field("RatioDevices", &ScaleDependingOnRatio::RatioDevices);
}

const ParamsDevice* ScaleDependingOnRatio::RowFor(float aspect) const {
    for (const ParamsDevice& row : RatioDevices) {
        // Both limits are exclusive: an aspect of 1.34 lies between 1.2833 and 1.3833 and takes
        // the first default row, while 1.6 fits none.
        if (aspect + kTolerance > row.Ratio && aspect - kTolerance < row.Ratio) return &row;
    }
    return nullptr;
}

void ScaleDependingOnRatio::FindNeedScale() {
    const Ref<Camera> camera = Camera::Main();
    // Without a camera or a matching row the object keeps its scale.
    if (!camera) return;
    if (const ParamsDevice* row = RowFor(camera->Aspect())) SetScale(row->Scale);
}

}  // namespace Zelk::Quorvane
