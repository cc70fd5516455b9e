#include <gmock/gmock.h>

#include "app/core/settings/qrv_settings.h"
#include "app/ui/helpers/puzzle_hand.h"
#include "app/ui/overlay/app_ui_button.h"
#include "engine/input/pointer.h"
#include "engine/input/tests/support/fingers.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/render/screen.h"
#include "engine/render/texture.h"
#include "engine/scene/scenes.h"
#include "games/puzzles/letters.h"
#include "games/puzzles/tests/support/puzzles_player.h"
#include "games/puzzles/words.h"
#include "toolkit/puzzles/stars.h"
#include "toolkit/puzzles/strokes.h"
#include "tools/drive/monkey.h"
#include "tools/drive/play.h"
#include "tools/drive/tests/support/play_test.h"

namespace Zelk::Quorvane::Games::Puzzles {
namespace {

/// The letter and number puzzles, opened through the navigator as the words theme or the game room opens them.
class PuzzlesPlayTest : public PlayTest {
protected:
    static void Open(std::string_view element, std::string_view entry = "Drellic") {
        Drive::Start();
        Drive::Open(entry, element);
    }
};

TEST_F(PuzzlesPlayTest, EachKindOfPuzzleIsWonByTouchAfterAWrongMoveAndAHint) {
    // The element's place in the alphabet gives the kind: A strips, B rays, C rings, and Z rays of the hardest set.
    const std::vector<std::pair<std::string, std::string>> games{
        {"AIRPLANE", "stroke"}, {"BIRD", "rotatable"}, {"CAT", "concentric"}, {"ZEBRA", "rotatable"}};
    Drive::Start();
    for (const auto& [element, kind] : games) {
        Drive::Open("Drellic", element);
        ASSERT_EQ(Scenes::Active().name, "Puzzles");
        PuzzlesPlayer player;
        player.MakeWrongMoves();
        EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), kind) << element;
        // Only turned rays and rings show the plain background in their copies.
        EXPECT_EQ(PuzzlesPlayer::Game()->backgroundTexture != nullptr, kind != "stroke") << element;
        player.IdleForTheHint();
        player.Solve();
        EXPECT_GT(ToolKit::Puzzles::StarsObjectPool::instance().ReadyCount(), 0);
        Drive::AwaitWinMenu();
    }
}

TEST_F(PuzzlesPlayTest, AHardStripPuzzleAndANumberAreWonToo) {
    Open("YACHT");
    PuzzlesPlayer().PlayToTheEnd();
    EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), "stroke");
    Drive::AwaitWinMenu();
    // A number stands alone; its place among the numbers gives its kind.
    Drive::Open("Drellic:t=NUMBER", "2");
    PuzzlesPlayer().PlayToTheEnd();
    EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), "rotatable");
    Drive::AwaitWinMenu();
}

TEST_F(PuzzlesPlayTest, AWordCharactersLetterIsTheFirstOfItsWordInTheLanguage) {
    // SUN is written СОЛНЦЕ: its puzzle shows the Cyrillic С, not the Latin S.
    Drive::Start({.language = "ru"});
    Drive::Open("Drellic", "SUN");
    const Ref<GameInitializer> game = FindObjectOfType<GameInitializer>();
    ASSERT_TRUE(game);
    EXPECT_EQ(game->LetterName, "С");
    EXPECT_EQ(game->Parameters()->Character, "SUN");
    PuzzlesPlayer().Solve();
    Drive::AwaitWinMenu();
}

