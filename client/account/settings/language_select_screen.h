#pragma once

#include <string>

#include <boost/describe/class.hpp>

#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/ui/controls.h"
#include "shared/framework/core/task.h"

namespace engine::content {
class ContentTypes;
}

namespace tamrows::client {

// One language of the language select screen: its caption reads the key "Misc.Locale." followed
// by the language's name (the name itself as the source text). A click makes the language
// current and stores it in the profile. In a build without cheats a `debugOnly` language hides
// itself when it is created and never shows again. Main thread.
class LanguageSelectButton : public engine::ui::Button {
public:
    // Authored: the caption, the language by its English name ("Russian", "English"; a locale
    // asset carries the same name), and whether it is offered only in cheat builds.
    engine::core::ObjectRef<LText> text;
    std::string language;
    bool debugOnly = false;

    // Hidden for good in a build without cheats.
    bool HiddenForGood() const;
    // The current language's button hides itself and moves the screen's highlighted row to its
    // place in the list, captioned as the button; any other shows itself. Nothing for a button
    // hidden for good.
    void Refresh();
    // The click: under a screen lock for the whole change, loads the language's locale and makes
    // it current, sends Status.UpdateSettings with the language and awaits the answer, then
    // refreshes the owning screen. The lock is released on every path; a failed load or request
    // ends the change (logged) without the refresh.
    korv::Task<void> ChangeLocale();
    // A left click while the button takes input runs onClick, then ChangeLocale.
    void OnPointerClick(engine::ui::PointerData& data) override;
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(LanguageSelectButton, (engine::ui::Button), (text, language, debugOnly), (), ())
};

// Lets the player switch the game's language: one LanguageSelectButton per offered language (the
// list and its order are the scene's), the current language shown as the highlighted row `active`
// in place of its button. The screen keeps no state: each refresh derives the row from the current
// locale. Main thread.
class LanguageSelectScreen : public UIScreen<> {
public:
    // Authored: the highlighted row (a sibling of the buttons in the list) and its caption.
    engine::core::ObjectRef<engine::core::SceneObject> active;
    engine::core::ObjectRef<LText> activeText;

    static GUIPromise<LanguageSelectScreen> Show();
    // The base refresh, then Refresh of every LanguageSelectButton under the screen, hidden ones
    // included.
    void Refresh() override;

    BOOST_DESCRIBE_CLASS(LanguageSelectScreen, (), (active, activeText), (), ())
};

// The language select screen's component types.
void RegisterLanguageSelectTypes(engine::content::ContentTypes& types);

}  // namespace tamrows::client
