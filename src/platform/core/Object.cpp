/*
 * Numbers objects from 1 upwards and clears the shared liveness flag on destruction.
 */
#include "platform/core/Object.h"

namespace platform {

namespace {
int nextInstanceId = 1;
}

Object::Object() : instanceId_(nextInstanceId++), alive_(std::make_shared<bool>(true)) {}

Object::~Object() { *alive_ = false; }

}  // namespace platform
