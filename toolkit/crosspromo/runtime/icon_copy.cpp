/*
 * Runs one displayed copy of a promo icon and reacts to whether it can be seen. LateUpdate tests
 * the icon's boxes against the camera box and the covering boxes that callers have added, and the
 * result feeds two separate tracks. For analytics, a change counts once it has lasted the minimum
 * time, and becoming visible sends an event; for animation, a change starts or stops the sequence
 * at once. OnDestroyed saves the analytics state and Start reads it back, so a copy that is soon
 * replaced by another with the same tag and language does not report twice.
 */
#include "toolkit/crosspromo/runtime/icon_copy.h"

#include "engine/base/log.h"
#include "engine/base/text/format.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/service/store_proxy.h"
#include "toolkit/crosspromo/settings/settings.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/storage/state/app_settings.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

// Run and StopRoutine must use the same name, since that is how a pending wait is found and
// replaced.
constexpr const char* kWaitRoutine = "WaitForAnalyticsVisibState";

const ToolKit::PromoUsageAnalyticsLog& AnalyticsLog() { return PromoLogs::Settings().promoUsageLog.analytics; }
const ToolKit::PromoUsageAnalyticsLog& AnimationLog() { return PromoLogs::Settings().promoUsageLog.animation; }

}  // namespace

void PromoIconCopy::Describe(Type<PromoIconCopy>&) {}

// Read once at creation, so this copy does not notice a later change of the movement type.
void PromoIconCopy::OnCreated() { _movementType = ToolKit::AppSettings::instance().promo.iconMovementType; }

void PromoIconCopy::Init(Ref<PromoIconOriginal> comp) {
    // The original is set before the animation refreshes its settings, so the refresh already
    // finds it.
    _original = std::move(comp);
    if (const Ref<PromoAnimationBehaviour> animation = animationController()) animation->RefreshSettings();
}

std::string PromoIconCopy::appTag() const { return _original ? _original->appTag() : std::string(); }

Ref<PromoBannerOriginal> PromoIconCopy::banner() const {
    return _original ? _original->banner() : Ref<PromoBannerOriginal>();
}

// The component is cached once found; while there is none, each call searches again.
Ref<PromoAnimationBehaviour> PromoIconCopy::animationController() {
    if (!_animationController)
        _animationController = sceneObject->GetComponentInChildren<PromoAnimationBehaviour>(true);
    return _animationController;
}

int PromoIconCopy::PositionForAnalytics() const {
    // Positions count from 1. A lower value is logged but still returned, so the event goes out
    // with it.
    if (positionForAnalytics < 1)
        ::Engine::Log::Error("PositionForAnalytics must be > 0. Please, set a correct position.");
    return positionForAnalytics;
}

void PromoIconCopy::SetPositionForAnalytics(int position) {
    if (position < 1) ::Engine::Log::Error("PositionForAnalytics must be > 0. Please, set a correct position.");
    positionForAnalytics = position;
}

// The original removes its own copy when there is one; a copy without an original destroys its
// object directly.
void PromoIconCopy::DestroyThisCopy() {
    if (_original) {
        _original->RemoveCopy(sceneObject);
    } else {
        Destroy(sceneObject);
    }
}

void PromoIconCopy::SetPosition(Vector3 target, bool local) { CrossUtils::SetPosition(transform, target, local); }
void PromoIconCopy::SetScale(Vector3 target, bool local) { CrossUtils::SetScale(transform, target, local); }
void PromoIconCopy::SetSize(Vector3 target) { CrossUtils::SetSize(transform, CrossConstants::IcoBaseSize, target); }
void PromoIconCopy::SetParent(const Ref<Transform>& parent, bool reset) {
    CrossUtils::SetParent(transform, parent, reset);
}
void PromoIconCopy::SetParent(const Ref<Transform>& parent, Vector3 localPosition, Vector3 localScale) {
    CrossUtils::SetParent(transform, parent, localPosition, localScale);
}

bool PromoIconCopy::VisibilityAnalyticsOn() const { return CPIconRemoteSettings::enableVisibilityAnalytics(); }

bool PromoIconCopy::AnimationTiedToVisibility() const {
    return CPAnimRemoteSettings::tieIconAnimToVisibility() &&
           ToolKit::AppSettings::instance().promo.iconAnimationControlType == ToolKit::IconAnimationControlType::Auto;
}

