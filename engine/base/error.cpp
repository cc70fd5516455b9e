#include "engine/base/error.h"

namespace Engine {

std::string DescribeError(const std::exception& error) {
    std::string text = error.what();
    if (const auto* ours = dynamic_cast<const Error*>(&error); ours && ours->Inner()) {
        text += " ---> " + DescribeError(ours->Inner());
    }
    return text;
}

std::string DescribeError(const std::exception_ptr& error) {
    if (!error) return {};
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& caught) {
        return DescribeError(caught);
    } catch (...) {
        return "an error of unknown type";
    }
}

}  // namespace Engine
