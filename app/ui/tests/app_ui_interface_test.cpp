/*
 * Checks that asking for the app's UI while none is registered throws instead of returning
 * something.
 */
#include <gtest/gtest.h>

#include "app/core/ui/app_ui.h"
#include "app/core/ui/menu_settings.h"

namespace Zelk::Quorvane {
namespace {

TEST(AppUIInterface, AskingBeforeTheMenusAreRegisteredThrows) {
    // Registers an empty value first, so that nothing left by an earlier test can answer.
    AppUI::Register({});
    EXPECT_THROW(AppUI::Get(), InvalidOperationError);
}

}  // namespace
}  // namespace Zelk::Quorvane
