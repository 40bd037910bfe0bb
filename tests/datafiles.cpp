// The data files and the reference reading that datafiles.h describes.
#include "datafiles.h"

#include <sstream>

namespace datafiles {

// Builds random texts of number-like tokens and takes the expected values from a text by stream
// extraction. The generator draws only from the caller's engine, so an equal engine state and
// token limit repeat the text.
std::vector<std::int32_t> referenceRead(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::int32_t> values;
    int value = 0;
    // A number out of range fails the extraction and is not stored: "5 2147483648 6" gives only 5.
    while (in >> value)
        values.push_back(value);
    return values;
}

std::string randomDataFile(std::mt19937& random, int maxTokens)
{
    static const char* const limits[] = {
        "2147483647",  "-2147483648", "2147483648", "-2147483649", "+2147483647",
        "99999999999", "-0",          "+0",         "4294967296",  "00000000000000000000042"};
    // Held as std::string because the last entry is one NUL, which a C string would take for its
    // terminator.
    static const std::string enders[] = {"x",    ".",   "+",        "-",
                                         "- 5",  "3.5", "12abc",    "+-1",
                                         "0x1F", ",",   "\xC3\xA9", std::string(1, '\0')};
    static const char whitespace[] = " \t\n\v\f\r";
    auto below = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };

    std::string text;
    int tokens = below(maxTokens + 1);
    for (int i = 0; i < tokens; ++i) {
        int kind = below(100);
        if (kind < 2) {
            text += enders[below(std::size(enders))];
        } else if (kind < 8) {
            text += limits[below(std::size(limits))];
        } else {
            if (kind < 30)
                text += "+-"[below(2)];
            if (kind % 10 == 0)
                text += std::string(below(4) + 1, '0');
            // Ten digits can exceed 32 bits, so these numbers may end the reading too.
            int digits = below(10) + 1;
            for (int d = 0; d < digits; ++d)
                text += static_cast<char>('0' + below(10));
        }
        // Now and then no separator, which glues the next token on.
        int separators = below(100) < 10 ? 0 : below(3) + 1;
        // Drawing below 6 leaves out the array's closing NUL, which is no whitespace.
        for (int s = 0; s < separators; ++s)
            text += whitespace[below(6)];
    }
    return text;
}

}  // namespace datafiles