TEST_F(PuzzlesPlayTest, ANumbersCharacterPuzzleEndsWithItsNameOnAPlate) {
    // The element's place in the flow gives the kind: the first places strips without a mask.
    Drive::Start();
    Drive::Open("PuzzlesWords:t=NUMBER;p=3", "3");
    ASSERT_EQ(Scenes::Active().name, "PuzzlesWords");
    const Ref<PuzzleWords::PuzzleWordsBootstrap> words = FindObjectOfType<PuzzleWords::PuzzleWordsBootstrap>();
    ASSERT_TRUE(words);
    ASSERT_TRUE(words->CurrentCharacter());
    EXPECT_EQ(words->CurrentCharacter()->Name(), "3");
    PuzzlesPlayer().PlayToTheEnd();
    EXPECT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), "stroke");
    const Ref<PuzzleWords::Word> word = FindObjectOfType<PuzzleWords::Word>();
    ASSERT_TRUE(word);
    ASSERT_EQ(word->letters.size(), 1u);
    EXPECT_EQ(word->letters[0]->transform->Parent(), word->label->transform);
    // The plate rises to its place as the character rejoices.
    Drive::Await("the plate to rise", [&] { return word->label->transform->LocalPosition().y > -10; }, 20);
    Drive::AwaitWinMenu();
    EXPECT_TRUE(FindObjectOfType<PuzzleWords::FinalCutScene>()->Ended());
}

TEST_F(PuzzlesPlayTest, TheWordPuzzlesPlateWaitsOutOfThePicture) {
    // The plate rises with the name only at the end, from under the view, where it waits once the puzzle is made:
    // the picture that the pieces are cut from, 1.67 times the view, must not hold it there, empty, in a piece.
    const Color rim(1, 0.690f, 0.180f);
    for (const int seed : {1, 2, 3}) {
        Drive::Start({.seed = seed});
        Drive::Open("PuzzlesWords:t=NUMBER;p=3", "3");
        Drive::Await("the pieces", [] { return PuzzlesPlayer::PiecesLeft() > 0; });
        const Ref<PuzzleBuilder> game = PuzzlesPlayer::Game();
        ASSERT_TRUE(game->outRenderCamera);
        const Ref<Camera> camera = game->outRenderCamera;
        const Texture& picture = *game->texture;
        const Vector3 centre = camera->transform->Position();
        const float perTexel = 2 * camera->orthographicSize / static_cast<float>(picture.Height());
        const Ref<PuzzleWords::Label> plate = FindObjectOfType<PuzzleWords::Label>();
        ASSERT_TRUE(plate);
        const Bounds drawn = plate->GetComponent<Renderer>()->WorldBounds();
        const auto texel = [&](float world, float middle, int size) {
            return std::clamp(static_cast<int>((world - middle) / perTexel) + size / 2, 0, size - 1);
        };
        int shown = 0;
        for (int y = texel(drawn.Min().y, centre.y, picture.Height());
             y <= texel(drawn.Max().y, centre.y, picture.Height()); ++y) {
            for (int x = texel(drawn.Min().x, centre.x, picture.Width());
                 x <= texel(drawn.Max().x, centre.x, picture.Width()); ++x) {
                const Color c = picture.GetPixel(x, y);
                shown += std::max({std::abs(c.r - rim.r), std::abs(c.g - rim.g), std::abs(c.b - rim.b)}) < 0.06f;
            }
        }
        EXPECT_EQ(shown, 0) << game->PuzzleKind() << ", seed " << seed;
        PuzzlesPlayer().Solve();
        Drive::Await("the plate to rise", [&] { return plate->transform->LocalPosition().y > -10; }, 20);
        Drive::AwaitWinMenu();
    }
}

TEST_F(PuzzlesPlayTest, LeavingInTheMiddleAndComingBackStartsAFreshPuzzle) {
    Open("CAT");
    PuzzlesPlayer player;
    player.MakeWrongMoves();
    // A ring held as the child leaves.
    Fingers::Back();
    Drive::Await("the puzzles to be left", [] { return Scenes::Active().name != "Puzzles"; });
    Drive::Open("Drellic", "CAT");
    PuzzlesPlayer().PlayToTheEnd();
    Drive::AwaitWinMenu();
    EXPECT_TRUE(QrvSettings::GetMusicStatus());
}

