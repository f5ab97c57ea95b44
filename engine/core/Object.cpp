#include "engine/core/Object.h"

#include <atomic>

#include "engine/core/Engine.h"

namespace engine {

namespace {
std::atomic<int32_t> s_nextInstanceId{1};
}

Object::Object()
    : _instanceId(s_nextInstanceId.fetch_add(1, std::memory_order_relaxed)), _slot(std::make_shared<ObjectSlot>()) {
    _slot->object = this;
}

Object::~Object() { _slot->object = nullptr; }

void Object::Destroy(Object* object) {
    if (object) Engine::Instance().QueueDestroy(object);
}

void Object::DestroyImmediate(Object* object) {
    if (object) Engine::Instance().DestroyObjectNow(object);
}

}  // namespace engine
