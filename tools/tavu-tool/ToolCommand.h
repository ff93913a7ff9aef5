#pragma once
// A subcommand of tavu-tool.  Each subcommand's source registers itself:
//     static ToolCommand s_pack{"pack", "create, list and change pack files", &RunPack};
// run receives the arguments after the subcommand's name and returns the exit
// code (0 on success; on failure a one-line message on stderr).
class ToolCommand {
public:
    using Run = int (*)(int argc, char** argv);
    ToolCommand(const char* name, const char* summary, Run run);

    static const ToolCommand* Find(const char* name);
    static const ToolCommand* First();
    const ToolCommand* Next() const { return m_next; }

    const char* name;
    const char* summary;
    Run run;

private:
    const ToolCommand* m_next = nullptr;
};
