#pragma once
// A folder of its own for one encoder run's intermediate files, made fresh
// (HostPath::MakeUniqueFolder) inside the folder the caller gives, and
// removed with everything in it at the end.  Runs at the same time, from
// threads or processes, never share a file.
#include <string>

class CScratchFolder {
public:
    // PARENT: the folder to make it in ("" for the current folder); PREFIX
    // starts its name.
    CScratchFolder(const std::string& parent, const char* prefix);
    ~CScratchFolder();
    CScratchFolder(const CScratchFolder&) = delete;
    CScratchFolder& operator=(const CScratchFolder&) = delete;

    bool IsMade() const { return !m_path.empty(); }
    // The folder with its separator; empty when it could not be made.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};
