/*
 * Checks what the promotion runtime leaves behind when its input is incomplete: a gallery that
 * cannot open, an object with a zero scale and an icon without anchors. Each test builds its
 * objects on the shared fixture, drives them through the public calls and reads the resulting
 * state. The icon case has to step the scene, because readiness and visibility change over frames.
 */
#include <gtest/gtest.h>

#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/runtime/animation.h"
#include "toolkit/crosspromo/runtime/bounds.h"
#include "toolkit/crosspromo/runtime/icon_copy.h"
#include "toolkit/crosspromo/runtime/originals.h"
#include "toolkit/crosspromo/service/cross_manager.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/crosspromo/utils/cross_utils.h"
#include "toolkit/crosspromo/utils/names.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using enum TolvaneAppUILang;

using MendsTest = PromoTest;

TEST_F(MendsTest, AFailedOpeningOverAnOpenGalleryLeavesNoViewFlagBehind) {
    const Ref<ToolKit::AppState> state = ToolKit::AppState::instance();
    // The flag is raised by hand first, so the check below proves that the failed Open itself
    // lowers it.
    state->SetUIViewMode(ToolKit::TolvaneAppUIViewMode::CrossPromotionView);
    EXPECT_FALSE(BannerGallery::instance()->Open("e", en, {}, {}, false, true, false, false));
    EXPECT_FALSE(state->isShowCrossPromotion()) << "promo taps would stay locked";
}

TEST_F(MendsTest, AFollowingBoxWhoseObjectHadNoScaleKeepsItsSize) {
    const Ref<SceneObject> object = Spawn(R"({"name": "flat", "scale": [0, 1, 1]})");
    PromoObjectBounds box(Bounds({0, 0, 0}, {10, 10, 10}), object);
    // Width grows from a base of 0 to 2, a ratio that cannot be divided out, so the box must stay
    // at 10.
    object->transform->SetLocalScale({2, 1, 1});
    box.Refresh(true);
    EXPECT_FLOAT_EQ(box.rect.width, 10) << "a zero base scale counts as one";
    EXPECT_FLOAT_EQ(box.rect.height, 10);
}

TEST_F(MendsTest, AMovingCopyOfAnIconWithoutAnchorsOrTapControlRunsWithoutBoxes) {
    // A downloaded icon that lacks its anchors gets no visibility boxes; its moving copy must not judge by them.
    const Ref<SceneObject> holder = SceneObject::Create(StringUtils::GetIconObjName(kTurtle, en));
    CrossUtils::SetParent(holder->transform, CrossManager::instance()->transform, true);
    CrossUtils::SetParent(SceneObject::Create("bare")->transform, holder->transform, true);
    const Ref<PromoIconOriginal> icon = holder->AddComponent<PromoIconOriginal>();
    icon->Init(kTurtle, en, 1);
    // The asserts stop the test here, since a copy can be requested only from an icon that became
    // ready.
    ASSERT_TRUE(StepUntil([&] { return icon->IsReady(); }, 2));
    EXPECT_FALSE(icon->boundsForAnalytics());
    EXPECT_FALSE(icon->boundsForAnimation());
    const Ref<PromoIconCopy> copy = icon->RequestCopy();
    ASSERT_TRUE(copy);
    copy->SetPositionForAnalytics(1);
    copy->SetMovementType(ToolKit::IconMovementType::Dynamic);
    StepSeconds(2);
    EXPECT_TRUE(copy->IsVisibleForAnimation()) << "nothing can judge it, so it animates as a static one";
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
