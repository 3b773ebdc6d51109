#include "client/kernel/tests/support/seam_contract.h"

#include "client/kernel/tests/support/fake_seam_rig.h"

namespace tamrows::client::testing {
namespace {

INSTANTIATE_TYPED_TEST_SUITE_P(Fakes, SeamContractTest, FakeSeamRig);

}  // namespace
}  // namespace tamrows::client::testing
