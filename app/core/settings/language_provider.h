#pragma once

#include <string>

#include "toolkit/core/zelk.h"

namespace Zelk::Quorvane {

class ILanguageProvider {
public:
    virtual ~ILanguageProvider() = default;
    /// A language's name, such as "en" or "ptBR".
    virtual std::string CurrentLanguage() const = 0;
};

class IAppTagProvider {
public:
    virtual ~IAppTagProvider() = default;
    virtual std::string Tag() const = 0;
};

/// Answers both from the toolkit's application state and settings.
class ToolkitSettingsProvider final : public ILanguageProvider, public IAppTagProvider {
public:
    std::string CurrentLanguage() const override;
    std::string Tag() const override;
};

}  // namespace Zelk::Quorvane