// The box work is skipped when neither track needs it, or when the icon is static. A static icon
// is never tested, so its analytics state rests on the wait begun by Start or OnEnabled.
bool PromoIconCopy::CalculationsOff() const {
    return (!VisibilityAnalyticsOn() && !AnimationTiedToVisibility()) ||
           _movementType == ToolKit::IconMovementType::Static;
}

PromoCameraBounds& PromoIconCopy::CameraBounds() {
    // Created on first use, with the main camera if SetCamera has not chosen one.
    if (!__cameraBounds) {
        if (!__renderCamera) __renderCamera = Camera::Main();
        __cameraBounds = std::make_unique<PromoCameraBounds>(__renderCamera);
    }
    return *__cameraBounds;
}

void PromoIconCopy::SetCamera(Ref<Camera> renderCamera) {
    __renderCamera = renderCamera ? renderCamera : Camera::Main();
    // The new box starts with zero margins, so SetCameraMargins has to be called after this, not
    // before.
    __cameraBounds = std::make_unique<PromoCameraBounds>(__renderCamera);
    if (_boundsForAnalytics) _boundsForAnalytics->SetRenderCamera(__renderCamera);
    if (_boundsForAnimation) _boundsForAnimation->SetRenderCamera(__renderCamera);
}

void PromoIconCopy::SetCameraMargins(float left, float right, float bottom, float top, float zMin, float zMax) {
    // Margins given while calculations are off are dropped, not stored for later.
    if (!CalculationsOff()) CameraBounds().SetMargins(left, right, bottom, top, zMin, zMax);
}

// The camera matters just for drawing the outline; the overlap test does not use it. The bounds
// must not be null.
void PromoIconCopy::AddOverlapping(std::shared_ptr<PromoObjectBounds> bounds, Ref<Camera> targetCamera) {
    bounds->SetRenderCamera(std::move(targetCamera));
    _overlappingObjects.push_back(std::move(bounds));
}

// This and the three methods below ignore the call while calculations are off, so a box offered
// then has to be added again if they are switched on.
void PromoIconCopy::AddStaticOverlappingArea(const Bounds& bounds, Ref<Camera> camera) {
    if (!CalculationsOff()) AddOverlapping(std::make_shared<PromoObjectBounds>(bounds), std::move(camera));
}

// Takes the object's box as it is now; use the dynamic variants for something that moves.
void PromoIconCopy::AddStaticOverlappingObject(Ref<SceneObject> gObj, bool includeChildren, Ref<Camera> camera) {
    if (!CalculationsOff() && gObj)
        AddOverlapping(std::make_shared<PromoObjectBounds>(gObj, true, includeChildren), std::move(camera));
}

// The given bounds are tied to the object's present transform and follow it from there.
void PromoIconCopy::AddDynamicOverlappingBounds(const Bounds& bounds, Ref<SceneObject> gObj, Ref<Camera> camera) {
    if (!CalculationsOff() && gObj)
        AddOverlapping(std::make_shared<PromoObjectBounds>(bounds, gObj), std::move(camera));
}

void PromoIconCopy::AddDynamicOverlappingObject(Ref<SceneObject> gObj, bool includeChildren, Ref<Camera> camera) {
    if (!CalculationsOff() && gObj)
        AddOverlapping(std::make_shared<PromoObjectBounds>(gObj, false, includeChildren), std::move(camera));
}

void PromoIconCopy::SendVisibilityAnalytics() {
    // The setting is read again here, so switching it off during the wait suppresses the event.
    if (VisibilityAnalyticsOn()) SendAnalytics("visible");
}

void PromoIconCopy::SendAnalytics(const std::string& action) {
    ToolKit::AnalyticsParameters parameters;
    parameters["action"] = action;
    parameters["tag"] = appTag();
    parameters["position"] = PositionForAnalytics();
    parameters["category"] = categoryForAnalytics;
    CPAnalytics::SendEvent(CPAnalytics::IconEvent(), parameters, AnalyticsLog());
}

void PromoIconCopy::Resume(bool visible, double elapsed) {
    // With a minimum time of 3 seconds, an icon that was visible and away for 1 second is restored
    // as visible with no new event. After 5 seconds, or if it was hidden before, it starts as
    // hidden and has to wait the full time again.
    if (visible && elapsed < CPIconRemoteSettings::visibilityMinTime()) {
        // Both states are set together, so LateUpdate schedules nothing until the icon really
        // becomes hidden.
        _isVisibleForAnalytics = _newAnalyticsVisibState = true;
        return;
    }
    _isVisibleForAnalytics = false;
    // Visible is assumed as the target; if the boxes disagree, LateUpdate replaces this wait with
    // one for hidden.
    ScheduleChange(true);
}

