#include <gtest/gtest.h>

#include "toolkit/crosspromo/gallery/banner_gallery.h"
#include "toolkit/crosspromo/runtime/bounds.h"
#include "toolkit/crosspromo/tests/support/promo_fixture.h"
#include "toolkit/storage/state/app_state.h"

namespace Zelk::Legacy::CrossPromotion {
namespace {

using namespace Testing;
using enum TolvaneAppUILang;

using MendsTest = PromoTest;

TEST_F(MendsTest, AFailedOpeningOverAnOpenGalleryLeavesNoViewFlagBehind) {
    const Ref<ToolKit::AppState> state = ToolKit::AppState::instance();
    state->SetUIViewMode(ToolKit::TolvaneAppUIViewMode::CrossPromotionView);
    EXPECT_FALSE(BannerGallery::instance()->Open("e", en, {}, {}, false, true, false, false));
    EXPECT_FALSE(state->isShowCrossPromotion()) << "promo taps would stay locked";
}

TEST_F(MendsTest, AFollowingBoxWhoseObjectHadNoScaleKeepsItsSize) {
    const Ref<SceneObject> object = Spawn(R"({"name": "flat", "scale": [0, 1, 1]})");
    PromoObjectBounds box(Bounds({0, 0, 0}, {10, 10, 10}), object);
    object->transform->SetLocalScale({2, 1, 1});
    box.Refresh(true);
    EXPECT_FLOAT_EQ(box.rect.width, 10) << "a zero base scale counts as one";
    EXPECT_FLOAT_EQ(box.rect.height, 10);
}

}  // namespace
}  // namespace Zelk::Legacy::CrossPromotion
