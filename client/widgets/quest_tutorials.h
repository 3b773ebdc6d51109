#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "client/gui/text/ltext.h"
#include "engine/core/scene_object.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lstring.h"

namespace tamrows::client {

class ClientCloud;

// A hint that guides the player to a way of getting something: its message and button text, and
// Run, which switches the scene or points at the target. The guidance hints give them; the base
// runs nothing. The item views and the home screens' quest views and node behaviours hold them.
class TutorialHint {
public:
    virtual ~TutorialHint() = default;
    korv::localization::LStringPtr message;
    korv::localization::LStringPtr buttonText;
    virtual void Run(bool warnIfOtherScene) { (void)warnIfOtherScene; }
    // The hint points at world entities (the developer panel may clear the clouds on its path).
    virtual bool pointsOnEntity() const { return false; }
    // The cloud cells between the player and the target of a hint that points at entities; none
    // for every other hint.
    virtual std::optional<std::vector<ClientCloud*>> ghostPath() const { return std::nullopt; }
};

// Where an inline hint is shown.
enum class QuestTutorialContext : std::int32_t { Generic = 0, Quest = 1, Resource = 2 };

// The guidance hints as the widgets ask for them. `getTutorial` is the slot the guidance-hint
// layer fills; until then no stack has a hint. Main thread.
class QuestTutorials {
public:
    // The hint for getting the stack: the slot's answer; none while it is empty.
    static std::shared_ptr<TutorialHint> GetTutorial(const configs::ItemStack& stack) {
        return getTutorial ? getTutorial(stack) : nullptr;
    }
    // Fills an inline hint line: with a hint its message, its button's caption and the button
    // shown; without one the line and the button hidden.
    static void ShowHintInline(LText* messageText, LText* buttonText, engine::core::SceneObject* button,
                               const TutorialHint* hint, QuestTutorialContext context);

    static inline std::function<std::shared_ptr<TutorialHint>(const configs::ItemStack&)> getTutorial;
};

}  // namespace tamrows::client
