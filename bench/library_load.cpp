// What loading the pack library costs a host that only reads packs: the CPU
// time (user + system) of "tavu-tool pack list" of a small pack against
// "tavu-tool --help", which loads no library, in the same run (target <= 1.5),
// with the wall times beside it.  Beside them "TavuPatch --version", which
// loads no library either: the patcher's start, whose libraries are mapped
// before its signal handlers go in.  Runs alternate between the programs;
// each figure is the median of its runs.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ProgramRuns.h"
#include "platform/host/HostPath.h"

int main()
{
    const std::string tool = plat::HostPath::ProgramFolder() + "../bin/tavu-tool";
    const std::string patcher = plat::HostPath::ProgramFolder() + "../bin/TavuPatch";
    for (const std::string& program : {tool, patcher})
        if (!std::filesystem::exists(program)) {
            std::fprintf(stderr, "bench_library_load: %s is not built\n", program.c_str());
            return 1;
        }
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "tavu-bench-library-load";
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
    std::filesystem::create_directories(dir / "in" / "sub", ec);
    for (const char* name : {"a.txt", "b.bin", "sub/c.txt"})
        std::ofstream((dir / "in" / name).string(), std::ios::binary) << "a few bytes of " << name << '\n';
    const std::string pack = (dir / "small.pk2").string();
    if (plat::ProcessExec::Run({tool, "pack", "create", pack}).exitCode != 0 ||
        plat::ProcessExec::Run({tool, "pack", "add", pack, (dir / "in").string(), "in"}).exitCode != 0) {
        std::fprintf(stderr, "bench_library_load: cannot make the small pack\n");
        return 1;
    }

    std::vector<SProgram> runs = {
        {"tavu-tool --help", {tool, "--help"}},
        {"tavu-tool pack list", {tool, "pack", "list", pack}},
        {"TavuPatch --version", {patcher, "--version"}},
    };
    Measure(runs, 41);
    std::filesystem::remove_all(dir, ec);

    const int rc = Report("bench_library_load", runs, 22);
    const double help = Median(runs[0].cpu), list = Median(runs[1].cpu);
    if (help > 0)
        std::printf("CPU time pack list / --help: %.2f (target <= 1.5)\n", list / help);
    if (Median(runs[0].wall) > 0)
        std::printf("wall time pack list / --help: %.2f\n", Median(runs[1].wall) / Median(runs[0].wall));
    return rc;
}
