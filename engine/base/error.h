#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <string_view>

namespace Engine {

/// The base of every error that the project throws. It may carry the error that caused it.
class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message, std::exception_ptr inner = nullptr)
        : std::runtime_error(message), inner_(std::move(inner)) {}

    const std::exception_ptr& Inner() const { return inner_; }

private:
    std::exception_ptr inner_;
};

/// A caller passed a value that the operation cannot take.
struct ArgumentError : Error {
    using Error::Error;
};

/// An index or amount lies outside what is there.
struct RangeError : ArgumentError {
    using ArgumentError::ArgumentError;
};

/// A key that had to be present is not.
struct KeyNotFoundError : Error {
    using Error::Error;
};

/// Text or bytes do not have the shape that their format lays down.
struct FormatError : Error {
    using Error::Error;
};

/// The object's present state does not allow the operation.
struct InvalidOperationError : Error {
    using Error::Error;
};

/// The operation is not offered for this kind of value.
struct NotSupportedError : Error {
    using Error::Error;
};

/// A value is not of the kind that the operation converts from.
struct InvalidCastError : Error {
    using Error::Error;
};

/// An empty or freed handle was followed.
struct NullReferenceError : Error {
    using Error::Error;
};

/// A file could not be read or written.
struct IoError : Error {
    using Error::Error;
};

/// The error's message followed by those of its causes, joined by " ---> ".
std::string DescribeError(const std::exception& error);
std::string DescribeError(const std::exception_ptr& error);

}  // namespace Engine
