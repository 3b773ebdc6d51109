#pragma once

#include "shared/runtime/module.h"

namespace tamrows::configs {

class GameEventProgress;

// Marks an event config or an event component that observes module events of type T while its
// event runs. The GameEvents module hands each event raised within a request to the listeners of
// every Active record (the event config first, then its components in order), with the record and
// the request's changed flag; a listener sets `changed` when it changed the profile. Configs stay
// read-only, so the check is const. Profile thread, inside the raising request.
template <class T>
class IGameEventEventListener {
public:
    virtual ~IGameEventEventListener() = default;
    virtual void CheckEvent(GameEventProgress& progress, const T& data, bool& changed) const = 0;
};

// Marks an event config or an event component that observes every module event handed to its
// running event, whatever its type; the event arrives with its dispatch type (korv::ServerEvent).
// Called after the typed listener of the same config, under the same rules.
class IGameEventAllEventObserver {
public:
    virtual ~IGameEventAllEventObserver() = default;
    virtual void CheckEvent(GameEventProgress& progress, const korv::ServerEvent& event, bool& changed) const = 0;
};

}  // namespace tamrows::configs
