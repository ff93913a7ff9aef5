/*
 * Turns a text script of timed input events into calls on the input translator, frame capture and
 * message queue. Load reads the file TAVU_INPUT names, and Parse turns each line into one or two
 * events. Install sorts the events into a millisecond-timed list and a step-timed list, and
 * extracts the loop's repeating part. Pump starts the clock on its first call with events, then
 * runs, in order, every event whose time or step has come. All state lives in one process-wide
 * ScriptState, which Reset and Install replace.
 */
#include "platform/window/ScriptedInput.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/host/Clock.h"
#include "platform/host/ProcessExit.h"
#include "platform/host/Settings.h"
#include "platform/window/FrameCapture.h"
#include "platform/window/Joystick.h"
#include "platform/window/MessageQueue.h"
#include "platform/window/StepLimit.h"

namespace plat {

namespace {

// Caps: a script file of at most 1 MiB, 100000 events, and times up to 2^40. A tap's release
// follows its press by 100 ms or 2 steps.
constexpr size_t kMaxFileBytes = 1 << 20;
constexpr size_t kMaxEvents = 100000;
constexpr uint64_t kMaxTime = 1ull << 40;
constexpr uint64_t kTapMs = 100;
constexpr uint64_t kTapSteps = 2;

struct ScriptState {
    bool loaded = false;
    bool unusable = false;  // TAVU_INPUT names a script that cannot be used
    // start is the clock reading at the first pump that has events; elapsed milliseconds count
    // from it.
    bool started = false;
    uint32_t start = 0;
    std::vector<ScriptedEvent> byTime, bySteps;
    // Indices of the next due event in byTime and bySteps; both lists are sorted by at.
    size_t nextTime = 0, nextStep = 0;
    // The loop: its events with times relative to the loop's start, and the
    // step the current repetition starts at.
    std::vector<ScriptedEvent> loop;
    // loopBase is the step where the current repetition starts, and nextLoop is its next event;
    // loopPeriod is TO - FROM.
    uint64_t loopPeriod = 0, loopBase = 0;
    size_t nextLoop = 0;
};

ScriptState& Script()
{
    static ScriptState& s = *new ScriptState;
    return s;
}

bool ToInt(std::string_view w, long long lo, long long hi, long long& out)
{
    // Base 0 lets strtoll take hex (0x1E) and octal, so 010 reads as 8. More than 20 characters,
    // trailing text, or a value outside lo..hi fails.
    if (w.empty() || w.size() > 20)
        return false;
    std::string s(w);
    char* end = nullptr;
    errno = 0;
    long long v = std::strtoll(s.c_str(), &end, 0);
    if (errno != 0 || end == s.c_str() || *end != '\0' || v < lo || v > hi)
        return false;
    out = v;
    return true;
}

bool Equal(std::string_view a, const char* b)
{
    // Only a's side is case-insensitive, so b must be lowercase: "DOWN" matches "down", but
    // nothing matches "Down".
    size_t n = 0;
    for (; b[n] != '\0'; ++n)
        if (n >= a.size() || std::tolower(static_cast<unsigned char>(a[n])) != b[n])
            return false;
    return n == a.size();
}

std::vector<std::string_view> Words(std::string_view line)
{
    std::vector<std::string_view> w;
    size_t i = 0;
    // At most 16 words are taken; the rest of the line is dropped unread.
    while (i < line.size() && w.size() < 16) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r'))
            ++i;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r')
            ++j;
        if (j > i)
            w.push_back(line.substr(i, j - i));
        i = j;
    }
    return w;
}

// down / up / tap: 1, 0, 2; -1 otherwise.
int Transition(std::string_view w)
{
    if (Equal(w, "down"))
        return 1;
    if (Equal(w, "up"))
        return 0;
    if (Equal(w, "tap"))
        return 2;
    return -1;
}

// "loop @FROM @TO" into its marker event; an error text otherwise.
const char* ParseLoop(const std::vector<std::string_view>& w, std::vector<ScriptedEvent>& out)
{
    long long from = 0, to = 0;
    if (w.size() != 3 || w[1].size() < 2 || w[2].size() < 2 || w[1][0] != '@' || w[2][0] != '@' ||
        !ToInt(w[1].substr(1), 0, static_cast<long long>(kMaxTime), from) ||
        !ToInt(w[2].substr(1), 0, static_cast<long long>(kMaxTime), to))
        return "loop @FROM @TO";
    if (to <= from)
        return "a loop must end after it starts";
    for (const ScriptedEvent& e : out)
        if (e.action == ScriptedEvent::Loop)
            return "only one loop a script";
    // loop @10 @30 becomes a step-timed marker with at 10 and period 20; Install takes it out of
    // the event lists.
    ScriptedEvent ev;
    ev.byStep = true;
    ev.action = ScriptedEvent::Loop;
    ev.at = static_cast<uint64_t>(from);
    ev.period = static_cast<uint64_t>(to - from);
    out.push_back(ev);
    return nullptr;
}

// One line into one or two events; an error text otherwise.
const char* ParseLine(const std::vector<std::string_view>& w, std::vector<ScriptedEvent>& out)
{
    if (Equal(w[0], "loop"))
        return ParseLoop(w, out);
    ScriptedEvent ev;
    std::string_view t = w[0];
    // A leading @ makes the time a logic-step count. The rest still goes through ToInt, so @0x10
    // is step 16.
    if (!t.empty() && t[0] == '@') {
        ev.byStep = true;
        t.remove_prefix(1);
    }
    long long at = 0;
    if (!ToInt(t, 0, static_cast<long long>(kMaxTime), at))
        return "bad time";
    ev.at = static_cast<uint64_t>(at);
    if (w.size() < 2)
        return "missing action";
    const std::string_view a = w[1];
    HostEvent& e = ev.event;
    int tap = 0;
    long long v1 = 0, v2 = 0, v3 = 0;
    if (Equal(a, "key")) {
        if (w.size() != 4)
            return "key NAME down|up|tap";
        const KeyInfo* k = InputTranslator::FindKeyByName(w[2]);
        // Names are looked up first; only a word that names no key is read as a DirectInput code
        // 0..255.
        if (k == nullptr && ToInt(w[2], 0, 255, v1))
            k = InputTranslator::FindKeyByDik(static_cast<int>(v1));
        if (k == nullptr)
            return "unknown key";
        int tr = Transition(w[3]);
        if (tr < 0)
            return "key NAME down|up|tap";
        e.kind = HostEvent::Key;
        e.key = k->hid;
        e.down = tr != 0;
        tap = tr == 2;
    } else if (Equal(a, "mouse")) {
        if (w.size() == 5 && Equal(w[2], "move")) {
            if (!ToInt(w[3], -32768, 32767, v1) || !ToInt(w[4], -32768, 32767, v2))
                return "bad position";
            e.kind = HostEvent::MouseMove;
        } else if (w.size() == 6) {
            e.kind = HostEvent::MouseButton;
            // Any other button word leaves 0, which the check below turns into the usage error.
            e.button = Equal(w[2], "left") ? 1 : Equal(w[2], "middle") ? 2 : Equal(w[2], "right") ? 3 : 0;
            int tr = Transition(w[3]);
            if (e.button == 0 || tr < 0)
                return "mouse left|middle|right down|up|tap X Y";
            if (!ToInt(w[4], -32768, 32767, v1) || !ToInt(w[5], -32768, 32767, v2))
                return "bad position";
            e.down = tr != 0;
            tap = tr == 2;
        } else {
            return "mouse move X Y, or mouse BUTTON down|up X Y";
        }
        e.x = static_cast<int>(v1);
        e.y = static_cast<int>(v2);
    } else if (Equal(a, "wheel")) {
        if (w.size() != 5 || !ToInt(w[2], -100, 100, v1) || !ToInt(w[3], -32768, 32767, v2) ||
            !ToInt(w[4], -32768, 32767, v3))
            return "wheel NOTCHES X Y";
        e.kind = HostEvent::MouseWheel;
        e.wheel = static_cast<int>(v1);
        e.x = static_cast<int>(v2);
        e.y = static_cast<int>(v3);
    } else if (Equal(a, "joy")) {
        if (w.size() < 4 || !ToInt(w[2], 1, 2, v1))
            return "joy 1|2 ...";
        // Script joysticks 1 and 2 become indices 0 and 1.
        e.joystick = static_cast<int>(v1 - 1);
        if (Equal(w[3], "axes")) {
            if (w.size() != 6 || !ToInt(w[4], 0, 65535, v2) || !ToInt(w[5], 0, 65535, v3))
                return "joy N axes X Y (0..65535)";
            e.kind = HostEvent::JoyAxes;
            e.x = static_cast<int>(v2);
            e.y = static_cast<int>(v3);
        } else if (Equal(w[3], "stick")) {
            if (w.size() != 5)
                return "joy N stick left|right|up|down|centre";
            e.kind = HostEvent::JoyAxes;
            // A stick word moves one axis to its end and leaves the other at the centre; both
            // centre and center recentre.
            e.x = e.y = Joystick::kCentre;
            if (Equal(w[4], "left"))
                e.x = 0;
            else if (Equal(w[4], "right"))
                e.x = 65535;
            else if (Equal(w[4], "up"))
                e.y = 0;
            else if (Equal(w[4], "down"))
                e.y = 65535;
            else if (!Equal(w[4], "centre") && !Equal(w[4], "center"))
                return "joy N stick left|right|up|down|centre";
        } else if (Equal(w[3], "button")) {
            int tr = w.size() == 6 ? Transition(w[5]) : -1;
            if (tr < 0 || !ToInt(w[4], 0, 3, v2))
                return "joy N button 0-3 down|up|tap";
            e.kind = HostEvent::JoyButton;
            e.button = static_cast<int>(v2);
            e.down = tr != 0;
            tap = tr == 2;
        } else {
            return "joy N axes|stick|button ...";
        }
    } else if (Equal(a, "focus")) {
        if (w.size() != 3 || (!Equal(w[2], "lost") && !Equal(w[2], "gained")))
            return "focus lost|gained";
        e.kind = Equal(w[2], "lost") ? HostEvent::FocusLost : HostEvent::FocusGained;
    } else if (Equal(a, "close") && w.size() == 2) {
        e.kind = HostEvent::Close;
    } else if (Equal(a, "capture") && w.size() == 2) {
        ev.action = ScriptedEvent::Capture;
    } else if (Equal(a, "quit") && w.size() == 2) {
        ev.action = ScriptedEvent::Quit;
    } else {
        return "unknown action";
    }
    out.push_back(ev);
    // A tap adds a release copy. "1500 key A tap" gives down at 1500 and up at 1600, and "@25 key
    // A tap" gives down at step 25 and up at step 27.
    if (tap) {
        ev.at += ev.byStep ? kTapSteps : kTapMs;
        ev.event.down = false;
        out.push_back(ev);
    }
    return nullptr;
}

// Loads the script TAVU_INPUT names.  One that cannot be used is said once
// on stderr and marks the state unusable: a run meant to be scripted must
// not go on without its script.
void Load()
{
    ScriptState& s = Script();
    // Marked loaded first, so a failing file is read and reported only once.
    s.loaded = true;
    const char* path = Settings::Get("TAVU_INPUT");
    if (path == nullptr)
        return;
    // Set before reading, so every early return below leaves the script unusable; only Install or
    // Reset clears it.
    s.unusable = true;
    std::ifstream f(path, std::ios::binary);
    if (!f) {
        std::fprintf(stderr, "[input] cannot read %s; the script cannot be used\n", path);
        return;
    }
    // Reading one byte more than the cap is how an oversized file is told from one exactly at the
    // cap.
    std::string text(kMaxFileBytes + 1, '\0');
    f.read(text.data(), static_cast<std::streamsize>(text.size()));
    text.resize(static_cast<size_t>(f.gcount()));
    if (f.bad()) {
        std::fprintf(stderr, "[input] cannot read %s; the script cannot be used\n", path);
        return;
    }
    if (text.size() > kMaxFileBytes) {
        std::fprintf(stderr, "[input] %s: larger than %zu bytes; the script cannot be used\n", path, kMaxFileBytes);
        return;
    }
    std::vector<ScriptedEvent> events;
    std::string error;
    if (!ScriptedInput::Parse(text, events, error)) {
        std::fprintf(stderr, "[input] %s: %s; the script cannot be used\n", path, error.c_str());
        return;
    }
    ScriptedInput::Install(std::move(events));
}

void Run(const ScriptedEvent& ev)
{
    switch (ev.action) {
    case ScriptedEvent::Capture:
        FrameCapture::RequestNext();
        break;
    case ScriptedEvent::Quit:
        MessageQueue::PostQuit(0);
        break;
    default:
        InputTranslator::Deliver(ev.event);
        break;
    }
}

}  // namespace

