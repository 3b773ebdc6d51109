#pragma once

#include <atomic>
#include <memory>

namespace korv {

// One spare scratch object per class, reused by hot code instead of allocating one per call.
// Get and Return exchange the slot atomically, so two callers never receive the same object.
class Temp {
public:
    // Takes the spare object (the slot becomes empty), or a new value-initialised T.
    template <class T>
    static std::unique_ptr<T> Get() {
        if (T* spare = Slot<T>().exchange(nullptr)) return std::unique_ptr<T>(spare);
        return std::make_unique<T>();
    }
    // Puts the object in the slot, replacing (and freeing) whatever was there. It is handed out
    // again unchanged: users clear it themselves.
    template <class T>
    static void Return(std::unique_ptr<T> buffer) {
        delete Slot<T>().exchange(buffer.release());
    }

private:
    template <class T>
    static std::atomic<T*>& Slot() {
        static std::atomic<T*> last{nullptr};
        return last;
    }
};

}  // namespace korv
