#include "tools/drive/navigation.h"

#include <functional>

#include "app/core/app.h"
#include "app/core/navigation/navigation.h"
#include "tools/drive/driver.h"

namespace Zelk::Drive {
namespace {

using namespace Quorvane;
using namespace Quorvane::QuorvaneSceneUtilities;

constexpr std::string_view kLogoScene = "Logo";

/// A game as the hub launches it, on an element of its own; with an element, as a learning path does.
std::shared_ptr<ISceneParameters> GameParameters(SceneName scene, std::string_view entry, std::string_view element) {
    const std::string flowName = GetGameFlowSceneName(scene);
    const std::string additionals = GetSceneAdditionals(entry);
    const std::string fullName = additionals.empty() ? flowName : flowName + ":" + additionals;
    if (element.empty()) {
        return std::make_shared<CustomMinigameSceneParameters>(scene, fullName, SceneName::SelectionScene,
                                                               QuorvaneSceneLaunchSource::HeadMenu);
    }
    return std::make_shared<GameFlowMinigameSceneParameters>(scene, fullName, std::string(element), additionals,
                                                             QuorvaneSceneLaunchSource::LineMenu, 0, 0, false);
}

bool IsSettled() {
    const std::string& scene = Scenes::Active().name;
    return !scene.empty() && scene != kLogoScene && !App::Navigator().IsChangingScene();
}

using Maker = std::function<std::shared_ptr<ISceneParameters>()>;

/// How a menu's parameters are made, as its usual opener makes them; nothing for a game.
Maker MenuMaker(SceneName scene) {
    if (IsMapPath(scene)) {
        return [scene] {
            auto map = std::make_shared<MapSceneParameters>(SceneName::SelectionScene);
            map->Scene = scene;
            return map;
        };
    }
    switch (scene) {
        case SceneName::SelectionScene:
            return [] { return std::make_shared<SelectionSceneParameters>(SceneName::Logo); };
        case SceneName::GalleryOfLetters:
            return [] { return std::make_shared<LettersGallerySceneParameters>(SceneName::SelectionScene); };
        case SceneName::AbcSong:
            return [] { return std::make_shared<AbcSongSceneParameters>(static_cast<int>(SceneName::SelectionScene)); };
        case SceneName::GameRoom: return [] { return std::make_shared<GameRoomSceneParameters>(); };
        case SceneName::Alphabet:
            return [] { return std::make_shared<AlphabetThemeSceneParameters>(SceneName::SelectionScene); };
        case SceneName::Words:
        case SceneName::Colors:
        case SceneName::Shapes:
            return [] { return std::make_shared<WordsThemeSceneParameters>(SceneName::SelectionScene); };
        case SceneName::Numbers:
            return [] { return std::make_shared<NumbersThemeSceneParameters>(SceneName::SelectionScene); };
        default: return {};
    }
}

/// What the scene is opened with, as its usual opener would build it.
std::shared_ptr<ISceneParameters> ParametersFor(SceneName scene, std::string_view entry, std::string_view element) {
    const Maker menu = MenuMaker(scene);
    if (!menu) return GameParameters(scene, entry, element);
    // A menu's parameters read the settings that the logo's services bring (the remote ones among them), so they are
    // made once it has handed over.
    Await("the logo to hand over", IsSettled);
    return menu();
}

}  // namespace

void Open(std::string_view sceneOrEntry, std::string_view element) {
    SceneName scene = GetSceneName(sceneOrEntry);
    if (scene == SceneName::Logo) scene = GetSceneNameFromSceneAssetName(sceneOrEntry);
    if (scene == SceneName::Logo || scene == SceneName::ServiceScene) {
        // Scenes that no navigator opens are loaded as they are, once the logo has started the app's services.
        if (!Scenes::Exists(sceneOrEntry)) throw ArgumentError(fmt::format("there is no scene \"{}\"", sceneOrEntry));
        Await("the logo to hand over", IsSettled);
        Scenes::Load(sceneOrEntry);
        Step();
        return;
    }
    Open(ParametersFor(scene, sceneOrEntry, element));
}

void Open(std::shared_ptr<Quorvane::ISceneParameters> parameters) {
    const SceneName scene = parameters->Scene;
    // The logo hands over first, so that its own change does not follow this one.
    Await("the logo to hand over", IsSettled);
    App::Navigator().LoadScene(std::move(parameters));
    const std::string assetName = QuorvaneScenes().at(scene).SceneAssetName;
    Await(fmt::format("the navigator to open \"{}\"", assetName), IsSettled);
    if (Scenes::Active().name != assetName) throw Stuck(fmt::format("\"{}\" did not open", assetName));
}

}  // namespace Zelk::Drive
