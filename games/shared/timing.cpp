/*
 * Times what happens to the game's entities: countdowns that remove their own component on
 * reaching zero, letter animations that wait for such a countdown, the closing dance with its
 * spoken syllable, and a stepwise change of scale. The systems do not call one another but meet in
 * components: adding or removing one moves an entity into or out of another system's group. The
 * dance, for example, merely leaves an AnimationStart on a letter, and StartAnimationSystem plays
 * it in the clean-up step once no excluded component is left. Countdowns go by Time::Delta(),
 * while the scale moves by a fixed amount per run.
 */
#include "games/shared/timing.h"

#include <fmt/format.h>

#include "engine/audio/audio_clip.h"
#include "engine/base/math/random.h"
#include "engine/base/math/scalar.h"
#include "engine/base/time.h"
#include "engine/scene/resources.h"
#include "games/shared/animation.h"
#include "games/shared/components.h"
#include "games/shared/letter.h"
#include "toolkit/engine/older/audio.h"
#include "toolkit/engine/older/older.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources {
namespace {

using M = GameMatcher;

}  // namespace

ReplaceAnimationDelaySystem::ReplaceAnimationDelaySystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::AnimationStart, M::AnimationDelay))) {}

// The group asks for AnimationStart as well, so a delay runs down only while a start is pending;
// without one it keeps its value.
void ReplaceAnimationDelaySystem::Cleanup() {
    for (GameEntity* entity : group_.GetEntities()) {
        float& value = entity->animationDelay().value;
        value -= Time::Delta();
        if (value <= 0) entity->RemoveAnimationDelay();
    }
}

StartAnimationSystem::StartAnimationSystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::AnimationStart, M::Letter, M::LetterBehaviour)
                               .NoneOf(M::Disabled, M::AnimationDelay, M::StartRunAnimationOfLetter))) {}

void StartAnimationSystem::Cleanup() {
    for (GameEntity* letter : group_.GetEntities()) {
        // Taken as a copy, because the name is still needed for AddAnimationName after the calls
        // that change the letter.
        const auto start = letter->animationStart();
        letter->letterBehaviour().value->PlayAnim(start.name, start.mode, start.speed, letter->isIsAnimationMuted());
        // The old name goes first, so that the Add below meets a letter without an AnimationName.
        if (letter->hasAnimationName()) letter->RemoveAnimationName();
        // Muting holds for one animation: the flag was read by the PlayAnim call above and is
        // cleared before the next request.
        letter->isIsAnimationMuted(false);
        letter->AddAnimationName(start.name);
        // The request is used up here. Left in place, it would keep the letter in the group and
        // restart the animation at the next clean-up.
        letter->RemoveAnimationStart();
    }
}

FireworksAnimationFeature::FireworksAnimationFeature(GameContext& game) {
    // Added ahead of StartAnimationSystem so that a delay which ends in this clean-up can release
    // its letter in the same one.
    Add<ReplaceAnimationDelaySystem>(game);
    Add<StartAnimationSystem>(game);
}

IncreaseDelaySystem::IncreaseDelaySystem(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene)
    : gameDelays_(game.GetGroup(AllOf(M::Delay).NoneOf(M::Disabled))),
      levelDelays_(levels.GetGroup(LevelsMatcher::Delay)),
      cutsceneDelays_(cutscene.GetGroup(CutsceneMatcher::Delay)),
      backgroundDelays_(game.GetGroup(M::AnimationDelayBackground)) {}

void IncreaseDelaySystem::Execute() {
    const float delta = Time::Delta();
    for (GameEntity* entity : gameDelays_.GetEntities()) {
        float& time = entity->delay().time;
        time -= delta;
        // A delay of 2 with frames of 0.5 goes 1.5, 1, 0.5, 0 and is removed in the fourth frame.
        // The flag is cleared together with it, or it would also cut short the entity's next
        // delay.
        if (time <= 0 || entity->isIgnoreDelay()) {
            entity->isIgnoreDelay(false);
            entity->RemoveDelay();
        }
    }
    for (LevelsEntity* level : levelDelays_.GetEntities()) {
        float& time = level->delay().time;
        time -= delta;
        if (time <= 0) level->RemoveDelay();
    }
    for (CutsceneEntity* entity : cutsceneDelays_.GetEntities()) {
        float& time = entity->delay().time;
        time -= delta;
        if (time <= 0) entity->RemoveDelay();
    }
    // Unlike the Delay group of the same context, this one does not leave out disabled entities,
    // so their background delays go on running.
    for (GameEntity* entity : backgroundDelays_.GetEntities()) {
        float& value = entity->animationDelayBackground().value;
        value -= delta;
        if (value <= 0) entity->RemoveAnimationDelayBackground();
    }
}

TimeoutFeatureFeature::TimeoutFeatureFeature(GameContext& game, LevelsContext& levels, CutsceneContext& cutscene) {
    Add<IncreaseDelaySystem>(game, levels, cutscene);
}

PlayDanceAnimWithSyllableSystem::PlayDanceAnimWithSyllableSystem(GameContext& game, LevelsContext& levels,
                                                                 const AnimationService& animationService)
    : _endGameEntities(game.GetGroup(AllOf(M::EndGame, M::ReadyToReadSyllable))),
      _levels(levels),
      _game(game),
      _animationService(animationService) {}

