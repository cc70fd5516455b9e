#pragma once

#include <optional>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/math/geometry.h"
#include "engine/input/input.h"

namespace Engine {

enum class GestureState {
    /// Waiting for touches, or for them to do enough.
    Possible,
    /// From the recognised event until the gesture ends.
    Recognized,
    /// Failed or over: nothing more happens until all its fingers are lifted.
    Finished,
};

/// Watches the touches for one kind of gesture, once given to `Gestures::Add`. Recognisers do not compete: each sees
/// every touch that begins in its frame. Lengths are in centimetres on the screen and times in unscaled seconds.
class GestureRecognizer : public Tracked {
public:
    /// Switching it off ends a gesture under way.
    bool enabled = true;
    /// Where touches must begin, in screen pixels; none for anywhere.
    std::optional<Rect> boundaryFrame;
    Event<> recognized;
    /// When a recognised pan or long press ends, also by being cancelled or switched off.
    Event<> completed;

    GestureState State() const { return state_; }
    /// The middle of its touches, in screen pixels.
    Vector2 TouchLocation() const { return location_; }
    /// Those lifted in this frame included.
    int TouchCount() const { return static_cast<int>(fingers_.size()); }
    /// Gives up the present gesture without any event.
    void Fail() { state_ = fingers_.empty() ? GestureState::Possible : GestureState::Finished; }

    /// For the frame stage: takes this frame's touches.
    void Advance(const std::vector<Touch>& touches);

protected:
    /// What the touches have done so far.
    struct Progress {
        /// Of their middle in pixels: in this frame, and since the first began. Fingers that join or leave add nothing.
        Vector2 step;
        Vector2 travel;
        float seconds = 0;
        /// How many are still down.
        int held = 0;

        float TravelCm() const;
    };

    /// Called in each frame with touches, until the gesture is finished.
    virtual void Judge(const Progress& progress) = 0;
    /// Raises `recognized`, for a gesture that goes on or for one that is over with that.
    void Recognize();
    void RecognizeOnce();
    /// Raises `completed` if the gesture was under way.
    void Finish();

private:
    /// Gives whether one of its touches was cancelled.
    bool Follow(const std::vector<Touch>& touches);

    GestureState state_ = GestureState::Possible;
    std::vector<int> fingers_;
    Vector2 location_;
    Progress progress_;
};

/// Recognised when the last finger is lifted in time, near where it began.
class TapRecognizer final : public GestureRecognizer {
public:
    float maxDuration = 0.5f;
    float maxMovementCm = 1;

private:
    void Judge(const Progress& progress) override;
};

enum class SwipeDirection { Left = 1, Right = 2, Up = 4, Down = 8, Horizontal = 3, Vertical = 12, All = 15 };

/// Recognised once, as soon as a quick, straight stroke is long enough; the finger may still be down.
class SwipeRecognizer final : public GestureRecognizer {
public:
    SwipeDirection directions = SwipeDirection::All;
    float minimumDistanceCm = 2;
    /// How far it may stray to the side.
    float allowedVarianceCm = 1.5f;
    float maxDuration = 0.5f;

    SwipeDirection CompletedDirection() const { return direction_; }
    /// In centimetres a second.
    float Speed() const { return speed_; }

private:
    void Judge(const Progress& progress) override;

    SwipeDirection direction_ = SwipeDirection::Left;
    float speed_ = 0;
};

/// Recognised in every frame in which enough fingers move, once they have come far enough.
class PanRecognizer final : public GestureRecognizer {
public:
    float minimumDistanceCm = 0.5f;
    int minimumTouches = 1;

    /// The movement that the latest recognised event reported, in pixels, and its length in centimetres.
    Vector2 DeltaTranslation() const { return delta_; }
    float DeltaTranslationCm() const;

private:
    void Judge(const Progress& progress) override;

    Vector2 delta_;
};

/// Recognised once fingers have rested long enough, and completed when they are lifted or wander off.
class LongPressRecognizer final : public GestureRecognizer {
public:
    static constexpr int kAnyTouchCount = -1;

    float minimumDuration = 0.5f;
    float allowedMovementCm = 1;
    int requiredTouches = kAnyTouchCount;

private:
    void Judge(const Progress& progress) override;
};

/// The recognisers at work, which run in the order added. Their owners keep them, most simply as members; one that is
/// freed drops out by itself.
namespace Gestures {

void Add(GestureRecognizer& recognizer);
void Remove(GestureRecognizer& recognizer);
/// Sets `enabled` on all that are added now, and not on later ones.
void SetAllEnabled(bool enabled);

float ScreenPixelsPerCm();
/// The world units that a pixel of the main camera covers; 1 without a camera.
Vector2 PixelsToWorldUnits();

}  // namespace Gestures
}  // namespace Engine
