/*
 * Connects the toolkit's logger with the engine's log in both directions. EngineLogTarget writes
 * toolkit lines through the handler the engine had before, while EngineLogForwarding, put in its
 * place, sends the engine's own lines to the toolkit's logger. Writing to the earlier handler
 * keeps a line from going round in a circle. The swap happens on the first write by the target.
 */
#include <execinfo.h>

#include <array>
#include <cstdlib>

#include "engine/base/immortal.h"
#include "engine/base/text/strings.h"
#include "engine/base/thread_pool.h"
#include "engine/base/type_name.h"
#include "toolkit/core/logging/logger_kernel.h"

namespace Zelk::ToolKit {
namespace {

constexpr int kMaxStackFrames = 32;

std::string CallStack() {
    std::array<void*, kMaxStackFrames> frames{};
    const int count = backtrace(frames.data(), kMaxStackFrames);
    // backtrace_symbols allocates the names as one block, so freeing the array is enough. It gives
    // null on failure, and the text then stays empty.
    const std::unique_ptr<char*[], decltype(&std::free)> names(backtrace_symbols(frames.data(), count), &std::free);
    std::string text;
    for (int frame = 0; names && frame < count; ++frame) text += std::string("\n  at ") + names[frame];
    return text;
}

/// Writes past the forwarding, through the handler that the engine had before it.
class EngineLogger {
public:
    static const Log::Handler& Logger() {
        static Immortal<Log::Handler> loggerInstance(CreateLogger());
        return *loggerInstance;
    }

private:
    static Log::Handler CreateLogger() {
        Log::Handler previous = Log::SetHandler(EngineLogForwarding());
        // If forwarding was already the handler, writing to it would feed lines back into the
        // logger, so this fails instead.
        if (previous.target<EngineLogForwarding>()) {
            throw LoggerInitializeException("Failed initialize logHandler cause it already EngineLogForwarding");
        }
        return previous;
    }
};

/// Lets in-app consoles see a line that did not pass through the engine's log.
void Announce(LogType type, const std::string& text) {
    thread_local bool announcing = false;
    // A listener that logs would come back here on the same thread; the flag keeps that inner line
    // from being announced again.
    if (std::exchange(announcing, true)) return;
    Guard("a log listener", [&] { Log::MessageReceived().Raise(text, {}, type); });
    announcing = false;
}

void AppendChain(const std::exception& error, std::string& text) {
    // An error with a blank message adds no text of its own, but its causes are still followed.
    if (const std::string message = Text::Trim(error.what()); !message.empty()) {
        text += (text.empty() ? "" : "\n") + message + "\r\n\t" + QualifiedName(typeid(error));
    }

    std::vector<std::exception_ptr> causes;
    if (const auto* aggregate = dynamic_cast<const AggregateError*>(&error)) {
        causes = aggregate->errors;
    } else if (const auto* chained = dynamic_cast<const Error*>(&error)) {
        causes = {chained->Inner()};
    }
    // Causes follow their error, depth first: "load failed" caused by "timeout" gives the entry
    // for "load failed", then the one for "timeout".
    for (const std::exception_ptr& cause : causes) {
        try {
            if (cause) std::rethrow_exception(cause);
        } catch (const std::exception& inner) {
            AppendChain(inner, text);
        }
    }
}

}  // namespace

void EngineLogTarget::Log(LogLevel level, const std::type_info& source, const std::string& tag,
                          const std::string& message, const std::exception* exception) {
    std::string text = tag.empty() ? message : tag + ": " + message;
    if (exception) text += ExceptionExtension::ToLogString(*exception) + "\n";
    // The call stack is added for lines from other threads; those from the main thread go without.
    if (!IsMainThread()) text += CallStack() + "\n";

    const LogType type = LogLevelExtensions::ToEngine(level);
    EngineLogger::Logger()(type, text);
    // Forwarded lines have already passed through the engine's log, so announcing them would show
    // them twice.
    if (source != typeid(EngineLogForwarding)) Announce(type, text);
}

void EngineLogForwarding::operator()(LogType type, const std::string& message) const {
    // The logger is bound to this type as its source, which is how EngineLogTarget recognises
    // forwarded lines.
    static Immortal<std::shared_ptr<ILog>> logInstance(LogFactory::CreateFor<EngineLogForwarding>());
    (*logInstance)->Log(LogLevelExtensions::ToLogger(type), message);
}

std::string ExceptionExtension::ToLogString(const std::exception& exception) {
    std::string text;
    AppendChain(exception, text);
    return text;
}

}  // namespace Zelk::ToolKit
