// Larger real pairs on every plane: seconds each, labelled heavy.
#include "plane_soundness_test.h"

namespace zenphal {
namespace {

// Each operand names a file under ZENPHAL_INFERNAL_DIR and, after the '#', a member of it; each
// pair is checked on all six planes with ExpectPlaneSound's default 60 points.
TEST(PlaneSoundnessHeavy, RealPairsOnEveryPlane) {
  const std::string pairs[][2] = {
      {"Vault.sto#DQ986918.1/68217-68269", "Vault.sto#AAIY01523309.1/3001-2891"},
      {"Vault.sto#1", "Vault.sto#7"},
      {"snR75.sto#1", "snR75.sto#2"},
  };
  for (const auto& [first, second] : pairs) {
    const CRnaStructure a(LoadStructureSource(std::string(ZENPHAL_INFERNAL_DIR) + "/" + first));
    const CRnaStructure b(LoadStructureSource(std::string(ZENPHAL_INFERNAL_DIR) + "/" + second));
    // The label joins both operands so that a failure names its pair.
    for (const Plane& plane : kSixPlanes) ExpectPlaneSound(a, b, ModelOn(plane), first + " / " + second);
  }
}

}  // namespace
}  // namespace zenphal
