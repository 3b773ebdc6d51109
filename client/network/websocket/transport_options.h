#pragma once

#include "client/network/contract/compressor_manager.h"
#include "client/network/contract/serialization_manager.h"

namespace quarnel::zeph {

// Which compressors and serializers a WebSocket transport offers in its handshake.
struct TransportOptions {
    zeph::SerializerType SerializerType = zeph::SerializerType::All;
    zeph::CompressorType CompressorType = zeph::CompressorType::All;
};

}  // namespace quarnel::zeph
