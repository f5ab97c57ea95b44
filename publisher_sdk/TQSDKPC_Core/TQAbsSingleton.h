#pragma once

#include <memory>

// The singleton base of the desktop client's managers: one T, made with its parameterless
// constructor when the type is first used, living for the process. Main thread only.
template <class T>
class TQAbsSingleton {
public:
    static T& Instance() { return *Slot(); }
    // A fresh T in place of the old one; for tests.
    static void ResetForTests() { Slot() = std::make_unique<T>(); }

protected:
    TQAbsSingleton() = default;

private:
    static std::unique_ptr<T>& Slot() {
        static std::unique_ptr<T> _instance = std::make_unique<T>();
        return _instance;
    }
};
