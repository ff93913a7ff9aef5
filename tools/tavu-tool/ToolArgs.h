#pragma once
// The arguments of a command, read the same way by every command: the
// options it declares (a flag, or an option with a value: a text, a whole
// number or a number in a range) and its plain words, in any order.
//
//     CToolArgs args("tavu-tool play", USAGE);
//     args.Real("--seconds", 0.0, 3600.0, &seconds, "a number of seconds above 0, at most 3600");
//     args.Flag("--loop", &loop);
//     if (const int rc = args.Parse(argc, argv); rc >= 0)
//         return rc;
//
// --help or -h, alone, prints the usage on stdout (exit 0); with any other
// argument it is a usage error.  A word starting with "-" that is no
// declared option, an option given twice, an option without its value and
// a value that is not what the option takes are usage errors too: one line
// with the reason, then the usage, on stderr, exit 2.  After "--" every
// argument is a plain word (a file whose name starts with "-").
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

class CToolArgs {
public:
    CToolArgs(std::string command, const char* usage) : m_command(std::move(command)), m_usage(usage) {}

    void Flag(const char* name, bool* set);
    void Text(const char* name, std::string* value);
    // A whole number from min to max; what is wanted, for the message.
    void Number(const char* name, long long min, long long max, long long* value, const char* wanted);
    void Real(const char* name, double min, double max, double* value, const char* wanted);
    // Whether the option was given (after Parse).
    bool Given(const char* name) const;

    // -1 when the command goes on (its words in Words()); otherwise the exit
    // code, with the usage printed: 0 for --help, 2 for a usage error.
    int Parse(int argc, char** argv);
    const std::vector<std::string>& Words() const { return m_words; }

    // A usage error the command finds itself (a word too many, an option
    // that needs another): the reason, then the usage; 2.  Without a reason
    // of its own, the words read are said to fit none of the usage's forms.
    int UsageError(const std::string& reason = "") const;
    // Whether a form of the usage begins with these words ("tavu-tool pack
    // list"): a command or sub-command that the usage names.
    static bool UsageNames(const char* usage, const std::string& words);
    // The reason for a --help, -h or --version given with other arguments.
    static std::string NotAlone(const std::string& option, const std::string& other);
    // A word that must be a whole number from min to max.
    static bool ReadNumber(const std::string& text, long long min, long long max, long long* value);

private:
    enum class Kind { Flag, Text, Number, Real };
    struct SOption {
        std::string name;
        Kind kind;
        void* target;
        long long minInt, maxInt;
        double minReal, maxReal;
        const char* wanted;
        bool given;
    };
    bool Take(SOption& o, const std::string& value);

    std::string m_command;
    const char* m_usage;
    std::vector<SOption> m_options;
    std::vector<std::string> m_words;
};
