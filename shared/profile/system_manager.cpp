/*
 * Rebuilds the service objects in two passes: the registered factories run first, and only then
 * does each created system get its Init, so an Init can look up systems that come later in the
 * order. Factories collected by AddSystem stay in one static list, which every initialisation
 * event walks again.
 */
#include "shared/profile/system_manager.h"

#include <algorithm>
#include <cstdlib>
#include <exception>
#include <typeinfo>

#include <cxxabi.h>

#include "shared/framework/core/logger.h"
#include "shared/runtime/shared_initialization.h"

namespace tamrows {

namespace detail {

void LogCreatingSystem(const std::string& name) { korv::Logger::Current().Log("Creating system " + name); }

void LogSystemCreationFailure(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        korv::Logger::Current().LogException(e);
    } catch (...) {
        korv::Logger::Current().LogError("Unknown error while creating a system");
    }
}

std::string SystemClassName(const std::type_info& type) {
    int status = 0;
    char* demangled = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    // The text is copied into the string before the buffer is freed; a failed demangling falls
    // back to the mangled name.
    std::string name = status == 0 && demangled ? demangled : type.name();
    std::free(demangled);
    // The unqualified class name, as the log and the error texts show it.
    if (const auto colon = name.rfind("::"); colon != std::string::npos) name = name.substr(colon + 2);
    return name;
}

}  // namespace detail

std::vector<SystemManager::Factory>& SystemManager::AllSystems() {
    // A function-local static is built on first use, so a registration during static
    // initialisation finds it ready.
    static std::vector<Factory> factories;
    return factories;
}

void SystemManager::AddSystem(Factory factory) { AllSystems().push_back(std::move(factory)); }

void SystemManager::Start() { korv::SharedInitialization::OnEachInitialization(&SystemManager::CreateSystems); }

void SystemManager::CreateSystems() {
    std::vector<std::shared_ptr<ISystem>> systems;
    // A copy: a system's constructor may not change the factory list we walk.
    const std::vector<Factory> factories = AllSystems();
    for (const Factory& factory : factories) {
        // A factory that failed has logged it and returned null; leaving it out here spares the
        // sort and the Init loop a null check.
        if (auto system = factory()) systems.push_back(std::move(system));
    }
    // The sort is stable: orders 100, 5, 100 run as 5, then the two 100s in registration order.
    std::stable_sort(systems.begin(), systems.end(),
                     [](const auto& a, const auto& b) { return a->order() < b->order(); });
    for (const auto& system : systems) {
        try {
            system->Init();
        } catch (const std::exception& e) {
            korv::Logger::Current().LogError("Error while initializing system " + system->systemName());
            korv::Logger::Current().LogException(e);
        } catch (...) {
            korv::Logger::Current().LogError("Error while initializing system " + system->systemName());
        }
    }
}

}  // namespace tamrows
