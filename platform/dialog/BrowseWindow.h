#pragma once
// A modal file-selection dialog drawn by this layer: a folder line with an
// "Up" button, a list of rows with the columns "Name", "Size" and
// "Date/Time", a name box, a file-type box and "Ok"/"Cancel".  What the rows
// hold and what a click means is up to its host.
//
// SDL backend: a window over the owner; a click selects, a double click
// opens, typing edits the name box, Enter is "Ok" and Esc "Cancel".
// Headless backend: no window; every refill of the list is printed on
// stderr (names as UTF-8, a control character as \xhh), and the dialog follows the script in TAVU_BROWSE: commands
// separated by ";" or new lines: "click NAME", "dblclick NAME" (NAME as the
// first column shows it, "[Folder]" for a folder), "up", "name TEXT", "ok",
// "cancel".  When the script runs out (or there is none) it is cancelled.
#include <memory>
#include <string>
#include <vector>

#include "platform/dialog/MessageBox.h"
#include "platform/geometry/Rect.h"
#include "platform/host/TextCodec.h"

namespace plat {

struct BrowseRow {
    std::string name, size, time;
};

class BrowseWindowHost {
public:
    virtual ~BrowseWindowHost() = default;
    // row -1: outside the rows.
    virtual void OnRowClick(int row, int column) = 0;
    virtual void OnRowDoubleClick(int row) = 0;
    virtual void OnUp() = 0;
    virtual void OnOk() = 0;
    virtual void OnCancel() = 0;
};

class BrowseWindow {
public:
    BrowseWindow(WindowHandle owner, const std::string& title, BrowseWindowHost* host);
    ~BrowseWindow();
    BrowseWindow(const BrowseWindow&) = delete;
    BrowseWindow& operator=(const BrowseWindow&) = delete;

    // How the folder line, the name box and the rows' names are encoded (the
    // host's: a pack's names are CP949, a disk folder's UTF-8); the labels,
    // sizes and times are the program's own UTF-8 texts.
    void SetNameEncoding(TextEncoding encoding) { m_nameEncoding = encoding; }
    TextEncoding NameEncoding() const { return m_nameEncoding; }
    void SetFolderText(const std::string& text) { m_folder = text; }
    void SetFilterText(const std::string& text) { m_filter = text; }
    void SetNameText(const std::string& text) { m_name = text; }
    const std::string& NameText() const { return m_name; }
    void SetRows(std::vector<BrowseRow> rows);
    const std::vector<BrowseRow>& Rows() const { return m_rows; }
    // The selected row and its clicked column (-1 for none).
    void SetSelection(int row, int column);
    int SelectedRow() const { return m_selRow; }

    // The dialog's fixed labels ("&" marks a mnemonic) and their boxes.
    struct LabelPlace {
        const char* text;
        Rect box;
    };
    static std::vector<LabelPlace> Labels();

    // Runs until End; true when it ended with OK.
    bool Run();
    void End(bool ok);
    WindowHandle Handle() const;

private:
    void Redraw();
    void RunScript();
    // A name as the headless listing shows it and the script names it: UTF-8,
    // with a control character as \xhh (no escape sequence reaches the
    // terminal, one row stays one line).
    std::string Shown(const std::string& name) const;

    struct Impl;
    std::unique_ptr<Impl> m_impl;
    BrowseWindowHost* m_host;
    std::string m_title, m_folder, m_filter, m_name;
    std::vector<BrowseRow> m_rows;
    int m_selRow = -1, m_selCol = -1;
    bool m_bEnded = false, m_bOk = false;
    TextEncoding m_nameEncoding = TextEncoding::Utf8;
};

}  // namespace plat