bool ScriptedInput::Parse(std::string_view text, std::vector<ScriptedEvent>& out, std::string& error)
{
    out.clear();
    size_t lineNo = 0, pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos)
            end = text.size();
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++lineNo;
        // Everything after # is a comment, even in the middle of a word.
        size_t hash = line.find('#');
        if (hash != std::string_view::npos)
            line = line.substr(0, hash);
        std::vector<std::string_view> w = Words(line);
        if (w.empty())
            continue;
        // The cap is checked before each line, and a tap adds two events, so a script can end with
        // 100001. On error, the events parsed so far are discarded.
        const char* why = out.size() >= kMaxEvents ? "too many events" : ParseLine(w, out);
        if (why != nullptr) {
            error = "line " + std::to_string(lineNo) + ": " + why;
            out.clear();
            return false;
        }
    }
    return true;
}

void ScriptedInput::Install(std::vector<ScriptedEvent> events)
{
    ScriptState& s = Script();
    // Replacing the whole state restarts timing and clears unusable, so an installed script
    // overrides an unusable TAVU_INPUT.
    s = ScriptState{};
    s.loaded = true;
    const ScriptedEvent* loop = nullptr;
    for (ScriptedEvent& ev : events) {
        if (ev.action == ScriptedEvent::Loop) {
            // Points into events, which is not resized in this loop, so the pointer stays valid.
            loop = &ev;
            continue;
        }
        // Joysticks a script uses are attached at install, before any event runs.
        if (ev.event.kind == HostEvent::JoyAxes || ev.event.kind == HostEvent::JoyButton)
            Joystick::Attach(ev.event.joystick, true);
        (ev.byStep ? s.bySteps : s.byTime).push_back(ev);
    }
    auto byAt = [](const ScriptedEvent& a, const ScriptedEvent& b) { return a.at < b.at; };
    // A stable sort keeps file order among events with the same time.
    std::stable_sort(s.byTime.begin(), s.byTime.end(), byAt);
    std::stable_sort(s.bySteps.begin(), s.bySteps.end(), byAt);
    // Example: loop @10 @30 with events at @10 and @25 gives loop events at 0 and 15 and a
    // loopBase of 30, so repeats run at steps 30, 45, 50, 65 and on. The originals still run at 10
    // and 25.
    if (loop != nullptr) {
        // The first run is the script's own; the repetitions start at TO.
        for (const ScriptedEvent& ev : s.bySteps)
            if (ev.at >= loop->at && ev.at - loop->at < loop->period) {
                s.loop.push_back(ev);
                s.loop.back().at -= loop->at;
            }
        s.loopPeriod = loop->period;
        s.loopBase = loop->at + loop->period;
    }
}

