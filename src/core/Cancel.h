#pragma once

#include <atomic>
#include <functional>
#include <memory>

// Asked during long decodes and encodes; true abandons the picture in progress.
using TCancelCheck = std::function<bool()>;

// Raised on one thread to stop work in hand on another; copies share the one flag.
class TCancelFlag {
public:
    void Raise() const { FRaised->store(true); }
    bool Raised() const { return FRaised->load(); }
    // The check a long decode or encode polls.
    TCancelCheck Check() const {
        return [raised = FRaised] { return raised->load(); };
    }

private:
    std::shared_ptr<std::atomic<bool>> FRaised = std::make_shared<std::atomic<bool>>(false);
};
