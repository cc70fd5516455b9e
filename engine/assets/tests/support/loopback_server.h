#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace Engine {

/// How the server answers one request.
struct Reply {
    int status = 200;
    std::string body;
    /// Sends half of the body and then waits for `LoopbackServer::ReleaseSlowReplies`.
    bool slow = false;
    /// Announces the whole body, sends half of it and hangs up.
    bool cut = false;
    std::string location;
    /// Sends a byte every tenth of a second.
    bool trickle = false;
    /// Instead of the body, so many bytes of noise made as they are sent, announced or not.
    std::uint64_t noise = 0;
    bool announced = false;

    static Reply Ok(std::string body) { return {200, std::move(body)}; }
    static Reply Status(int status, std::string body = {}) { return {status, std::move(body)}; }
    static Reply Slow(std::string body) { return {200, std::move(body), true}; }
    static Reply Cut(std::string body) { return {200, std::move(body), false, true}; }
    /// The whole body with some of its bytes changed.
    static Reply Corrupt(std::string body);
    static Reply Redirect(std::string location) { return {.status = 302, .location = std::move(location)}; }
    static Reply Trickle(std::string body) { return {.body = std::move(body), .trickle = true}; }
    static Reply Noise(std::uint64_t bytes, bool announced) { return {.noise = bytes, .announced = announced}; }
};

struct ReceivedRequest {
    std::string method;
    /// Unescaped, without the query.
    std::string path;
    /// As it was sent, with the query.
    std::string target;
    std::map<std::string, std::string> headers;
    std::string body;
};

/// An HTTP server on this machine, for tests. Making one lets the app open connections and points the object store at
/// it. It runs threads, so make it inside `InAnotherRun`, or after the last such call.
class LoopbackServer {
public:
    LoopbackServer();
    ~LoopbackServer();

    /// The address of a path that begins with "/".
    std::string Url(std::string_view path) const;
    /// The path, for `Serve`, of a file in the object store such as "app-config/release/a.json".
    static std::string StorePath(std::string_view file);

    /// Requests for the path get these replies in turn, and then the last again. Any other path gets 404.
    void Serve(const std::string& path, std::vector<Reply> replies);
    void Serve(const std::string& path, std::string body) { Serve(path, {Reply::Ok(std::move(body))}); }
    void ReleaseSlowReplies();
    /// From now on a request without this `X-Auth-Token` gets 401, as from a private container.
    void RequireToken(std::string token);

    std::vector<ReceivedRequest> Requests() const;
    int Count(std::string_view path) const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

/// Steps until the condition holds, for at most so much game time. Steps in which an exchange is on the network do
/// not count, so that a busy machine cannot make it give up.
[[nodiscard]] bool StepWithTrafficUntil(const std::function<bool()>& condition, float seconds = 30);

}  // namespace Engine
