#pragma once
// A folder of its own for one test, made fresh for this run under the
// temporary folder (CTest hands each build tree its own, through TMPDIR),
// and removed with everything in it at the end.  Two runs of the same test,
// from one build tree or two, never share a file.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class ScratchDir {
public:
    // PREFIX names the folder for a person looking at the temporary folder
    // ("pack-", "boss-stage-"); the rest of its name is made unique.
    explicit ScratchDir(const std::string& prefix = "tavu-test-") : path(Make(prefix)) {}
    ~ScratchDir()
    {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    // A path inside the folder.
    std::filesystem::path operator/(const std::string& name) const { return path / name; }
    std::string str() const { return path.string(); }

    const std::filesystem::path path;

private:
    static std::filesystem::path Make(const std::string& prefix)
    {
        std::error_code ec;
        std::filesystem::path root = std::filesystem::temp_directory_path(ec);
        if (ec)
            root = "/tmp";
        std::filesystem::create_directories(root, ec);
        std::string pattern = (root / (prefix + "XXXXXX")).string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder under " + root.string());
        return std::filesystem::path(buf.data());
    }
};
