#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "shared/configs/catalog/game_item_container.h"
#include "shared/configs/catalog/item_data.h"
#include "shared/framework/configloader/config_type.h"
#include "shared/framework/configloader/config_type_of.h"

namespace tamrows::configs::testing {

// A component kind of the test containers.
class TestComponent : public GameItemComponent {
public:
    std::int32_t initCount = 0;
    void Init() override { ++initCount; }
    BOOST_DESCRIBE_CLASS(TestComponent, (GameItemComponent), (), (), ())
};

// A second component kind, derived from the first.
class OtherComponent : public TestComponent {
public:
    BOOST_DESCRIBE_CLASS(OtherComponent, (TestComponent), (), (), ())
};

class TestContainer : public ComponentContainer<TestComponent> {
public:
    BOOST_DESCRIBE_CLASS(TestContainer, (ComponentContainer<TestComponent>), (), (), ())
};

// Makes an item of class T with the id and asset name.
template <class T>
std::shared_ptr<T> MakeItem(std::int32_t id, std::string name = "item") {
    korv::ConfigType::Of<T>();  // lists the class chain for the provider's per-class lists
    auto item = std::make_shared<T>();
    item->itemId = static_cast<korv::ItemId>(id);
    item->assetName = std::move(name);
    return item;
}

// Makes a component of class T with the file id and asset name.
template <class T = TestComponent>
std::shared_ptr<T> MakeComponent(std::int32_t fileId, std::string name = "component") {
    auto component = std::make_shared<T>();
    component->fileId = static_cast<korv::FileId>(fileId);
    component->assetName = std::move(name);
    return component;
}

// Sets a private config field as the configuration file does (the field's loader setter);
// std::logic_error for a class without that field.
template <class TClass, class TValue>
void SetLoadedField(TClass& object, const char* name, const TValue& value) {
    const korv::ConfigField* field = korv::ConfigType::Of<TClass>().FindField(name);
    if (field == nullptr) throw std::logic_error(std::string("No config field ") + name);
    field->set(&object, korv::ConfigValueTraits<TValue>::Get(value));
}

// Starts a shared-logic object whose provider holds the given items (initialised) for the life of
// the object; the previous shared-logic object comes back when it ends.
class LoadedConfigs {
public:
    explicit LoadedConfigs(const std::vector<std::shared_ptr<korv::GameItemBase>>& items);
    ~LoadedConfigs();
    LoadedConfigs(const LoadedConfigs&) = delete;
    LoadedConfigs& operator=(const LoadedConfigs&) = delete;

    // Replaces the loaded items.
    void Reload(const std::vector<std::shared_ptr<korv::GameItemBase>>& items);
};

}  // namespace tamrows::configs::testing
