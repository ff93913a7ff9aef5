#pragma once
// The MP3 player interface: free functions over the one player object.
// All of them run on the game thread.  g_nMp3Error (Mp3Error.h) holds the
// last error; g_nMp3Length the open file's length in ms (-1 when none).
#include <cstdint>

#include "platform/audio/AudioMixer.h"
#include "sound/CMp3Player.h"
#include "sound/Mp3Error.h"

class IFileManager;

extern int g_nMp3Length;

bool Mp3Init(void* notifyWindow, plat::AudioDeviceId device, IFileManager* files, bool globalFocus);
bool Mp3Open(const char* name);
bool Mp3Play(uint32_t fromMs, uint32_t toMs);
bool Mp3Stop();
bool Mp3Close();
bool Mp3Shutdown();
bool Mp3Replay();
bool Mp3Seek(uint32_t ms);
bool Mp3Pause(bool resume);
void Mp3SetVolume(int volume);
int Mp3GetVolume();
int Mp3GetLength();
int Mp3GetState();
int Mp3GetLastError();
// Why the decoding thread gave up the open track, in a few words ("no frame
// of it can be decoded"), while the player is in state 2; null otherwise.
// The error code says only that it was the file.
const char* Mp3GetDamage();
int Mp3GetLayer();
int Mp3GetBitrate();
int Mp3GetSampleRate();
int Mp3GetPosition();
bool Mp3IsSeekable();
void Mp3ClearEnd();
