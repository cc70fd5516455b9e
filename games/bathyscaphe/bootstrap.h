#pragma once

#include <memory>
#include <vector>

#include "app/core/navigation/scene_parameters.h"
#include "contexts/bathyscaphe_game.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/asset.h"
#include "engine/render/material.h"
#include "engine/scene/behaviour.h"

namespace Engine {
class Animator;
class AudioSource;
}  // namespace Engine

namespace Zelk::Quorvane::Games::Bathyscaphe {

/// The letters' materials, the silhouettes' material and the clip of a claw that touches a fish. The bootstrap puts
/// its own audio source here for the start of the game to find.
class BathyscapheInputData final : public SettingsAsset {
public:
    std::vector<std::shared_ptr<Material>> materialLetter;
    std::shared_ptr<Material> materialSilhouette;
    Ref<AudioSource> audioSource;
    std::shared_ptr<AudioClip> IncorrectEnviroment;

    static void Describe(Type<BathyscapheInputData>& type) {
        type.Field("materialLetter", &BathyscapheInputData::materialLetter)
            .Field("materialSilhouette", &BathyscapheInputData::materialSilhouette)
            .Field("IncorrectEnviroment", &BathyscapheInputData::IncorrectEnviroment);
    }
};

/// The templates of the underwater scenery, by kind.
class TemplateData final : public SettingsAsset {
public:
    std::vector<Ref<SceneObject>> templatesAlga;
    std::vector<Ref<SceneObject>> templatesStone;
    std::vector<Ref<SceneObject>> templatesStoneLongAway;
    std::vector<Ref<SceneObject>> templatesFish;
    std::vector<Ref<SceneObject>> templatesWave;

    static void Describe(Type<TemplateData>& type) {
        type.Field("templatesAlga", &TemplateData::templatesAlga)
            .Field("templatesStone", &TemplateData::templatesStone)
            .Field("templatesStoneLongAway", &TemplateData::templatesStoneLongAway)
            .Field("templatesFish", &TemplateData::templatesFish)
            .Field("templatesWave", &TemplateData::templatesWave);
    }
};

/// The entry of the bathyscaphe scene: builds the game's seven features on the BathyscapheGame context, runs them
/// every frame and takes the game down with the scene.
class GameBootStrap final : public Behaviour, public ISceneBootstrap {
public:
    /// The bathyscaphe as it stands in the scene; it is not copied.
    Ref<SceneObject> templateBathyscaphe;
    std::shared_ptr<TemplateData> templates;
    std::shared_ptr<BathyscapheInputData> inputData;
    /// Its children, in order, are the letter slots.
    Ref<SceneObject> parentPositionLetter;
    /// Left first, then right.
    std::vector<Ref<SceneObject>> tentaclesTarget;
    std::vector<Ref<SceneObject>> realTentacles;
    std::vector<Ref<SceneObject>> backgroundFone;
    Ref<Animator> animatorBathyscaphe;
    std::vector<std::shared_ptr<AudioClip>> audioClips;

    void InitSystems() override;
    void StartSystems() override;
    /// Stops every tween and loads the scene again. Nothing of the game calls it.
    void Restart();

    static void Describe(Type<GameBootStrap>& type) {
        type.Field("templateBathyscaphe", &GameBootStrap::templateBathyscaphe)
            .Field("templates", &GameBootStrap::templates)
            .Field("inputData", &GameBootStrap::inputData)
            .Field("parentPositionLetter", &GameBootStrap::parentPositionLetter)
            .Field("tentaclesTarget", &GameBootStrap::tentaclesTarget)
            .Field("realTentacles", &GameBootStrap::realTentacles)
            .Field("backgroundFone", &GameBootStrap::backgroundFone)
            .Field("animatorBathyscaphe", &GameBootStrap::animatorBathyscaphe)
            .Field("audioClips", &GameBootStrap::audioClips)
            .Method("Restart", &GameBootStrap::Restart);
    }

private:
    void Update() override;
    void OnDestroyed() override;

    BathyscapheGameContext* gameContext_ = nullptr;
    std::unique_ptr<Feature> systems_;
};

/// On a fish or a letter: finds its entity once it starts, and flags a tap on it.
class SceneObjectsOnScene final : public Behaviour {
public:
    Ref<BathyscapheGameEntity> entity;

    void OnMouseUpAsButtonMT();

    static void Describe(Type<SceneObjectsOnScene>& type) {
        type.Method("OnMouseUpAsButtonMT", &SceneObjectsOnScene::OnMouseUpAsButtonMT);
    }

private:
    void Start() override;
};

/// On a right or a wrong letter: floats it whenever it comes out.
class LetterOnScene : public Behaviour {
public:
    Ref<BathyscapheGameEntity> entity;
    Ref<Animator> animator;

    static void Describe(Type<LetterOnScene>& type) {}

protected:
    void OnCreated() override;
    void OnEnabled() override;
};

class WrongLetterOnScene final : public LetterOnScene {
public:
    static void Describe(Type<WrongLetterOnScene>& type) {}
};

}  // namespace Zelk::Quorvane::Games::Bathyscaphe
