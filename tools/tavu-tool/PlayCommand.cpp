// tavu-tool play: plays a music file through the game's own player (the
// decoding thread and the looping quarter-buffer output) for a person to
// listen to.  SDL: the real sound output, in real time.  Headless: the mix
// runs as fast as the decoder on a virtual clock, recorded with --record.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "LibraryReport.h"
#include "ReadableFile.h"
#include "ToolArgs.h"
#include "ToolCommand.h"
#include "packfile/CFileManagerLoader.h"
#include "platform/audio/AudioMixer.h"
#include "platform/dialog/Platform.h"
#include "platform/host/Clock.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/VirtualClock.h"
#include "sound/Mp3Player.h"
#include "tools/lib/pack/CMemoryFileManager.h"

namespace {

const char* const USAGE =
    "usage: tavu-tool play [--seconds S] [--loop] [--record OUT.wav] FILE.mp3|PACK.pk2:PATH\n"
    "  Plays a track once (or S seconds; --loop: until S seconds or Ctrl-C) through\n"
    "  the game's player.  PACK.pk2:PATH plays a file of a pack, e.g.\n"
    "  res/music.pk2:Bgm\\B-4.mp3.  --record writes what was mixed to a WAVE file\n"
    "  (headless, TAVU_PLATFORM=headless, runs faster than real time); it takes\n"
    "  its name only when complete.\n";

int Fail(const std::string& msg)
{
    std::fprintf(stderr, "tavu-tool play: %s\n", msg.c_str());
    return 1;
}

// The player's last error in words, for a message.
std::string PlayerError()
{
    switch (Mp3GetLastError()) {
    case MP3_ERROR_EXCEPTION:
        return "the player failed inside (out of memory)";
    case MP3_ERROR_STATE:
        return "the player was not ready for it";
    case MP3_ERROR_FILE:
        return "the file cannot be read whole, or a frame of it is damaged";
    case MP3_ERROR_OUTPUT:
        return "the sound output cannot be made, or it failed";
    default:
        return "the player gave no reason";
    }
}

const char* StateName(int s)
{
    switch (s) {
    case MP3_STATE_NOFILE:
        return "no file";
    case MP3_STATE_STOPPED:
        return "stopped";
    case MP3_STATE_ENDED:
        return "ended";
    case MP3_STATE_PLAYING:
        return "playing";
    case MP3_STATE_PAUSED:
        return "paused";
    default:
        return "no player";
    }
}

int RunPlay(int argc, char** argv)
{
    double seconds = -1.0;
    bool loop = false;
    std::string record;
    CToolArgs args("tavu-tool play", USAGE);
    args.Real("--seconds", 0.0, 3600.0, &seconds, "a number of seconds above 0, at most 3600");
    args.Flag("--loop", &loop);
    args.Text("--record", &record);
    if (const int rc = args.Parse(argc, argv); rc >= 0)
        return rc;
    if (args.Words().size() != 1)
        return args.UsageError(args.Words().empty() ? "FILE.mp3 or PACK.pk2:PATH is missing" : "one file only");
    const std::string source = args.Words()[0];
    // The playing loop looks for Ctrl-C and SIGTERM and leaves through the
    // player's own stop, so a recording is closed whole.
    plat::TerminationSignal::Install(nullptr, 2000, "tavu-tool play");

    // The file manager the track is read from: a pack, or the one file.
    CFileManagerLoader library;
    IFileManager* packObject = nullptr;
    std::unique_ptr<CMemoryFileManager> single;
    IFileManager* files = nullptr;
    std::string name;
    size_t colon = source.find(".pk2:");
    if (colon != std::string::npos) {
        std::string pack = source.substr(0, colon + 4);
        name = source.substr(colon + 5);
        if (!library.Load())
            return Fail("cannot load " + CFileManagerLoader::LibraryFileName() + ": " + library.Error());
        packObject = library.Create(FM_TYPE_PACK);
        if (packObject == nullptr)
            return Fail("cannot create a pack object");
        packObject->SetCallback(&PrintLibraryReport);
        LastLibraryReason().clear();
        if (packObject->Open(pack.c_str(), 0, 0) == 0) {
            library.ReleaseObject(packObject);
            return Fail("cannot open " + pack + (LastLibraryReason().empty() ? "" : ": " + LastLibraryReason()));
        }
        if (packObject->Access(name.c_str(), 0) != 0) {
            library.ReleaseObject(packObject);
            return Fail("cannot play " + source + ": the pack holds no file " + name);
        }
        files = packObject;
    } else {
        if (const std::string why = WhyUnreadable(source); !why.empty())
            return Fail("cannot open " + source + ": " + why);
        single = std::make_unique<CMemoryFileManager>();
        name = "track.mp3";
        single->AddHostFile(name, source);
        files = single.get();
    }

    plat::AudioMixer& mixer = plat::AudioMixer::Get();
    const bool headless = plat::Platform::IsHeadless();
    std::unique_ptr<plat::VirtualClock> clock;
    if (headless) {
        clock = std::make_unique<plat::VirtualClock>(1000);
        plat::Clock::Install(clock.get());
    }
    plat::AudioDeviceId device = mixer.CreateDevice();
    std::string recordError;
    if (!record.empty() && !mixer.StartRecording(record, &recordError))
        return Fail("cannot write " + record + ": " + recordError);
    if (device != 0 && mixer.IsHeadless()) {
        // The mix goes nowhere but memory (and --record's file): say so, or
        // a person waits for a sound that never comes.
        std::fprintf(stderr, "tavu-tool play: no sound device is in use (%s): nothing is heard; %s\n",
                     headless ? "headless: no display, or TAVU_PLATFORM=headless" : "none could be opened",
                     record.empty() ? "--record OUT.wav keeps what is played" : ("the mix goes to " + record).c_str());
    }
    int rc = 0;
    if (device == 0) {
        rc = Fail("no sound output");
    } else if (!Mp3Init(nullptr, device, files, false)) {
        rc = Fail("the player cannot start");
    } else if (!Mp3Open(name.c_str())) {
        // The file is there and opens: what fails is its audio.
        rc = Fail("cannot play " + source + ": " +
                  (Mp3GetLastError() == MP3_ERROR_FILE ? "it holds no playable frame of MPEG audio" : PlayerError()));
    } else {
        const int length = Mp3GetLength();
        std::fprintf(stderr, "%s: layer %d, %d Hz, %d kbit/s, %d ms; mixing at %u Hz (%s)\n", source.c_str(),
                     Mp3GetLayer(), Mp3GetSampleRate(), Mp3GetBitrate() / 1000, length, mixer.DeviceRate(),
                     headless ? "headless" : "sound output");
        mixer.Pump();
        if (!Mp3Play(0, static_cast<uint32_t>(length))) {
            rc = Fail("cannot play " + source + ": " + PlayerError());
        } else {
            // Once through: the track's length plus the output's start-up
            // silence (three quarters of its buffer, well under a second).
            double total = seconds > 0 ? seconds : (loop ? 3600.0 : length / 1000.0 + 1.0);
            const uint32_t totalMs = static_cast<uint32_t>(total * 1000.0);
            // A recording whose write failed (a full disk) ends the playing.
            for (uint32_t t = 0; t < totalMs && plat::TerminationSignal::Requested() == 0; t += 10) {
                if (!record.empty() && !mixer.RecordingError().empty())
                    break;
                if (headless) {
                    clock->Advance(10);
                    mixer.Pump();
                } else {
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                }
                int s = Mp3GetState();
                if (s != MP3_STATE_PLAYING && s != MP3_STATE_PAUSED) {
                    // The thread ends on its own only when the track cannot
                    // be played on (damaged data, a failed seek).
                    if (s == MP3_STATE_ENDED) {
                        const char* why = Mp3GetDamage();
                        rc = Fail(std::string("playback ended: the track is damaged (") +
                                  (why != nullptr ? why : PlayerError().c_str()) + ")");
                    } else {
                        std::fprintf(stderr, "tavu-tool play: playback ended (%s)\n", StateName(s));
                    }
                    break;
                }
            }
            Mp3Stop();
        }
        Mp3Close();
    }
    Mp3Shutdown();
    if (device != 0)
        mixer.ReleaseDevice(device);
    // The recording takes its name only when every byte of it went in.
    if (!record.empty() && !mixer.StopRecording(&recordError))
        rc = Fail("cannot write " + record + ": " + recordError);
    if (headless)
        plat::Clock::Install(nullptr);
    if (packObject != nullptr) {
        packObject->Close();
        library.ReleaseObject(packObject);
    }
    return rc;
}

ToolCommand s_play{"play", "play a music file (FILE.mp3 or PACK.pk2:PATH) through the game's player", &RunPlay};

}  // namespace
