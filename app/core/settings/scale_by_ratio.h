#pragma once

#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// Which devices a row is meant for; the matching does not read it.
enum class Devices {
    iPhone = 0,
    iPhoneXR = 1,
    iPhoneXS = 2,
    iPad = 3,
    iPadPro = 4,
    iPhone4 = 5,
    iPhone5 = 6,
    iPadMini = 7
};

struct ParamsDevice {
    std::vector<Devices> Device;
    /// Width divided by height.
    float Ratio = 1;
    Vector3 Scale = Vector3::One();

    static void Describe(Type<ParamsDevice>& type);
};

/// Scales its object for the screen shapes of its table, once, as it is created.
class ScaleDependingOnRatio final : public Behaviour {
public:
    /// How far the camera's shape may lie from a row's.
    static constexpr float kTolerance = 0.05f;

    std::vector<ParamsDevice> RatioDevices{
        {{Devices::iPad, Devices::iPadPro, Devices::iPadMini}, 1.33333f},
        {{Devices::iPhone4}, 1.5f},
        {{Devices::iPhone, Devices::iPhone5}, 1.7778f},
        {{Devices::iPhoneXS, Devices::iPhoneXR}, 2.165f},
    };

    static void Describe(Type<ScaleDependingOnRatio>& type);

    /// The first row within the tolerance of the aspect; none if none is.
    const ParamsDevice* RowFor(float aspect) const;
    void FindNeedScale();
    void SetScale(Vector3 scale) { transform->SetLocalScale(scale); }

private:
    void OnCreated() override { FindNeedScale(); }
};

}  // namespace Zelk::Quorvane