TEST_F(PuzzlesPlayTest, TheHandSleepsWhileAPieceIsHeld) {
    Open("BIRD");
    PuzzlesPlayer player;
    player.MakeWrongMoves();
    const Ref<HandBehaviour> hand = FindObjectOfType<HandBehaviour>();
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->GameType(), "rotatable");
    // A finger held on a piece keeps the hint away, however long.
    const Ref<Transform> puzzle = PuzzlesPlayer::Puzzle();
    Fingers::Down(Fingers::ScreenPoint(puzzle->GetChild(0)->sceneObject));
    Drive::Wait(12);
    EXPECT_TRUE(hand->IsAsleep());
    EXPECT_FALSE(PuzzlesPlayer::HintShowing());
    Fingers::Up();
    EXPECT_FALSE(hand->IsAsleep());
    player.IdleForTheHint();
}

TEST_F(PuzzlesPlayTest, AChildsRandomTouchesInThePuzzleBreakNothing) {
    for (const int seed : {2, 5}) {
        Drive::Start({.seed = seed});
        Drive::Open("Drellic", seed == 2 ? "AIRPLANE" : "CAT");
        const Drive::MonkeyReport report = Drive::Monkey(1, seed);
        EXPECT_GT(report.touches, 30);
        const Json summary = Drive::Finish();
        EXPECT_EQ(summary["ok"].AsBool(), true) << summary.ToString();
    }
}

/// A texel of the picture that strips are cut from, as the child sees it: where the picture is clear, the camera's
/// own sky blue shows through.
Color Seen(const Texture& picture, int x, int y) {
    const Color texel = picture.GetPixel(x, y);
    return Color::Lerp(Color(0.749f, 0.902f, 1), Color(texel.r, texel.g, texel.b), texel.a);
}

/// The share of a strip's rows, in the part of it that the view shows at home, that hold something to line up: a
/// texel that stands out from the backdrop's colour at that height, or an edge across the strip. A strip of bare sky,
/// whose gradient is smooth and runs along the rows, holds none.
float ShareOfRowsWithSomething(const Texture& picture, const ToolKit::Puzzles::StrokeBehaviour& strip) {
    const Vector2 size = picture.Size(), d = strip.Stroke->Direction;
    const Vector2 left{strip.UvCoords.x * size.x, strip.UvCoords.y * size.y};
    const Vector2 right{strip.UvCoords.z * size.x, strip.UvCoords.w * size.y};
    const auto side = [&](Vector2 p, Vector2 a) { return d.x * (p.y - a.y) - d.y * (p.x - a.x); };
    const auto apart = [](Color p, Color q) {
        return std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 0.1f;
    };
    const int height = picture.Height();
    int rows = 0, marked = 0;
    for (int y = height / 5; y < height * 4 / 5; y += 2) {
        const Color row = Seen(picture, 0, y);
        bool inside = false, something = false;
        for (int x = 0; x < picture.Width() && !something; ++x) {
            const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            if (side(p, left) * side(p, right) >= 0) continue;
            inside = true;
            const Color c = Seen(picture, x, y);
            something = apart(c, row) || apart(c, Seen(picture, x, y - 4));
        }
        rows += inside;
        marked += something;
    }
    return rows > 0 ? static_cast<float>(marked) / static_cast<float>(rows) : 0.f;
}

/// The texels of the picture that the pieces are cut from which have the overlay buttons' orange, in each top
/// corner from the button's place to the picture's side and top edges.
int ButtonTexelsInThePicture(const PuzzleBuilder& game) {
    const Texture& picture = *game.texture;
    const Camera& capture = *game.outRenderCamera;
    const Vector2 screen(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    const float perPixel = 2 * game.startCameraSize / screen.y;
    const float perTexel = 2 * capture.orthographicSize / static_cast<float>(picture.Height());
    const Vector3 centre = capture.transform->Position();
    const auto texel = [&](Vector2 pixel) {
        const Vector2 world = game.startCameraPosition.XY() + (pixel - screen / 2) * perPixel;
        return Vector2Int(static_cast<int>((world.x - centre.x) / perTexel) + picture.Width() / 2,
                          static_cast<int>((world.y - centre.y) / perTexel) + picture.Height() / 2);
    };
    const Color orange(1, 0.690f, 0.180f);
    int found = 0;
    for (const auto corner : {AppUIButton::ButtonPosition::TopLeft, AppUIButton::ButtonPosition::TopRight}) {
        const Rect area = AppUIButton::ScreenArea(corner, screen);
        const bool left = corner == AppUIButton::ButtonPosition::TopLeft;
        const Vector2Int low = texel(area.Min()), high = texel(area.Max());
        const int x0 = left ? 0 : std::max(low.x, 0),
                  x1 = left ? std::min(high.x, picture.Width() - 1) : picture.Width() - 1;
        for (int y = std::max(low.y, 0); y < picture.Height(); ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Color c = picture.GetPixel(x, y);
                found +=
                    std::max({std::abs(c.r - orange.r), std::abs(c.g - orange.g), std::abs(c.b - orange.b)}) < 0.06f;
            }
        }
    }
    return found;
}