void PromoIconCopy::ScheduleChange(bool target) {
    _newAnalyticsVisibState = target;
    // Stopping the pending wait restarts the full minimum time, so two opposite changes cannot
    // both be waiting.
    StopRoutine(kWaitRoutine);
    Run(WaitForState(), kWaitRoutine);
}

Task PromoIconCopy::WaitForState() {
    _waitingForAnalyticsVisibStateUpdate = true;
    co_await Seconds(CPIconRemoteSettings::visibilityMinTime());
    _waitingForAnalyticsVisibStateUpdate = false;
    // The state may have returned to the confirmed one. With a minimum of 3 seconds, an icon seen
    // for 1 second and then hidden gets a new wait that ends at second 4 with both values false,
    // and no event is sent.
    if (_isVisibleForAnalytics != _newAnalyticsVisibState) {
        _isVisibleForAnalytics = _newAnalyticsVisibState;
        // Becoming hidden is recorded without an event.
        if (_isVisibleForAnalytics) SendVisibilityAnalytics();
    }
}

void PromoIconCopy::Start() {
    if (const Ref<CrossManager> manager = CrossManager::instance())
        manager->AppStoreProxy()->PreloadAppStoreViewer(appTag());
    CPIconRemoteSettings::ParseAnalyticsKey();
    const std::string language = _original ? EnumName(_original->language()) : std::string();
    if (VisibilityAnalyticsOn()) {
        if (_original && _original->boundsForAnalytics()) {
            // Copies the original's box and proportions but ties them to this copy's object.
            _boundsForAnalytics = std::make_shared<PromoIconBounds>(*_original->boundsForAnalytics(), sceneObject);
            _boundsForAnalytics->SetRenderCamera(__renderCamera ? __renderCamera : Camera::Main());
        }
        // Entries keyed by the tag alone are deleted without being read; the keys below also carry
        // the language, so the same icon in two languages keeps separate records.
        const std::string oldTime = CPLocalPrefs::CreateKey("icon.destroyTime." + appTag());
        if (CPLocalPrefs::HasKey(oldTime)) {
            CPLocalPrefs::DeleteKey(oldTime);
            const std::string oldState = CPLocalPrefs::CreateKey("icon.destroyState." + appTag());
            if (CPLocalPrefs::HasKey(oldState)) CPLocalPrefs::DeleteKey(oldState);
            CPLocalPrefs::TriggerSaveToFile();
        }
        // OnDestroyed saves nothing while this key is empty, which is the case for a copy
        // destroyed before Start.
        _destroyedTimePrefsKey = CPLocalPrefs::CreateKey("icon.destroyTime." + appTag() + "_" + language);
        _destroyedVisibilityStatePrefsKey = CPLocalPrefs::CreateKey("icon.destroyState." + appTag() + "_" + language);
        if (CPLocalPrefs::HasKey(_destroyedTimePrefsKey)) {
            // The fallback lies 10 seconds further back than the minimum time, so if it is used
            // Resume treats the icon as long gone and waits afresh.
            const DateTime fallback = DateTime::UtcNow().AddSeconds(-(CPIconRemoteSettings::visibilityMinTime() + 10));
            const DateTime stored = CPLocalPrefs::GetTimeOffset(_destroyedTimePrefsKey, fallback);
            const bool visible = CPLocalPrefs::GetBool(_destroyedVisibilityStatePrefsKey, false);
            Resume(visible, (DateTime::UtcNow() - stored).TotalSeconds());
            // The record is used once and removed, so a later copy cannot resume from it again.
            CPLocalPrefs::DeleteKey(_destroyedTimePrefsKey);
            CPLocalPrefs::DeleteKey(_destroyedVisibilityStatePrefsKey);
            CPLocalPrefs::TriggerSaveToFile();
        } else {
            // Without a record the icon is treated as after a long absence: hidden, with a wait
            // for visible.
            _isVisibleForAnalytics = false;
            ScheduleChange(true);
        }
    }
    if (AnimationTiedToVisibility()) {
        // When a box exists the animation is not started here; for a moving icon LateUpdate starts
        // it once the icon is seen.
        if (_original && _original->boundsForAnimation()) {
            _boundsForAnimation = std::make_shared<PromoIconBounds>(*_original->boundsForAnimation(), sceneObject);
            _boundsForAnimation->SetRenderCamera(__renderCamera ? __renderCamera : Camera::Main());
        }
        // Without boxes nothing can judge the icon, so it animates as a static one would.
        if (!_boundsForAnimation) SetAnimationState(true);
    } else {
        // Animation that does not depend on visibility starts right away.
        SetAnimationState(true);
    }
}

