#pragma once

#include <cstdint>
#include <functional>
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
// their bodies (the tutorial, and the check and screen condition of the classes that have their
// own) are filed per class by the tutorial scenarios library (TutorialScenarioBodies), and the
// base's Check and onScreen and each class's GetTutorial run what is filed for the object's class.
// A class with no filed body stays inert: Check is false, GetTutorial and ShowScreen do nothing.
// The asset name is the tutorial's name in the skip and failure reports of a tutorial started with
// the scenario. A scenario keeps no state between runs. Main thread.
class TutorialScenario : public configs::TutorialScenarioRef, public std::enable_shared_from_this<TutorialScenario> {
public:
    // The scenario as a queued popup or an awaited start: starts the tutorial of GetTutorial of no
    // node, without a finish callback and without the scenario (so it sends no skip or failure
    // report), and returns that run.
    virtual korv::Task<void> ShowScreen();
    // Its priority in the automatic-popup queue.
    virtual std::int32_t screenPriority() const { return kTutorialScreenPriority; }
    // The exact screen type on top of which a node-bound tutorial starts; none: no screen
    // condition (the filed one of the class, when it files one).
    virtual std::optional<std::type_index> onScreen() const;
    // Whether the tutorial may start now: the filed check of the class, true when it files none;
    // false when no body is filed.
    virtual bool Check();
    // Called by the node behaviour when it lets go of the scenario; does nothing.
    virtual void Finish() {}
    // The node behaviour re-checks the scenario whenever the HUD list of timed events changes.
    virtual bool isGameEventNeeded() const { return false; }
    // The cold tutorial; `node` is the running tutorial node, or none outside a node.
    virtual DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) = 0;

    BOOST_DESCRIBE_CLASS(TutorialScenario, (configs::TutorialScenarioRef), (), (), ())

protected:
    // The filed body's tutorial for this object (none filed: a tutorial doing nothing). Each
    // class's GetTutorial returns it.
    DelayedTask FiledTutorial(std::shared_ptr<configs::ENodeTutorial> node);
};

// The scenario bodies, filed per class by the tutorial scenarios library (its install function) and
// read by the scenarios, and the tutorial system's start that ShowScreen uses. Without a filing
// (configtool, local play) every class stays inert. Main thread.
class TutorialScenarioBodies {
public:
    // The body of class T, over the typed scenario (held while its tutorial runs).
    template <class T>
    struct Body {
        std::function<DelayedTask(std::shared_ptr<const T> scenario, std::shared_ptr<configs::ENodeTutorial> node)> getTutorial{};
        // Empty: the tutorial may always start.
        std::function<bool(const T& scenario)> check{};
        // Empty: no screen condition.
        std::function<std::optional<std::type_index>(const T& scenario)> onScreen{};
    };
    // A body as the base reads it, over any scenario of its class.
    struct Filed {
        std::function<DelayedTask(const TutorialScenario& scenario, std::shared_ptr<configs::ENodeTutorial> node)> getTutorial;
        std::function<bool(const TutorialScenario& scenario)> check;
        std::function<std::optional<std::type_index>(const TutorialScenario& scenario)> onScreen;
    };

    // Files (or replaces) the body of class T (exactly T: a subclass files its own).
    template <class T>
    static void File(Body<T> body);
    // The body filed for the dynamic class of the scenario, or null.
    static const Filed* Find(const TutorialScenario& scenario);
    static bool IsFiled(const TutorialScenario& scenario) { return Find(scenario) != nullptr; }
    // Drops every filing and the start (tests).
    static void Reset();

    // The tutorial system's start of a cold tutorial with no scenario and no finish callback; the
    // task ends with the run. Filled by the tutorial scenarios library; default: not run.
    static std::function<korv::Task<void>(DelayedTask tutorial)>& startTutorial();

private:
    static void Add(std::type_index type, Filed filed);
};

template <class T>
void TutorialScenarioBodies::File(Body<T> body) {
    Filed filed;
    if (body.getTutorial) {
        filed.getTutorial = [get = std::move(body.getTutorial)](const TutorialScenario& scenario,
                                                                 std::shared_ptr<configs::ENodeTutorial> node) {
            return get(std::static_pointer_cast<const T>(scenario.shared_from_this()), std::move(node));
        };
    }
    if (body.check) {
        filed.check = [check = std::move(body.check)](const TutorialScenario& scenario) {
            return check(static_cast<const T&>(scenario));
        };
    }
    if (body.onScreen) {
        filed.onScreen = [onScreen = std::move(body.onScreen)](const TutorialScenario& scenario) {
            return onScreen(static_cast<const T&>(scenario));
        };
    }
    Add(std::type_index(typeid(T)), std::move(filed));
}

// The scenario a config reference stands for, owned by its holder (references between loaded
// configs do not own their objects); null when it is none or not a TutorialScenario.
std::shared_ptr<TutorialScenario> AsTutorialScenario(const std::shared_ptr<configs::TutorialScenarioRef>& reference);

}  // namespace tamrows::client

KORV_EXTERN_CONFIG_TYPE(tamrows::client::TutorialScenario)
