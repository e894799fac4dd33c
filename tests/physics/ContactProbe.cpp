// The probe's type record, so it can be added by name like any component.
#include "PhysicsTest.h"

namespace engine::test {
HC_DEFINE_COMPONENT(ContactProbe) {}
}  // namespace engine::test
