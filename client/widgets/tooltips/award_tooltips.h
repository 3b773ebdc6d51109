#pragma once

#include <memory>
#include <tuple>
#include <utility>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/text/ltext.h"
#include "client/widgets/tooltips/tool_tip_like.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/configs/catalog/world/player_entities.h"
#include "shared/localization/lkey.h"
#include "shared/localization/lstring.h"
#include "shared/localization/static_localization.h"

namespace tamrows::client {

// The screen tooltip of a list of awards, with an optional message. Main thread.
class AwardToolTip : public GlobalToolTip,
                     public IDataView<std::pair<korv::localization::LStringPtr, std::vector<configs::ItemStack>>> {
public:
    using Data = std::pair<korv::localization::LStringPtr, std::vector<configs::ItemStack>>;

    engine::core::ObjectRef<LText> message;
    ItemStackList awardsList;

    // One stack that ItemStackTooltip::TryShowSpecialTooltip takes opens that kind; otherwise an
    // award tooltip of (message, stacks).
    static void Show(const std::vector<configs::ItemStack>& stacks, korv::localization::LStringPtr message,
                     engine::ui::UiRect* target, TooltipPosition position = ToolTipLike::UseDefault,
                     engine::core::SceneObject* container = nullptr, bool showAwardIcon = true);
    // The stacks in the list; the message only when given.
    void SetData(Data data) override;

    BOOST_DESCRIBE_CLASS(AwardToolTip, (GlobalToolTip), (message, awardsList), (), ())
};

// The screen tooltip of a charged decor: its icon (when asked for), its first charge reward and
// how often it gives it. Main thread.
class ChargedDecorTooltip : public GlobalToolTip,
                            public IDataView<std::pair<std::shared_ptr<const configs::PlayerDecorData>, bool>> {
public:
    // (the decor, whether its icon shows).
    using Data = std::pair<std::shared_ptr<const configs::PlayerDecorData>, bool>;
    template <class... T>
    using Lkey = korv::localization::Lkey<T...>;

    // (the cooldown as a fixed duration text, the charges, the decor's caption).
    static inline Lkey<korv::localization::LStringPtr, int, korv::localization::LStringPtr> DecorTime =
        "[2] приносит награду каждые [0] всего [1] раз";
    static inline Lkey<> UniversalDecorDescription = "Чудесный декор для твоей фермы";
    // The keys as the static key pass sees them.
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    ItemStackList awardList;
    engine::core::ObjectRef<LText> timeText;

    static GUIPromise<ChargedDecorTooltip> Show(std::shared_ptr<const configs::PlayerDecorData> decor, bool showAwardIcon,
                                                engine::ui::UiRect* target, engine::core::SceneObject* container = nullptr,
                                                TooltipPosition position = ToolTipLike::UseDefault);
    void SetData(Data data) override;
    // What a decor brings, in words: UniversalDecorDescription below one charge, else DecorTime
    // with (charge cooldown, charges, caption). The decor screen shows the same text.
    static korv::localization::LStringPtr BonusText(const configs::PlayerDecorData& decor);

    BOOST_DESCRIBE_CLASS(ChargedDecorTooltip, (GlobalToolTip), (icon, awardList, timeText), (), ())
};

}  // namespace tamrows::client