/// The picture holds the scene alone: the overlay's back and next buttons stand before the camera as it is taken, and
/// a copy of them in a strip or a piece would move about under the child's finger.
class PuzzlesPictureTest : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(PuzzlesPictureTest, ThePictureHoldsNoOverlayButton) {
    for (int seed = 1; seed <= 2; ++seed) {
        Drive::Start({.seed = seed, .size = GetParam()});
        for (const auto& [entry, element] : {std::pair{"PuzzlesWords:t=NUMBER;p=3", "3"}, std::pair{"Drellic", "PIG"},
                                             std::pair{"Drellic", "TURTLE"}}) {
            Drive::Open(entry, element);
            Drive::Await("the pieces", [] {
                const Ref<PuzzleBuilder> game = PuzzlesPlayer::Game();
                return game && game->outRenderCamera && PuzzlesPlayer::PiecesLeft() > 0;
            });
            const Ref<PuzzleBuilder> game = PuzzlesPlayer::Game();
            EXPECT_EQ(ButtonTexelsInThePicture(*game), 0) << element << ", seed " << seed << ", " << game->PuzzleKind();
            PuzzlesPlayer().Solve();
            Drive::AwaitWinMenu();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PuzzlesPictureTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 864}));

/// The strips at each shape of screen, on several seeds and so on several backdrops: a strip slid to its limit still
/// shows the scene under it, and every strip that the child can move shows something to line up.
class PuzzlesStripsTest : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(PuzzlesStripsTest, TheStripsPictureReachesItsFootAndEveryMovingStripShowsSomething) {
    for (int seed = 1; seed <= 12; ++seed) {
        Drive::Start({.seed = seed, .size = GetParam()});
        for (const auto& [entry, element] :
             {std::pair{"Drellic", "PIG"}, std::pair{"PuzzlesWords:t=NUMBER;p=3", "3"}}) {
            Drive::Open(entry, element);
            Drive::Await("the strips", [] { return PuzzlesPlayer::PiecesLeft() > 1; });
            const std::shared_ptr<Texture> picture = PuzzlesPlayer::Game()->texture;
            ASSERT_TRUE(picture);
            ASSERT_EQ(PuzzlesPlayer::Game()->PuzzleKind(), "stroke");
            // The ground reaches the picture's foot and its sides: a strip slid by its largest shift brings them to
            // the view's edge, where a clear texel would show the screen's colour under the ground. (Above the
            // hills a backdrop may leave the sky to that colour, so the sides are looked at along the ground only.)
            const auto opaque = [&](int x, int y) { return picture->GetPixel(x, y).a > 0.99f; };
            int clear = 0;
            for (int x = 0; x < picture->Width(); ++x) clear += !opaque(x, 0);
            for (int y = 0; y < picture->Height() / 4; ++y) clear += !opaque(0, y) + !opaque(picture->Width() - 1, y);
            EXPECT_EQ(clear, 0) << entry << ", seed " << seed;
            for (const Ref<Transform>& child : PuzzlesPlayer::Puzzle()->Children()) {
                const Ref<ToolKit::Puzzles::StrokeBehaviour> strip =
                    child->GetComponent<ToolKit::Puzzles::StrokeBehaviour>();
                if (!strip || strip->Freeze) continue;
                EXPECT_GT(ShareOfRowsWithSomething(*picture, *strip), 0.06f)
                    << entry << ", seed " << seed << ", strip " << child->sceneObject->name;
            }
            PuzzlesPlayer().Solve();
            Drive::AwaitWinMenu();
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, PuzzlesStripsTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 864}));

