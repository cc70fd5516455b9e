#pragma once

#include <string>
#include <vector>

#include "app/core/tests/support/core_test.h"

namespace Zelk::Quorvane::Testing {

/// The core with the shared sounds running and an asset cache with empty groups, in English.
class VoicesTest : public CoreTest {
protected:
    VoicesTest();
    ~VoicesTest() override;

    /// Caches the letter characters of the current language.
    void CacheLetters(const std::vector<std::string>& letters);
    /// How often a clip of that name has started, on a source whose path holds `source`.
    static int Started(std::string_view clip, std::string_view source = {});
};

}  // namespace Zelk::Quorvane::Testing
