/*
 * Checks how scenario classes become config types, get keys for their static texts and behave with
 * and without a filed body. The suite set-up registers the libraries once, and the tests then read
 * the global type table and the keyed texts. Scenario bodies are kept apart from the classes, in
 * static state of TutorialScenarioBodies, so the test that files one resets that state before and
 * after.
 */
#include "client/features/tutorials/configs/tutorial_config_types.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "client/features/tutorials/configs/mailbox_scenarios.h"
#include "client/features/tutorials/configs/tutorial_scenario.h"
#include "shared/framework/configloader/config_type_table.h"
#include "shared/localization/lkey.h"
#include "shared/runtime/reflection_initialization.h"
#include "shared/startup/shared_logic_registration.h"

namespace tamrows::client {
namespace {

// A scenario class with static texts, as the scenario groups write them: each a static key field
// with its source text, listed by KeyClass.
class TextedTutorial final : public TutorialScenario {
public:
    // Built from its text alone, the field cannot know its own name; KeyClass supplies it.
    static inline korv::localization::Lkey<> Text1 = "Первый заказ";
    static inline korv::localization::Lkey<> Text2 = "Закрыть окно";
    static korv::localization::StaticKeyClass KeyClass() {
        using korv::localization::StaticKeyField;
        return TutorialKeyClass("TextedTutorial", {StaticKeyField::Key("Text1", Text1), StaticKeyField::Key("Text2", Text2)});
    }
    DelayedTask GetTutorial(std::shared_ptr<configs::ENodeTutorial> node) override { return FiledTutorial(std::move(node)); }
    BOOST_DESCRIBE_CLASS(TextedTutorial, (TutorialScenario), (), (), ())
};

class TutorialConfigTypesTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        RegisterSharedLogic();
        RegisterTutorialConfigTypes();
        // TextedTutorial goes into a library of its own, which names the client config library as
        // a dependency because the class derives from TutorialScenario.
        korv::ReflectionInitialization::RegisterLibrary("Tamrows.TutorialConfigTests", {"Korv.Core", kTutorialConfigLibrary},
                                                        [](korv::TypeRegistrar& registrar) {
                                                            korv::ConfigTypes configs(registrar, "Tamrows.TutorialConfigTests",
                                                                                      "tamrows::client");
                                                            ScenarioType<TextedTutorial>(configs, "TextedTutorial");
                                                        });
        // Runs after all three registrations, so that each of them is part of this initialization.
        korv::ReflectionInitialization::Initialize();
    }
};

TEST_F(TutorialConfigTypesTest, TheScenarioClassesAreConfigTypesOfTheClientLibrary) {
    const korv::ConfigTypeTable& table = korv::ConfigTypeTable::Global();
    // A type is looked up by its namespace with dots for the colons, its class name, a comma and
    // its library: tamrows::client::CutsceneTutor is found as "tamrows.client.CutsceneTutor,
    // Tamrows.Client".
    for (const char* name : {"tamrows.client.MailBoxTutorial, Tamrows.Client", "tamrows.client.CutsceneTutor, Tamrows.Client",
                             "tamrows.client.PointOnObjectTutorial, Tamrows.Client", "tamrows.client.TutorialScenario, Tamrows.Client"}) {
        EXPECT_NE(table.Find(name), nullptr) << name;
    }
    const auto& projects = korv::ReflectionInitialization::projectAssemblies();
    const auto shared = std::find(projects.begin(), projects.end(), "Tamrows.Shared");
    const auto client = std::find(projects.begin(), projects.end(), kTutorialConfigLibrary);
    ASSERT_NE(client, projects.end());
    // A missing shared library fails here too: find would then return end(), which is not less
    // than client.
    EXPECT_LT(shared, client) << "the client library comes after the shared one it builds on";
}

