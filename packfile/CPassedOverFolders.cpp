/*
 * Visit rebuilds the tree of entered folders from the walk's callbacks, keeping each folder's
 * parent row and position. Find then returns to each position and lists the subfolders the walk
 * would not enter. It builds each path by climbing the parent rows.
 */
#include "packfile/CPassedOverFolders.h"

#include <algorithm>
#include <cstring>

void CPassedOverFolders::Visit(IFileManager* fm, int kind, const SPackFindData* data)
{
    if (kind == FMENUM_BEGIN) {
        // BEGIN restarts both lists: row 0 is the start folder, its own parent, at the position
        // current when the walk begins.
        m_vFolders.assign(1, SFolder{0, "", fm->GetCurrentFolderPosition()});
        m_vOpen.assign(1, 0);
    } else if (kind == FMENUM_ENTER && data != nullptr && !m_vOpen.empty()) {
        // Only the positions are kept here: the folders are looked into once
        // the walk is done, so that a folder the walk could not enter (which
        // it reports) costs no report of its own.
        m_vFolders.push_back(SFolder{m_vOpen.back(), data->szName, data->n64Position});
        m_vOpen.push_back(m_vFolders.size() - 1);
    } else if (kind == FMENUM_LEAVE && m_vOpen.size() > 1) {
        m_vOpen.pop_back();
    }
}

std::vector<std::vector<std::string>> CPassedOverFolders::Find(IFileManager* fm) const
{
    std::vector<std::vector<std::string>> found;
    if (m_vFolders.empty())
        return found;
    for (std::size_t row = 0; row < m_vFolders.size(); ++row) {
        if (!fm->SetCurrentFolderPosition(m_vFolders[row].position))
            continue;
        SPackFindData d{};
        SPackFind find = fm->FindFirstFile("*.*", &d);
        while (find.bFound) {
            if (d.byType == PACK_OBJ_FOLDER && !Walked(d.szName) && std::strcmp(d.szName, ".") != 0 &&
                std::strcmp(d.szName, "..") != 0) {
                std::vector<std::string> names{d.szName};
                // Row 0 ends the climb, so the start's empty name never joins the path. For
                // example, ".mods" found in row 2 "b", whose parent is row 1 "a", gives a, b,
                // .mods once reversed.
                for (std::size_t at = row; at != 0; at = m_vFolders[at].parent)
                    names.push_back(m_vFolders[at].name);
                std::reverse(names.begin(), names.end());
                found.push_back(std::move(names));
            }
            if (!fm->FindNextFile(&find, &d))
                break;
        }
        fm->FindClose(&find);
    }
    // Every row moved the current position, so the start folder is restored before returning.
    fm->SetCurrentFolderPosition(m_vFolders[0].position);
    return found;
}
