/*
 * Runs the show from the burning fuse to the falling stars. The fuse shortens its line and then
 * tells the station to start; a rocket follows its curve and, at the end, hands the shape of its
 * letter to a burst, which sends stars from the explosion to the letter's points. A second after
 * they arrive, the burst starts the sweep, which passes a line over the screen, swells the stars
 * it meets and drops them on its last pass. Bursts share that one sweep and its star list. When
 * both axes have used up their passes, the sweep hides the rockets and stars and reports to the
 * station.
 */
#include "games/fireworks/older/show.h"

#include <algorithm>
#include <cmath>

#include "app/world/contexts/contexts.h"
#include "contexts/cutscene.h"
#include "contexts/levels.h"
#include "engine/base/log.h"
#include "engine/base/math/random.h"
#include "engine/base/time.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/scene/resources.h"
#include "games/fireworks/station.h"
#include "games/shared/components.h"
#include "games/shared/syllables_factory.h"
#include "toolkit/engine/older/audio.h"

namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld {
namespace {

// A place far from the origin where an effect goes out of sight while its object stays active, so
// that bringing it back takes just a new position.
constexpr Vector3 kParked{10000, 10000, 0};

// Keeps the sign of the value: 1.75 gives 0.75 and -1.75 gives -0.75.
float Fraction(float value) { return value - std::trunc(value); }

void SetAlpha(SpriteRenderer& sprite, float alpha) { sprite.color.a = alpha; }

/// The camera entity that the fireworks game zooms; none in the older game.
CutsceneEntity* MainCameraEntity() { return Contexts::sharedInstance().cutscene.fireworksMainCameraEntity(); }

// The target is measured from the size at the moment of the call, so a call during a zoom starts
// from wherever the camera has got to. A size of 900 with -300 aims at 600; a negative number
// zooms in. Nothing happens without the camera entity or the main camera.
void ZoomMainCamera(float byUnits, float speed) {
    CutsceneEntity* camera = MainCameraEntity();
    const Ref<Camera> main = Camera::Main();
    if (!camera || !main) return;
    camera->ReplaceCameraScaleToSize(main->orthographicSize + byUnits);
    camera->ReplaceCameraScaleSpeed(speed);
}

}  // namespace

// The star burst.

void LettersInCoords::Describe(Type<LettersInCoords>& type) {
    type.Field("ContainerCorrection", &LettersInCoords::ContainerCorrection)
        .Field("randomColor", &LettersInCoords::randomColor)
        .Field("AdditionalPS", &LettersInCoords::AdditionalPS)
        .Field("t_speed", &LettersInCoords::t_speed);
}

void LettersInCoords::Start() {
    if (!_sendStars) _sendStars = TriggerAnimation::Instance();
}

ITriggerAnimation* LettersInCoords::Sweep() {
    // Null until Start or ToStart has found a sweep, so callers test the result.
    return _sendStars ? static_cast<ITriggerAnimation*>(_sendStars.Get()) : nullptr;
}

// Must come before Creator, which makes stars for the points stored here. Points are appended, so
// the list has to be empty for a fresh letter. With the rocket's scale of 0.65, a point at (100,
// 40) becomes (65, 26).
void LettersInCoords::ToStart(const std::vector<Vector3>& getLetters, Ref<Transform>, float scale,
                              ITriggerAnimation* animSystem) {
    for (const Vector3& point : getLetters) toLetters.push_back(point * scale);
    // The cast is unchecked: the caller must pass a real TriggerAnimation.
    if (!_sendStars && animSystem) _sendStars = Ref<TriggerAnimation>(static_cast<TriggerAnimation*>(animSystem));
    // At 10 none of the branches on t in FixedUpdate applies, so the burst rests until SetUpPaths
    // puts t back to 0.
    t = 10;
}

void LettersInCoords::Creator(Vector3 StartPos, Ref<Transform>) {
    const Ref<SceneObject> starTemplate = Resources::LoadTemplate(starPath);
    ITriggerAnimation* sweep = Sweep();
    const std::size_t first = _letter.size();
    // Makes just the stars that are lacking: 12 points with 5 stars already there give 7 new ones.
    // The min keeps the unsigned subtraction from wrapping when there are more stars than points.
    for (std::size_t i = 0; i < toLetters.size() - std::min(toLetters.size(), first); ++i) {
        if (!starTemplate) break;
        const Ref<SceneObject> star = Instantiate(starTemplate, transform);
        star->SetActive(true);
        _letter.push_back(star->transform);
        if (sweep) sweep->Stars().push_back(star->transform);
    }
    for (std::size_t i = first; i < _letter.size(); ++i) {
        const Ref<Transform> star = _letter[i];
        // Without a parent the local position is the world position, which is what StartPos holds,
        // and the stars no longer move or hide with the burst.
        star->SetParent({}, true);
        star->SetLocalPosition(StartPos);
        // A missing renderer is stored as null too, since _letterSpr and _letter must keep the
        // same indexes; SizeUp reads both with one index.
        _letterSpr.push_back(star->sceneObject->GetComponent<SpriteRenderer>());
    }
    for (const Ref<SpriteRenderer>& sprite : _letterSpr) {
        if (sprite) sprite->color = randomColor.Evaluate(Random::Range(0.41f, 0.59f));
    }
    SetUpPaths();
    end = false;
    Run(SizeUp());
}

// Turns the letter's points into places on the screen and gives each star a cubic path to its
// point. The points are shifted in place, so a second call on the same points would add the offset
// twice. posToCamera has to be set before this runs.
void LettersInCoords::SetUpPaths() {
    for (Vector3& q : toLetters) {
        q = {q.x + posToCamera.x, q.y + posToCamera.y + ContainerCorrection.y, q.z + ContainerCorrection.z};
    }
    _p0.clear();
    _p1.clear();
    _p2.clear();
    for (std::size_t i = 0; i < _letter.size() && i < toLetters.size(); ++i) {
        const Vector3 start = _letter[i] ? _letter[i]->LocalPosition() : Vector3();
        _p0.push_back(start);
        // The first control point lies on the far side of the start, so a star recoils before it
        // flies to its point. From 0 to 100 with a factor of 0.5 it is -50: at t = 0.1 the star is
        // at about -9, at t = 0.5 at about 31.
        _p1.push_back(start + (start - toLetters[i]) * Random::Range(0.4f, 0.7f));
        _p2.push_back(toLetters[i]);
    }
    t = 0;
    rotateStars = true;
}

// Stars stay invisible for a second while they already fly, then gain 0.01 of alpha a physics
// step, about 100 steps to full. The first star is the clock for the whole group.
Task LettersInCoords::SizeUp() {
    for (std::size_t i = 0; i < _letter.size(); ++i) {
        if (_letterSpr[i]) SetAlpha(*_letterSpr[i], 0);
        if (_letter[i]) _letter[i]->SetLocalScale(Vector3::One() * Random::Range(0.5f, 1.f));
    }
    co_await Seconds(1);
    // A burst without stars has nothing to show.
    while (!_letterSpr.empty() && _letterSpr.front() && _letterSpr.front()->color.a < 1) {
        for (const Ref<SpriteRenderer>& sprite : _letterSpr) {
            if (sprite) SetAlpha(*sprite, sprite->color.a + 0.01f);
        }
        co_await FixedStep();
    }
}

Vector3 LettersInCoords::GetBezier(Vector3 P0, Vector3 P1, Vector3 P2, Vector3 P3, float t) {
    const float u = 1 - t;
    return P0 * (u * u * u) + P1 * (3 * u * u * t) + P2 * (3 * u * t * t) + P3 * (t * t * t);
}

// t is the phase as well as the path parameter: below 1 the stars fly, the first step at 1 or more
// lands them, and after that they twinkle, as t stops growing. A t_speed of 0.02 gives a flight of
// about 50 steps.
void LettersInCoords::FixedUpdate() {
    if (rotateStars) {
        for (const Ref<Transform>& star : _letter) {
            if (star) star->Rotate(Vector3(0, 0, 1), Random::Range(1.f, 2.f));
        }
    }
    // The lists can differ in length when the star template is missing or after CleanAll, so the
    // shortest one sets the limit.
    const std::size_t count = std::min({_letter.size(), _p0.size(), toLetters.size()});
    if (t < 1) {
        for (std::size_t i = 0; i < count; ++i) {
            if (_letter[i]) _letter[i]->SetLocalPosition(GetBezier(_p0[i], _p1[i], _p2[i], toLetters[i], t));
        }
        t += t_speed;
    } else if (t < 10 && !end) {
        for (std::size_t i = 0; i < count; ++i) {
            // The last step of the flight was drawn with t below 1, so the stars are put exactly
            // on their points here.
            if (_letter[i]) _letter[i]->SetLocalPosition(toLetters[i]);
        }
        end = true;
        if (const Ref<TriggerAnimation> sweep = _sendStars) {
            // The wait runs on the sweep and the lambda holds its own reference, so it does not
            // depend on this burst. Another burst that lands later restarts the sweep, which then
            // takes in the stars gathered so far.
            sweep->RunAfter(1, [sweep] {
                if (sweep) sweep->ToStart();
            });
        }
    } else if (t < 2) {
        Twinkle();
    }
}

// The sprite's sortingOrder doubles as its state. Dimming and Brightening alternate between alpha
// 0.6 and 1; LastBrightening, set by DeleteThis, climbs to 1 and ends in Done. A step changes
// alpha by 0.006 to 0.045, so the stars drift out of time with one another.
void LettersInCoords::Twinkle() {
    for (const Ref<SpriteRenderer>& sprite : _letterSpr) {
        if (!sprite) continue;
        float alpha = sprite->color.a;
        if (sprite->sortingOrder == Dimming) {
            if (alpha > 0.6f) {
                alpha -= 0.03f * Random::Range(0.2f, 1.5f);
            } else {
                sprite->sortingOrder = Brightening;
            }
        }
        // A separate test rather than an else, so a star that has just turned from Dimming begins
        // to brighten in the same step.
        if (sprite->sortingOrder == Brightening) {
            if (alpha < 1) {
                alpha += 0.03f * Random::Range(0.2f, 1.5f);
            } else {
                sprite->sortingOrder = Dimming;
            }
        }
        if (sprite->sortingOrder == LastBrightening) {
            if (alpha < 1) {
                alpha += 0.03f * Random::Range(0.2f, 1.5f);
            } else {
                sprite->sortingOrder = Done;
                if (AdditionalPS) AdditionalPS->SetPosition(kParked);
            }
        }
        SetAlpha(*sprite, alpha);
        // Until the first star is Done, the extra particles hop to a random star for each sprite
        // handled, and the last hop in a step is the one that counts. After that they stay where
        // the Done branch parked them.
        const bool firstDone = _letterSpr.front() && _letterSpr.front()->sortingOrder == Done;
        if (!firstDone && AdditionalPS && !_letter.empty()) {
            const Ref<Transform> star = _letter[Random::Index(_letter.size())];
            if (star) AdditionalPS->SetPosition(star->Position());
        }
    }
}

// The stars have no parent, so switching off the burst would leave them on the screen; they are
// switched off one by one.
void LettersInCoords::DeleteStars() {
    SetEnabled(false);
    for (const Ref<Transform>& star : _letter) {
        if (star) star->sceneObject->SetActive(false);
    }
}

// Relies on Twinkle to carry the stars to full brightness and mark them Done, so FixedUpdate must
// still be running. A Done star loses 0.03 a step, which takes the first one from 1 to 0.2 in
// about 27 steps; the others are cleared with it.
Task LettersInCoords::DeleteThis() {
    for (const Ref<SpriteRenderer>& sprite : _letterSpr) {
        if (sprite) sprite->sortingOrder = LastBrightening;
    }
    // The fade goes on while the first star can still be seen.
    while (!_letterSpr.empty() && _letterSpr.front() && _letterSpr.front()->color.a > 0.2f) {
        for (const Ref<SpriteRenderer>& sprite : _letterSpr) {
            if (sprite && sprite->sortingOrder == Done) SetAlpha(*sprite, sprite->color.a - 0.03f);
        }
        co_await FixedStep();
    }
    CleanAll();
}

void LettersInCoords::CleanAll() {
    ITriggerAnimation* sweep = Sweep();
    // With no sweep, or with a disabled one, the burst keeps its stars and points.
    if (!sweep || !sweep->Enabled()) return;
    for (const Ref<SpriteRenderer>& sprite : _letterSpr) {
        if (sprite) sprite->color = Color(0, 0, 0, 0);
    }
    // The swelling and falling routines work on these stars, so they stop before the list is
    // emptied. The sweep is shared: this also drops the stars that other bursts gave it.
    sweep->StopAllRoutines();
    sweep->Stars({});
    sweep->ResetCounts();
    rotateStars = false;
    _letterSpr.clear();
    _letter.clear();
    toLetters.clear();
    _p0.clear();
    _p1.clear();
    _p2.clear();
    if (AdditionalPS) AdditionalPS->SetPosition({10000, 0, 0});
}

// A burst's colours.

void FireworksColor::Describe(Type<FireworksColor>& type) {
    type.Field("gradients", &FireworksColor::gradients)
        .Field("baseParticles", &FireworksColor::baseParticles)
        .Field("rotateFireworks", &FireworksColor::rotateFireworks);
}

void FireworksColor::OnCreated() {
    _sTransform = transform;
    // The factor may be negative, so both the speed and the direction of the spin vary.
    rotateFireworks *= Random::Range(-1.1f, 1.1f);
    _chosenGradient = gradients.empty() ? 0 : static_cast<int>(Random::Index(gradients.size()));
    const Ref<Transform> parent = transform->Parent();
    const Ref<Transform> grandParent = parent ? parent->Parent() : Ref<Transform>();
    // The explosion is a child of the rocket, and the rocket's parent carries the burst. Handing
    // over the chosen gradient there gives the stars the colours of the explosion, provided this
    // runs before Creator colours them.
    if (grandParent && !gradients.empty()) {
        if (const auto burst = grandParent->sceneObject->GetComponent<LettersInCoords>())
            burst->randomColor = gradients[static_cast<std::size_t>(_chosenGradient)];
    }
    SetColors();
}

void FireworksColor::SetColors() {
    if (gradients.empty()) return;
    for (const Ref<ParticleSystem>& particles : baseParticles) {
        if (!particles) continue;
        particles->main.startColor.mode = MinMaxGradient::Mode::Random;
        particles->main.startColor.gradient = gradients[static_cast<std::size_t>(_chosenGradient)];
    }
}

void FireworksColor::Update() {
    if (_sTransform) _sTransform->Rotate(Vector3(0, 0, 1), rotateFireworks);
}

// The fuse.

void Wick::Describe(Type<Wick>& type) {
    type.Field("speed", &Wick::speed).Field("tillingMaterial", &Wick::tillingMaterial);
}

Ref<Transform> Wick::particleFire() const {
    return transform->ChildCount() > 0 ? transform->GetChild(0) : Ref<Transform>();
}

void Wick::Start() { SetUp(); }

void Wick::SetUp() {
    if (const Ref<Transform> fire = particleFire()) fire->SetLocalPosition(kParked);
    _rendererComponent = GetComponent<LineRenderer>();
    // The points must be local, because Update places the flame with SetLocalPosition at the end
    // of the line.
    if (_rendererComponent) _rendererComponent->useWorldSpace = false;
    // The full length has to be measured before burning starts; ApplyTiling compares later lengths
    // with it.
    _baseLength = Length();
    ApplyTiling();
}

float Wick::Length() const {
    if (!_rendererComponent) return 0;
    float length = 0;
    const auto& points = _rendererComponent->points;
    for (std::size_t i = 1; i < points.size(); ++i) length += (points[i] - points[i - 1]).XY().Magnitude();
    return length;
}

// Keeps the size of the texture's repeats steady as the line shrinks. With a tiling of 8 and a
// full length of 200, a rest of 50 gets 2 repeats. A line of zero length is left alone, which
// avoids a division by zero.
void Wick::ApplyTiling() {
    if (!_rendererComponent || _baseLength <= 0) return;
    if (const auto material = _rendererComponent->SharedMaterial())
        material->SetTextureScale(PropertyId::MainTexture(), {Length() * tillingMaterial / _baseLength, 1});
}

void Wick::StartFire(IFireworkBehaviour* main) {
    _main = main;
    // A station that is a scene behaviour may be gone by the time the fuse has burnt.
    auto* behaviour = dynamic_cast<Behaviour*>(main);
    _mainBehaviour = Ref<Behaviour>(behaviour);
    _mainIsBehaviour = behaviour != nullptr;
    _fireProcess = true;
}

// Cuts whole points off the end by the whole part of speed, then pulls the new end back by the
// fraction. At speed 1.5 with 10 points, 9 remain and the last moves halfway to the one before it.
// The fuse counts as burnt at 5 points or fewer.
void Wick::Update() {
    if (!_fireProcess || !_rendererComponent) return;
    auto& points = _rendererComponent->points;
    const int whole = static_cast<int>(std::trunc(speed));
    // A line too short for another step has burnt as far as it can.
    if (static_cast<int>(points.size()) < whole + 3) {
        Burnt();
        return;
    }
    points.resize(points.size() - static_cast<std::size_t>(whole));
    float f = Fraction(speed);
    if (f <= 0) {
        points.pop_back();
        f = 0;
    }
    if (points.size() >= 2) {
        Vector3& last = points.back();
        const Vector3 previous = points[points.size() - 2];
        last = {last.x + (previous.x - last.x) * (1 - f), last.y + (previous.y - last.y) * (1 - f), last.z};
    }
    if (const Ref<Transform> fire = particleFire(); fire && !points.empty())
        fire->SetLocalPosition(points.back() + Vector3(0, 0, 10));
    if (points.size() <= 5) Burnt();
}

void Wick::Burnt() {
    _rendererComponent->SetEnabled(false);
    _fireProcess = false;
    SetEnabled(false);
    // A station that is a Behaviour is called only if its reference still holds. One that is not
    // cannot be checked, so it must outlive the fuse.
    if (_main && (!_mainIsBehaviour || _mainBehaviour)) _main->StartFireworks();
}

void Wick::LateUpdate() {
    if (_fireProcess) ApplyTiling();
}

// The rocket.

void Rocket::Describe(Type<Rocket>& type) {
    type.Field("InCoords", &Rocket::InCoords)
        .Field("Curves", &Rocket::Curves)
        .Field("CameraLookAt", &Rocket::CameraLookAt)
        .Field("Speed", &Rocket::Speed)
        .Field("Explosion", &Rocket::Explosion)
        .Field("Fire", &Rocket::Fire)
        .Field("Sparks", &Rocket::Sparks)
        .Field("Smoke", &Rocket::Smoke);
}

void Rocket::OnCreated() {
    // The rig above the camera is what moves. A camera without a parent is not followed.
    if (const Ref<Camera> main = Camera::Main()) _mainCam = main->transform->Parent();
}

void Rocket::Start() { _rocketLook = SceneObject::Create("rocket direct")->transform; }

void Rocket::ToStart(Ref<Transform>, const std::string& letter) {
    _letter = letter;
    FPoint = 0;
    Ft = 0;
    // Speed is the share of a curve piece covered in a frame. Starting at a fifteenth and growing
    // by Speed / 150 a frame, the rocket reaches full speed after about 140 frames.
    iSpeed = Speed / 15;
    for (const Ref<ParticleSystem>& particles : {Fire, Sparks, Smoke}) {
        if (particles) particles->Play();
    }
    StartPos = transform->LocalPosition();
    savePos = StartPos;
    SaveYtransform = StartPos.y;
    Condition = 1;
    if (const Ref<Transform> parent = transform->Parent()) {
        // The rocket takes over its parent's place and the parent goes to x = 0, y = 0, so that
        // the curve's points are not shifted by it. The rocket moves first because the parent's
        // new z is read from the rocket's position after that move.
        transform->SetLocalPosition(parent->LocalPosition());
        parent->SetLocalPosition({0, 0, -transform->Position().z});
    }
    if (Explosion) {
        // The copy hangs under the rocket, which is where FireworksColor expects to be when it
        // looks for the burst two levels up.
        const Ref<SceneObject> copy = Instantiate(Explosion->sceneObject, transform);
        Explosion = copy->transform;
        if (const auto colours = copy->GetComponent<FireworksColor>()) colours->SetEnabled(true);
    }
}

// Condition drives the flight: 0 is waiting, 1 flying, 3 the end of the path, and -1 after the
// burst. Burst runs in the same frame in which the path ends.
void Rocket::Update() {
    if (_mainCam && Condition != 0 && CameraLookAt) {
        const float y = _mainCam->Position().y;
        // The test comes down to the rig being below SaveYtransform, so the camera climbs after
        // the rocket but does not come down with it. Each frame closes half the gap: from 0
        // towards 100 it goes to 50, then 75.
        if (y < SaveYtransform + (SaveYtransform - y) * 0.05f) {
            const Vector3 at = _mainCam->Position();
            _mainCam->SetPosition({at.x, y + (SaveYtransform - y) * 0.5f, at.z});
        }
    }
    if (Condition >= 1 && Condition != 3) {
        transform->SetLocalPosition(NextPathPoint());
        if (directAwait > 0) {
            --directAwait;
        } else {
            // Needs savePos from an earlier frame to find the direction, so it comes before
            // savePos is updated.
            Head();
        }
        const Vector3 at = transform->Position();
        // The end of the path yields a zero point. Leaving it out keeps savePos at the last real
        // place, which is where Burst puts the explosion.
        if (at.x != 0 && at.y != 0) {
            savePos = at;
            SaveYtransform = savePos.y;
        }
    }
    if (iSpeed < Speed) iSpeed += Speed / 150;
    if (Condition >= 3) Burst();
}

// Neighbouring cubic pieces share an end point, hence the step of 3: a path of 7 points has pieces
// at 0 and 3, and at 6 the flight ends. A missing path or a variant out of range ends it at once.
Vector3 Rocket::NextPathPoint() {
    if (Ft >= 1) {
        FPoint += 3;
        Ft = 0;
    }
    const Ref<CurveCreator> path = variant >= 0 && variant < static_cast<int>(Curves.size())
                                       ? Curves[static_cast<std::size_t>(variant)]
                                       : Ref<CurveCreator>();
    if (path && FPoint + 3 < path->EvoPointCount()) {
        const Vector3 p = path->SimpleBezier(FPoint, Ft);
        Ft += iSpeed;
        // The curve's y and z change places, so its depth becomes the height on the screen.
        return {p.x, p.z, p.y};
    }
    Condition = 3;
    return {};
}

// Turns the rocket along its last move. e is the pitch of a look back at the previous point, and
// the side it moved to decides the sign: straight up gives e = 90 and z = 0, up and right at 45
// degrees gives z = -45, up and left gives 45. Without a move, z is 0.
void Rocket::Head() {
    const Vector3 p = transform->Position();
    const Vector3 s = savePos;
    float e = 0;
    if (_rocketLook) {
        _rocketLook->SetPosition(p);
        const Vector3 look = s - p;
        if (look.Magnitude() > 0) {
            _rocketLook->LookAt(s);
            e = std::asin(std::clamp(-look.Normalized().y, -1.f, 1.f)) * Math::kRad2Deg;
            if (e < 0) e += 360;
        }
    }
    float z = 0;
    if (p.y < s.y && p.x <= s.x) {
        z = 90 - e;
    } else if (p.y <= s.y && p.x > s.x) {
        z = e - 90;
    } else if (p.y >= s.y && p.x < s.x) {
        z = 90 - e;
    } else if (p.y > s.y && p.x >= s.x) {
        z = e - 90;
    }
    transform->SetEulerAngles({0, 0, z});
}

void Rocket::Burst() {
    transform->SetPosition(StartPos);
    // Has to be set before Creator, whose SetUpPaths adds it to the points of the letter.
    if (InCoords) InCoords->posToCamera = {savePos.x, SaveYtransform};
    // Takes Update out of the flight and burst branches, so a rocket bursts once for each ToStart.
    Condition = -1;
    if (Explosion) {
        // Comes before Creator too, because the stars start from the explosion's position.
        Explosion->SetPosition({savePos.x, savePos.y, 0});
        Explosion->sceneObject->SetActive(true);
        if (const auto particles = Explosion->sceneObject->GetComponent<ParticleSystem>())
            particles->main.maxParticles = 50;
    }
    for (const Ref<ClipPlayer>& body : sceneObject->GetComponentsInChildren<ClipPlayer>()) {
        body->sceneObject->SetActive(false);
        break;
    }
    const Ref<TriggerAnimation> sweep = TriggerAnimation::Instance();
    if (InCoords && sweep) {
        InCoords->ToStart(sweep->GetLetterPostions(_letter), {}, 0.65f, sweep.Get());
        InCoords->Creator(Explosion ? Explosion->Position() : transform->Position(), transform);
    }
    if (const Ref<FireworkBehaviour> station = FindObjectOfType<FireworkBehaviour>()) station->DestroySound();
}

// The sweep.

void AnimSettings::Describe(Type<AnimSettings>& type) {
    type.Field("x", &AnimSettings::x)
        .Field("y", &AnimSettings::y)
        .Field("speed", &AnimSettings::speed)
        .Field("counts", &AnimSettings::counts)
        .Field("RandomFall", &AnimSettings::RandomFall);
}

void Letters::Describe(Type<Letters>& type) { type.Field("Name", &Letters::Name).Field("Coords", &Letters::Coords); }

void TriggerAnimation::Describe(Type<TriggerAnimation>& type) {
    type.Field("animVariants", &TriggerAnimation::animVariants)
        .Field("addCameraDelta", &TriggerAnimation::addCameraDelta)
        .Field("PositionsOfLetters", &TriggerAnimation::PositionsOfLetters);
}

Ref<TriggerAnimation> TriggerAnimation::Instance() { return Ref<TriggerAnimation>(_instance); }

void TriggerAnimation::OnCreated() { _instance = this; }

void TriggerAnimation::OnDestroyed() {
    // A newer sweep may have taken the place already; the old one must not clear it.
    if (_instance == this) _instance = nullptr;
}

// The updates that the faster axis needs for half a pass: a speed of 0.01 gives 50. Zero without
// variants or without a positive speed.
int TriggerAnimation::CountFUpdates() {
    if (animVariants.empty()) return 0;
    const AnimSettings& variant = animVariants[static_cast<std::size_t>(_currentVariant)];
    const float fastest = std::max(variant.speed.x, variant.speed.y);
    return fastest > 0 ? static_cast<int>(0.5f / fastest) : 0;
}

std::vector<Vector3> TriggerAnimation::GetLetterPostions(const std::string& letter) {
    for (const Letters& shape : PositionsOfLetters) {
        if (shape.Name == letter) return shape.Coords;
    }
    // A letter without a shape bursts into no stars rather than stopping the show.
    Log::Error(std::string(noLetterError) + ": " + letter);
    return {};
}

// Starts the sweep afresh over the stars present now, with a random variant. Bursts can call it
// one after another; isReaded keeps the zoom and the spoken syllable to one per show.
void TriggerAnimation::ToStart() {
    _isPlayed = false;
    SetEnabled(true);
    if (const Ref<Camera> main = Camera::Main()) {
        const Vector3 c = main->transform->Position();
        const float h = main->orthographicSize;
        const float a = main->Aspect();
        // The line runs a little past the view. A camera at x = 0 with size 300, aspect 1.5 and a
        // delta of 50 gives -500 to 500.
        _xMinMax = {c.x - h * a - addCameraDelta.x, c.x + h * a + addCameraDelta.x};
        _yMinMax = {c.y - h - addCameraDelta.y, c.y + h + addCameraDelta.y};
    }
    if (!animVariants.empty()) {
        _currentVariant = static_cast<int>(Random::Index(animVariants.size()));
        const AnimSettings& variant = animVariants[static_cast<std::size_t>(_currentVariant)];
        _currentCounts = {static_cast<float>(variant.counts.x), static_cast<float>(variant.counts.y)};
        _deltaPercent = {variant.x ? 1.f : 0.f, variant.y ? 1.f : 0.f};
    }
    _delta = {};
    StarsUsing.clear();
    if (!isReaded) {
        ZoomMainCamera(-300, 10);
        Run(StartSound());
    }
    // 1 marks a star not yet met in this pass, -1 one already handled. Stars added later lie
    // beyond this list and wait for the next ToStart.
    StarsUsing.assign(_stars.size(), 1);
}

Task TriggerAnimation::StartSound() {
    // Set before the wait, so that another burst landing within these two seconds does not start
    // the voice again.
    isReaded = true;
    co_await RealSeconds(2);
    const LevelsEntity* level = Contexts::sharedInstance().levels.currentLevelEntity();
    if (!level || !level->hasLevelSyllable()) co_return;
    std::string syllable;
    for (const std::string& letter : level->levelSyllable().value) syllable += letter;
    if (const auto clip = SyllablesFactory::GetAudioClipBySyllable(syllable))
        Older::Audio::PlaySound(clip, 1, 1, false, false, {}, Older::Audio::GroupName_Voice);
}

void TriggerAnimation::Update() {
    Sweep(false);
    Sweep(true);
}

// Moves the line along one axis and handles the stars behind it. An even count runs from low to
// high and an odd one back, or the reverse when the variant starts at the far end. With a count of
// 2 from the near end, the line goes from 0 to 1, then returns on the last pass.
void TriggerAnimation::Sweep(bool yAxis) {
    if (animVariants.empty()) return;
    const AnimSettings& variant = animVariants[static_cast<std::size_t>(_currentVariant)];
    float& count = yAxis ? _currentCounts.y : _currentCounts.x;
    float& delta = yAxis ? _delta.y : _delta.x;
    float& percent = yAxis ? _deltaPercent.y : _deltaPercent.x;
    const float speed = yAxis ? variant.speed.y : variant.speed.x;
    const bool fromFarEnd = yAxis ? variant.y : variant.x;
    const Vector2 range = yAxis ? _yMinMax : _xMinMax;
    if (count <= 0) return;
    const auto direction = [&] {
        const float d = std::fmod(count, 2.f) == 0 ? 1.f : -1.f;
        return fromFarEnd ? -d : d;
    };
    if (delta < 1) {
        delta += speed;
        percent += speed * direction();
    } else {
        // The marks are shared by both axes, so the end of a pass on one axis frees the stars for
        // the other as well.
        std::ranges::fill(StarsUsing, 1);
        delta = 0;
        count -= 1;
        if (_currentCounts.x <= 0 && _currentCounts.y <= 0) Run(Finish());
    }
    const float line = range.x + (range.y - range.x) * std::clamp(percent, 0.f, 1.f);
    // count is a reference and may have just dropped, so the direction is worked out again here
    // and not taken from before the step.
    const float d = direction();
    const bool lastPass = count == 1;
    for (std::size_t i = 0; i < _stars.size() && i < StarsUsing.size(); ++i) {
        const Ref<Transform> star = _stars[i];
        if (!star) continue;
        const float at = yAxis ? star->Position().y : star->Position().x;
        if (StarsUsing[i] > 0 && ((d > 0 && at < line) || (d < 0 && at > line))) {
            StarsUsing[i] = -1;
            Run(AnimationProcess(star));
            if (lastPass)
                Run(StarsFall(star, Random::Range(3.f, 10.f), static_cast<float>(Random::Range(50, 100)),
                              Random::Range(0.5f, 2.f)));
        }
        const int j = PickStar();
        // In the last pass, random stars may drop ahead of the line. PickStar can return a star
        // already handled, and the mark filters it out; the size test covers an empty list.
        if (lastPass && j < static_cast<int>(StarsUsing.size()) && StarsUsing[static_cast<std::size_t>(j)] != -1 &&
            Random::Value() < variant.RandomFall) {
            FallAway(j);
        }
    }
}

// The index must belong to an existing star that is not marked yet; Sweep checks the mark before
// calling.
void TriggerAnimation::FallAway(int index) {
    StarsUsing[static_cast<std::size_t>(index)] = -1;
    const Ref<Transform> star = _stars[static_cast<std::size_t>(index)];
    Run(AnimationProcess(star));
    Run(StarsFall(star, Random::Range(3.f, 10.f), static_cast<float>(Random::Range(50, 100)),
                  Random::Range(0.5f, 2.f)));
}

// Searches from a random place and wraps round, so gaps left by missing stars do not stop it.
// Falls back to 0 when nothing fits, even for an empty list, so the caller checks the range.
int TriggerAnimation::PickStar() const {
    if (StarsUsing.empty()) return 0;
    const std::size_t count = StarsUsing.size();
    const std::size_t start = Random::Index(count);
    for (std::size_t step = 0; step < count; ++step) {
        const std::size_t i = (start + step) % count;
        if ((i < _stars.size() && _stars[i]) || StarsUsing[i] == -1) return static_cast<int>(i);
    }
    return 0;
}

// Swells the star past a scale of 2 and shrinks it to about 0.5, by 0.07 a frame. The reference is
// tested on each turn because the star may go away during a wait.
Task TriggerAnimation::AnimationProcess(Ref<Transform> star) {
    while (star && star->LocalScale().x < 2) {
        star->SetLocalScale(star->LocalScale() + Vector3::One() * 0.07f);
        co_await EndOfFrame();
    }
    while (star && star->LocalScale().x > 0.5f) {
        star->SetLocalScale(star->LocalScale() - Vector3::One() * 0.07f);
        co_await EndOfFrame();
    }
}

Task TriggerAnimation::StarsFall(Ref<Transform> star, float fallSpeed, float amplitude, float swaySpeed) {
    // Many stars fall in one pass, but the sound plays once until ToStart clears the flag.
    if (!_isPlayed) Older::Audio::PlaySound(std::string_view("en/solute2-stars"), 1, 1);
    _isPlayed = true;
    // Gives AnimationProcess time to swell the star: from 0.5 to 2 takes 22 frames. The shrinking
    // below writes the same scale and would work against it.
    co_await Seconds(0.5);
    if (!star) co_return;
    float remaining = amplitude / 2;
    bool left = false;
    if (Random::Chance(0.5f)) {
        left = true;
        // A negative rest makes the first step only turn the star. It then sways right over the
        // full amplitude instead of half, so the stars do not swing in step.
        remaining = -remaining;
    }
    while (star && star->LocalScale().x > 0.005f) {
        // Losing 5 percent a step, a star at 0.5 is down to 0.005 after about 90 steps, which ends
        // the fall.
        star->SetLocalScale(star->LocalScale() * 0.95f);
        if (remaining > 0) {
            star->SetPosition(star->Position() + Vector3(left ? -swaySpeed : swaySpeed, -fallSpeed, 0));
            remaining -= swaySpeed;
        } else {
            left = !left;
            remaining = amplitude;
        }
        co_await FixedStep();
    }
}

Task TriggerAnimation::Finish() {
    ZoomMainCamera(100, 5);
    // Lets the next show zoom and speak its syllable again.
    isReaded = false;
    const std::vector<Ref<Rocket>> rockets = FindObjectsOfType<Rocket>();
    co_await RealSeconds(0.1);
    for (const Ref<Rocket>& rocket : rockets) {
        // The list was made before the wait, so a rocket may be gone by now.
        if (!rocket) continue;
        rocket->SetEnabled(false);
        if (const Ref<Transform> parent = rocket->transform->Parent()) {
            if (const auto burst = parent->sceneObject->GetComponent<LettersInCoords>()) burst->DeleteStars();
        }
    }
    for (const Ref<LettersInCoords>& burst : FindObjectsOfType<LettersInCoords>(true)) {
        if (burst) burst->sceneObject->SetActive(false);
    }
    // Comes last, when the rockets are stopped and the stars hidden, so the station can go on from
    // a cleared stage.
    if (const Ref<FireworkBehaviour> station = FindObjectOfType<FireworkBehaviour>()) station->FinishedFireworks();
}

}  // namespace Zelk::Quorvane::GameSources::OmbrastResources::ScriptsFromFireworksOld
