/*
 * Wraps one engine whose clock is a counter that Step moves, so a test decides how much time
 * passes. The constructor prepares the folders and the console capture before StartEngine;
 * RunUntil and PumpUntil are loops around Step that differ in whether their frames advance time.
 * Restart rebuilds the engine only, so folders, capture and clock carry over.
 */
#include "engine/testing/Harness.h"

#include <cmath>
#include <filesystem>
#include <thread>

namespace engine::testing {

namespace fs = std::filesystem;

Harness::Harness(HarnessOptions options)
    : _options(std::move(options)),
      _root(std::make_unique<TempDir>("vesk-test")),
      _wallClockMs(_options.startWallClockMs) {
    _persistentPath = (_root->Path() / "persistent").string();
    _gameFolder = _options.gameFolder.empty() ? (_root->Path() / "game").string() : _options.gameFolder;
    fs::create_directories(_gameFolder);
    _capture = std::make_unique<ConsoleCapture>();
    StartEngine();
}

Harness::~Harness() {
    // The engine goes before the capture and the folders, and while the clock its callback reads
    // still exists.
    _engine.reset();
    _capture.reset();
}

void Harness::StartEngine() {
    EngineOptions options;
    options.persistentDataPath = _persistentPath;
    options.gameFolder = _gameFolder;
    options.facts = _options.facts;
    options.fixedDeltaTime = _options.fixedDeltaTime;
    options.utcOffsetMinutes = _options.utcOffsetMinutes;
    options.wallClockMs = [this] { return _wallClockMs.load(std::memory_order_relaxed); };
    _engine = std::make_unique<Engine>(std::move(options));
}

void Harness::Step(float dt, int frames) {
    for (int i = 0; i < frames; ++i) {
        // Moved before the frame, which thus sees its own time, and rounded to whole milliseconds:
        // 1/60 s adds 17, so 60 such frames add 1020.
        _wallClockMs += static_cast<int64_t>(std::llround(static_cast<double>(dt) * 1000.0));
        _engine->Step(dt);
    }
}

bool Harness::RunUntil(const std::function<bool()>& condition, int maxFrames, std::chrono::milliseconds wallClockCap,
                       float dt) {
    const auto deadline = std::chrono::steady_clock::now() + wallClockCap;
    for (int frame = 0; frame < maxFrames; ++frame) {
        if (condition()) return true;
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step(dt);
    }
    // Catches a condition that the last step made true.
    return condition();
}

bool Harness::PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds wallClockCap) {
    const auto deadline = std::chrono::steady_clock::now() + wallClockCap;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        Step(0.0f);
        std::this_thread::yield();
    }
    return true;
}

void Harness::Restart() {
    _engine.reset();
    StartEngine();
}

}  // namespace engine::testing
