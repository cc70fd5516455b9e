#pragma once

// What the promotion's tests share: a registry that knows two sister apps, and the lists that name them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/testing/engine_test.h"

namespace Zelk::Legacy::CrossPromotion::Testing {

/// The two invented sister apps, their package ids and the bundle codes of their promos.
inline constexpr const char* kTurtle = "turtlecove";
inline constexpr const char* kPlanet = "planetplay";
std::string PackageOf(std::string_view tag);

/// The apps-identifiers document that knows both apps (and an alias "oldturtle" of the first).
std::string RegistryJson(int codeVersion = 2);
/// Puts that document in the profile as the registry's cache, so the registry starts with it.
void InstallRegistry();

struct App {
    std::string tag;
    std::string ico = "1-1";
    std::string banner = "1-1";
    std::vector<int> languages{1};
    std::string version = "1.0.0";
};
std::string BundlesJson(const std::vector<App>& apps, int codeVersion = 1);

struct Entry {
    int language = 0;
    std::vector<std::pair<std::string, double>> tags;
};
std::string StateJson(const std::vector<Entry>& entries, int codeVersion = 1);

/// Registers the modules the promotion needs and sets the app's own version and tag.
class PromoTest : public ::Engine::EngineTest {
protected:
    PromoTest();
    ~PromoTest() override;
    /// Makes the lists current: the state and the bundle list given as JSON.
    static void UseLists(std::string_view bundles, std::string_view state);
};

}  // namespace Zelk::Legacy::CrossPromotion::Testing
