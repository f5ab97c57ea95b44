#pragma once

#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Console.h"
#include "engine/core/Engine.h"
#include "engine/testing/TempDir.h"
#include "engine/testing/WaitCaps.h"

namespace engine::testing {

struct HarnessOptions {
    Facts facts;
    std::string gameFolder;  // default: an empty temporary game folder
    float fixedDeltaTime = 0.02f;
    int64_t startWallClockMs = 1'767'225'600'000;  // 2026-01-01 00:00:00 UTC; advances with unscaled time
    int32_t utcOffsetMinutes = 480;
};

// A live engine in a fresh temporary persistent folder, with the console captured.
// Its wall clock follows the frames it steps, so tests never sleep to pass time.
class Harness {
public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();

    Engine& GetEngine() { return *_engine; }
    ConsoleCapture& Console() { return *_capture; }
    const std::string& PersistentPath() const { return _persistentPath; }
    const std::string& GameFolder() const { return _gameFolder; }

    void Step(float dt = 1.0f / 60, int frames = 1);
    // Steps until the condition holds; false when maxFrames or the wall-clock cap ran out first. A frame cap
    // suits a condition that engine time alone decides.
    bool RunUntil(const std::function<bool()>& condition, int maxFrames = kNoFrameCap,
                  std::chrono::milliseconds wallClockCap = kWallClockCap, float dt = 1.0f / 60);
    // Steps frames without advancing engine time until the condition holds, yielding between them, so
    // only real work (sockets, threads) can make it true; false when the wall-clock cap runs out.
    bool PumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds wallClockCap = kWallClockCap);
    // Quits the engine and starts a new one on the same folders, as an application restart does.
    void Restart();

private:
    void StartEngine();

    HarnessOptions _options;
    std::unique_ptr<TempDir> _root;
    std::string _persistentPath;
    std::string _gameFolder;
    std::unique_ptr<ConsoleCapture> _capture;
    std::unique_ptr<Engine> _engine;
    std::atomic<int64_t> _wallClockMs{0};  // read by logging threads too
};

}  // namespace engine::testing
