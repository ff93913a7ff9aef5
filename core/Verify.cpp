#include "core/Verify.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/RunFailure.h"
#include "platform/dialog/MessageBox.h"
#include "platform/host/ProcessExit.h"

// Box texts are cut to the buffer on purpose (g++ warns of the cut; clang
// has no such warning).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wformat-truncation"
#endif

namespace {

constexpr size_t kBoxText = 2048;
// NO ends the program at once: the run did not finish, so the exit code
// says so.
constexpr int kEndedByNo = 1;

int ShowYesNo(const char* text, const char* caption)
{
    // A failed check is a failed run, whatever the answer.
    runfailure::Note();
    int answer = plat::MessageBox(nullptr, text, caption, plat::MB_YESNO | plat::MB_ICONERROR);
    if (answer == plat::IDNO)
        plat::ProcessExit::Now(kEndedByNo);
    return answer;
}

}  // namespace

int ErrorBox(const char* caption, int line, const char* source, const char* expression)
{
    char text[kBoxText];
    std::snprintf(text, sizeof text,
                  "다음문장에서 오류가 발생했습니다.\n\n문장 : %s \n라인 : %d\n파일 : %s\n\n"
                  "프로그램을 계속 진행 할까요?(YES/NO)",
                  expression ? expression : "", line, source ? source : "");
    return ShowYesNo(text, caption);
}

int MessageOut(const char* caption, int line, const char* source, const char* format, ...)
{
    char message[kBoxText];
    va_list ap;
    va_start(ap, format);
    if (format != nullptr)
        std::vsnprintf(message, sizeof message, format, ap);
    else
        message[0] = '\0';
    va_end(ap);
    // A one-line message is followed by a blank; one of several lines (a
    // damaged data file's box) ends with its own last line.
    const char* gap = std::strchr(message, '\n') != nullptr ? "" : " ";
    char text[kBoxText];
    std::snprintf(text, sizeof text,
                  "메세지 출력\n\n문장 : %s%s\n라인 : %d\n파일 : %s\n\n프로그램을 계속 진행 할까요?(YES/NO)", message,
                  gap, line, source ? source : "");
    return ShowYesNo(text, caption);
}

int MsgBox(const char* text, const char* caption, unsigned style)
{
    runfailure::Note();
    int answer = plat::MessageBox(nullptr, text, caption, style);
    if (answer == plat::IDNO)
        plat::ProcessExit::Now(kEndedByNo);
    return answer;
}
