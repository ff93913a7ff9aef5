#pragma once
// The narration player of the run state: plays WAVE files from the "Voice"
// folder under the program folder on request, on a device of its own.
#include <string>

#include "sound/VoiceResult.h"

class CSoundDevice;
class CVoiceBuffer;

class CVoicePlayer {
public:
    // Longest path a narration file may have.
    static constexpr size_t MAX_PATH_BYTES = 4096;

    CVoicePlayer() = default;
    virtual ~CVoicePlayer();
    CVoicePlayer(const CVoicePlayer&) = delete;
    CVoicePlayer& operator=(const CVoicePlayer&) = delete;

    HRESULT Init(void* window);
    HRESULT PlayFile(const std::string& path);
    // programFolder "\Voice\" name, then PlayFile; E_INVALIDARG when the
    // path would be longer than MAX_PATH_BYTES.
    HRESULT PlayVoice(const std::string& programFolder, const std::string& name);
    void Stop();
    HRESULT SetVolume(int volume);
    bool IsPlaying();
    CVoiceBuffer* Current() const { return m_pSound; }

private:
    CSoundDevice* m_pDevice = nullptr;
    CVoiceBuffer* m_pSound = nullptr;
};
