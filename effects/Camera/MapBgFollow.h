#pragma once

#include <optional>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/Transform.h"

namespace Qy {

// Keeps a background plane under a followed transform, at twice the plane's own size.
class MapBgFollow : public engine::Component {
public:
    engine::Ref<engine::Transform> target;

    // Follows `followed` (nothing for null) and places the plane under it, scaled to twice the scale
    // it had before the first call however often this is called.
    void Init(engine::Transform* followed);
    void Update() override;

private:
    std::optional<engine::Vector3> _scaleBeforeInit;
};

}  // namespace Qy
