#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <boost/describe/class.hpp>

#include "client/gui/components/data_view.h"
#include "client/gui/components/simple_list.h"
#include "client/gui/core/button_click_listener.h"
#include "client/gui/core/gui_provider.h"
#include "client/gui/core/ui_blueprint.h"
#include "client/gui/core/ui_screen.h"
#include "client/gui/text/ltext.h"
#include "client/widgets/item_stack_list.h"
#include "engine/core/object_ref.h"
#include "engine/ui/sprite_image.h"
#include "shared/configs/catalog/item_stack.h"
#include "shared/framework/core/task.h"
#include "shared/localization/lkey.h"
#include "shared/localization/static_localization.h"

namespace engine::content {
class ContentTypes;
}

namespace korv {
class TypeRegistrar;
}

namespace tamrows::configs {
class SimplePurchase;
}

namespace tamrows::client {

class PurchasePackageScreen;

// One pack of the package screen: its caption, picture, rewards and cost. A tap on the row (its
// button) covers the cost through the shortage prompts, buys the pack with Inventory.BuyPackage
// under the screen lock, lets the rewards fly from the row and closes the window with true. A
// declined prompt sends nothing; a failed request releases the lock and leaves the window open.
// Main thread.
class PurchasePackageElement : public BoundView<PurchasePackageScreen>,
                               public IDataView<std::shared_ptr<configs::SimplePurchase>> {
public:
    engine::core::ObjectRef<LText> header;
    engine::core::ObjectRef<engine::ui::SpriteImage> icon;
    // Set up at their first use, never when the row is created: a row copied from the template
    // then lists into its own containers.
    ItemStackList rewards;
    ItemStackList cost;
    std::shared_ptr<configs::SimplePurchase> purchase;

    void SetData(std::shared_ptr<configs::SimplePurchase> value) override;
    using IDataView<std::shared_ptr<configs::SimplePurchase>>::SetData;
    korv::Task<void> PurchaseClick();
    // The row's own button runs PurchaseClick.
    void OnCreated() override;

    BOOST_DESCRIBE_CLASS(PurchasePackageElement, (), (header, icon, rewards, cost), (), ())

private:
    ButtonClickListener click_;
    bool buying_ = false;
};

// The shop window for packs bought with cash: in-game money ("Монетный двор"), dynamite ("Купить
// инструментов") or an energy kind. Opening and closing are reported ("WindowsOpened" and
// "WindowsClosed" with the opening's detail). Its result is true after a purchase. Main thread.
class PurchasePackageScreen : public UIScreen<bool> {
public:
    static inline korv::localization::Lkey<> NoEnergy = "Нет энергии";
    static inline korv::localization::Lkey<> NoAltEnergy = "Нет энергии";
    static inline korv::localization::Lkey<> NoMoney = "Монетный двор";
    static inline korv::localization::Lkey<> NoDynamite = "Купить инструментов";
    static korv::localization::StaticKeyClass KeyClass();

    engine::core::ObjectRef<LText> header;
    SimpleList<PurchasePackageElement> list;
    // The analytics detail of this opening.
    std::string detail;
    // Declared for the flash offer's session; not read here.
    std::int32_t flashOfferSessionId = 0;

    bool fadeTopScreen() const override { return true; }

    // Opens the window with the header and one row per pack in order; "WindowsOpened" goes out
    // at once, "WindowsClosed" when the window closes, both with `detail`.
    static GUIPromise<PurchasePackageScreen> Show(const korv::localization::Lkey<>& header,
                                                 std::vector<std::shared_ptr<configs::SimplePurchase>> packs, std::string detail);
    // The money packs ("BankMoney"), the dynamite packs ("BankDynamite"), the packs of an energy
    // kind ("BankAlternativeEnergy" for every kind).
    static GUIPromise<PurchasePackageScreen> PurchaseMoney();
    static GUIPromise<PurchasePackageScreen> PurchaseDynamite();
    static GUIPromise<PurchasePackageScreen> PurchaseEnergy(configs::EnergyType type);
    // The window's result once it has closed (false when it did not open).
    static korv::Task<bool> Result(GUIPromise<PurchasePackageScreen> promise);

    BOOST_DESCRIBE_CLASS(PurchasePackageScreen, (), (header, list), (), ())
};

void RegisterPurchasePackageScreenTypes(engine::content::ContentTypes& types);
void RegisterPurchasePackageScreenReflection(korv::TypeRegistrar& registrar);

}  // namespace tamrows::client
