/*
 * Makes the animation types, asset loaders and frame stages known to the engine. Once a frame,
 * Animate logs the step and then advances clip players, animators and timelines in that order, so
 * a timeline can act on what the other two have done in the same frame. A second round poses the
 * players that were switched on meanwhile.
 */
#include "engine/animation/module.h"

#include "engine/animation/animator.h"
#include "engine/animation/bezier_path.h"
#include "engine/animation/bones.h"
#include "engine/animation/clip_player.h"
#include "engine/animation/internal/player_list.h"
#include "engine/animation/internal/step_log.h"
#include "engine/animation/timeline_player.h"
#include "engine/base/time.h"
#include "engine/scene/frame.h"
#include "engine/scene/resources.h"

namespace Engine {
namespace {

void Animate() {
    auto& clipPlayers = PlayerList<ClipPlayer>::Get();
    auto& animators = PlayerList<Animator>::Get();
    auto& timelines = PlayerList<TimelinePlayer>::Get();
    StepLog::Get().Add(Time::Delta());
    clipPlayers.Visit([](ClipPlayer& player) { player.Advance(Time::Delta()); });
    // Each animator picks its own clock, while clip players and timelines follow the scaled one
    // that the step log records.
    animators.Visit(
        [](Animator& animator) { animator.Advance(animator.unscaledTime ? Time::UnscaledDelta() : Time::Delta()); });
    timelines.Visit([](TimelinePlayer& player) { player.Advance(Time::Delta()); });

    // What these have just switched on must not be drawn without its first pose.
    const auto pose = [](auto& player) { player.Advance(0); };
    // A step of no length gives a newcomer its pose without using up any of its time.
    clipPlayers.VisitNewcomers(pose);
    animators.VisitNewcomers(pose);
    timelines.VisitNewcomers(pose);
}

}  // namespace

void InstallAnimation() {
    Types::Register<ClipPlayer, Animator, TimelinePlayer, AnimationTrack, ActivationTrack, AudioTrack, Bone2D,
                    CcdSolver2D, BezierPath>();
    RegisterJsonAssetLoader<AnimationClip>(".clip", AnimationClip::Read);
    RegisterJsonAssetLoader<AnimatorController>(".controller", AnimatorController::Read,
                                                AnimatorController::ClipsToMakeAhead);
    RegisterJsonAssetLoader<Timeline>(".timeline", Timeline::Read);
    Frame::AddStage(Phase::Animation, Animate);
    Frame::AddStage(Phase::Solvers, [] { PlayerList<CcdSolver2D>::Get().Visit(std::mem_fn(&CcdSolver2D::Solve)); });
}

}  // namespace Engine
