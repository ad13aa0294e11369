/*
 * A step returns at once, whatever time it is given.
 */
#include "platform/Physics2D.h"

namespace platform {

void PhysicsWorld::Step(float) {}

}  // namespace platform
