#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/widgets/tooltips/tooltip_base.h"
#include "client/kernel/delegate.h"
#include "client/world/entity/entity_controller.h"
#include "client/world/entity/world_ui.h"
#include "engine/core/object_ref.h"
#include "engine/loop/routine_task.h"

namespace tamrows::client {

class EntityBehaviour;

// How opening a world tooltip moves the world camera: `Normal` brings the tooltip into view,
// `Centrify` centres the camera on the entity, `NoCameraScroll` leaves it.
enum class ShowTooltipMode : std::int32_t { Normal = 0, Centrify = 1, NoCameraScroll = 2 };

template <class T = void>
class EntityTooltip;

// The base of the world tooltips over one map entity, kept in the entity's world UI container:
// the camera move that brings it into view (once per frame), the close five seconds after an
// opening, and the entity's selection highlight. A tooltip bound to an entity closes on the frame
// after that entity is gone, and a destroyed tooltip leaves the world controller's list. Main thread.
template <>
class EntityTooltip<void> : public TooltipBase {
public:
    // How long AutoCloseTooltip keeps the tooltip open.
    static constexpr float kAutoCloseSeconds = 5;

    ~EntityTooltip() override;

    // Queues ActualMoveCamera for the next frame; further calls before it runs queue nothing.
    void MoveCamera();
    // Moves the world camera just enough to show the tooltip's rectangle (nothing without a world
    // controller or a rectangle).
    void ActualMoveCamera();
    // Stops the tooltip's routines and starts one that closes it five seconds later.
    void AutoCloseTooltip();
    // Remembers the entity the tooltip belongs to (the opening paths call it).
    void BindEntity(engine::core::Component& entity) {
        entity_ = &entity;
        bound_ = true;
    }
    engine::core::Component* boundEntity() const { return entity_.Get(); }

    // The entity's renderer group gets the game-feel obstacle selection effect (`selected`) or
    // none; nothing without a group or the parameters.
    static void SetSelectionHighlight(const EntityBehaviour* entity, bool selected);

    void OnFrame() override;
    void OnDestroying() override;

protected:
    EntityTooltip() = default;
    // The authored parts; a copy is bound to no entity and runs nothing.
    EntityTooltip(const EntityTooltip& other) : TooltipBase(other) {}

private:
    engine::loop::RoutineTask CloseLater();

    engine::core::ObjectRef<engine::core::Component> entity_;
    bool bound_ = false;

public:
    BOOST_DESCRIBE_CLASS(EntityTooltip, (), (), (), ())
};

// A world tooltip whose data is the entity behaviour (or controller) T it opens over.
template <class T>
class EntityTooltip : public EntityTooltip<void> {
public:
    // Shows the entity's data; each tooltip kind defines it.
    virtual void SetData(T& owner) = 0;

    // Opens TTooltip in the owner's tooltip container (brought to front), or updates the one
    // already there: binds the owner, runs SetData(owner), moves the camera by `mode`, then runs
    // `initialize`. `skin` replaces the template when given. The container is kept alive by the
    // show task. An empty promise when the owner has no container.
    template <class TTooltip>
    static GUIPromise<TTooltip> ShowRaw(T& owner, std::function<void(TTooltip&)> initialize = {},
                                        std::shared_ptr<const AssetReference<>> skin = {},
                                        ShowTooltipMode mode = ShowTooltipMode::Normal) {
        WorldUIRoot* container = owner.GetTooltipContainer();
        if (container == nullptr) return {};
        engine::core::ObjectRef<T> held = &owner;
        GUIPromise<TTooltip> promise = UIBlueprint<>::ShowRawOrUpdateExisting<TTooltip>(
            &container->Owner(),
            [held, initialize = std::move(initialize), mode](TTooltip& tooltip) {
                T* entity = held.Get();
                if (entity == nullptr) return;
                tooltip.BindEntity(*entity);
                tooltip.SetData(*entity);
                if (mode == ShowTooltipMode::Normal) {
                    tooltip.MoveCamera();
                } else if (mode == ShowTooltipMode::Centrify) {
                    if (EntityController* controller = ControllerOf(*entity)) controller->CentrifyCamera();
                }
                if (initialize) initialize(tooltip);
            },
            std::move(skin));
        container->SetLoadTask(promise.ShowTaskUntyped());
        return promise;
    }

protected:
    EntityTooltip() = default;
    EntityTooltip(const EntityTooltip& other) : EntityTooltip<void>(other) {}

private:
    static EntityController* ControllerOf(EntityController& controller) { return &controller; }
    static EntityController* ControllerOf(const EntityBehaviour& behaviour) { return behaviour.controller(); }
};

}  // namespace tamrows::client
