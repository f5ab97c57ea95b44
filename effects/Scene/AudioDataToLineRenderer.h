#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

#include "effects/Scene/AudioBandReads.h"
#include "engine/anim/AnimationCurve.h"
#include "engine/audio/Audio.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/render/Renderer.h"

enum class DataSource : int32_t { OnAudioFilterRead = 0, GetSpectrumData_Source = 1, GetSpectrumData_Listener = 2 };

// Kept for templates; nothing reads it.
enum class GUIData : int32_t { AccData_R = 0, RawData = 1, AccData_G = 2, AccData_B = 3 };

// Music as a ring of lines pinned to a screen point: cubeNum spokes around a circle of Radius whose
// outer and inner ends move with the smoothed samples. The samples come from the blocks of the audio
// source on this object (taken on the audio thread and handed over whole under a lock), or from the
// spectrum of `globalSource` or of the listener. Reads past the samples give 0, with one warning
// per change of the counts.
class AudioDataToLineRenderer : public engine::AudioFilter {
public:
    static engine::Ref<engine::AudioSource> globalSource;

    DataSource dataSource = DataSource::OnAudioFilterRead;
    int32_t dataCount = 1024;
    int32_t clampDataMin = 0;
    int32_t clampDataMax = 1024;
    float clampFilterData = 1;
    engine::AnimationCurve MultplyCurve;
    float MultplyCurveTilling = 1;
    engine::AnimationCurve MultplyCurve1;
    engine::AnimationCurve curve;
    float dataScale = 1;
    float lerpFacotr = 0.1f;
    bool waveNormalize = false;
    float wavePow = 1;
    float rotationSpeed = 45;
    int32_t RotateData = 0;
    bool channelInclude = true;
    int32_t readOffset = 0;
    int32_t readGap = 1;
    engine::FFTWindow fftType = engine::FFTWindow::Rectangular;
    int32_t cubeNum = 10;
    float Radius = 10;
    bool OneLine = false;
    engine::Ref<engine::GameObject> line2;
    engine::Ref<engine::GameObject> line3;
    float offset = 5;
    float LineWidth = 0.1f;
    engine::Vector3 ScreenPos;
    // Kept for templates; nothing reads them.
    GUIData guiData = GUIData::AccData_R;
    float guiScale = 200;
    float guiWidth = 10;

    void Start() override;
    void Update() override;
    void OnAudioFilterRead(std::span<float> data, int32_t channels) override;

    engine::Ref<engine::LineRenderer> line;
    std::vector<engine::Ref<engine::LineRenderer>> points;
    std::vector<float> dspData;
    std::vector<float> dspDataAcc;
    std::vector<float> dspFilterData;
    int32_t lastDataCount = -1;
    float distance = 0;

private:
    void ResizeSamples();
    void Filter();
    void PlaceRing();
    bool IsSpectrum() const { return dataSource != DataSource::OnAudioFilterRead; }

    // What the audio thread reads and writes, under _handoff.
    struct Handoff {
        bool fromBlocks = true;
        int32_t readOffset = 0;
        int32_t readGap = 1;
        bool channelInclude = true;
        std::vector<float> samples;  // the last block's values, dataCount long
    };
    std::mutex _handoff;
    Handoff _shared;

    std::vector<engine::Keyframe> _keys;
    BoundedReads _reads;
};
