// ProcessExec::Run from several threads at once, and EndAll, which a
// termination calls: every program still running gets the signal and is
// waited for, and no program starts after it.  (In a child process: the
// end cannot be taken back.)
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/host/ProcessExec.h"
#include "tests/support/ChildProcess.h"

using plat::ProcessExec;

TEST(ProcessExecTest, EndAllEndsEveryRunningProgram)
{
    EXPECT_EXIT(
        {
            std::vector<ProcessExec::Result> results(3);
            std::vector<std::thread> threads;
            for (ProcessExec::Result& r : results)
                threads.emplace_back([&r] { r = ProcessExec::Run({"sleep", "120"}); });
            const bool running =
                ChildProcess::Eventually([] { return ChildProcess::ChildrenOf(::getpid()).size() >= 3; });
            ProcessExec::EndAll(SIGINT);
            for (std::thread& t : threads)
                t.join();
            if (!running)
                std::exit(2);
            for (const ProcessExec::Result& r : results)
                if (!r.ran || r.exitCode != -1 || r.wallSeconds > 60)
                    std::exit(3);
            const ProcessExec::Result late = ProcessExec::Run({"true"});
            std::exit(!late.ran && !late.error.empty() ? 0 : 4);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST(ProcessExecTest, RunReportsTheExitAndAProgramThatCannotStart)
{
    const ProcessExec::Result ok = ProcessExec::Run({"sh", "-c", "exit 7"});
    EXPECT_TRUE(ok.ran);
    EXPECT_EQ(ok.exitCode, 7);
    EXPECT_EQ(ok.Ended(), "exit 7");
    const ProcessExec::Result missing = ProcessExec::Run({"no-such-program-of-tavu"});
    EXPECT_FALSE(missing.ran);
    EXPECT_EQ(missing.error, "No such file or directory");
}
