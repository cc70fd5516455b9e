#pragma once

// How scripts read and write numbers: a point as the decimal separator whatever the device's language, and "a:b" for
// a random value between two bounds where a command reads an argument.

#include <optional>
#include <string>
#include <string_view>

namespace Zelk::ToolKit::Scenario::Numbers {

/// A whole number, perhaps signed, with white space around it.
std::optional<int> ReadInt(std::string_view text);
/// A number with an optional point and exponent, perhaps signed, with white space around it.
std::optional<float> ReadFloat(std::string_view text);
std::optional<double> ReadDouble(std::string_view text);

/// One number, or a fresh random one from "a:b", both bounds included. None when "a" does not read.
std::optional<int> ParseInt(std::string_view text);
std::optional<float> ParseFloat(std::string_view text);

/// At most 7 significant digits.
std::string FormatFloat(float value);
/// At most 15 significant digits.
std::string FormatDouble(double value);

}  // namespace Zelk::ToolKit::Scenario::Numbers
