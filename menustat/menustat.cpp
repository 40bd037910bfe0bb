// menustat: reads the whole numbers in random.txt once, then answers from a
// lettered menu what the largest and the smallest of them are, their sum,
// their average and how many there are, until the user picks F.
#include <cstdint>
#include <fstream>
#include <iostream>
#include <limits>

bool readFigures(std::int32_t& largest, std::int32_t& smallest, std::int64_t& sum,
                 std::int64_t& count);
unsigned digitValue(char c);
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

// Reads numbers exactly as `file >> int` would in the C locale, but straight
// from large blocks of the file: skip blanks, tabs and line ends, take an
// optional sign and decimal digits, and stop for good at the end of the file
// or where no number that fits in 32 bits stands. Only the figures are kept,
// so memory stays the same whatever the size of the file. Returns false if
// the file cannot be opened; count is 0 if it holds no number.
bool readFigures(std::int32_t& largest, std::int32_t& smallest, std::int64_t& sum,
                 std::int64_t& count)
{
    std::ifstream file("random.txt", std::ios::in | std::ios::binary);
    if (!file)
        return false;

    constexpr std::int64_t largestMagnitude = std::int64_t{1} << 31;  // that of INT32_MIN
    static char block[1 << 16];  // static, so that a small stack is enough
    std::int64_t magnitude = 0;
    bool negative = false;
    bool signTaken = false;
    bool digitsTaken = false;
    largest = std::numeric_limits<std::int32_t>::min();
    smallest = std::numeric_limits<std::int32_t>::max();
    sum = 0;
    count = 0;

    // Ends the number just read; false if it does not fit in 32 bits.
    auto takeNumber = [&] {
        if (!negative && magnitude == largestMagnitude)
            return false;
        auto value = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
        if (value > largest)
            largest = value;
        if (value < smallest)
            smallest = value;
        sum += value;
        ++count;
        magnitude = 0;
        negative = signTaken = digitsTaken = false;
        return true;
    };

    for (;;) {
        // The stream's read, not its buffer's: a failed read (random.txt is a
        // folder, say) then ends the reading instead of throwing.
        file.read(block, sizeof block);
        std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        const char* p = block;
        const char* const end = block + got;
        while (p < end) {
            unsigned digit = digitValue(*p);
            if (digit < 10) {
                // The digits in a tight loop of their own: this is where the time goes.
                digitsTaken = true;
                do {
                    magnitude = magnitude * 10 + digit;
                    if (magnitude > largestMagnitude)
                        return true;  // too large for 32 bits: the reading ends here
                } while (++p < end && (digit = digitValue(*p)) < 10);
                continue;
            }
            char c = *p++;
            if ((digitsTaken && !takeNumber()) || signTaken)
                return true;
            if (c == ' ' || (c >= '\t' && c <= '\r'))
                continue;
            if (c != '-' && c != '+')
                return true;
            signTaken = true;
            negative = c == '-';
        }
    }
    if (digitsTaken)
        takeNumber();  // the last number may end with the file
    return true;
}

// The value of `c` as a decimal digit; 10 or more if it is none.
unsigned digitValue(char c)
{
    return static_cast<unsigned>(static_cast<unsigned char>(c) - '0');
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
