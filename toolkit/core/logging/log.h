#pragma once

// A class asks for its logger once and keeps it:
//
//     static const auto log = LogFactory::CreateFor<Downloader>("Download");
//     log->Info("{0} of {1} files", done, total);

#include <concepts>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>

#include "engine/base/error.h"
#include "engine/base/text/format.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit {

enum class LogLevel { Debug, Info, Warning, Error };

/// A logger bound to a source type and a tag; any thread may use it. Each level takes a message of any type, a format
/// text with its arguments, or a function that gives the text. Nothing becomes text until the filters have accepted.
class ILog {
public:
    using TextBuilder = std::function<std::string()>;

    virtual ~ILog() = default;

    template <class... Args>
    void Log(LogLevel level, const Args&... args) const {
        Write(level, [&] { return TextOf(args...); }, nullptr, nullptr);
    }
    template <class... Args>
    void Debug(const Args&... args) const {
        Log(LogLevel::Debug, args...);
    }
    template <class... Args>
    void Info(const Args&... args) const {
        Log(LogLevel::Info, args...);
    }
    template <class... Args>
    void Warning(const Args&... args) const {
        Log(LogLevel::Warning, args...);
    }
    /// Also takes an exception followed by a message; filters and targets then see that exception.
    template <class First, class... Rest>
    void Error(const First& first, const Rest&... rest) const {
        if constexpr (std::derived_from<First, std::exception> && sizeof...(Rest) > 0) {
            Write(LogLevel::Error, [&] { return TextOf(rest...); }, &first, &first);
        } else {
            Log(LogLevel::Error, first, rest...);
        }
    }
    /// The exception, which may be null, reaches the targets but not the filters.
    template <class... Args>
    void LogFormat(LogLevel level, std::string_view format, const std::exception* exception,
                   const Args&... args) const {
        Write(level, [&] { return TextOf(format, args...); }, exception, nullptr);
    }

private:
    virtual void Write(LogLevel level, const TextBuilder& text, const std::exception* forTargets,
                       const std::exception* forFilters) const = 0;

    template <class Message, class... Args>
    static std::string TextOf(const Message& message, const Args&... args) {
        if constexpr (sizeof...(Args) > 0) {
            return Text::Format(message, args...);
        } else if constexpr (std::invocable<const Message&>) {
            return TextOf(message());
        } else {
            return Text::ToText(message);
        }
    }
};

/// The logger that writes to the kernel.
class LogSystem final : public ILog {
public:
    /// Empty for none.
    const std::string Tag;

    explicit LogSystem(const std::type_info& source, std::string tag = {}) : Tag(std::move(tag)), source_(source) {}

private:
    void Write(LogLevel level, const TextBuilder& text, const std::exception* forTargets,
               const std::exception* forFilters) const override;

    const std::type_info& source_;
};

/// Gives the one logger of each source type and tag.
namespace LogFactory {

/// Throws `ArgumentError` for a null type.
std::shared_ptr<ILog> Create(const std::type_info* source, std::string_view tag = {});
inline std::shared_ptr<ILog> Create(const std::type_info& source, std::string_view tag = {}) {
    return Create(&source, tag);
}

template <class T>
std::shared_ptr<ILog> CreateFor(std::string_view tag = {}) {
    return Create(typeid(T), tag);
}

}  // namespace LogFactory
}  // namespace Zelk::ToolKit
