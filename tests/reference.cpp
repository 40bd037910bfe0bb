// The reports and answers that reference.h describes, worked out the plain way.
#include "reference.h"

#include <algorithm>
#include <map>

namespace reference {

namespace numrep {

namespace {

// Each fifteenth number is followed by a space and a line break, the others by a space alone.
// Fifteen values therefore end in a break, sixteen leave the last one on an open line, and an
// empty list gives an empty string.
std::string numberBlock(const Values& values)
{
    std::string block;
    for (std::size_t i = 0; i < values.size(); ++i)
        block += std::to_string(values[i]) + ((i + 1) % 15 == 0 ? " \n" : " ");
    return block;
}

}  // namespace

std::string report(const Values& values, std::int64_t average, std::int64_t median,
                   std::int32_t mode, std::size_t occurrences)
{
    // Sort a copy, because the first block must still show the values in the order they were
    // given.
    Values sorted = values;
    std::sort(sorted.begin(), sorted.end());
    return "The values read are:\n" + numberBlock(values) + "\n\n\nAverage of values is " +
           std::to_string(average) + "\n\n\nThe sorted result is:\n" + numberBlock(sorted) +
           "\n\n\nThe median of the values is: " + std::to_string(median) +
           "\n\n\nThe mode of the values is " + std::to_string(mode) + " which occurs " +
           std::to_string(occurrences) + " times\n\n Total of " + std::to_string(values.size()) +
           " items in the array and vector\n\n\nProgram Over";
}

std::string referenceReport(const Values& values)
{
    Values sorted = values;
    std::sort(sorted.begin(), sorted.end());
    auto n = static_cast<std::int64_t>(sorted.size());
    std::int64_t total = 0;
    // The map keeps its keys in ascending order, which decides ties for the mode below.
    std::map<std::int32_t, std::size_t> seen;
    for (auto value : sorted) {
        total += value;
        ++seen[value];
    }
    // max_element returns the first of equal maxima, so a tie goes to the smallest value: 3 3 1 1
    // 2 gives mode 1, occurring 2 times.
    auto mode = std::max_element(seen.begin(), seen.end(),
                                 [](const auto& a, const auto& b) { return a.second < b.second; });
    // An even count averages the two middle values, widening one first so that their sum cannot
    // overflow 32 bits. The division drops the fraction toward zero: 1 2 5 8 gives (2 + 5) / 2 =
    // 3, and a middle pair of -2 and -1 gives -1.
    std::int64_t median =
        n % 2 ? sorted[n / 2] : (std::int64_t{sorted[n / 2 - 1]} + sorted[n / 2]) / 2;
    return report(values, total / n, median, mode->first, mode->second);
}

}  // namespace numrep

namespace menustat {

namespace {

std::string figure(const std::string& words, std::int64_t n)
{
    return words + std::to_string(n) + ".\n\n";
}

}  // namespace

// clang-format off
std::string largest(std::int64_t n) { return figure("The largest value is ", n); }
std::string smallest(std::int64_t n) { return figure("The smallest value is ", n); }
std::string sum(std::int64_t n) { return figure("The sum of the values entered is ", n); }
std::string average(std::int64_t n) { return figure("The average of the values entered is ", n); }
std::string count(std::int64_t n) { return figure("The number of the values entered is ", n); }
// clang-format on

// The character goes into the text, not the text after a string of the
// character: GCC 12 takes the latter, inlined under LTO, for a read beyond
// the short string's own buffer (-Wstringop-overread).
std::string invalid(char c)
{
    std::string answer = " is an invalid value.\n\n";
    answer.insert(answer.begin(), c);
    return answer;
}

std::vector<std::string> allFive(std::int64_t l, std::int64_t s, std::int64_t total,
                                 std::int64_t avg, std::int64_t n)
{
    return {largest(l), smallest(s), sum(total), average(avg), count(n)};
}

// The menu appears once more than there are answers, since the choice that leaves is also made
// from it: two answers give three menus, then the closing text.
std::string dialogue(const std::vector<std::string>& answers)
{
    std::string out;
    for (const auto& answer : answers)
        out += menu + answer;
    return out + menu + closing + "\n";
}

std::vector<std::string> answersFor(const Values& values)
{
    std::int64_t total = 0;
    for (auto value : values)
        total += value;
    // A signed count keeps the division below signed, so a negative total gives a negative
    // average: -7 over 2 values gives -3.
    auto n = static_cast<std::int64_t>(values.size());
    return allFive(*std::max_element(values.begin(), values.end()),
                   *std::min_element(values.begin(), values.end()), total, total / n, n);
}

}  // namespace menustat
}  // namespace reference
