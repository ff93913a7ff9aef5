// The small dialogs' drawing surface: labels with mnemonics, and labels
// that fit their boxes.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/dialog/BrowseWindow.h"
#include "platform/dialog/ToolWindow.h"
#include "platform/image/Font.h"
#include "platform/image/ToolText.h"

namespace {

// Dialog labels: "&" marks the mnemonic, drawn underlined and never as a
// character; every label of the browse dialog fits its box whole.
TEST(ToolWindowLabels, MnemonicsAreUnderlinedAndLabelsFit)
{
    const struct {
        const char* label;
        std::u32string text;
        int underline;
    } cases[] = {
        {"FileName (&N):", U"FileName (N):", 10},
        {"&Open", U"Open", 0},
        {"Save && quit", U"Save & quit", -1},
        {"A&&B &C", U"A&B C", 4},
        {"trailing &", U"trailing &", -1},
        {"Folder", U"Folder", -1},
        {"이름(&이)", U"이름(이)", 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        const plat::ToolWindow::Mnemonic m = plat::ToolWindow::SplitMnemonic(c.label);
        EXPECT_EQ(m.text, c.text);
        EXPECT_EQ(m.underline, c.underline);
    }
    std::unique_ptr<plat::Font> font(plat::ToolText::MakeFont());
    if (font == nullptr)
        GTEST_SKIP() << "no font file";
    for (const plat::BrowseWindow::LabelPlace& l : plat::BrowseWindow::Labels()) {
        SCOPED_TRACE(l.text);
        const std::u32string shown = plat::ToolWindow::SplitMnemonic(l.text).text;
        EXPECT_EQ(shown.find(U'&'), std::u32string::npos);
        const int width = font->Measure(shown).cx;
        EXPECT_LE(plat::ToolWindow::kTextInset + width, l.box.right - l.box.left);
    }
}

}  // namespace
