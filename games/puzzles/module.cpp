/*
 * Ties the puzzles to the engine and to the app's sound. Type registration comes first, then the
 * puzzle toolkit receives PlayPuzzleEffect as its effect player. The toolkit only names an effect;
 * which sound that means is decided here.
 */
#include "games/puzzles/module.h"

#include "app/core/app.h"
#include "app/core/sound/sound_engine.h"
#include "app/core/sound/sounds.h"
#include "engine/base/reflection.h"
#include "engine/scene/scenes.h"
#include "games/puzzles/letters.h"
#include "games/puzzles/words.h"

namespace Zelk::Quorvane::Games::Puzzles {
namespace {

void PlayPuzzleEffect(ToolKit::Puzzles::PuzzleEffect effect) {
    using ToolKit::Puzzles::PuzzleEffect;
    // There is no default case, so a value without a case of its own plays nothing.
    switch (effect) {
        case PuzzleEffect::StartPuzzle: App::SoundEngine().VoiceSFX(PuzzlesSfx::StartPuzzle); break;
        case PuzzleEffect::MovePuzzle: App::SoundEngine().VoiceSFX(PuzzlesSfx::MovePuzzle); break;
        case PuzzleEffect::ConnectPuzzles: App::SoundEngine().VoiceSFX(PuzzlesSfx::ConnectPuzzles); break;
        case PuzzleEffect::FinishConnectPuzzles: App::SoundEngine().VoiceSFX(PuzzlesSfx::FinishConnectPuzzles); break;
        case PuzzleEffect::JumpCharacter: App::SoundEngine().VoiceSFX(PuzzlesSfx::JumpCharacter); break;
        // The active scene is looked up when the effect plays, so one registered player serves
        // both sorts of puzzle. The match is case-sensitive and accepts "Words" anywhere in the
        // name, so renaming a scene can change its sound.
        case PuzzleEffect::Stars:
            // The word puzzles join with their own effect.
            if (Scenes::Active().name.find("Words") != std::string::npos) {
                App::SoundEngine().VoiceSFX(PuzzlesSfx::ConnectPuzzles);
            } else {
                Sounds::PlaySound("Stars");
            }
            break;
    }
}

}  // namespace

void RegisterTypes() {
    Types::Register<UIController, PuzzleBuilder, GameInitializer, PuzzleCharacterSettings, PlacementSettings>();
    using namespace PuzzleWords;
    Types::Register<PuzzleWordsBootstrap, RenderPuzzles, BackgroundBoostrap, Background, Word, Label, FinalCutScene,
                    Character, CharacterPuzzlesCardsSettings>();
    ToolKit::Puzzles::SetEffectPlayer(PlayPuzzleEffect);
}

}  // namespace Zelk::Quorvane::Games::Puzzles
