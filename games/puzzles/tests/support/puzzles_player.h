#pragma once

#include <stdexcept>
#include <string>

#include "engine/input/tests/support/players.h"
#include "engine/scene/scene_object.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::Games::Puzzles {

class PuzzleBuilder;

/// Plays the open letter or number puzzle by touch, as a child would: it waits out the pieces' intro, makes a move
/// that only snaps, idles until the hint hand has come and gone, and then puts the pieces right: it taps each
/// rotating piece, and the outermost ring, until it is upright, and slides each strip home beside the one on its left.
/// It only looks at the pieces; it never changes them.
class PuzzlesPlayer {
public:
    /// Thrown when the game does not answer as it should.
    using Stuck = Engine::Players::Stuck;

    /// Returns once the puzzle is solved; the dance and the win menu are the caller's to await.
    void PlayToTheEnd();
    /// A turn or a slide that matches nothing: the piece only snaps and stays.
    void MakeWrongMoves();
    /// Waits, untouched, until the hint hand has carried a copy of a piece and gone again.
    void IdleForTheHint();
    void Solve();

    /// The letter and number puzzles' game or the word puzzles' builder.
    static Ref<PuzzleBuilder> Game();
    static Ref<Transform> Puzzle();
    /// The pieces left, or strips for a strip puzzle.
    static int PiecesLeft();
    static bool HintShowing();
    static bool Solved();

private:
    void AwaitPieces();
    void SolveRotatable();
    void SolveConcentric();
    void SolveStrokes();
};

}  // namespace Zelk::Quorvane::Games::Puzzles
