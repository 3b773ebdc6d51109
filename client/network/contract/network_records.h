#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace korv {
struct SharedMessage;
}

// The decoded, mutable forms of whole wire messages used by code that builds or reads them.
namespace quarnel::zeph::network {

// The profiling protocol version; the wire schema knows only Ver1_0.
enum class ProtocolVersion : std::uint32_t { Ver1_0 = 1 };

// Optional execution facts that may accompany a message. Created empty.
struct ProfilingMessage {
    ProtocolVersion Version{};
    std::int32_t Seed = 0;
    std::optional<std::string> Route;
    std::uint32_t ExecutionTime = 0;
};

// One whole wire message: either part may be none.
struct TransportMessage {
    std::shared_ptr<korv::SharedMessage> Message;
    std::shared_ptr<network::ProfilingMessage> ProfilingMessage;
};

// The bytes of one received message, as a raw byte transport hands them back. Not thread-safe.
class ReceiveResult {
public:
    explicit ReceiveResult(std::vector<std::uint8_t> data) : data_(std::move(data)) {}

    // The bytes; none after Dispose.
    const std::optional<std::vector<std::uint8_t>>& Data() const noexcept { return data_; }
    bool IsDisposed() const noexcept { return disposed_; }
    // The first call drops the bytes and marks the result disposed; later calls do nothing.
    void Dispose() {
        if (!disposed_) {
            data_.reset();
            disposed_ = true;
        }
    }

private:
    bool disposed_ = false;
    std::optional<std::vector<std::uint8_t>> data_;
};

}  // namespace quarnel::zeph::network
