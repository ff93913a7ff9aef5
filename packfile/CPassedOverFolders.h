#pragma once
// What a walk of a pack (IFileManager::EnumerateAll) passes over.  The walk
// enters no folder whose name begins with "." (as it passes over every
// folder's own "." and ".." entries), and the library makes no such folder;
// but a pack made elsewhere may hold one (".cache", ".mods"), and whatever
// is in it no walk lists, checks or copies.  A host that lists, copies or
// merges a whole tree follows its walk with one of these and names each
// such folder, rather than leave it out unsaid.
#include <cstdint>
#include <string>
#include <vector>

#include "packfile/IFileManager.h"

class CPassedOverFolders {
public:
    // Whether a walk enters a folder of this name.
    static bool Walked(const char* name) { return name[0] != '.'; }

    // From the walk's callback, every call as it came; fm is the object
    // walked.
    void Visit(IFileManager* fm, int kind, const SPackFindData* data);
    // After a walk that saw the whole tree (EnumerateAll returned 1): the
    // folders it passed over, in the order of the walk, each as its names
    // from the folder the walk started in down to its own.  The current
    // folder is that one again afterwards.
    std::vector<std::vector<std::string>> Find(IFileManager* fm) const;

private:
    // The folders walked into: the row of the folder above (the start's is
    // its own), the name and the position.
    struct SFolder {
        std::size_t parent;
        std::string name;
        uint64_t position;
    };
    std::vector<SFolder> m_vFolders;
    std::vector<std::size_t> m_vOpen;  // the rows entered and not left yet
};
