#pragma once

#include <memory>

#include "shared/framework/core/event.h"
#include "shared/framework/core/timestamp.h"
#include "shared/profile/icon.h"

namespace tamrows::configs {
class ExpeditionData;
}

namespace tamrows::client {

// An expedition collection the main screen shows as a button: its icon, an exclamation mark while
// it can be completed, its end time while it has one, a short notice when it reports a change;
// tapping the button calls OnClick. The collection and task-action nodes implement it and register
// themselves with the HUD's collections (ExpeditionServices::addCollection). Main thread.
class ICollectionBehaviour {
public:
    virtual ~ICollectionBehaviour() = default;
    // The button was tapped: the collection opens its screen.
    virtual void OnClick() = 0;
    // Something can be claimed now.
    virtual bool CanComplete() const = 0;
    // The collection's end time; Timestamp::Null without one.
    virtual korv::Timestamp finishTime() const = 0;
    // The button's icon.
    virtual std::shared_ptr<Icon> icon() const = 0;
    // Raised when the collection's display changes; true when its progress moved (the HUD shows
    // its notice then).
    virtual korv::Event<bool>& changed() = 0;
    // The expedition the collection belongs to.
    virtual configs::ExpeditionData* expedition() const = 0;
};

// A collection's place among the HUD's collections: taken when made (ExpeditionServices::
// addCollection), given back once by Release or when it goes (removeCollection). Main thread.
class CollectionRegistration {
public:
    explicit CollectionRegistration(ICollectionBehaviour& collection);
    ~CollectionRegistration() { Release(); }
    CollectionRegistration(const CollectionRegistration&) = delete;
    CollectionRegistration& operator=(const CollectionRegistration&) = delete;

    void Release();

private:
    ICollectionBehaviour* collection_;
};

}  // namespace tamrows::client
