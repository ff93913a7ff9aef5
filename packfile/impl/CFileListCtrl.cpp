/*
 * Holds the browse list's rows and passes them, and the selection, to the attached window; with no
 * window attached, Show and Select do nothing while AddRow still stores rows. The two static
 * helpers format a row's size and time columns.
 */
#include "packfile/impl/CFileListCtrl.h"

#include <cstdio>
#include <ctime>

void CFileListCtrl::AddRow(const std::string& name, const std::string& size, const std::string& time)
{
    m_rows.push_back({name, size, time});
}

void CFileListCtrl::Show()
{
    if (m_pWindow != nullptr)
        m_pWindow->SetRows(m_rows);
}

void CFileListCtrl::Select(int row, int column)
{
    if (m_pWindow != nullptr)
        m_pWindow->SetSelection(row, column);
}

std::string CFileListCtrl::SizeText(uint32_t size)
{
    char text[32];
    // Example: 24 bytes gives (24 + 999) / 1024 = 0, so "0 KB ", and 25 bytes gives 1024 / 1024,
    // so "1 KB ".
    if (size < 1024) {
        std::snprintf(text, sizeof text, "%d KB ", static_cast<int>((size + 999) / 1024));
    } else if (size < 1024u * 1024u) {
        std::snprintf(text, sizeof text, "%d KB ", static_cast<int>(size / 1024));
    } else {
        // Example: 5,000,000 bytes is 4882 KB and prints as "4,882 KB ".
        const uint32_t kb = size / 1024;
        std::snprintf(text, sizeof text, "%d,%03d KB ", static_cast<int>(kb / 1000), static_cast<int>(kb % 1000));
    }
    return text;
}

std::string CFileListCtrl::TimeText(const FILETIME& ft)
{
    static const char* const kWeekday[7] = {"일", "월", "화", "수", "목", "금", "토"};
    const uint64_t ticks = (static_cast<uint64_t>(ft.dwHighDateTime) << 32) | ft.dwLowDateTime;
    // 100 ns units since 1601 to seconds since 1970.
    const long long seconds = static_cast<long long>(ticks / 10000000ull) - 11644473600ll;
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    // If localtime fails, the zeroed tm stays and its fields are printed as they are.
    if (const std::tm* local = std::localtime(&t))
        tm = *local;
    char text[64];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d %s %02d:%02d:%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday,
                  kWeekday[tm.tm_wday >= 0 && tm.tm_wday < 7 ? tm.tm_wday : 0], tm.tm_hour, tm.tm_min, tm.tm_sec);
    return text;
}
