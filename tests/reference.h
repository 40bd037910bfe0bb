// What numrep and menustat must answer for a given list of values, built
// independently of the programs, for every test that reads a data file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace reference {

using Values = std::vector<std::int32_t>;

// The texts are defined here, not in reference.cpp, so that a test's own
// constants built from them at namespace scope are initialized after them.

// The pause both data-file readers end with when they cannot give figures.
inline const std::string pause = "Press Enter to end -->  ";

namespace numrep {

// Printed, before the pause, when numrepin.txt cannot be opened.
inline const std::string cannotOpen = "Cannot open numrepin.txt.  Program ending\n\n";
// Printed, before the pause, when numrepin.txt holds no number.
inline const std::string noNumbers =
    "No numbers could be read from numrepin.txt.  Program ending\n\n";

// The report's layout, with its figures given.
std::string report(const Values& values, std::int64_t average, std::int64_t median,
                   std::int32_t mode, std::size_t occurrences);

// The report with its figures worked out the plain way, in 64 bits; `values`
// must not be empty.
std::string referenceReport(const Values& values);

}  // namespace numrep

namespace menustat {

// The menu and prompt, with the line end written after the choice is read.
inline const std::string menu = "Make a selection from the list\n"
                                "A.  Get the largest value\n"
                                "B.  Get the smallest value\n"
                                "C.  Get the sum of the values\n"
                                "D.  Get the average\n"
                                "E.  Get the number of values entered\n"
                                "F.  End this program\n"
                                "\n"
                                "Enter your choice -->  "
                                "\n";
inline const std::string closing = "Program ending\n\n" + pause;
inline const std::string cannotOpen = "Cannot open random.txt.  Program ending\n\n" + pause;
inline const std::string noNumbers =
    "No numbers could be read from random.txt.  Program ending\n\n" + pause;

std::string largest(std::int64_t n);
std::string smallest(std::int64_t n);
std::string sum(std::int64_t n);
std::string average(std::int64_t n);
std::string count(std::int64_t n);
std::string invalid(char c);

// The answers to a, b, c, d and e in turn.
std::vector<std::string> allFive(std::int64_t l, std::int64_t s, std::int64_t total,
                                 std::int64_t avg, std::int64_t n);

// The console when the menu gives these answers in turn and is then left,
// and the input ends at the pause, which ends its line.
std::string dialogue(const std::vector<std::string>& answers);

// The answers to a to e for these values, worked out independently; `values`
// must not be empty.
std::vector<std::string> answersFor(const Values& values);

}  // namespace menustat
}  // namespace reference
