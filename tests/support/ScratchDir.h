#pragma once
// A folder of its own for one test, made fresh for this run under the
// temporary folder (CTest hands each build tree its own, through TMPDIR),
// and removed with everything in it at the end.  Two runs of the same test,
// from one build tree or two, never share a file.
//
// A fixture that keeps a folder for a whole suite holds one in a static
// (std::optional<ScratchDir>, made in SetUpTestSuite); a helper that writes
// files for every test of a process keeps one in a function-local static.
#include <stdlib.h>

#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

class ScratchDir {
public:
    // PREFIX names the folder for a person looking at the temporary folder
    // ("pack-", "boss-stage-"); the rest of its name is made unique.
    explicit ScratchDir(const std::string& prefix = "tavu-test-") : path(Make(prefix, TempRoot())) {}
    // The same, made inside PARENT (created when missing): for a scratch
    // folder whose files are renamed into PARENT when done.
    ScratchDir(const std::string& prefix, const std::filesystem::path& parent) : path(Make(prefix, parent)) {}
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
    // The folder with its separator, as the game writes program folders.
    std::string folder() const { return path.string() + "/"; }

    const std::filesystem::path path;

private:
    static std::filesystem::path TempRoot()
    {
        std::error_code ec;
        std::filesystem::path root = std::filesystem::temp_directory_path(ec);
        if (ec)
            root = "/tmp";
        return root;
    }
    static std::filesystem::path Make(const std::string& prefix, const std::filesystem::path& root)
    {
        std::error_code ec;
        std::filesystem::create_directories(root, ec);
        std::string pattern = (root / (prefix + "XXXXXX")).string();
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back('\0');
        if (::mkdtemp(buf.data()) == nullptr)
            throw std::runtime_error("cannot make a scratch folder under " + root.string());
        return std::filesystem::path(buf.data());
    }
};