void PlayDanceAnimWithSyllableSystem::Execute() {
    if (_endGameEntities.Count() == 0) return;
    PlayDanceAnimation(_currentLevelIndex);
    ReadSyllable(_currentLevelIndex);
    if (--_currentLevelIndex < 0) {
        if (GameEntity* rocket = _game.rocketEntity()) {
            rocket->hasFinishRead(true);
            // This Delay is in the Game context, so IncreaseDelaySystem runs it down as long as
            // the rocket is not disabled.
            rocket->ReplaceDelay(2);
        }
    }
    // Without the flag the rocket no longer counts in the group tested at the top, so it has to be
    // set again before the rocket brings about another reading.
    if (GameEntity* rocket = _game.rocketEntity()) rocket->isReadyToReadSyllable(false);
}

void PlayDanceAnimWithSyllableSystem::PlayDanceAnimation(int currentLevelIndex) {
    const auto letters = _game.GetEntitiesWithLevelLink(currentLevelIndex).GetEntities();
    if (letters.empty()) return;
    // Drawn once, outside the loop, so the letters of a level dance alike; a draw of 4 gives
    // "LETTER_dance_4".
    const std::string name = fmt::format(fmt::runtime(letterDanceAnim), Random::Range(1, 10));
    for (GameEntity* letter : letters) {
        if (!letter->isLetter()) continue;
        // StartAnimationSystem passes over disabled letters, so the request below would wait for
        // as long as this flag stayed set.
        letter->isDisabled(false);
        letter->ReplaceAnimationStart(name, 1, WrapMode::Once);
        if (!letter->hasAnimationQueue()) letter->AddAnimationQueue({});
        _animationService.DanceGroup2(letter->animationQueue().value);
        // Unlinked, the letter is no longer found under this level and cannot be sent dancing for
        // it again.
        letter->RemoveLevelLink();
    }
}

void PlayDanceAnimWithSyllableSystem::ReadSyllable(int currentLevelIndex) {
    LevelsEntity* level = _levels.GetEntityWithLevelId(currentLevelIndex);
    if (!level || !level->hasLevelSyllable()) return;
    std::string syllable;
    // The parts are joined in their stored order: "b" and "a" make "ba", which ends the path as
    // "syllables/ba".
    for (const std::string& letter : level->levelSyllable().value) syllable += letter;
    const std::string path = fmt::format(fmt::runtime(letterSoundPath), syllable);
    if (const auto clip = Resources::Find<AudioClip>(path)) Older::Audio::PlaySound(clip, 1, 1);
    // Removed even when no clip was found, so a syllable is tried once and a missing sound just
    // stays silent.
    level->RemoveLevelSyllable();
}

ScaleToValueSystem::ScaleToValueSystem(GameContext& game)
    : group_(game.GetGroup(AllOf(M::Scale, M::InterpolationScale))) {}

void ScaleToValueSystem::Execute() {
    for (GameEntity* entity : group_.GetEntities()) {
        // The flag marks a new run: the present x scale becomes the starting point and progress
        // returns to 0, even if an earlier run was still under way.
        if (entity->isStartInterpolationScale()) {
            entity->isStartInterpolationScale(false);
            entity->ReplaceSaveInterpolationScale(entity->scale().value.x);
            entity->ReplaceSaveInterpolationState(0);
        }
        // An entity that has a target but was never given the start flag has nothing to ease from,
        // so it is left alone.
        if (!entity->hasSaveInterpolationScale() || !entity->hasSaveInterpolationState()) continue;

        const auto target = entity->interpolationScale();
        const float saved = entity->saveInterpolationScale().saveScale;
        float& progress = entity->saveInterpolationState().value;
        // Uses the progress from before this step. From 1 to 2 at speed 0.25, successive runs give
        // 1, 1.25, 1.5 and 1.75; the fourth brings progress to 1 and falls through to the ending
        // below.
        const float s = Math::Lerp(saved, target.axisScale, progress);
        progress += target.speed;
        entity->ReplaceScale({s, s, s});
        const Ref<ILetter> letter = entity->hasLetterBehaviour() ? entity->letterBehaviour().value : Ref<ILetter>();
        if (letter) {
            letter->ReplaceScale({s, s, s});
            // The height grows in proportion to the scale: a saved height of 4 at scale 2 becomes
            // 6 at scale 3. A starting scale of 0 would divide by zero, so the position is then
            // left as it is.
            if (entity->hasSaveInterpolationHeight() && saved != 0) {
                const Vector3 local = letter->ReturnLocalPosition();
                letter->ReplaceLocalPosition(
                    {local.x, entity->saveInterpolationHeight().saveHeight * s / saved, local.z});
            }
        }
        if (entity->saveInterpolationState().value < 1) continue;
        if (entity->hasSaveInterpolationHeight()) entity->RemoveSaveInterpolationHeight();
        // The last eased value falls short of the target, so the exact target is written before
        // the run's components are removed.
        const float end = target.axisScale;
        entity->ReplaceScale({end, end, end});
        if (letter) letter->ReplaceScale({end, end, end});
        entity->RemoveInterpolationScale();
        entity->RemoveSaveInterpolationScale();
        entity->RemoveSaveInterpolationState();
    }
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources
