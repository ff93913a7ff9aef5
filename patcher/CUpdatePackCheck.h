#pragma once
// Before anything of an update is copied: one update pack looked at against
// the installed pack it is to be merged into, for everything the merge
// would refuse part-way or get wrong.  Both packs must walk whole, the
// installed one must take new files, and every entry of the update must go
// in under its own path:
//  - no folder deeper than the installed pack can make;
//  - no name the installed pack refuses (empty, longer than 87 characters,
//    "." or ".."), reads as more than one name ("\" in it) or as the root
//    of a pack path ("Z:"), or as a pattern ("*" in it, which would replace
//    another file);
//  - no folder whose name begins with ".": the walk of the merge passes
//    over it, so its files would be left out unsaid (and the installed pack
//    makes no such folder);
//  - no damage the pack library's walk finds (an entry of no known type,
//    file data past the end, space claimed twice): its report is said;
//  - no two entries of one folder that are one name to the pack (they
//    differ in case only, "x" and "x."), of which the merge would read one
//    twice and keep one;
//  - no file where the installed pack has a folder of that name;
//  - no name whose lookup in the installed pack finds first an entry named
//    as a search pattern ("*.spr", "Brask.*", which a pack made before
//    such names were refused may hold): the pack refuses to write through
//    it, and the merge would stop there;
//  - no folder where the installed pack has a file of that name with a
//    further entry of the name behind it: the merge would delete the file
//    to make the folder and then find the other in its way;
//  - every file reads whole.
#include <cstdint>
#include <string>
#include <vector>

#include "packfile/CPassedOverFolders.h"
#include "packfile/IFileManager.h"

class CUpdatePackCheck {
public:
    // The pack library's limits on what it makes.
    static constexpr int DEEPEST_FOLDER = 255;  // the root is level 0
    static constexpr std::size_t LONGEST_NAME = 87;

    // Both packs open (the installed one for writing); the paths are for
    // the messages.
    CUpdatePackCheck(IFileManager* update, const std::string& updatePath, IFileManager* installed,
                     const std::string& installedPath);

    // True when the merge can take the whole update pack; otherwise
    // Problem() says what stands in the way, naming the pack (and the entry).
    bool Run();
    const std::string& Problem() const { return m_strProblem; }

    // A pack name (code page 949 bytes) for a message: UTF-8, control bytes
    // as \xhh, and cut with "..." past maxChars characters.
    static std::string Shown(const std::string& bytes, std::size_t maxChars = 80);

private:
    static void Visit(int kind, const SPackFindData* data, void* user);
    void Enter(const SPackFindData& folder);
    void Leave();
    void File(const SPackFindData& file);
    // The name's problem ("" for none).
    static std::string NameProblem(const std::string& name, bool folder);
    // Whether a search for the entry's name in the current folder of pack
    // finds that entry first; *other: the name it finds ("" for none).
    static bool FoundFirst(IFileManager* pack, const SPackFindData& entry, std::string* other);
    // What a lookup of name finds in the installed folder at position
    // parent (0: the installed pack has no such folder): the number of
    // entries found, at most 1 without behind, else at most 2; *first the
    // entry a write of the name takes, *behind the next one.
    int InstalledLookup(uint64_t parent, const char* name, SPackFindData* first, SPackFindData* behind = nullptr);
    // Whether an installed entry that a lookup of an update's name found
    // reads as a search pattern.
    static bool ReadsAsPattern(const SPackFindData& found);
    bool InstalledTakesFiles();
    bool ReadsWhole(const SPackFindData& file);
    // The pack path of name in the folder being walked: in the update pack,
    // or in the installed pack (its folders' names as it spells them).
    std::string PathOf(const char* name, bool installed = false) const;
    void Fail(const std::string& why);
    // Two entries of one folder that are one name to the pack (other: the
    // one a search for path's name finds first, "" for none).
    void FailSameName(const char* what, const std::string& path, const std::string& other);
    // The installed entry found (named as a pattern) stands in the way of
    // the update's entry at path.
    void FailPattern(const char* what, const std::string& path, const SPackFindData& found);
    // The first of the folders the walk passed over (none: nothing).
    void FailPassedOver(const std::vector<std::vector<std::string>>& folders);

    IFileManager* m_pUpdate;
    IFileManager* m_pInstalled;
    std::string m_strUpdatePath, m_strInstalledPath;
    // The folders walked into, from the root: their positions in the update
    // pack and in the installed pack (0 where it has none), and their names
    // in each.
    std::vector<uint64_t> m_vUpdateFolders, m_vInstalledFolders;
    std::vector<std::string> m_vNames, m_vInstalledNames;
    // The folders of the update pack that its walk passes over.
    CPassedOverFolders m_PassedOver;
    bool m_bFailed = false;
    std::string m_strProblem;
};
