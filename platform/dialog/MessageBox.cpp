#include "platform/dialog/MessageBox.h"

#include <cstdio>
#include <cstring>
#include <deque>
#include <mutex>
#include <string>
#include <string_view>

#include "platform/dialog/DialogBackend.h"
#include "platform/host/BoxProcesses.h"
#include "platform/host/Settings.h"
#include "platform/host/TerminationSignal.h"
#include "platform/host/TextCodec.h"

namespace plat {

namespace {

constinit std::mutex g_lock;
constinit WindowHandle g_owner = nullptr;
constinit int g_forcedAnswer = 0;
constinit bool g_textOnly = false;
constinit bool g_quiet = false;
constinit uint64_t g_quietCount = 0;

// The record keeps the latest boxes only: a long run (or a fuzz campaign)
// may show boxes without end.
constexpr size_t kBoxesKept = 256;

// A deque: a full record drops its oldest box without moving the others.
std::deque<MessageBoxRecord>& RecordList()
{
    static std::deque<MessageBoxRecord> list;
    return list;
}

int HeadlessAnswer(unsigned style)
{
    if ((style & MB_TYPEMASK) != MB_YESNO)
        return IDOK;
    // A program that is ending (Ctrl-C, SIGTERM) goes on to its end, which
    // the signal chose: a NO would end it as a failure instead.
    if (TerminationSignal::Requested() != 0)
        return IDYES;
    if (g_forcedAnswer != 0)
        return g_forcedAnswer;
    const char* a = Settings::Get("TAVU_MSGBOX");
    if (a != nullptr && (std::strcmp(a, "no") == 0 || std::strcmp(a, "NO") == 0))
        return IDNO;
    return IDYES;
}

// A box as stderr and the record file show it.  Its text may come from
// anywhere (another program's, a pack's names): valid UTF-8 stays as it is,
// every control character (C0, DEL and C1) is written as \xhh, as
// TextCodec::ToShown shows a name, so that nothing in a box acts on the
// terminal; a text keeps its line breaks, a caption is one line.
std::string Printed(std::string_view text, bool lines)
{
    std::string out;
    for (std::size_t at = 0;;) {
        const std::size_t end = lines ? text.find('\n', at) : std::string_view::npos;
        out += TextCodec::ToShown(text.substr(at, end == std::string_view::npos ? end : end - at), TextEncoding::Utf8);
        if (end == std::string_view::npos)
            return out;
        out += '\n';
        at = end + 1;
    }
}

const char* AnswerName(int a)
{
    switch (a) {
    case IDYES:
        return "YES";
    case IDNO:
        return "NO";
    default:
        return "OK";
    }
}

}  // namespace

int MessageBoxService::Show(WindowHandle owner, const char* text, const char* caption, unsigned style)
{
    if (text == nullptr)
        text = "";
    if (caption == nullptr)
        caption = "";
    if (owner == nullptr)
        owner = DefaultOwner();

    int answer = 0;
    // Once the program has been asked to end, no box waits for the user.
    bool textOnly = false;
    {
        std::lock_guard<std::mutex> guard(g_lock);
        textOnly = g_textOnly;
    }
    if (!textOnly && TerminationSignal::Requested() == 0 && !BoxProcesses::Ending())
        answer = DialogBackend::Current().ShowMessageBox(owner, text, caption, style);
    std::lock_guard<std::mutex> guard(g_lock);
    bool headless = answer == 0;
    if (headless)
        answer = HeadlessAnswer(style);
    std::deque<MessageBoxRecord>& record = RecordList();
    if (record.size() >= kBoxesKept)
        record.pop_front();
    record.push_back({caption, text, style, answer});
    if (headless && g_quiet) {
        ++g_quietCount;
    } else if (headless) {
        const std::string shownCaption = Printed(caption, false), shownText = Printed(text, true);
        std::fprintf(stderr, "[message box] %s\n%s\n[answer] %s\n", shownCaption.c_str(), shownText.c_str(),
                     AnswerName(answer));
        if (const char* path = Settings::Get("TAVU_MSGBOX_LOG")) {
            if (std::FILE* f = std::fopen(path, "ab")) {
                std::fprintf(f, "[%s]\n%s\n[answer %s]\n", shownCaption.c_str(), shownText.c_str(), AnswerName(answer));
                std::fclose(f);
            }
        }
    }
    return answer;
}

void MessageBoxService::SetDefaultOwner(WindowHandle owner)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_owner = owner;
}

WindowHandle MessageBoxService::DefaultOwner()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_owner;
}

void MessageBoxService::SetTextOnly(bool on)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_textOnly = on;
}

void MessageBoxService::SetQuiet(bool on)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_quiet = on;
}

uint64_t MessageBoxService::QuietCount()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return g_quietCount;
}

void MessageBoxService::SetHeadlessAnswer(int answer)
{
    std::lock_guard<std::mutex> guard(g_lock);
    g_forcedAnswer = answer;
}

std::vector<MessageBoxRecord> MessageBoxService::Record()
{
    std::lock_guard<std::mutex> guard(g_lock);
    return {RecordList().begin(), RecordList().end()};
}

void MessageBoxService::ClearRecord()
{
    std::lock_guard<std::mutex> guard(g_lock);
    RecordList().clear();
}

}  // namespace plat
