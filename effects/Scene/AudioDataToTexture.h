#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "effects/Scene/AudioBandReads.h"
#include "engine/assets/Texture2D.h"
#include "engine/audio/Audio.h"
#include "engine/core/Component.h"

// Music as a texture: each frame the spectrum of the listener (or of a source, its own by
// default) is smoothed and packed, three bins a texel, into a TexDataCount × 1 RGB texture
// published as "_MusicData". Bins past dataCount read as 0 (with one warning per change of the
// counts): the texture needs dataCount ≥ 3 × TexDataCount.
class AudioDataToTexture : public engine::Component {
public:
    bool isListener = false;
    int32_t dataCount = 512;
    int32_t TexDataCount = 128;
    float dataScale = 5;
    float lerpFacotr = 0.415f;
    // Kept for templates; nothing reads it.
    float clampDataMin = 0;
    engine::FilterMode filterMode = engine::FilterMode::Bilinear;
    engine::FFTWindow fftType = engine::FFTWindow::Rectangular;
    engine::Ref<engine::AudioSource> source;

    // Reads the spectrum into dspData and smooths it into dspDataAcc.
    void OnFillDspData();
    // Packs dspDataAcc into the texture and publishes it.
    void OnFillTexData();

    void Start() override;
    void Update() override;

    std::shared_ptr<engine::Texture2D> dataTexture;
    std::vector<float> dspData;
    std::vector<float> dspDataAcc;
    int32_t lastDataCount = -1;

private:
    BoundedReads _reads;
    int32_t _badCountWarned = -1;
};
