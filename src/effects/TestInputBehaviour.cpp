// No fields, no operations: scenes may name it and it does nothing.
#include "effects/TestInputBehaviour.h"

HC_DEFINE_COMPONENT(TestInputBehaviour) {}
