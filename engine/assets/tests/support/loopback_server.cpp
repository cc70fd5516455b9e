/*
 * Answers HTTP requests on the loopback interface from a table of scripted replies, and records
 * what was asked. The server's threads and the test's thread share one state under a mutex, with a
 * condition variable that wakes replies held back on purpose. A request goes from the common
 * handler to Answer, which takes the next reply under the lock and then chooses how to send it:
 * whole, in halves, byte by byte or as generated noise. The test's thread meanwhile steps the
 * engine until what it waits for has happened.
 */
#include "engine/assets/tests/support/loopback_server.h"

#include <fmt/format.h>
#include <httplib.h>

#include <condition_variable>

#include "engine/assets/web_request.h"
#include "engine/base/error.h"
#include "engine/base/time.h"
#include "engine/scene/frame.h"
#include "engine/services/local/settings.h"
#include "engine/services/object_store.h"

namespace Engine {

Reply Reply::Corrupt(std::string body) {
    // Flips bits in the second quarter, bytes 25 to 49 of 100, so that the length and the end of
    // the body stay as they were. A body of fewer than two bytes comes back unchanged.
    for (std::size_t index = body.size() / 4; index < body.size() / 2; ++index) body[index] ^= 0x55;
    return Ok(std::move(body));
}

// The mutex guards the fields declared below it. The port is set before the server's thread
// starts.
struct LoopbackServer::State {
    httplib::Server server;
    std::thread thread;
    int port = 0;

    std::mutex mutex;
    std::condition_variable released;
    // Once cleared it stays so: slow replies asked for after the release are sent without a wait.
    bool holdingSlowReplies = true;
    bool stopping = false;
    std::map<std::string, std::vector<Reply>> replies;
    std::vector<ReceivedRequest> requests;
    /// Empty while any request is answered.
    std::string token;

    // Records the request before the token and the path are looked at, so that those answered with
    // 401 or 404 are counted too.
    Reply Take(const httplib::Request& request) {
        const std::lock_guard lock(mutex);
        requests.push_back({request.method,
                            request.path,
                            request.target,
                            {request.headers.begin(), request.headers.end()},
                            request.body});
        if (!token.empty() && request.get_header_value("X-Auth-Token") != token) return Reply::Status(401);
        std::vector<Reply>& queue = replies[request.path];
        if (queue.empty()) return Reply::Status(404);
        const Reply reply = queue.front();
        // The last reply stays in the queue: A and B are served as A, B, B and so on.
        if (queue.size() > 1) queue.erase(queue.begin());
        return reply;
    }

    bool SendByteByByte(const Reply& reply, httplib::DataSink& sink) {
        for (const char& byte : reply.body) {
            std::unique_lock lock(mutex);
            // A sleep of a tenth of a second that the destructor can cut short. The lock is given
            // up before the write, so that a slow client does not block the test's thread.
            if (released.wait_for(lock, std::chrono::milliseconds(100), [this] { return stopping; })) return false;
            lock.unlock();
            if (!sink.write(&byte, 1)) return false;
        }
        return true;
    }

    bool SendInHalves(const Reply& reply, httplib::DataSink& sink) {
        const std::size_t half = reply.body.size() / 2;
        sink.write(reply.body.data(), half);
        // The full length has been announced by now, so returning false drops the connection with
        // half of the body owed.
        if (reply.cut) return false;
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return !holdingSlowReplies; });
        return sink.write(reply.body.data() + half, reply.body.size() - half);
    }

    /// Noise of the reply's length, in pieces, so that the server never holds it whole.
    bool SendNoise(const Reply& reply, std::uint64_t offset, httplib::DataSink& sink) {
        std::string piece(std::min<std::uint64_t>(reply.noise - offset, 1 << 16), '\0');
        // Seeded from the offset, so that a piece depends on its place alone and can be made
        // without the ones before it.
        std::uint32_t state = static_cast<std::uint32_t>(offset) * 2654435761u + 1;
        for (char& byte : piece) {
            state = state * 1664525u + 1013904223u;
            // The top byte, for the low bits of such a generator repeat after a short while.
            byte = static_cast<char>(state >> 24);
        }
        return sink.write(piece.data(), piece.size());
    }

    void Answer(const httplib::Request& request, httplib::Response& response) {
        // The providers below run after this method has returned, so they capture their own copy
        // of the reply.
        const Reply reply = Take(request);
        response.status = reply.status;
        if (!reply.location.empty()) response.set_header("Location", reply.location);
        if (reply.noise > 0 && reply.announced) {
            return response.set_content_provider(
                reply.noise, "application/octet-stream",
                [this, reply](std::size_t offset, std::size_t, httplib::DataSink& sink) {
                    return SendNoise(reply, offset, sink);
                });
        }
        if (reply.noise > 0) {
            return response.set_chunked_content_provider(
                "application/octet-stream",
                [this, reply, sent = std::make_shared<std::uint64_t>(0)](std::size_t, httplib::DataSink& sink) {
                    if (*sent >= reply.noise) {
                        sink.done();
                        return true;
                    }
                    const std::uint64_t at = *sent;
                    *sent += std::min<std::uint64_t>(reply.noise - at, 1 << 16);
                    return SendNoise(reply, at, sink);
                });
        }
        if (!reply.slow && !reply.cut && !reply.trickle) {
            return response.set_content(reply.body, "application/octet-stream");
        }
        response.set_content_provider(reply.body.size(), "application/octet-stream",
                                      [this, reply](std::size_t, std::size_t, httplib::DataSink& sink) {
                                          return reply.trickle ? SendByteByByte(reply, sink)
                                                               : SendInHalves(reply, sink);
                                      });
    }
};

