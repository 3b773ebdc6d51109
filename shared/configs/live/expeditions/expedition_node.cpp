#include "shared/configs/live/expeditions/expedition_node.h"

#include <mutex>

#include <boost/describe/enumerators.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/configs/live/expeditions/expedition_data.h"

namespace tamrows::configs {

namespace {

// Guards the lazily filled tag texts of every node: the first use may come from any profile.
std::mutex tagsStringLock;

std::string TagsText(ExpeditionNodeTags tags) {
    const auto bits = static_cast<std::int32_t>(tags);
    std::string result;
    // The enumerators are declared in ascending value order.
    boost::mp11::mp_for_each<boost::describe::describe_enumerators<ExpeditionNodeTags>>([&](auto tag) {
        const auto value = static_cast<std::int32_t>(tag.value);
        if ((bits & value) != value) return;
        if (!result.empty()) result += ',';
        result += tag.name;
    });
    return result;
}

}  // namespace

ExpeditionData* ExpeditionNode::owner() const noexcept {
    return dynamic_cast<ExpeditionData*>(GameItemComponent::owner);
}

const std::string& ExpeditionNode::GetTagsString() const {
    std::lock_guard lock(tagsStringLock);
    if (!cachedTagsString) cachedTagsString = TagsText(tags);
    return *cachedTagsString;
}

std::shared_ptr<korv::localization::LString> ExpeditionNode::GetLocalizedName() const {
    if (!text.hasNonEmptyKey()) return nullptr;
    return std::make_shared<korv::localization::Lkey<>>(text);
}

}  // namespace tamrows::configs
