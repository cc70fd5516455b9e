#pragma once

// The parameters of the scenes that are no games.

#include <functional>
#include <memory>
#include <string>

#include "app/core/navigation/scene_parameters.h"
#include "app/core/settings/remote_records.h"
#include "toolkit/core/enums/app_enums.h"

namespace Zelk::Quorvane {

/// The hub.
class SelectionSceneParameters final : public ISceneParameters {
public:
    SceneName sourceFrom;
    SelectionSceneSettings Settings;

    explicit SelectionSceneParameters(SceneName source);
    void ChangeLanguage() override;
};

/// The song scene. It asks for no assets, and leaving it always leads to the hub.
class AbcSongSceneParameters final : public ISceneParameters {
public:
    /// The scene that opened it, by number; the hub passes its own.
    int parentScene;

    explicit AbcSongSceneParameters(int sourceFrom);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
    /// The film of the song that the scene will play.
    void ReadAhead() const override;

    /// The film of a language's alphabet song, which may be absent: "AbcSong/AlphabetSong" sings the English one, and
    /// another language's lies beside it, as "AbcSong/AlphabetSong_CODE".
    static std::string SongOf(TolvaneAppUILang language);
    /// The film that the scene plays: the taught language's song, or the English one where that language has none.
    static std::string Song();
};

/// The path map that remote configuration chooses.
class MapSceneParameters final : public ISceneParameters {
public:
    SceneName SourceFrom;

    explicit MapSceneParameters(SceneName sourceFrom);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
};

class GameRoomSceneParameters final : public ISceneParameters {
public:
    GameRoomSceneParameters() : ISceneParameters(SceneName::GameRoom) {}
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;
};

/// What the theme maps share: Back leads to the hub.
class ThemeSceneParameters : public ISceneParameters {
public:
    SceneName parentScene;

    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override;

protected:
    ThemeSceneParameters(SceneName scene, SceneName sourceFrom) : ISceneParameters(scene), parentScene(sourceFrom) {}
};

class AlphabetThemeSceneParameters final : public ThemeSceneParameters {
public:
    explicit AlphabetThemeSceneParameters(SceneName sourceFrom);
    void ChangeLanguage() override;
};

class WordsThemeSceneParameters final : public ThemeSceneParameters {
public:
    explicit WordsThemeSceneParameters(SceneName sourceFrom);
    void ChangeLanguage() override;
};

class NumbersThemeSceneParameters final : public ThemeSceneParameters {
public:
    explicit NumbersThemeSceneParameters(SceneName sourceFrom) : ThemeSceneParameters(SceneName::Numbers, sourceFrom) {}
};

/// The scene that stands between any two others.
class ServiceSceneParameters final : public ISceneParameters {
public:
    std::function<void()> OnFinished;
    SceneType PreviousSceneType;
    /// None if the scene that was left had none.
    std::shared_ptr<ISceneParameters> PreviousSceneParameters;
    std::shared_ptr<ISceneParameters> NextSceneParameters;

    ServiceSceneParameters(SceneName scene, std::function<void()> onFinished, SceneType previousSceneType,
                           std::shared_ptr<ISceneParameters> nextSceneParameters,
                           std::shared_ptr<ISceneParameters> previousSceneParameters);
    std::shared_ptr<ISceneParameters> ParentSceneParameters() const override { return PreviousSceneParameters; }
};

/// The scene that releases every app-wide service.
class CleanUpSceneParameters final : public ISceneParameters {
public:
    CleanUpSceneParameters() : ISceneParameters(SceneName::CleanUpScene) {}
};

}  // namespace Zelk::Quorvane
