#include "platform/audio/headless/HeadlessAudioOutput.h"

namespace plat {

HeadlessAudioOutput& HeadlessAudioOutput::Get()
{
    // Never destroyed: the music thread may still ask while the program ends.
    static HeadlessAudioOutput& o = *new HeadlessAudioOutput;
    return o;
}

}  // namespace plat