void ScriptedInput::Pump()
{
    ScriptState& s = Script();
    if (!s.loaded)
        Load();
    // Nothing else is there to act on a script that cannot be used.
    if (s.unusable)
        ProcessExit::Now(1);
    // With no events there is nothing to time, so the clock does not start yet.
    if (s.byTime.empty() && s.bySteps.empty())
        return;
    const uint32_t now = Clock::TimeGetTime();
    if (!s.started) {
        s.started = true;
        s.start = now;
    }
    // Subtracting in 32 bits keeps elapsed correct across a wrap of the millisecond clock.
    const uint64_t elapsed = static_cast<uint32_t>(now - s.start);
    while (s.nextTime < s.byTime.size() && s.byTime[s.nextTime].at <= elapsed)
        Run(s.byTime[s.nextTime++]);
    const uint64_t steps = StepLimit::Steps();
    while (s.nextStep < s.bySteps.size() && s.bySteps[s.nextStep].at <= steps)
        Run(s.bySteps[s.nextStep++]);
    // Several repetitions can run in one pump when the step count has jumped. The loop never
    // empties, so it goes on for ever.
    while (!s.loop.empty() && s.loopBase + s.loop[s.nextLoop].at <= steps) {
        Run(s.loop[s.nextLoop]);
        if (++s.nextLoop == s.loop.size()) {
            s.nextLoop = 0;
            s.loopBase += s.loopPeriod;
        }
    }
}

bool ScriptedInput::Prepare()
{
    if (!Script().loaded)
        Load();
    return !Script().unusable;
}

size_t ScriptedInput::Pending()
{
    const ScriptState& s = Script();
    // loop.size() is always added, so Pending never reaches 0 while a loop is installed.
    return (s.byTime.size() - s.nextTime) + (s.bySteps.size() - s.nextStep) + s.loop.size();
}

// Clears loaded, so the next Pump or Prepare reads TAVU_INPUT again.
void ScriptedInput::Reset() { Script() = ScriptState{}; }

}  // namespace plat
