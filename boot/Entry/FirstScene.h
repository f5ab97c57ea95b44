#pragma once

namespace engine {
class GameObject;
}

namespace Qy {

// What the client's first scene holds: the UI root (a screen-space canvas scaled from the 720 x 1440
// design size) and the entry object "Main" with the entry component, which starts everything else.
class FirstScene {
public:
    // Returns the entry object.
    static engine::GameObject* Load();
};

}  // namespace Qy
