// The command line of velmor-bericht.
#pragma once
#include <string>
#include <vector>

#include "report.h"

struct Options {
    Filter filter;
    std::string name;      // --name: one learner's exercises
    std::string csv;       // --csv: file to write
    bool csvPoint = false; // --csv-punkt: comma and decimal point
    std::string html;      // --html: file to write
    std::string course;    // --kurs: the course file (KURS.TXT)
    bool help = false;
    std::vector<std::string> paths; // directories and files; "." when none
};

// Reads argv; false with a German message in error on wrong usage.
bool ParseOptions(int argc, char **argv, Options &o, std::string &error);

extern const char *const HelpText;

// Where --csv puts the table of single exercises: beside the summary,
// "klasse.csv" giving "klasse-uebungen.csv".
std::string ExercisesCsvName(const std::string &csv);
