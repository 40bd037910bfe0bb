// Data files of whole numbers for the tests of the programs that read them,
// and the reference reading they must agree with.
#pragma once

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace datafiles {

// The values that `std::istringstream >> int` takes from `text`, in order,
// up to its first failed extraction.
std::vector<std::int32_t> referenceRead(const std::string& text);

// A random data file of up to `maxTokens` tokens: plain, signed and glued
// numbers (5-3), leading zeros, numbers at and beyond the 32-bit limits,
// every kind of whitespace between them, and now and then something that
// ends the reading (a letter, a point, a lone sign, a NUL, a byte above 127).
std::string randomDataFile(std::mt19937& random, int maxTokens = 200);

}  // namespace datafiles
