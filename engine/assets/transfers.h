#pragma once

#include <memory>
#include <string>
#include <vector>

namespace Engine {

class WebRequest;

/// The exchanges that are on the network. They move on once a frame, without blocking and without a thread.
class Transfers {
public:
    Transfers();
    ~Transfers();
    static Transfers& Get();

    void Start(std::shared_ptr<WebRequest> request);
    /// Does nothing if the request is not among them.
    void Cancel(const WebRequest& request);
    void Pump();
    /// Blocks for a moment, or until there is traffic. Gives whether there is any exchange.
    bool Wait();

private:
    struct Transfer;

    static void Configure(Transfer& transfer);
    static std::string Failure(Transfer& transfer, int result);
    static void Conclude(Transfer& transfer, int result);
    /// Ends it, with a line in the log, once it has taken too long in all or received too little of late.
    static void CutIfTooSlow(Transfer& transfer);

    void* multi_ = nullptr;
    std::vector<std::unique_ptr<Transfer>> running_;
};

}  // namespace Engine
