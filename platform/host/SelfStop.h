#pragma once
// A test aid: the process stops itself, as a debugger or a job-control stop
// would stop it (SIGSTOP), until something continues it (SIGCONT).  A test
// that looks at the program from outside (a screenshot of its window)
// waits for the stop, looks, and continues it: what it sees cannot depend
// on how fast the machine runs either of them.
namespace plat {

class SelfStop {
public:
    static void Now();
};

}  // namespace plat
