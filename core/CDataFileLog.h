#pragma once
// What a run has said of the data files of one kind (parameter files,
// attack patterns, sprite sets): which files have shown their damage box,
// and which the pack did not have.  A file is read again at every stage or
// by every enemy made from it, but says what is wrong with it once in the
// run; a missing one is opened once (the pack reports it) and later only
// looked for, without a report, until it is there.
#include <set>
#include <string>

class IFileManager;

class CDataFileLog {
public:
    bool Told(const std::string& file) const { return m_told.count(file) != 0; }
    void NoteTold(const std::string& file) { m_told.insert(file); }
    // True the first time for the file (which counts as told from then on).
    bool FirstReport(const std::string& file) { return m_told.insert(file).second; }

    // The one box of a damaged data file, "파일읽기 실패! 파일이 손상
    // 된듯하다. (why)" captioned with its pack path, once per file in this
    // log (in small letters: the pack does not tell case apart); it marks
    // the run as failed.  False when the file has said it before.
    bool ReportDamage(const std::string& path, const std::string& why);

    // The file opened for reading (-1: no pack, or not there).  One the pack
    // did not have before is only looked for (IFileManager::Access, which
    // says nothing) and opened once it is there.
    int OpenRead(IFileManager* pack, const char* path);

    // Forgets all (tests: each a run of its own).
    void Forget()
    {
        m_told.clear();
        m_missing.clear();
    }

private:
    std::set<std::string> m_told, m_missing;
};