/// The share of the character's and the letter's texels that no piece covers: those stand in their true place
/// beside the turned pieces from the start, and give the picture away. The texels that differ from the backdrop's
/// own picture are theirs; a touch at each of them shows whether a piece lies there.
float ShareOfFiguresUncovered(const PuzzleBuilder& game) {
    const Texture &picture = *game.texture, &backdrop = *game.backgroundTexture;
    const Vector3 middle = game.outTexturedSceneObject->transform->Position();
    int figures = 0, bare = 0;
    for (int y = 0; y < picture.Height(); y += 6) {
        for (int x = 0; x < picture.Width(); x += 6) {
            const Color a = picture.GetPixel(x, y), b = backdrop.GetPixel(x, y);
            if (std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) < 0.1f) continue;
            ++figures;
            const Vector3 world = middle + Vector3(static_cast<float>(x - picture.Width() / 2),
                                                   static_cast<float>(y - picture.Height() / 2), 0);
            const std::optional<RaycastHit> hit = Pointer::Pick(Fingers::ScreenPoint(world));
            bare += !hit || hit->sceneObject->transform->Parent() != game.outTexturedSceneObject->transform;
        }
    }
    return figures > 0 ? static_cast<float>(bare) / static_cast<float>(figures) : 1.f;
}

/// Rays and rings at each shape of screen, on several seeds: the pieces cover most of the character and the letter,
/// so that the child puts the picture together rather than finding its legs and feet already in place. The pieces'
/// places and sizes leave gaps between them in some layouts, so no placement covers every texel in all of them.
class PuzzlesPiecesTest : public PlayTest, public testing::WithParamInterface<Vector2Int> {};

TEST_P(PuzzlesPiecesTest, ThePiecesCoverMostOfTheCharacterAndTheLetter) {
    float total = 0;
    int games = 0;
    for (int seed = 1; seed <= 6; ++seed) {
        Drive::Start({.seed = seed, .size = GetParam()});
        for (const char* element : {"BIRD", "TURTLE", "CAT", "FROG"}) {
            Drive::Open("Drellic", element);
            Drive::Await("the pieces", [] {
                const Ref<PuzzleBuilder> game = PuzzlesPlayer::Game();
                return game && game->outTexturedSceneObject && PuzzlesPlayer::PiecesLeft() > 0;
            });
            Drive::Wait(4);
            const Ref<PuzzleBuilder> game = PuzzlesPlayer::Game();
            ASSERT_NE(game->PuzzleKind(), "stroke") << element;
            const float uncovered = ShareOfFiguresUncovered(*game);
            EXPECT_LT(uncovered, 0.45f) << element << ", seed " << seed << ", " << game->PuzzleKind();
            total += uncovered;
            ++games;
            PuzzlesPlayer().Solve();
            Drive::AwaitWinMenu();
        }
    }
    EXPECT_LT(total / static_cast<float>(games), 0.15f);
}

INSTANTIATE_TEST_SUITE_P(Screens, PuzzlesPiecesTest,
                         testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720}, Vector2Int{2340, 1080},
                                         Vector2Int{1080, 864}));

/// Through the driver, as the game room opens it, at each shape of screen, on several seeds, in each language.
class PuzzlesEverywhereTest : public PlayTest,
                              public testing::WithParamInterface<std::tuple<Vector2Int, int, std::string>> {};

TEST_P(PuzzlesEverywhereTest, ThePlayerWinsByTouch) {
    const auto& [size, seed, language] = GetParam();
    Drive::Start({.language = language, .seed = seed, .size = size});
    Drive::PlayEntry("Drellic");
}

INSTANTIATE_TEST_SUITE_P(Screens, PuzzlesEverywhereTest,
                         testing::Combine(testing::Values(Vector2Int{1024, 768}, Vector2Int{1280, 720},
                                                          Vector2Int{2340, 1080}),
                                          testing::Values(1, 7, 42), testing::Values("en", "es", "ru")));

}  // namespace
}  // namespace Zelk::Quorvane::Games::Puzzles