TEST_F(TutorialConfigTypesTest, StaticTextsAreKeyedByClassAndFieldNameAndKeepTheirSourceText) {
    EXPECT_EQ(TextedTutorial::Text1.key(), "Tutorial.TextedTutorial.Text1");
    EXPECT_EQ(TextedTutorial::Text2.key(), "Tutorial.TextedTutorial.Text2");
    // Giving the field its key must not overwrite the text it was built with.
    EXPECT_EQ(TextedTutorial::Text1.debugValue(), "Первый заказ");
}

// Without the scenario bodies (every program that only reads configs) a scenario does nothing.
TEST_F(TutorialConfigTypesTest, WithoutAFiledBodyAScenarioIsInert) {
    // Bodies are static and shared by the whole process, so one filed earlier would upset the
    // inert checks below.
    TutorialScenarioBodies::Reset();
    auto scenario = std::make_shared<MailBoxTutorial>();
    EXPECT_FALSE(scenario->Check());
    EXPECT_EQ(scenario->onScreen(), std::nullopt);
    EXPECT_EQ(scenario->screenPriority(), 20);
    EXPECT_FALSE(scenario->isGameEventNeeded());
    // Even with no body GetTutorial gives a finished task, so a caller can wait on the result
    // without a special case.
    const DelayedTask tutorial = scenario->GetTutorial(nullptr);
    EXPECT_TRUE(tutorial.AsTask().IsCompleted());
    int started = 0;
    // The counter shows whether ShowScreen hands anything to the starter; it stays 0 as long as no
    // body is filed.
    TutorialScenarioBodies::startTutorial() = [&started](DelayedTask) {
        ++started;
        return korv::Task<void>::Completed();
    };
    EXPECT_TRUE(scenario->ShowScreen().IsCompleted());
    EXPECT_EQ(started, 0) << "nothing to start";

    // Once filed, the body decides; the start of ShowScreen carries the body of no node.
    bool sawNode = true;
    // sawNode starts as true, so the false expected at the end proves both that the body ran and
    // that ShowScreen gave it a null node.
    TutorialScenarioBodies::File<MailBoxTutorial>({.getTutorial = [&sawNode](std::shared_ptr<const MailBoxTutorial>,
                                                                            std::shared_ptr<configs::ENodeTutorial> node) -> DelayedTask {
                                                       sawNode = node != nullptr;
                                                       co_return;
                                                   },
                                                   .check = [](const MailBoxTutorial& s) { return s.assetName == "ready"; }});
    // The filed check reads assetName at each call, so the same scenario goes from false to true
    // once the name is set.
    EXPECT_FALSE(scenario->Check());
    scenario->assetName = "ready";
    EXPECT_TRUE(scenario->Check());
    // This starter passes on the body's own task instead of a ready-made one, so the checks below
    // cover the body itself.
    TutorialScenarioBodies::startTutorial() = [&started](DelayedTask body) {
        ++started;
        return body.AsTask();
    };
    EXPECT_TRUE(scenario->ShowScreen().IsCompleted());
    EXPECT_EQ(started, 1);
    EXPECT_FALSE(sawNode);
    EXPECT_FALSE(std::make_shared<CutsceneTutor>()->Check()) << "each class has its own filing";
    // The filed body refers to the local sawNode, so it must be gone before this test returns.
    TutorialScenarioBodies::Reset();
}

TEST_F(TutorialConfigTypesTest, OnlyAScenarioReadsAsOne) {
    EXPECT_EQ(AsTutorialScenario(nullptr), nullptr);
    // A plain TutorialScenarioRef is not a TutorialScenario, so it reads as null, just like a null
    // reference.
    EXPECT_EQ(AsTutorialScenario(std::make_shared<configs::TutorialScenarioRef>()), nullptr);
    const auto scenario = std::make_shared<CutsceneTutor>();
    // Shared pointers compare by address, so this expects the same object back, not a copy.
    EXPECT_EQ(AsTutorialScenario(scenario), scenario);
}

}  // namespace
}  // namespace tamrows::client
