#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "shared/profile/system.h"

namespace tamrows {

// Creates every registered system afresh on each shared initialisation event, orders them by
// order() and initialises them one by one; one system's failure never stops the others.
// Main thread only.
class SystemManager {
public:
    using Factory = std::function<std::shared_ptr<ISystem>()>;

    // The registered factories, in registration order.
    static std::vector<Factory>& AllSystems();
    // Appends a factory.
    static void AddSystem(Factory factory);
    // Hooks CreateSystems to every initialisation event (and runs it now when the first one has
    // already happened). The class initialiser of the manager; runs once per program.
    static void Start();
    // Calls every factory in registration order, sorts the created systems by ascending order()
    // (equal orders keep no particular order) and initialises each. A failing Init is logged as
    // "Error while initializing system <name>" with the exception, and the next system goes on.
    static void CreateSystems();
};

}  // namespace tamrows
