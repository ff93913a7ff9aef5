// Whole programs as a user runs them, measured in one run against mpg123
// (Debian package mpg123), the baseline:
//   - the CPU time (user + system, start-up included) of "tavu-tool decode"
//     of a 5-minute 128 kbit/s file against "mpg123 -q -s" of the same file,
//     both writing their samples to /dev/null (mpg123 through its standard
//     output) (target <= 1.0);
//   - the start-up: "tavu-tool pack list" of a small pack and "tavu-tool
//     decode" of a one-frame file, wall time (target < 15 ms each), beside
//     mpg123 on the one-frame file.
// Runs alternate between the programs; each figure is the median of its runs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "BenchMp3File.h"
#include "ProgramRuns.h"
#include "platform/host/HostPath.h"
#include "tools/lib/sound/CMp3FrameWriter.h"

int main()
{
    const std::string tool = plat::HostPath::ProgramFolder() + "../bin/tavu-tool";
    if (!std::filesystem::exists(tool)) {
        std::fprintf(stderr, "bench_tool_process: %s is not built\n", tool.c_str());
        return 1;
    }
    if (!plat::ProcessExec::Run({"mpg123", "--version"}).ran) {
        std::fprintf(stderr, "bench_tool_process: needs mpg123 (Debian package mpg123) as its baseline\n");
        return 1;
    }
    const std::string file = MakeBenchMp3File();
    if (file.empty()) {
        std::fprintf(stderr, "bench_tool_process: needs sox and lame to make its test file\n");
        return 1;
    }
    const std::filesystem::path dir = std::filesystem::temp_directory_path();
    const std::string small = (dir / "tavu-bench-one-frame.mp2").string();
    {
        CMp3FrameWriter::Header h;
        h.layer = 2;
        h.bitrateIndex = 10;
        h.sampleIndex = 1;
        std::ofstream(small, std::ios::binary)
            << CMp3FrameWriter::Layer12Frame(h, CMp3FrameWriter::Body{3, 0, 20, 2, false});
    }
    const std::string pack = (dir / "tavu-bench-small.pk2").string();
    if (plat::ProcessExec::Run({tool, "pack", "create", pack}).exitCode != 0 ||
        plat::ProcessExec::Run({tool, "pack", "add", pack, small}).exitCode != 0) {
        std::fprintf(stderr, "bench_tool_process: cannot make the small pack\n");
        return 1;
    }

    std::vector<SProgram> decode = {
        {"tavu-tool decode (5 min)", {tool, "decode", file, "/dev/null"}},
        {"mpg123 -q -s (5 min)", {"mpg123", "-q", "-s", file}},
    };
    Measure(decode, 7);
    std::vector<SProgram> start = {
        {"tavu-tool pack list", {tool, "pack", "list", pack}},
        {"tavu-tool decode (1 frame)", {tool, "decode", small, "/dev/null"}},
        {"mpg123 -q -s (1 frame)", {"mpg123", "-q", "-s", small}},
    };
    Measure(start, 31);

    int rc = Report("bench_tool_process", decode, 28);
    rc = Report("bench_tool_process", start, 28) | rc;
    const double ours = Median(decode[0].cpu), theirs = Median(decode[1].cpu);
    if (ours > 0 && theirs > 0)
        std::printf("CPU time tavu-tool decode / mpg123: %.2f (target <= 1.0)\n", ours / theirs);
    std::printf("start-up: pack list %.1f ms, decode %.1f ms (target < 15 ms); mpg123 %.1f ms\n",
                1000 * Median(start[0].wall), 1000 * Median(start[1].wall), 1000 * Median(start[2].wall));
    return rc;
}
