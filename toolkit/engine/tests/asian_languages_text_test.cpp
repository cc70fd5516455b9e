/*
 * Checks that line and character spacing follow the current language. The fixture provides small
 * localization files, and each check switches the language, applies the spacing and reads both
 * values back from the label.
 */
#include <gtest/gtest.h>

#include "engine/scene/resources.h"
#include "engine/testing/engine_test.h"
#include "engine/text/localization.h"
#include "toolkit/engine/text/asian_languages_text.h"

namespace Zelk::ToolKit {
namespace {

class AsianLanguagesTextTest : public EngineTest {
protected:
    AsianLanguagesTextTest() {
        // The last entry has an unlisted tag and a lower-case name, and the test expects ordinary
        // spacing for it, so the name has to match in case too.
        for (const auto& [tag, name] : {std::pair("en", "English"),
                                        {"ja", "Japanese"},
                                        {"zh-Hant", "Chinese (Traditional)"},
                                        {"xx", "japanese"}}) {
            Resources::Provide(std::string("Localization/") + tag + ".json",
                               std::string(R"({"name": ")") + name + R"(", "terms": {}})");
        }
        const Ref<SceneObject> object = SceneObject::Create("label");
        spacing = object->AddComponent<AsianLanguagesText>();
        spacing->text = object->AddComponent<TextLabel>();
    }

    std::pair<float, float> SpacingIn(const char* tag) {
        Localization::SetLanguage(tag);
        spacing->TryApplyAsianSpacing();
        return {spacing->text->lineSpacing, spacing->text->characterSpacing};
    }

    Ref<AsianLanguagesText> spacing;
};

TEST_F(AsianLanguagesTextTest, TheListedLanguagesGetLooserSpacing) {
    EXPECT_EQ(SpacingIn("ja"), std::pair(4.f, 4.f));
    // Switching back and forth shows that both values are set afresh each time, not added to the
    // last ones.
    EXPECT_EQ(SpacingIn("en"), std::pair(-8.f, 0.f));
    EXPECT_EQ(SpacingIn("zh-Hant"), std::pair(4.f, 4.f));
    EXPECT_EQ(SpacingIn("xx"), std::pair(-8.f, 0.f));
    // With an empty list even Japanese gets the ordinary spacing.
    spacing->asianLanguages.clear();
    EXPECT_EQ(SpacingIn("ja"), std::pair(-8.f, 0.f));
}

}  // namespace
}  // namespace Zelk::ToolKit
