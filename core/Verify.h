#pragma once
// Assertion boxes.  VERIFY shows the failed statement, VERIFYMSG a formatted
// message, each with the line and source file; YES continues after the
// check, NO ends the program at once (exit code 1).  Every box here also
// marks the run as failed (core/RunFailure.h).  Both evaluate to the
// condition's truth, so callers can take a safe path after a YES:
//     if (!VERIFY(p != nullptr)) return false;
// The _AT forms take the source name and line explicitly, for the boxes whose
// texts the game's documentation quotes.

int ErrorBox(const char* caption, int line, const char* source, const char* expression);
int MessageOut(const char* caption, int line, const char* source, const char* format, ...)
    __attribute__((format(printf, 4, 5)));
// A plain box owned by the main window, for a failure the user should know
// of; an answer of NO ends the process.
int MsgBox(const char* text, const char* caption, unsigned style);

#define VERIFY(cond) ((cond) ? true : (ErrorBox("VERIFY", __LINE__, __FILE__, #cond), false))
#define VERIFY_AT(cond, source, line) ((cond) ? true : (ErrorBox("VERIFY", (line), (source), #cond), false))
#define VERIFYMSG(cond, ...) ((cond) ? true : (MessageOut("VERIFYMSG", __LINE__, __FILE__, __VA_ARGS__), false))
#define VERIFYMSG_AT(cond, source, line, ...) \
    ((cond) ? true : (MessageOut("VERIFYMSG", (line), (source), __VA_ARGS__), false))
