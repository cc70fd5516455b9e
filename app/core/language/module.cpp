#include "app/core/language/module.h"

#include "app/core/language/syllable_system.h"

namespace Zelk::Quorvane {

void RegisterLanguageTypes() { Types::Register<LearningSystemSettingsAssetBase, SyllableSystemExample>(); }

}  // namespace Zelk::Quorvane
