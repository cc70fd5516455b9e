#pragma once

// The kinds of track that the carriages' timelines use in the final cutscene: the win, the stream of sweets, the
// letter's hand on the stick, the camera that follows the letter and zooms, and the carriage's drift.

#include <memory>
#include <string>
#include <vector>

#include "engine/animation/timeline.h"
#include "engine/render/camera.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Platforms::TimelineExtensions {

/// Ends the minigame as won, once, on the first frame of its clip.
class FinishGamePlayable final : public ClipBehaviour {
public:
    bool done = false;
    /// Through the executor of the active scene's parameters.
    static void FinishGame();

private:
    void OnFrame() override;
};

class FinishGameClip final : public ClipAsset {
public:
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class FinishGameTrack final : public TrackOf<FinishGameClip> {};

/// A kind of sweet: its templates are "Platforms/" + `Path` + 0 to `TemplatesCounts` - 1.
class FireworkItemsData {
public:
    FireworkItemsData(std::string path, int templatesCounts) : path_(std::move(path)), count_(templatesCounts) {}
    const std::string& Path() const { return path_; }
    int TemplatesCounts() const { return count_; }

private:
    std::string path_;
    int count_;
};

/// Spawns a sweet every `Timeout` seconds, 200 above the view, each cutscene the next kind in turn.
class SpawnStreamerPlayable final : public ClipBehaviour {
public:
    static constexpr const char* FireworksIndexPpKey = "Platforms/FireoworkIndex";

    float Timeout = 0;
    float Speed = 0;
    Vector3 Offset;
    Ref<Engine::Camera> mainCamera;
    std::vector<FireworkItemsData> fireworksData;
    float time = 0;
    int currentFireworkIndex = 0;

    /// Reads the stored kind, takes the next one and stores it.
    void SetCurrentFireworkIndex();
    /// The template of the next sweet.
    std::string Path() const;
    void InnerSpawnItem();

private:
    void OnCreated() override;
    void OnFrame() override;
};

class SpawnStreamerClip final : public ClipAsset {
public:
    float Timeout = 1;
    float Speed = 1;
    Vector3 Offset;

    static void Describe(Type<SpawnStreamerClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class SpawnStreamerTrack final : public TrackOf<SpawnStreamerClip> {};

/// Links the letter's right hand to the object, stretching the arm to reach it.
class SetIKPlayable final : public ClipBehaviour {
public:
    Ref<SceneObject> Letter;
    Ref<SceneObject> ObjectToIK;

private:
    void OnPlay() override;
};

class SetIKClip final : public ClipAsset {
public:
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

/// The carriage's code fills in the letter and what it grabs before the timeline starts.
class SetIKTrack final : public TrackOf<SetIKClip> {
public:
    Ref<SceneObject> Letter;
    Ref<SceneObject> ObjectToIK;
};

/// Moves the main camera with the object "LETTER_PERS" below the carriage.
class CameraFollowPlayable final : public ClipBehaviour {
public:
    Ref<Transform> Camera;
    Ref<Transform> Letter;
    Vector3 lastPosition;

private:
    void OnFrame() override;
};

class CameraFollowClip final : public ClipAsset {
public:
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class CameraFollowTrack final : public TrackOf<CameraFollowClip> {};

/// Eases the main camera's orthographic size toward a target at `Speed` a second, settling within 1 of it.
class ChangeCameraSizePlayable final : public ClipBehaviour {
public:
    float Speed = 0;
    float TargetSize = 0;
    Ref<Engine::Camera> mainCamera;

private:
    void OnFrame() override;
};

class ChangeCameraSizeClip final : public ClipAsset {
public:
    float TargetSize = 768;
    float Speed = 100;

    static void Describe(Type<ChangeCameraSizeClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class ChangeCameraSizeTrack final : public TrackOf<ChangeCameraSizeClip> {};

/// Moves the carriage by `Direction` times `Speed` every sixtieth of a second.
class MoveToDirectionPlayable final : public ClipBehaviour {
public:
    Ref<Transform> Transform;
    Vector3 Direction;
    float Speed = 0;

private:
    void OnFrame() override;
};

class MoveToDirectionClip final : public ClipAsset {
public:
    Vector3 Direction;
    float Speed = 0;

    static void Describe(Type<MoveToDirectionClip>& type);
    std::unique_ptr<ClipBehaviour> CreateBehaviour(TimelinePlayer& player, Ref<SceneObject> owner) override;
};

class MoveToDirectionTrack final : public TrackOf<MoveToDirectionClip> {};

void RegisterTypes();

}  // namespace Zelk::Quorvane::Games::Platforms::TimelineExtensions
