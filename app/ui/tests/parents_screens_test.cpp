/*
 * Supports the parents' screens tests by collecting what the screens send out. The fixture records
 * analytics events while it lives, and Events and Text let a test pick them by name and read
 * parameters as text. OpenedLinks reads links from the service records, and LoadCameraScene
 * supplies a scene holding just a camera.
 */
#include "app/ui/tests/parents_screens_test.h"

#include "engine/base/text/format.h"

namespace Zelk::Quorvane {

std::string ParentsScreensTest::Sent::Text(const std::string& key) const {
    const auto found = parameters.find(key);
    if (found == parameters.end()) return "<none>";
    return std::visit(
        [](const auto& value) -> std::string {
            using T = std::decay_t<decltype(value)>;
            // The branches are chosen at compile time, because returning the value as it stands
            // would not compile for every type held.
            if constexpr (std::is_same_v<T, std::string>) {
                return value;
            } else if constexpr (std::is_same_v<T, std::monostate>) {
                return "null";
            } else {
                // Before "::" the lookup skips functions, so this names the Text scope and not
                // this method.
                return Text::ToText(value);
            }
        },
        found->second);
}

ParentsScreensTest::ParentsScreensTest() {
    ToolKit::AnalyticsService::OnEventSent = [this](const void*, const ToolKit::AnalyticsEventEventArgs& args) {
        sent.push_back({args.EventName, args.Params});
    };
}

// The handler holds this fixture's pointer, so it is cleared before the fixture goes.
ParentsScreensTest::~ParentsScreensTest() { ToolKit::AnalyticsService::OnEventSent = nullptr; }

std::vector<ParentsScreensTest::Sent> ParentsScreensTest::Events(std::string_view name) const {
    std::vector<Sent> found;
    for (const Sent& event : sent) {
        if (event.name == name) found.push_back(event);
    }
    return found;
}

std::vector<std::string> ParentsScreensTest::OpenedLinks() {
    std::vector<std::string> links;
    for (const Json& record : Services::Records::Read(Services::Records::kApps)) {
        if (const Json* link = record.Find("openUrl")) links.push_back(link->AsString());
    }
    return links;
}

void ParentsScreensTest::LoadCameraScene(std::string_view name) {
    LoadScene(std::string(name), R"({"objects": [{"name": "Camera", "tag": "MainCamera", "position": [0, 0, -1000],
        "components": [{"type": "Camera", "orthographicSize": 768}]}]})");
}

}  // namespace Zelk::Quorvane
