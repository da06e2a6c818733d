// A trainer on the scripted backend with the menu tree built and a small
// exercise text loaded, for the tests of the exercises and the evaluation.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console.h"
#include "support.h"
#include "testbackend.h"
#include "velmor20.h"

// Row y of the screen as the program last drew it, presented or not.
inline std::string DrawnRow(int y) {
    const Cell *c = ConsoleCells() + (y - 1) * SCREEN_W;
    std::string s;
    for (int x = 0; x < SCREEN_W; ++x) s += static_cast<char>(c[x].ch);
    return s;
}

class ExerciseTest : public testing::Test {
protected:
    void SetUp() override {
        TestReset();
        ResetVelmorState();
        SetUpMenu();
    }

    // The text stays owned by the fixture, whatever allocator the text
    // reader uses.
    void TearDown() override {
        TextZeile = nullptr;
        Zeilen = 0;
        ResetVelmorState();
    }

    // Loads lines as the exercise text; lines below ersteText are drill
    // lines (-1: none).
    void SetText(std::vector<std::string> lines, int ersteText = -1) {
        text_ = std::move(lines);
        ptrs_.clear();
        for (std::string &s : text_) ptrs_.push_back(s.data());
        TextZeile = ptrs_.data();
        Zeilen = static_cast<int>(ptrs_.size());
        ErsteText = ersteText;
        AktZeile = 0;
        MenuClearFlag(HauptMenue, 2, 1, 0, MI_INACTIVE);
        MenuClearFlag(HauptMenue, 2, 2, 0, MI_INACTIVE);
    }

    // Sets the check mark of a toggle of the settings menu.
    static void Check(int item, bool on = true) {
        if (on) MenuSetFlag(HauptMenue, 3, item, 0, MI_CHECKED);
        else MenuClearFlag(HauptMenue, 3, item, 0, MI_CHECKED);
    }

    // Makes sub-item sub the checked member of a group of the settings
    // menu; 0 leaves the group without a checked member.
    static void Choose(int item, int sub) {
        for (int s = 1; s <= 13; ++s) MenuClearFlag(HauptMenue, 3, item, s, MI_CHECKED);
        if (sub > 0) MenuSetFlag(HauptMenue, 3, item, sub, MI_CHECKED);
    }

    // The typed lines, oldest first.
    static std::vector<std::string> Lines(const Zeile *z) {
        std::vector<std::string> v;
        for (; z; z = z->Next) v.insert(v.begin(), z->Text);
        return v;
    }

private:
    std::vector<std::string> text_;
    std::vector<char *> ptrs_;
};
