#pragma once
// The browse dialog's list: the rows with their column texts, the selected
// row and its clicked column, shown through the platform's browse window
// (which draws each cell grey, outlined white, or on the selected row
// 0xCCCCCC for the clicked cell and 0x777777 for the others).
#include <string>
#include <vector>

#include "packfile/IFileManager.h"
#include "platform/dialog/BrowseWindow.h"

class CFileListCtrl {
public:
    void Attach(plat::BrowseWindow* window) { m_pWindow = window; }
    void DeleteAllItems() { m_rows.clear(); }
    // name, size, date/time of one row; folder rows first, as filled.
    void AddRow(const std::string& name, const std::string& size, const std::string& time);
    // Sends the rows to the window.
    void Show();
    int RowCount() const { return static_cast<int>(m_rows.size()); }
    const std::string& NameOf(int row) const { return m_rows[static_cast<size_t>(row)].name; }
    void Select(int row, int column);

    // "%d KB " of (size + 999) / 1024 below 1024 bytes, of size / 1024 below
    // 1 MB, and "%d,%03d KB " from 1 MB on.
    static std::string SizeText(uint32_t size);
    // "YYYY-MM-DD W hh:mm:ss" in local time, W the weekday syllable.
    static std::string TimeText(const FILETIME& ft);

private:
    plat::BrowseWindow* m_pWindow = nullptr;
    std::vector<plat::BrowseRow> m_rows;
};
