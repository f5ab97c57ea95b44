#pragma once

#include <string>

namespace engine::reflect {

class Registry;

// What scripts see of every script-visible type in the registry, in registration order: each class with its
// base, constructors, static and instance members and methods, each enum with its values. Read from the
// descriptions the binding itself reads, so the listing cannot drift from it. One line per entry:
//
//   class Qy.Bag : Qy.Base
//     constructor (Int32)
//     static field made: Int32
//     static method Make(Int32) -> Qy.Bag
//     property count: Int32, read-only
//     method Put(Int32)
//   enum Qy.Mood
//     Angry = 3
std::string ListApi(const Registry& registry);

}  // namespace engine::reflect
