#pragma once

namespace engine::reflect {
class Registry;
}

// The spring-bone chains, colliders and job for templates, and the set's operations for scripts.
void RegisterSpringBoneScriptTypes(engine::reflect::Registry& registry);
