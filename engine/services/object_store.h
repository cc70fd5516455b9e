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
};

/// Where the app's remote files lie: under base address + "AUTH_" + account + "/" + container + "/".
class IObjectStore : public Service {
public:
    /// It ends with "/".
    virtual std::string BaseUrl() const = 0;
    virtual std::string Account() const = 0;
    virtual std::string Container() const = 0;

    /// Every web request is offered here first. None leaves it to the network.
    virtual std::optional<StoreAnswer> AnswerLocally(std::string_view method, std::string_view url,
                                                     std::span<const std::uint8_t> body) = 0;
};

IObjectStore& ObjectStore();

}  // namespace Engine::Services
