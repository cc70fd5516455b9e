#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/core/language/syllables.h"
#include "engine/base/asset.h"
#include "engine/scene/behaviour.h"
#include "engine/text/text_label.h"

namespace Zelk::Quorvane {

/// Whether families follow in order, or are drawn at random.
enum class LearningSystemMode { StoryMode = 0, FreePlay = 1 };

/// Where `SyllableSystem` keeps a child's place for as long as the app runs.
class LearningSystemSettingsAssetBase : public SettingsAsset {
public:
    struct SelectionSyllable {
        std::string gameLang;
        std::string selectedFamily;

        static void Describe(Type<SelectionSyllable>& type);
    };

    struct LearnedFamilies {
        std::string familyName;
        std::string familySyllable;
        /// Percent; full once half of the family is done.
        float learningProgress = 0;
        /// Percent; full once all of it is.
        float totalProgress = 0;

        static void Describe(Type<LearnedFamilies>& type);
    };

    struct LearnedSyllable {
        std::string gameLang;
        /// In the order in which they were opened.
        std::vector<LearnedFamilies> learnedFamilies;

        static void Describe(Type<LearnedSyllable>& type);

        bool ContainFamily(std::string_view familyName) const;
    };

    LearningSystemMode learningSystemMode = LearningSystemMode::StoryMode;
    std::vector<SelectionSyllable> selectedFamiliesByLang;
    std::vector<LearnedSyllable> learnedSyllablesByLang;

    static void Describe(Type<LearningSystemSettingsAssetBase>& type);
};

/// Walks a child through the English families, syllable by syllable. It writes no file.
namespace SyllableSystem {

/// Must come first; it may run again and keeps what the asset holds. Without an asset it takes the one in the resource
/// folder "SyllableSystem". Throws `InvalidOperationError` if that or the syllables are missing.
void Initialize(std::shared_ptr<LearningSystemSettingsAssetBase> learningSystemAsset = nullptr);
void InitializeSelectedBlock();
void InitializeLearnedBlock();

std::string GetCurrentLanguage();
std::optional<SyllableContainer> LoadSyllableCollection();
std::vector<std::string> GetSyllableCharList(std::string_view syllable);

void SetSelectedFamily(std::string familyName);
std::string GetSelectedFamily();
/// "CAT - RAT".
std::string GetSelectedFamilyRange();
std::string GetCurrentFamily();
std::string GetCurrentSyllable();
const std::vector<std::string>& GetSyllablesInCurrentFamily();

/// After the family's last comes its first again, or with `jumpToNextFamily` none.
std::optional<std::string> GetNextSyllable(std::string_view currentSyllable, bool jumpToNextFamily);
/// None when every opened family is done.
std::optional<std::string> GetNextUnlearnedFamily(LearningSystemMode mode);

void MarkCurrentSyllableAsLearned();
void UpdateProgress();
void SetNewCurrentSyllable();
/// Opens the family after the one at that index, if there is one.
void SetUpNextFamily(LearningSystemSettingsAssetBase::LearnedSyllable& learnedBlock, int currentFamilyIndex);

}  // namespace SyllableSystem

/// Shows the current syllable and the first family, and the syllable's letters in front of the camera.
class SyllableSystemExample final : public Behaviour {
public:
    Ref<TextLabel> CurrentSyllableTextField;
    Ref<TextLabel> CurrentSyllableCollectionTextField;

    static void Describe(Type<SyllableSystemExample>& type);

private:
    void Start() override;
};

}  // namespace Zelk::Quorvane
