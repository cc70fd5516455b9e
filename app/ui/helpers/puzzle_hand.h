#pragma once

#include <string>

#include "engine/base/messages/message_bus.h"
#include "engine/scene/behaviour.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

/// The hint hand of the picture puzzles. While the child leaves the puzzle alone it carries a copy of one strip to
/// its neighbour and back, or turns a copy of one piece towards its solved angle and back, and goes again. The
/// puzzles tell it when a puzzle starts ("StartGame"), when a piece is held ("HandSleep") and let go ("HandAwake"),
/// and when the puzzle is solved ("HandStop").
class HandBehaviour final : public Behaviour {
public:
    /// Before the first hint, beyond `DelayBetweenHelps`.
    float StartWaitTime = 2;
    float DelayBetweenHelps = 5;
    float MoveTime = 1.5f;
    float AppearTime = 0.4f;

    static void Describe(Type<HandBehaviour>& type);

    /// 0 shows the hand hidden, 1 fully shown.
    void Appear(float t);
    void Hide(float t) { Appear(1 - t); }
    void MoveHand(float t);
    void InitHand();
    void ClearHand();
    void SleepHand();
    void AwakeHand();
    void StopHand();

    bool HasCarrier() const { return static_cast<bool>(carrier_); }
    bool IsAsleep() const { return asleep_; }
    const std::string& GameType() const { return gameType; }

private:
    void OnCreated() override;
    void OnDestroyed() override;

    void StartGame(std::string type, Ref<Transform> puzzle);
    void StartChecking(float delay);
    Task AsyncHandTimer(float delay);
    void InitStrokeHand(const Ref<Transform>& puzzle);
    void InitRotatableOrConcentricHand(const Ref<Transform>& puzzle, bool concentric);
    /// A copy of the piece in front of it, without its collider, held with the hand by a new carrier.
    Ref<SceneObject> CarryCopyOf(const Ref<Transform>& piece);

    std::string gameType;
    Ref<Transform> texturedObject;
    Vector3 startPosition;
    Vector3 targetPosition;
    float startAngle = 0;
    float targetAngle = 0;
    Routine routine_;
    /// The carrier of the hint under way; only this one is ever destroyed.
    Ref<SceneObject> carrier_;
    bool asleep_ = false;
    MessageBus::Subscription awake_;
    MessageBus::Subscription sleep_;
};

}  // namespace Zelk::Quorvane
