// A trainer on the scripted backend with the menu tree built and a small
// exercise text loaded, for the tests of the exercises and the evaluation.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cells.h"
#include "commands.h"
#include "console.h"
#include "evaluation.h"
#include "mainmenu.h"
#include "support.h"
#include "testbackend.h"
#include "texts.h"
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
        TheText.TextZeile = nullptr;
        TheText.Zeilen = 0;
        ResetVelmorState();
    }

    // Loads lines as the exercise text; lines below ersteText are drill
    // lines (-1: none).
    void SetText(std::vector<std::string> lines, int ersteText = -1) {
        text_ = std::move(lines);
        ptrs_.clear();
        for (std::string &s : text_) ptrs_.push_back(s.data());
        TheText.TextZeile = ptrs_.data();
        TheText.Zeilen = static_cast<int>(ptrs_.size());
        TheText.ErsteText = ersteText;
        TheText.AktZeile = 0;
        ActivateCommand(Cmd::StartTyping);
        ActivateCommand(Cmd::StartRunning);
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
