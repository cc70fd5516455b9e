#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/base/files.h"
#include "engine/services/service.h"

namespace Engine::Services {

struct StoreAnswer {
    int status = 0;
    Bytes body;
    /// Why the file was not read, if it was not: it is longer than the request may take.
    std::string refusal;
};

/// Where the app's remote files lie: under base address + "AUTH_" + account + "/" + container + "/".
class IObjectStore : public Service {
public:
    /// It ends with "/".
    virtual std::string BaseUrl() const = 0;
    virtual std::string Account() const = 0;
    virtual std::string Container() const = 0;

    /// Every web request is offered here first: the file that answers it, which messages name, or none to leave it to
    /// the network.
    virtual std::optional<std::string> LocalSource(std::string_view url) const = 0;
    /// Answers a request for which `LocalSource` gave a file, reading no more than `mostBytes`. It is called on a
    /// worker thread.
    virtual StoreAnswer AnswerLocally(std::string_view method, std::string_view url, std::span<const std::uint8_t> body,
                                      std::uint64_t mostBytes) = 0;
};

IObjectStore& ObjectStore();

}  // namespace Engine::Services
