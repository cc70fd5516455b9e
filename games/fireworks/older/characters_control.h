#pragma once

// What the child touches in the older fireworks game: a letter that is lifted out of the parade, dragged, pulled onto
// a matching silhouette near it and seated, or let go far away, when it complains and runs off into the reserve.

#include <vector>

#include "engine/base/math/curve.h"
#include "engine/scene/behaviour.h"
#include "engine/scene/task.h"
#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {

class GameProcess;
class LetterCenter;

class CharactersControl final : public Behaviour {
public:
    /// -1 ignores touches, 0 free, 1 held, 2 settled.
    int accesToActions = 0;
    Ref<LetterCenter> baseParent;
    Ref<Transform> localPivot;
    std::vector<Ref<Transform>> likeThis;
    float startScale = 1;
    float endScale = 1;

    static void Describe(Type<CharactersControl>& type);

    void OnMouseDownMT();
    void OnMouseUpMT();
    void JumpOnButton(Curve control, int size, Ref<Transform> letter);
    int Bound() const { return _autoConnection; }

private:
    void Start() override;
    void Update() override;
    void Search();
    void Place();
    void PlayAnimation(int anim, bool applyAtOnce, bool loop = false);
    Task LetterSpeak();
    Task FingerOff();
    Task LetterMoveWithButton(float move);
    Task SizeUp();
    Task SizeDown();
    Task CurveControlOnButton(Curve control, int size, Ref<Transform> letter);

    Vector2 _deltaToPx;
    Vector2 _fingerdeltaPos;
    Vector2 _fingerOldPos;
    Ref<Transform> _transformMove;
    float _d1 = 0;
    int _autoConnection = -1;
    float _distance = 0;
    Ref<GameProcess> _baseCenter;
};

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