LoopbackServer::LoopbackServer() : state_(std::make_unique<State>()) {
    httplib::Server& server = state_->server;
    const auto answer = [this](const httplib::Request& request, httplib::Response& response) {
        state_->Answer(request, response);
    };
    server.Get(".*", answer).Post(".*", answer).Put(".*", answer).Patch(".*", answer).Delete(".*", answer);
    server.set_keep_alive_max_count(1);  // an idle connection would hold up the end of the test
    // Binding comes before the thread starts, so that the port is known for Url and a failure can
    // be thrown from here.
    state_->port = server.bind_to_any_port("127.0.0.1");
    if (state_->port < 0) throw IoError("No port is free on the loopback interface");
    state_->thread = std::thread([&server] { server.listen_after_bind(); });
    while (!server.is_running()) std::this_thread::yield();

    Services::LocalSettings& settings = Services::LocalSettings::Current();
    settings.network = true;
    settings.objectStore.baseUrl = Url("/v1/");
}

// The order matters: replies that wait must be woken before the server is stopped and joined, or
// the join would wait for them. The inner scope gives up the mutex first, since ReleaseSlowReplies
// locks it again.
LoopbackServer::~LoopbackServer() {
    {
        const std::lock_guard lock(state_->mutex);
        state_->stopping = true;
    }
    ReleaseSlowReplies();
    state_->server.stop();
    state_->thread.join();
}

std::string LoopbackServer::Url(std::string_view path) const {
    return fmt::format("http://127.0.0.1:{}{}", state_->port, path);
}

std::string LoopbackServer::StorePath(std::string_view file) {
    // The prefix matches the base address that the constructor puts into the settings.
    return fmt::format("/v1/AUTH_{}/{}/{}", Services::ObjectStore().Account(), Services::ObjectStore().Container(),
                       file);
}

void LoopbackServer::Serve(const std::string& path, std::vector<Reply> replies) {
    const std::lock_guard lock(state_->mutex);
    state_->replies[path] = std::move(replies);
}

void LoopbackServer::ReleaseSlowReplies() {
    const std::lock_guard lock(state_->mutex);
    state_->holdingSlowReplies = false;
    state_->released.notify_all();
}

void LoopbackServer::RequireToken(std::string token) {
    const std::lock_guard lock(state_->mutex);
    state_->token = std::move(token);
}

// A copy, so that the test can look through it while the server goes on recording.
std::vector<ReceivedRequest> LoopbackServer::Requests() const {
    const std::lock_guard lock(state_->mutex);
    return state_->requests;
}

int LoopbackServer::Count(std::string_view path) const {
    return static_cast<int>(std::ranges::count(Requests(), path, &ReceivedRequest::path));
}

// The condition is tested before the first step, so one that holds already costs no time. A step
// is charged against the limit when WaitForTraffic returns false; an exchange that never ended
// would not be stopped here, so requests need bounds of their own.
bool StepWithTrafficUntil(const std::function<bool()>& condition, float seconds) {
    while (!condition()) {
        if (!Http::WaitForTraffic()) seconds -= Time::kStep;
        if (seconds < 0) return false;
        Frame::Step();
    }
    return true;
}

}  // namespace Engine
