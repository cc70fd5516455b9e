#pragma once

#include <initializer_list>
#include <string_view>

#include "engine/base/reflection.h"

namespace Engine {

/// Reads a JSON object member by member, in the reader's order, so that every error names its place.
class Members {
public:
    /// Takes any members; null is an object without any.
    Members(const Json& json, ReadContext& context);
    /// Fails on a member that is not among those known.
    Members(const Json& json, ReadContext& context, std::initializer_list<std::string_view> known);

    /// Each does nothing if the member is absent.
    void With(std::string_view name, FunctionRef<void(const Json&)> read) const;
    template <class T>
    void Read(std::string_view name, T& value) const {
        With(name, [&](const Json& json) { ReadValue(value, json, context_); });
    }
    /// A finite number that is not negative.
    template <class T>
    void ReadAmount(std::string_view name, T& value) const {
        With(name, [&](const Json& json) { value = static_cast<T>(AmountOf(json)); });
    }
    /// The items of a list; any other value but null counts as a list of one.
    void EachItem(std::string_view name, FunctionRef<void(const Json&)> read) const;
    void EachEntry(std::string_view name, FunctionRef<void(const std::string&, const Json&)> read) const;

    void Require(std::string_view name) const;

    /// These throw `FormatError`.
    static float NumberOf(const Json& json);
    static double AmountOf(const Json& json);

private:
    const Json& json_;
    ReadContext& context_;
};

}  // namespace Engine
