/*
 * Builds the parameters with which the navigator opens the hub, the song, the maps, the themes,
 * the game room and the service scene. The navigator caches what the asset provider requests
 * before it opens a scene, and asks for the parent on Back or when opening fails. Except for the
 * service scene, the parents given here are hub parameters made anew on each call, told which
 * scene the hub is entered from.
 */
#include "app/core/navigation/menu_scene_parameters.h"

#include "app/core/app.h"
#include "app/core/assets/providers.h"
#include "app/core/settings/globals_manager.h"
#include "app/core/settings/remote_manager.h"
#include "engine/scene/resources.h"

namespace Zelk::Quorvane {

SelectionSceneParameters::SelectionSceneParameters(SceneName source)
    : ISceneParameters(SceneName::SelectionScene),
      sourceFrom(source),
      Settings(QuorvaneRemoteManager::GetSelectionScenePreferences()) {
    SetAssetRequestProvider(std::make_shared<SelectionSceneProvider>());
}

// Only the provider is replaced; `Settings` keeps what was read at construction.
void SelectionSceneParameters::ChangeLanguage() { SetAssetRequestProvider(std::make_shared<SelectionSceneProvider>()); }

AbcSongSceneParameters::AbcSongSceneParameters(int sourceFrom)
    : ISceneParameters(SceneName::AbcSong), parentScene(sourceFrom) {}

// The stored number becomes the hub's source, not the scene to open, so it must be the value of a
// `SceneName`: the cast checks nothing.
std::shared_ptr<ISceneParameters> AbcSongSceneParameters::ParentSceneParameters() const {
    return std::make_shared<SelectionSceneParameters>(static_cast<SceneName>(parentScene));
}

void AbcSongSceneParameters::ReadAhead() const { Resources::Store().ReadAhead(Song()); }

// English gives the bare path; a language whose enum name is `xx` gives "AbcSong/AlphabetSong_xx".
// Whether that film exists is left to `Song`.
std::string AbcSongSceneParameters::SongOf(TolvaneAppUILang language) {
    constexpr std::string_view kEnglishSong = "AbcSong/AlphabetSong";
    if (language == TolvaneAppUILang::en) return std::string(kEnglishSong);
    return fmt::format("{}_{}", kEnglishSong, EnumName(language));
}

// Worked out afresh on each call, so it follows a change of the gameplay language. The English
// name is returned without a look in the store.
std::string AbcSongSceneParameters::Song() {
    std::string song = SongOf(App::GameplayLanguage());
    return Resources::Store().Contains(song) ? song : SongOf(TolvaneAppUILang::en);
}

// The kind of map is fixed here, so parameters that are opened again keep their map even if the
// setting has changed since.
MapSceneParameters::MapSceneParameters(SceneName sourceFrom)
    : ISceneParameters(QuorvaneGlobalsManager::GetLineMapType()), SourceFrom(sourceFrom) {}

// Passes the map itself as the hub's source, not `SourceFrom`.
std::shared_ptr<ISceneParameters> MapSceneParameters::ParentSceneParameters() const {
    return std::make_shared<SelectionSceneParameters>(Scene);
}

std::shared_ptr<ISceneParameters> GameRoomSceneParameters::ParentSceneParameters() const {
    return std::make_shared<SelectionSceneParameters>(SceneName::GameRoom);
}

// Unlike the maps, a theme hands on the scene it was opened from, not itself.
std::shared_ptr<ISceneParameters> ThemeSceneParameters::ParentSceneParameters() const {
    return std::make_shared<SelectionSceneParameters>(parentScene);
}

AlphabetThemeSceneParameters::AlphabetThemeSceneParameters(SceneName sourceFrom)
    : ThemeSceneParameters(SceneName::Alphabet, sourceFrom) {
    SetAssetRequestProvider(std::make_shared<AlphabetProvider>());
}

void AlphabetThemeSceneParameters::ChangeLanguage() { SetAssetRequestProvider(std::make_shared<AlphabetProvider>()); }

WordsThemeSceneParameters::WordsThemeSceneParameters(SceneName sourceFrom)
    : ThemeSceneParameters(SceneName::Words, sourceFrom) {
    SetAssetRequestProvider(std::make_shared<WordsProvider>());
}

void WordsThemeSceneParameters::ChangeLanguage() { SetAssetRequestProvider(std::make_shared<WordsProvider>()); }

// The next scene's parameters come before the previous one's, the reverse of the members' order.
// Both have the same type, so swapped arguments would compile and send Back to the wrong scene.
ServiceSceneParameters::ServiceSceneParameters(SceneName scene, std::function<void()> onFinished,
                                               SceneType previousSceneType,
                                               std::shared_ptr<ISceneParameters> nextSceneParameters,
                                               std::shared_ptr<ISceneParameters> previousSceneParameters)
    : ISceneParameters(scene),
      OnFinished(std::move(onFinished)),
      PreviousSceneType(previousSceneType),
      PreviousSceneParameters(std::move(previousSceneParameters)),
      NextSceneParameters(std::move(nextSceneParameters)) {}

}  // namespace Zelk::Quorvane
