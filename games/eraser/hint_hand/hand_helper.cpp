/*
 * Finds where snow is left on a letter's rub mask and moves the hint hand there until the middle
 * is open. The eraser supplies a flat, row-by-row list of amounts, low for snow and high for
 * rubbed. A cell search over it yields a texture point, the mesh turns that into a local point,
 * and the transform turns that into a world point.
 */
#include "games/eraser/hint_hand/hand_helper.h"

#include <algorithm>
#include <cmath>

#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/render/mesh.h"
#include "games/eraser/texture_eraser.h"

namespace Zelk::Quorvane::Games::Eraser {
namespace {

using M = EraserGameMatcher;

constexpr float kRubbed = 0.5f;
constexpr float kSnow = 0.05f;
constexpr int kSearchAccuracy = 5;
constexpr float kSweep = 12;

// Null until the eraser is initialised, so the callers below test it before they read a mask. The
// pointer owns nothing.
const GameTextureEraser* Eraser(const Behaviour& member) {
    const Ref<GameTextureEraser> eraser = member.sceneObject->GetComponent<GameTextureEraser>();
    return eraser && eraser->IsInitialized() ? eraser.Get() : nullptr;
}

float At(const std::vector<float>& amounts, int sx, int x, int y) {
    return amounts[static_cast<std::size_t>(y) * sx + x];
}

}  // namespace

bool EraserMask::MiddleRubbed(const std::vector<float>& amounts, int sx, int sy) {
    // Integer division comes first: a width of 200 gives 2 * 95 / 2 = 95 and leaves x from 95 to
    // 104, while a width below 100 gives 0 and so the whole mask. Both axes use this margin.
    const int m = ((sx / 100) * 95) / 2;
    int cells = 0;
    int rubbed = 0;
    for (int x = m; x < sx - m; ++x) {
        for (int y = m; y < sy - m; ++y) {
            ++cells;
            if (At(amounts, sx, x, y) > kRubbed) ++rubbed;
        }
    }
    // A mask much lower than it is wide can leave no cells, which would divide 0 by 0.
    if (cells == 0) return false;
    return static_cast<double>(static_cast<float>(rubbed) / static_cast<float>(cells)) > 0.1;
}

Vector2 EraserMask::FindPixelPosition(int accuracy, const std::vector<float>& amounts, int sx, int sy) {
    const int cx = sx / 2;
    const int cy = sy / 2;
    const int l = std::min(cx, cy);
    if (l < 2) return {};
    const auto snow = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < sx && y < sy && At(amounts, sx, x, y) < kSnow;
    };
    const auto uv = [&](int x, int y) {
        return Vector2(static_cast<float>(x) / static_cast<float>(sx), static_cast<float>(y) / static_cast<float>(sy));
    };
    // An accuracy of 5 makes b run 1, 6, 11 and so on, outwards from the middle. It must be above
    // 0, or the loops would not advance.
    for (int b = 1; b < l; b += accuracy) {
        for (int y = cy - b; y < cy + b + accuracy; y += accuracy) {
            if (y == cy - b) {
                for (int x = cx - b; x < cx + b + accuracy; x += accuracy) {
                    if (snow(x, y)) return uv(x, y);
                }
            } else {
                if (snow(cx - b, y)) return uv(cx - b, y);
                if (snow(cx + b - accuracy, y)) return uv(cx + b - accuracy, y);
            }
        }
    }
    return {};
}

float EraserMask::Area(Vector2 p1, Vector2 p2, Vector2 p3) {
    return ((p1.x - p3.x) * (p2.y - p3.y) - (p1.y - p3.y) * (p2.x - p3.x)) * 0.5f;
}

std::optional<Vector3> EraserMask::UvTo3D(const Engine::Mesh& mesh, Vector2 uv) {
    const auto& triangles = mesh.Triangles();
    const auto& uvs = mesh.Uvs(0);
    const auto& vertices = mesh.Vertices();
    for (std::size_t i = 0; i + 2 < triangles.size(); i += 3) {
        const int a = triangles[i];
        const int b = triangles[i + 1];
        const int c = triangles[i + 2];
        const Vector2 ua = uvs[a];
        const Vector2 ub = uvs[b];
        const Vector2 uc = uvs[c];
        const float g = Area(ua, ub, uc);
        if (g == 0) continue;
        // Each weight is the share of the sub-triangle opposite its corner. For corners (0,0),
        // (1,0), (0,1) and the point (0.25,0.25) they are 0.5, 0.25 and 0.25. Dividing by the
        // signed area cancels the winding, so a negative weight means outside either way.
        const float wa = Area(ub, uc, uv) / g;
        const float wb = Area(uc, ua, uv) / g;
        const float wc = Area(ua, ub, uv) / g;
        if (wa < 0 || wb < 0 || wc < 0) continue;
        return vertices[a] * wa + vertices[b] * wb + vertices[c] * wc;
    }
    return std::nullopt;
}

bool HandHelperMemberEraser::Exists() {
    const GameTextureEraser* eraser = Eraser(*this);
    return eraser && EraserMask::MiddleRubbed(eraser->Amounts(), eraser->maskSizeX, eraser->maskSizeY);
}

Vector3 HandHelperMemberEraser::GetCenterPosition() {
    const GameTextureEraser* eraser = Eraser(*this);
    if (!eraser || !eraser->Quad()) return transform->Position();
    const Vector2 uv =
        EraserMask::FindPixelPosition(kSearchAccuracy, eraser->Amounts(), eraser->maskSizeX, eraser->maskSizeY);
    const std::optional<Vector3> local = EraserMask::UvTo3D(*eraser->Quad(), uv);
    return local ? transform->TransformPoint(*local) : Vector3();
}

Vector3 HandHelperMemberEraser::GetShiftToCenter() {
    throw NotSupportedError("The snow of a letter has no shift to its centre");
}

bool HandHelperTargetEraser::Exists() { throw NotSupportedError("The snow of a letter is always its own target"); }

SyncHelperPosWithTargetMemberSystem::SyncHelperPosWithTargetMemberSystem(EraserGameContext& game)
    : HandSystem(game, AllOf(M::CurrentTarget, M::Position)) {}

void SyncHelperPosWithTargetMemberSystem::Process(EraserGameEntity* hand) {
    if (hand->isWaitForEndState()) return;
    const Ref<IHandHelperMember> member = hand->currentTarget().value;
    if (!member) return;
    // True here means that the middle is already rubbed open, so it ends the hint; the flag makes
    // later frames return early.
    if (member->Exists()) {
        hand->isWaitForEndState(true);
        return;
    }
    // A triangle wave of a second's period, added every frame: the hand sweeps to and fro.
    const float t = Time::Now();
    // q is 0 at 0 s, 0.5 at 0.25 s and 1 at 0.5 s, giving offsets of -12, 0 and +12.
    const float q = 1 - std::abs(std::fmod(2 * t, 2.f) - 1);
    Vector3 at = hand->position().value;
    at.x += -kSweep + 2 * kSweep * q;
    hand->ReplacePosition(at);
}

}  // namespace Zelk::Quorvane::Games::Eraser
