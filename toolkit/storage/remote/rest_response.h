#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/base/reflection.h"
#include "engine/base/text/format.h"
#include "toolkit/core/zelk.h"

namespace Zelk::ToolKit::StorageServices {

namespace HttpStatusCode {

inline constexpr int OK = 200;
inline constexpr int Forbidden = 403;
inline constexpr int NotFound = 404;

constexpr bool IsSuccess(int status) { return status >= 200 && status <= 299; }
/// "NotFound", or the number of a status that has no name.
std::string Name(int status);

}  // namespace HttpStatusCode

/// What every result of a request tells.
struct Response {
    /// The request failed, or its result cannot be used.
    bool IsError = false;
    std::string ErrorMessage;
    std::string Url;
    /// What the answer came from, for the lines that name it: the file, where a folder serves the store, else `Url`.
    std::string Source;
    /// 0 if no answer arrived.
    int StatusCode = 0;
    /// The body as text; empty for bundles, and for bytes, pictures and sounds that arrived well.
    std::string Content;
    /// In bytes.
    int Size = 0;
    /// The answer came and was refused for what it is (too long, damaged, not what was asked for): asking again would
    /// give the same.
    bool Refused = false;
    /// A bound cut the answer off or refused it, and the log has told so in a line that names the file and says why:
    /// whoever asked adds no line of their own.
    bool Cut = false;
};

/// What a caller is called back with. `RestResponse<>` is for text.
template <class T = void>
struct RestResponse : Response {
    T Data{};
};
template <>
struct RestResponse<void> : Response {
    /// The same without its body, for what follows once the body has been read.
    RestResponse WithoutContent() const {
        RestResponse head;
        head.IsError = IsError;
        head.ErrorMessage = ErrorMessage;
        head.Url = Url;
        head.Source = Source;
        head.StatusCode = StatusCode;
        head.Size = Size;
        head.Refused = Refused;
        head.Cut = Cut;
        return head;
    }
};

template <class T>
using IRestResponse = RestResponse<T>;

/// It may be empty.
template <class T = void>
using ResponseCallback = std::function<void(const RestResponse<T>&)>;

/// The status of a request, and what has been parsed of its body.
template <class T = void>
struct RestResult : Response {
    T AnObject{};
    std::vector<T> AnArrayOfObjects;
};
template <>
struct RestResult<void> : Response {};

/// A record that holds a list and its length.
template <class T>
class INestedResults {
public:
    virtual ~INestedResults() = default;
    virtual std::string GetArrayField() const = 0;
    virtual std::string GetCountField() const = 0;
    virtual void SetArray(std::vector<T> array) = 0;
    virtual void SetCount(std::uint32_t length) = 0;
};

template <class T>
struct NestedResults : INestedResults<T> {
    std::uint32_t count = 0;
    std::vector<T> results;

    static void Describe(Type<NestedResults>& type) {
        type.Field("count", &NestedResults::count).Field("results", &NestedResults::results);
    }

    std::string GetArrayField() const override { return "results"; }
    std::string GetCountField() const override { return "count"; }
    void SetArray(std::vector<T> array) override { results = std::move(array); }
    void SetCount(std::uint32_t length) override { count = length; }
};

/// The log of the storage services. It takes the pieces of a message: what it tells goes to the log's lines below
/// warnings (shown with `--verbose`), its errors among the errors.
namespace Debug {

inline void Log(const auto&... parts) { ::Engine::Log::Info(Text::Concat(parts...)); }
inline void LogError(const auto&... parts) { ::Engine::Log::Error(Text::Concat(parts...)); }

}  // namespace Debug
}  // namespace Zelk::ToolKit::StorageServices