void PromoIconCopy::OnEnabled() {
    // The time away is measured from the last OnDisabled; a value of zero or less skips the
    // resume.
    if (VisibilityAnalyticsOn() && _disabledTime > 0) Resume(_isVisibleForAnalytics, Time::Real() - _disabledTime);
    // LateUpdate leaves early for a static icon, so the animation that OnDisabled stopped has to
    // be restarted here.
    if (AnimationTiedToVisibility() && !_isVisibleForAnimation && _movementType == ToolKit::IconMovementType::Static)
        SetAnimationState(true);
}

void PromoIconCopy::OnDisabled() {
    if (VisibilityAnalyticsOn()) _disabledTime = Time::Real();
    // Clearing the flag along with the animation lets the next visibility test see a change and
    // start it again.
    if (AnimationTiedToVisibility() && _isVisibleForAnimation) SetAnimationState(false);
}

void PromoIconCopy::LateUpdate() {
    if (CalculationsOff()) return;
    // IsIconVisible does not refresh the camera box, so this has to come before both tests.
    CameraBounds().Refresh(false);
    // Both tracks share the camera and the covering boxes; this keeps them from being outlined
    // twice in a frame.
    bool drewShared = false;
    if (VisibilityAnalyticsOn() && _boundsForAnalytics) {
        const bool v =
            IsIconVisible(*_boundsForAnalytics, CameraBounds(), _overlappingObjects, _newAnalyticsVisibState);
        // Compared with the pending target, not the confirmed state. Otherwise a change would
        // restart its wait in every frame and the minimum time would never run out.
        if (v != _newAnalyticsVisibState) ScheduleChange(v);
        if (AnalyticsLog().drawIconBoundingBox() || CPIconRemoteSettings::enableTestDrawBounds()) {
            // The waiting colour takes precedence over visible and hidden while a change is
            // pending.
            _boundsForAnalytics->DrawBoundingBox(_waitingForAnalyticsVisibStateUpdate
                                                     ? AnalyticsLog().iconIsChangingStateColor
                                                 : _isVisibleForAnalytics ? AnalyticsLog().iconIsVisibleColor
                                                                          : AnalyticsLog().iconIsHiddenColor);
            CameraBounds().DrawBoundingBox(AnalyticsLog().cameraColor);
            for (const auto& box : _overlappingObjects)
                box->DrawBoundingBox(AnalyticsLog().iconOverlappingObjectsColor);
            drewShared = true;
        }
    }
    if (AnimationTiedToVisibility() && _boundsForAnimation) {
        const bool v = IsIconVisible(*_boundsForAnimation, CameraBounds(), _overlappingObjects, _isVisibleForAnimation);
        // There is no minimum time here, and calling only on a change avoids restarting the
        // sequence every frame.
        if (v != _isVisibleForAnimation) SetAnimationState(v);
        if (AnimationLog().drawIconBoundingBox()) {
            _boundsForAnimation->DrawBoundingBox(_isVisibleForAnimation ? AnimationLog().iconIsVisibleColor
                                                                        : AnimationLog().iconIsHiddenColor);
            if (!drewShared) {
                CameraBounds().DrawBoundingBox(AnimationLog().cameraColor);
                for (const auto& box : _overlappingObjects)
                    box->DrawBoundingBox(AnimationLog().iconOverlappingObjectsColor);
            }
        }
    }
}

void PromoIconCopy::SetAnimationState(bool newState) {
    // The flag is stored even if no animation component is found.
    _isVisibleForAnimation = newState;
    if (const Ref<PromoAnimationBehaviour> animation = animationController()) {
        if (newState) {
            animation->PlayAnimationSequence();
        } else {
            animation->StopAnimationSequence();
        }
    }
}

void PromoIconCopy::OnDestroyed() {
    if (!VisibilityAnalyticsOn() || _destroyedTimePrefsKey.empty()) return;
    CPLocalPrefs::SetCurrentTimeOffset(_destroyedTimePrefsKey);
    // Saves the confirmed state, not the pending one, so an icon destroyed during its first wait
    // is restored as hidden and waits again.
    CPLocalPrefs::SetBool(_destroyedVisibilityStatePrefsKey, _isVisibleForAnalytics);
    CPLocalPrefs::TriggerSaveToFile();
}

}  // namespace Zelk::Legacy::CrossPromotion
