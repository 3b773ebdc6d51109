#pragma once

#include <memory>
#include <string>

namespace tamrows {

// A long-lived service object that is rebuilt on every (re)initialisation of the shared logic.
class ISystem {
public:
    virtual ~ISystem() = default;
    // Lower values initialise earlier; 100 unless a system needs to come first.
    virtual int order() const { return 100; }
    // Sets the system up after every system of this initialisation has been created.
    virtual void Init() = 0;
    // Releases what the system holds; called once, just before its successor is created.
    virtual void Dispose() {}
    // The system class's name, for the start-up log.
    virtual std::string systemName() const = 0;
};

// The base of one system class T (T derives from System<T>). Instance() is the current object of
// T, replaced by CreateSystem on every initialisation event. Main thread only.
template <class T>
class System : public ISystem {
public:
    // The current instance of T, or null before the first initialisation.
    static T* Instance() noexcept { return current_.instance.get(); }
    // The current instance as a shared pointer (null before the first initialisation).
    static const std::shared_ptr<T>& SharedInstance() noexcept { return current_.instance; }

    // Marks the system initialised; overrides call it once their own set-up is done.
    void Init() override { initialized = true; }
    std::string systemName() const override;

    // The factory the system manager calls: disposes the current instance, creates a new one and
    // makes it current. A failure is logged and gives null, leaving Instance() as it was.
    static std::shared_ptr<ISystem> CreateSystem();

    // Set by the base Init.
    bool initialized = false;

private:
    // The current instance. At the process's end the holders of the systems' libraries go in no
    // set order: this one lets go of its instance before destroying it, so a system destroyed later
    // that asks for this one (a service called from its destructor) finds none rather than a freed
    // object.
    struct Current {
        std::shared_ptr<T> instance;
        ~Current() { const std::shared_ptr<T> last = std::move(instance); }
    };
    static inline Current current_;
};

namespace detail {
// Logs the creation of a system class, and a failure while replacing it.
void LogCreatingSystem(const std::string& name);
void LogSystemCreationFailure(const std::exception_ptr& error);
// The readable name of a class.
std::string SystemClassName(const std::type_info& type);
}  // namespace detail

template <class T>
std::string System<T>::systemName() const {
    return detail::SystemClassName(typeid(T));
}

template <class T>
std::shared_ptr<ISystem> System<T>::CreateSystem() {
    detail::LogCreatingSystem(detail::SystemClassName(typeid(T)));
    try {
        if (current_.instance) current_.instance->Dispose();
        auto created = std::make_shared<T>();
        current_.instance = created;
        return created;
    } catch (...) {
        detail::LogSystemCreationFailure(std::current_exception());
        return nullptr;
    }
}

}  // namespace tamrows
