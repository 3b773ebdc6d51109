#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <typeindex>
#include <typeinfo>
#include <utility>

#include <boost/describe/class.hpp>

#include "client/kernel/delayed_task.h"
#include "shared/configs/catalog/ingame_action_ref.h"
#include "shared/framework/core/task.h"

namespace tamrows::configs {
class ENodeTutorial;
}

namespace tamrows::client {

// The library the scenario classes are config types of (the library part of their packed names).
inline constexpr const char* kTutorialConfigLibrary = "Tamrows.Client";

// The popup priority of a scenario in the automatic-popup queue (the queue's Tutorial priority).
inline constexpr std::int32_t kTutorialScreenPriority = 20;

// A cold tutorial that does nothing (the tutorial of a class with no filed body).
DelayedTask NoTutorial();

// A data asset that knows one tutorial: its body (a cold task), when it may start, and on top of
// which screen. Configs hold scenarios through their base `configs::TutorialScenarioRef`. The
// scenario classes live here with their fields so that every reader of the configs knows them;
// their bodies (GetTutorial, Check, onScreen) are filed per class by the tutorial scenarios library
// (TutorialScenarioBodies). A class with no filed body stays inert: Check is false, GetTutorial
// and ShowScreen do nothing. The asset name is the tutorial's name in the skip and failure reports
// of a tutorial started with the scenario. A scenario keeps no state between runs. Main thread.
class TutorialScenario : public configs::TutorialScenarioRef, public std::enable_shared_from_this<TutorialScenario> {
public:
    // The scenario as a queued popup or an awaited start: starts the tutorial of GetTutorial of no
    // node, without a finish callback and without the scenario (so it sends no skip or failure
    // report), and returns that run.
    virtual korv::Task<void> ShowScreen();
    // Its priority in the automatic-popup queue.
    virtual std::int32_t screenPriority() const { return kTutorialScreenPriority; }
    // The exact screen type on top of which a node-bound tutorial starts; none: no screen condition.
    virtual std::optional<std::type_index> onScreen() const { return std::nullopt; }
    // Whether the tutorial may start now: true once a body is filed for the class.
    virtual bool Check();
    // Called by the node behaviour when it lets go of the scenario; does nothing.
    virtual void Finish() {}
    // The node behaviour re-checks the scenario whenever the HUD list of timed events changes.
    virtual bool isGameEventNeeded() const { return false; }
    // The cold tutorial; `node` is the running tutorial node, or none outside a node.
    virtual DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) = 0;

    BOOST_DESCRIBE_CLASS(TutorialScenario, (configs::TutorialScenarioRef), (), (), ())

protected:
    // The filed body's tutorial for this object as T (none filed: a tutorial doing nothing).
    template <class T>
    DelayedTask FiledTutorial(std::shared_ptr<configs::ENodeTutorial> node);
    // The filed body's Check, true when it files none (false when no body is filed).
    template <class T>
    bool FiledCheck();
    // The filed body's screen condition (none when none is filed).
    template <class T>
    std::optional<std::type_index> FiledOnScreen() const;
};

// The scenario bodies, filed per class by the tutorial scenarios library (its install function) and
// read by the classes' overrides, and the tutorial system's start that ShowScreen uses. Without a
// filing (configtool, local play) every class stays inert. Main thread.
class TutorialScenarioBodies {
public:
    // The body of one class, over the typed scenario (held while its tutorial runs).
    template <class T>
    struct Body {
        std::function<DelayedTask(std::shared_ptr<const T> scenario, std::shared_ptr<configs::ENodeTutorial> node)> getTutorial{};
        // Empty: the tutorial may always start.
        std::function<bool(const T& scenario)> check{};
        // Empty: no screen condition.
        std::function<std::optional<std::type_index>(const T& scenario)> onScreen{};
    };

    // Files (or replaces) the body of class T.
    template <class T>
    static void File(Body<T> body) {
        Filed()[std::type_index(typeid(T))] = std::make_shared<Body<T>>(std::move(body));
    }
    // The body filed for class T, or null.
    template <class T>
    static const Body<T>* Find() {
        const auto found = Filed().find(std::type_index(typeid(T)));
        return found != Filed().end() ? static_cast<const Body<T>*>(found->second.get()) : nullptr;
    }
    // Whether a body is filed for the dynamic class of the scenario.
    static bool IsFiled(const TutorialScenario& scenario);
    // Drops every filing and the start (tests).
    static void Reset();

    // The tutorial system's start of a cold tutorial with no scenario and no finish callback; the
    // task ends with the run. Filled by the tutorial scenarios library; default: not run.
    static std::function<korv::Task<void>(DelayedTask tutorial)>& startTutorial();

private:
    static std::map<std::type_index, std::shared_ptr<void>>& Filed();
};

template <class T>
DelayedTask TutorialScenario::FiledTutorial(std::shared_ptr<configs::ENodeTutorial> node) {
    const auto* body = TutorialScenarioBodies::Find<T>();
    if (body == nullptr || !body->getTutorial) return NoTutorial();
    return body->getTutorial(std::static_pointer_cast<const T>(shared_from_this()), std::move(node));
}

template <class T>
bool TutorialScenario::FiledCheck() {
    const auto* body = TutorialScenarioBodies::Find<T>();
    if (body == nullptr) return false;
    return !body->check || body->check(static_cast<const T&>(*this));
}

template <class T>
std::optional<std::type_index> TutorialScenario::FiledOnScreen() const {
    const auto* body = TutorialScenarioBodies::Find<T>();
    if (body == nullptr || !body->onScreen) return std::nullopt;
    return body->onScreen(static_cast<const T&>(*this));
}

// The scenario a config reference stands for; null when it is none or not a TutorialScenario.
std::shared_ptr<TutorialScenario> AsTutorialScenario(const std::shared_ptr<configs::TutorialScenarioRef>& reference);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::TutorialScenario)
