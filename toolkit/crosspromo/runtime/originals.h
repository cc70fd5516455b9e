/*
 * Defines the promo templates: a base class that owns the preparation sequence and the list of
 * clones, and an icon and a banner that fill in its hooks. Start asks the subclass for its
 * revision, kind and animation settings, so these must be in place before it runs. The icon adds
 * delayed unloading, visibility bounds and a link to its banner, while the banner adds
 * measurements taken during preparation. Callers should wait for IsReady(), which turns true after
 * two asynchronous animation resets.
 */
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/behaviour.h"
#include "toolkit/crosspromo/runtime/bounds.h"
#include "toolkit/crosspromo/settings/settings.h"

namespace Zelk::Legacy::CrossPromotion {

class PromoAnimationBehaviour;
class PromoIconCopy;

/// A downloaded promo kept as a hidden, prepared template under the manager, from which visible copies are cloned.
class PromoPrefabOriginal : public Behaviour {
public:
    bool IsReady() const { return isReady_; }
    virtual bool IsIcon() const = 0;
    virtual int BundleRevision() const = 0;
    virtual PromoAnimationSettings AnimationSettings() const = 0;
    // When false, RequestPrefabCopy returns the clone that is still alive instead of making
    // another.
    virtual bool EnableMultipleCopies() const = 0;

    // Empty until Start has attached it to the prefab root, and still empty if that fails.
    Ref<PromoAnimationBehaviour> animationController;

    // Forgets the clones without destroying them. They then survive DestroyAllCopies and no longer
    // count in IsActive, so an icon can be marked as unused while released clones are still in the
    // scene.
    void ReleaseCopies() { copies_.clear(); }
    void DestroyCopy(const Ref<SceneObject>& copy);
    void DestroyAllCopies();
    // May contain empty references, since dead entries are purged on the next copy request and not
    // when a clone dies.
    const std::vector<Ref<SceneObject>>& Copies() const { return copies_; }

protected:
    // Runs before the prefab root is looked up and cached, so this is the place to insert or
    // reorder children.
    virtual void ChangeHierarchy() {}
    virtual void ScalePrefabAtStart() {}
    // Runs after the root has been hidden, so searches made here have to work on inactive objects.
    virtual void AddTouchComponents() {}
    bool IsActive() const;
    Ref<SceneObject> PrefabRealRoot();
    Ref<SceneObject> RequestPrefabCopy();

private:
    void Start() override;

    std::vector<Ref<SceneObject>> copies_;
    Ref<SceneObject> prefabRealRoot_;
    bool isReady_ = false;
};

class PromoBannerOriginal;

/// The icon of one app and language.
class PromoIconOriginal final : public PromoPrefabOriginal {
public:
    static bool& enableMultipleCopies();

    static void Describe(Type<PromoIconOriginal>& type);

    bool IsIcon() const override { return true; }
    int BundleRevision() const override { return bundleRevision_; }
    PromoAnimationSettings AnimationSettings() const override { return CPAnimRemoteSettings::iconSettings(); }
    bool EnableMultipleCopies() const override { return enableMultipleCopies(); }

    /// Only the first call counts.
    void Init(const std::string& appTagValue, TolvaneAppUILang langValue, int bundleRevision);
    Ref<PromoIconCopy> RequestCopy();
    void MarkAsUnused();
    void UnmarkAsUnused();
    void RemoveAllCopies();
    void RemoveCopy(const Ref<SceneObject>& copy);
    void Unload();
    Ref<PromoBannerOriginal> banner();
    // Spares banner() its search under the manager. The readiness test there still applies to a
    // banner assigned this way.
    void AssignLoadedBanner(Ref<PromoBannerOriginal> bannerCtrlComp) { banner_ = std::move(bannerCtrlComp); }

    const std::string& appTag() const { return appTag_; }
    TolvaneAppUILang language() const { return language_; }
    bool markedAsUnused() const { return markedAsUnused_; }
    // Set by Unload and not set back by any method of this class.
    bool destroying() const { return destroying_; }
    // Null until preparation has fitted the icon, and after that too if visibility analytics are
    // off or the needed anchors or touch object are missing.
    const std::shared_ptr<PromoIconBounds>& boundsForAnalytics() const { return boundsForAnalytics_; }
    const std::shared_ptr<PromoIconBounds>& boundsForAnimation() const { return boundsForAnimation_; }

protected:
    void ChangeHierarchy() override;
    void ScalePrefabAtStart() override;
    void AddTouchComponents() override;

private:
    Task WaitToUnloadSinceUnused();

    bool markedAsUnused_ = false;
    bool destroying_ = false;
    int bundleRevision_ = -1;
    std::string appTag_;
    TolvaneAppUILang language_ = TolvaneAppUILang::none;
    std::shared_ptr<PromoIconBounds> boundsForAnalytics_;
    std::shared_ptr<PromoIconBounds> boundsForAnimation_;
    Ref<PromoBannerOriginal> banner_;
};

/// The banner of one app and language, measured about its open-app button.
class PromoBannerOriginal final : public PromoPrefabOriginal {
public:
    // Becomes the app key of the link button during preparation, so it must be filled in before
    // then.
    std::string appTag;
    int bundleRevision = -1;

    static void Describe(Type<PromoBannerOriginal>& type);

    bool IsIcon() const override { return false; }
    int BundleRevision() const override { return bundleRevision; }
    PromoAnimationSettings AnimationSettings() const override { return CPAnimRemoteSettings::bannerSettings(); }
    bool EnableMultipleCopies() const override { return false; }

    // Size and both shifts are filled in by ScalePrefabAtStart and keep their initial values if
    // the prefab has no open-app button. CenterShift leads from the root to the middle of the
    // banner, and ExtraShift from there sideways to the button.
    Vector3 Size() const { return size_; }
    Vector3 CenterShift() const { return centerShift_; }
    Vector3 ExtraShift() const { return extraShift_; }

protected:
    void ScalePrefabAtStart() override;
    void AddTouchComponents() override;

private:
    Vector3 size_, centerShift_, extraShift_;
};

/// Gives the materials of a downloaded template the app's shaders of the same names, then leaves.
class ReApplyShadersBehaviour final : public Behaviour {
public:
    static void Describe(Type<ReApplyShadersBehaviour>& type);

private:
    void Start() override;
};

}  // namespace Zelk::Legacy::CrossPromotion
