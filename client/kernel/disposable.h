#pragma once

// Objects that release something when told to (a lock, a subscription, a routine's resources).
namespace tamrows::client {

class IDisposable {
public:
    virtual ~IDisposable() = default;
    // Releases what the object holds; a second call does nothing.
    virtual void Dispose() = 0;
};

}  // namespace tamrows::client
