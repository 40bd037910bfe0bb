// menustat: reads the whole numbers in random.txt once, then answers from a
// lettered menu what the largest and the smallest of them are, their sum,
// their average and how many there are, until the user picks F.
#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>

bool readFigures(std::int32_t& largest, std::int32_t& smallest, std::int64_t& sum,
                 std::int64_t& count);
template <typename Take>
bool readNumbers(const char* name, Take take);
unsigned digitValue(char c);
bool takeEightDigits(const char* p, std::int64_t& value);
void writeMenu();
void writeAnswer(const char* text, std::int64_t value);
int endWithMessage(const char* message);

int main()
{
    std::int32_t largest = 0;
    std::int32_t smallest = 0;
    std::int64_t sum = 0;  // 64 bits, so that no sum of 32-bit values overflows
    std::int64_t count = 0;
    std::int32_t average = 0;

    if (!readFigures(largest, smallest, sum, count))
        return endWithMessage("Cannot open random.txt.  Program ending\n\n");
    if (count == 0)
        return endWithMessage("No numbers could be read from random.txt.  Program ending\n\n");
    // The quotient of a sum of 32-bit values by their count always fits in 32 bits.
    average = static_cast<std::int32_t>(sum / count);

    bool running = true;
    while (running) {
        writeMenu();
        std::cout << "Enter your choice -->  " << std::flush;
        char choice = 0;
        if (!(std::cin >> choice))
            choice = 'F';  // at the end of the input there is nothing left to answer
        std::cout << "\n";

        switch (choice) {
        case 'A':
        case 'a':
            writeAnswer("The largest value is ", largest);
            break;
        case 'B':
        case 'b':
            writeAnswer("The smallest value is ", smallest);
            break;
        case 'C':
        case 'c':
            writeAnswer("The sum of the values entered is ", sum);
            break;
        case 'D':
        case 'd':
            writeAnswer("The average of the values entered is ", average);
            break;
        case 'E':
        case 'e':
            writeAnswer("The number of the values entered is ", count);
            break;
        case 'F':
        case 'f':
            running = false;
            break;
        default:
            std::cout << choice << " is an invalid value.\n\n";
            break;
        }
    }

    std::cout << std::flush;
    std::cin.get();  // the line end typed after the F, so that the pause really waits
    return endWithMessage("Program ending\n\n");
}

// Only the figures are kept, so memory stays the same whatever the size of
// the file. False if the file cannot be opened; count is 0 if it holds no number.
bool readFigures(std::int32_t& largest, std::int32_t& smallest, std::int64_t& sum,
                 std::int64_t& count)
{
    largest = std::numeric_limits<std::int32_t>::min();
    smallest = std::numeric_limits<std::int32_t>::max();
    sum = 0;
    count = 0;
    return readNumbers("random.txt", [&](std::int32_t value) {
        largest = std::max(largest, value);
        smallest = std::min(smallest, value);
        sum += value;
        ++count;
    });
}

// Reads the whole numbers of the data file `name` exactly as `file >> int`
// would in the C locale, but straight from large blocks of the file: skip
// blanks, tabs and line ends, take an optional sign and decimal digits, and
// stop for good at the end of the file or where no number that fits in 32
// bits stands. Hands each number to `take`, in file order. False if the file
// cannot be opened.
template <typename Take>
bool readNumbers(const char* name, Take take)
{
    std::ifstream file(name, std::ios::in | std::ios::binary);
    if (!file)
        return false;

    constexpr std::int64_t largestMagnitude = std::int64_t{1} << 31;  // that of INT32_MIN
    constexpr std::streamsize blockSize = 1 << 16;
    // Static, so that a small stack is enough. The block is followed by zero
    // bytes: the first stops every scan, and all are room for an eight-byte load.
    static char block[blockSize + 8];
    std::int64_t magnitude = 0;
    bool negative = false;
    bool signTaken = false;
    bool digitsTaken = false;

    // Ends the number whose sign and digits were taken; false if it does not fit in 32 bits.
    auto endNumber = [&] {
        if (!negative && magnitude == largestMagnitude)
            return false;
        take(static_cast<std::int32_t>(negative ? -magnitude : magnitude));
        magnitude = 0;
        negative = signTaken = digitsTaken = false;
        return true;
    };

    for (;;) {
        // The stream's read, not its buffer's: a failed read (the data file is
        // a folder, say) then ends the reading instead of throwing.
        file.read(block, blockSize);
        std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        std::fill(block + got, block + got + 8, '\0');
        const char* p = block;
        const char* const end = block + got;
        // A number cut by the end of the block goes on in the next one: its
        // sign and digits so far are kept outside this loop.
        for (;;) {
            if (!signTaken && !digitsTaken) {
                while (*p == ' ' || (*p >= '\t' && *p <= '\r'))
                    ++p;
                if (p == end)
                    break;
                if (*p == '-' || *p == '+') {
                    signTaken = true;
                    negative = *p++ == '-';
                }
            }
            for (std::int64_t eight; takeEightDigits(p, eight); p += 8) {
                magnitude = magnitude * 100000000 + eight;
                if (magnitude > largestMagnitude)
                    return true;
                digitsTaken = true;
            }
            for (unsigned digit; (digit = digitValue(*p)) < 10; ++p) {
                magnitude = magnitude * 10 + digit;
                if (magnitude > largestMagnitude)
                    return true;
                digitsTaken = true;
            }
            if (p == end)
                break;
            if (!digitsTaken || !endNumber())
                return true;
        }
    }
    if (digitsTaken)
        endNumber();  // the last number ends with the file
    return true;
}

// The value of `c` as a decimal digit; 10 or more if it is none.
unsigned digitValue(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c)) - unsigned{'0'};
}

// True if the eight bytes at `p` are all decimal digits, whose value is then
// in `value`. Most numbers in a large file have eight digits or more, and
// eight at a time take far fewer steps than one at a time.
bool takeEightDigits(const char* p, std::int64_t& value)
{
    if constexpr (std::endian::native != std::endian::little)
        return false;  // the arithmetic below takes the first byte as the lowest
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, 8);
    constexpr std::uint64_t zeros = 0x3030303030303030;
    // A byte below '0' borrows into its top bit, one above '9' carries into it.
    if (((bytes + 0x4646464646464646) | (bytes - zeros)) & 0x8080808080808080)
        return false;
    bytes -= zeros;
    bytes = bytes * 10 + (bytes >> 8);  // pairs of digits
    bytes = ((bytes & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
             ((bytes >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
            32;
    value = static_cast<std::int64_t>(bytes & 0xFFFFFFFF);
    return true;
}

void writeMenu()
{
    std::cout << "Make a selection from the list" << std::endl
              << "A.  Get the largest value" << std::endl
              << "B.  Get the smallest value" << std::endl
              << "C.  Get the sum of the values" << std::endl
              << "D.  Get the average" << std::endl
              << "E.  Get the number of values entered" << std::endl
              << "F.  End this program\n"
              << std::endl;
}

void writeAnswer(const char* text, std::int64_t value)
{
    std::cout << text << value << ".\n\n";
}

int endWithMessage(const char* message)
{
    std::cout << message << "Press Enter to end -->  " << std::flush;
    std::cin.get();
    return 0;
}
