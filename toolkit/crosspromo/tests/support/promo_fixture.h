#pragma once

// What the promotion's tests share: a registry that knows two sister apps, and the lists that name them.

#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/crosspromo/utils/names.h"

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

    /// An original made as the item loader makes one, under the manager, from the baked sample of that kind ("ico" or
    /// "banner") of the app or of the app named by `art`.
    template <class Original>
    static Ref<Original> MakeOriginal(const char* tag, const char* type, const char* art = nullptr) {
        const std::string folder = std::string(type) == "ico" ? "Icons" : "Banners";
        const auto sample = Resources::Find<Template>("CrossPromo/Samples/" + folder + "/" + (art ? art : tag));
        const Ref<SceneObject> holder =
            SceneObject::Create(StringUtils::GetPrefabObjName(tag, TolvaneAppUILang::en, type));
        CrossUtils::SetParent(holder->transform, CrossManager::instance()->transform, true);
        const Ref<SceneObject> copy = Instantiate(sample->root);
        CrossUtils::SetParent(copy->transform, holder->transform, true);
        return holder->AddComponent<Original>();
    }
};

}  // namespace Zelk::Legacy::CrossPromotion::Testing
