#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

// Animation shortcuts for the scripts. A null object does nothing; a missing child, graphic,
// component or clip raises the null-reference error.
class AnimationUtil {
public:
    using CompleteCallback = std::function<void(const std::string& aniName)>;

    // On the skeletal graphic of the child "Ani": the time scale, then the animation on track 0;
    // `complete(aniName)` at each completion, when given.
    static void PlayAni(engine::GameObject* go, const std::string& aniName, bool isLoop, int32_t timeScale,
                        CompleteCallback complete);
    // On the object's legacy animation component: the clip's speed, then the default clip plays.
    static void PlayCommonAni(engine::GameObject* go, const std::string& clip, int32_t speed);
};
