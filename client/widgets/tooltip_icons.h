#pragma once

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/simple_list.h"
#include "client/gui/core/ui_object.h"
#include "client/widgets/world_views.h"
#include "engine/core/object_ref.h"
#include "engine/core/scene_object.h"
#include "engine/render/sprite.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/localization/lstring.h"
#include "shared/profile/icon.h"

namespace tamrows::client {

// Told when a cutscene starts (true) and ends (false).
class ICutsceneScreenStatusListener {
public:
    virtual ~ICutsceneScreenStatusListener() = default;
    virtual void OnCutsceneStatusChange(bool cutsceneActive) = 0;
};

// The cutscene screen as its listeners see it: whether a cutscene plays now, and the listener
// registration (adding one listener twice keeps one entry). The cutscene screen fills it; while it
// is empty no cutscene ever plays and nobody is told.
struct CutsceneStatusSlot {
    std::function<bool()> playing;
    std::function<void(ICutsceneScreenStatusListener&)> addListener;
    std::function<void(ICutsceneScreenStatusListener&)> removeListener;

    bool Playing() const { return playing && playing(); }
};

// The row of world icons above an entity, each with an optional text; hidden while a cutscene
// plays. Main thread.
class TooltipIcons : public UIObject, public ICutsceneScreenStatusListener {
public:
    using IconText = std::pair<std::shared_ptr<Icon>, korv::localization::LStringPtr>;
    using SpriteText = std::pair<const engine::render::Sprite*, korv::localization::LStringPtr>;

    SimpleList<WorldIconView> iconsList;
    // A help sign, shown by the icon form with `showHelp`; optional.
    engine::core::ObjectRef<engine::core::SceneObject> helpIcon;

    // The cutscene screen's slot.
    static CutsceneStatusSlot& cutscenes();

    TooltipIcons() = default;
    // The authored parts; the copy listens to nothing yet.
    TooltipIcons(const TooltipIcons& other) : UIObject(other), iconsList(other.iconsList), helpIcon(other.helpIcon) {}

    // Each form listens to cutscenes (once), fades the row (out from fully shown while a cutscene
    // plays, else in from where it is) and shows one icon view per element.
    void SetData(const std::vector<const engine::render::Sprite*>& sprites);
    void SetData(const std::vector<std::shared_ptr<Icon>>& icons);
    void SetData(const std::vector<configs::ItemStack>& stacks);
    void SetData(const std::vector<SpriteText>& sprites);
    // Also shows the help sign exactly when `showHelp` is set.
    void SetData(const std::vector<IconText>& icons, bool showHelp);

    // A starting cutscene fades the row out; an ending one fades it in.
    void OnCutsceneStatusChange(bool cutsceneActive) override;
    // Stops listening.
    void OnDestroying() override;

private:
    void Prepare();

    bool listening_ = false;

public:
    BOOST_DESCRIBE_CLASS(TooltipIcons, (), (iconsList, helpIcon), (), ())
};

struct WorldServices;

// Fills the world's slots the icon row serves: an entity's permanent overhead icon
// (WorldServices::overheadIcon). Called once at start-up by the client program.
void InstallWidgetWorldServices(WorldServices& services);

}  // namespace tamrows::client
