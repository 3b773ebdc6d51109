#include <gtest/gtest.h>

#include <set>
#include <string>

#include <boost/describe.hpp>
#include <boost/mp11/algorithm.hpp>

#include "shared/configs/live/offers/detail/deployment_secrets.h"
#include "shared/configs/live/offers/xsolla_web_data.h"
#include "shared/framework/configloader/config_packer.h"
#include "shared/framework/configloader/config_type_of.h"
#include "shared/runtime/config_field_attributes.h"

namespace tamrows::configs {
namespace {

// The web shop's account secrets, and only they, carry the deployment-secret marker that keeps
// them out of packed files and redacts them in dumps and logs; every marker names a member.
TEST(WebShopSecretsTest, ExactlyTheAccountSecretsAreMarked) {
    namespace bd = boost::describe;
    std::set<std::string> marked;
    std::set<std::string> members;
    boost::mp11::mp_for_each<bd::describe_members<XSollaWebData, bd::mod_public>>([&](auto member) {
        members.insert(member.name);
        if (korv::FindConfigFieldAttribute<korv::DeploymentSecretAttribute, XSollaWebData>(member.name) != nullptr) {
            marked.insert(member.name);
        }
    });
    EXPECT_EQ(marked, (std::set<std::string>{"apiKey", "merchantId", "webhookUrl"}));
    for (const korv::ConfigFieldMarkers& entry : korv::ConfigFieldTraits<XSollaWebData>::fields) {
        EXPECT_TRUE(members.contains(std::string(entry.member))) << entry.member;
    }
}

// The config type of the web-shop settings carries every persisted field but the secrets, so the
// packer cannot write them and the dump cannot show them; taking them out twice changes nothing.
TEST(WebShopSecretsTest, ThePackedFormHasNoSecretFields) {
    korv::ConfigType& type = korv::ConfigType::Of<XSollaWebData>();
    detail::KeepDeploymentSecretsOutOfPackedFiles<XSollaWebData>(type);
    detail::KeepDeploymentSecretsOutOfPackedFiles<XSollaWebData>(type);
    std::set<std::string> packed;
    for (const korv::ConfigField* field : korv::AllFields(type)) packed.insert(field->name);
    const char* const secrets[] = {"apiKey", "merchantId", "webhookUrl"};
    for (const char* secret : secrets) {
        EXPECT_FALSE(packed.contains(secret)) << secret;
        EXPECT_EQ(type.FindField(secret), nullptr) << secret;
    }
    const char* const kept[] = {"requiredLevel", "showIconFor",   "successfulPurchaseImage", "replacements",
                                "webShopUrl",    "devWebShopUrl", "authorizationUrl",        "deepLinkArgument",
                                "loginId",       "devLoginId",    "projectId",               "devProjectId",
                                "xsollaLocales", "xsollaPurchases"};
    for (const char* field : kept) EXPECT_TRUE(packed.contains(field)) << field;
}

}  // namespace
}  // namespace tamrows::configs
