/*
 * Each frame reads a spectrum, smooths it and writes it into a one-row texture that shaders read
 * as a global. OnFillDspData has to run before OnFillTexData for the texture to show the current
 * frame. If the first returns early, the second still publishes what dspDataAcc holds. Start
 * creates the texture, and without it nothing is published.
 */
#include "effects/Scene/AudioDataToTexture.h"

#include <algorithm>
#include <string>

#include "engine/assets/Shader.h"
#include "engine/core/Console.h"
#include "engine/core/GameObject.h"

namespace {

const int32_t kMusicData = engine::Shader::PropertyToID("_MusicData");

}  // namespace

void AudioDataToTexture::Start() {
    dataTexture = engine::Texture2D::Create(TexDataCount, 1, engine::TextureFormat::RGB24, false);
    if (!dataTexture) return;
    dataTexture->wrapMode = engine::TextureWrapMode::Repeat;
    dataTexture->filterMode = filterMode;
}

void AudioDataToTexture::Update() {
    OnFillDspData();
    OnFillTexData();
}

void AudioDataToTexture::OnFillDspData() {
    // An empty source is looked up again every frame, so one added to the object later is picked
    // up.
    if (!isListener && !source) source = GetGameObject()->GetComponent<engine::AudioSource>();
    if (dataCount != lastDataCount) {
        const auto count = static_cast<size_t>(std::max(dataCount, 0));
        dspData.assign(count, 0.0f);
        dspDataAcc.assign(count, 0.0f);
        lastDataCount = dataCount;
    }
    // The resize above has already zeroed dspDataAcc, so with a refused count the texture is
    // filled with zeros.
    if (!engine::SpectrumAnalyser::IsValidBinCount(dspData.size())) {
        // The spectrum would refuse this count every frame; say so once.
        if (_badCountWarned != dataCount) {
            _badCountWarned = dataCount;
            engine::Console::Warning("AudioDataToTexture: dataCount " + std::to_string(dataCount) +
                                     " is no power of two from 64 to 8192; the spectrum stays silent");
        }
        return;
    }
    if (isListener) {
        engine::AudioListener::GetSpectrumData(dspData, 0, fftType);
    } else if (const engine::AudioSource* from = source.Get()) {
        from->GetSpectrumData(dspData, 0, fftType);
    } else {
        return;
    }
    SmoothSpectrum(dspDataAcc, dspData, dataScale, lerpFacotr);
}

void AudioDataToTexture::OnFillTexData() {
    engine::Texture2D* texture = dataTexture.get();
    if (!texture) return;
    // The width was fixed in Start, so raising TexDataCount later must not lead to writes past it.
    const int32_t texels = std::min(TexDataCount, texture->Width());
    _reads.Begin({dataCount, TexDataCount});
    for (int32_t i = 0; i < texels; ++i) {
        // Red, green and blue take consecutive runs of bins: with TexDataCount 128, texel 5 holds
        // bins 5, 133 and 261.
        texture->SetPixel(i, 0,
                          {_reads.At(dspDataAcc, i), _reads.At(dspDataAcc, TexDataCount + i),
                           _reads.At(dspDataAcc, 2 * int64_t{TexDataCount} + i), 1});
    }
    _reads.End("AudioDataToTexture");
    texture->Apply();
    engine::Shader::SetGlobalTexture(kMusicData, texture);
}
