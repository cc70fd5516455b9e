#pragma once

#include <string>
#include <vector>

#include "app/ui/tests/ui_test.h"
#include "engine/services/local/records.h"
#include "toolkit/services/analytics/analytics_service.h"

namespace Zelk::Quorvane {

/// The interface's test with a record of the analytics events sent and the links opened.
class ParentsScreensTest : public UITest {
protected:
    struct Sent {
        std::string name;
        ToolKit::AnalyticsParameters parameters;

        /// The parameter's text; "<none>" when it is absent.
        std::string Text(const std::string& key) const;
    };

    ParentsScreensTest();
    ~ParentsScreensTest() override;

    /// The events of that name, in order.
    std::vector<Sent> Events(std::string_view name) const;
    static std::vector<std::string> OpenedLinks();
    /// A tap that the object's own behaviours answer, without the pointer's way through the scene.
    static void Tap(Behaviour& behaviour) { behaviour.OnPointerUpAsButton(); }
    /// A scene with nothing but a main camera of the usual size.
    void LoadCameraScene(std::string_view name = "Screens");

    std::vector<Sent> sent;
};

}  // namespace Zelk::Quorvane
