// menustat: reads the whole numbers in random.txt once, then answers from a
// lettered menu what the largest and the smallest of them are, their sum,
// their average and how many there are, until the user picks F.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <limits>
#include <numeric>
#include <string_view>

bool readFigures(std::int32_t& largest, std::int32_t& smallest, std::int64_t& sum,
                 std::int64_t& count);
template <typename Take>
bool readNumbers(const char* name, Take take);
std::int32_t* takeShortNumbers(const char*& p, const char* end, std::int32_t* taken);
std::int32_t* takeShortNumbersByteByByte(const char*& p, const char* end, std::int32_t* taken);
inline const char* takeShortNumber(const char* p, const char* end, std::int32_t& value);
int signsAndDigitsLength(std::uint64_t first, std::uint64_t second);
std::uint64_t outsideSignsAndDigits(std::uint64_t bytes);
const char* pastLeadingZeros(const char* digits);
int takeDigits(const char* p, std::int64_t& value);
std::uint64_t nonDigitBytes(std::uint64_t bytes);
std::uint64_t valueOfFirstDigits(std::uint64_t bytes, int count);
std::uint64_t valueOfEightDigits(std::uint64_t digits);
std::uint64_t bytesAt(const char* p);
unsigned digitAt(const char* p);
void writeMenu();
void writeAnswer(const char* text, std::int64_t value);
int endWithMessage(const char* message);
int answerArguments(int argc, char* argv[]);
const char* manualPage();
void endLineAtEndOfInput();

int main(int argc, char* argv[])
{
    if (argc > 1)
        return answerArguments(argc, argv);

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

// No argument is taken, and none passes unseen: --version alone gives the
// version, anything else this usage text. No file is touched and nothing read.
int answerArguments(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        std::cout << "menustat (consolesuite) " CONSOLESUITE_VERSION "\nLicense MIT.\n";
    else
        std::cout << "Usage: menustat\n"
                     "Reads the whole numbers in random.txt and answers a lettered menu about\n"
                     "them: the largest, the smallest, their sum, their average and their count.\n"
                     "Files: reads random.txt, in the current folder.\n"
                     "Takes no arguments (--help shows this, --version the version).\n"
                     "See "
                  << manualPage() << ".\n";
    return 0;
}

// Where the input ended before the user's Enter, ends the line the program
// left open, so that the shell's prompt starts on a line of its own.
void endLineAtEndOfInput()
{
    if (std::cin.eof())
        std::cout << std::endl;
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
    return readNumbers("random.txt", [&](const std::int32_t* first, const std::int32_t* last) {
        // In locals, so that the loop keeps them in registers.
        std::int32_t low = smallest;
        std::int32_t high = largest;
        for (const std::int32_t* value = first; value < last; ++value) {
            low = std::min(low, *value);
            high = std::max(high, *value);
        }
        smallest = low;
        largest = high;
        sum = std::accumulate(first, last, sum);
        count += last - first;
    });
}

// Reads the whole numbers of the data file `name` exactly as `file >> int`
// would in the C locale, but straight from large blocks of the file: skip
// blanks, tabs and line ends, take an optional sign and decimal digits, and
// stop for good at the end of the file or where no number that fits in 32
// bits stands. Hands the numbers to `take` in file order, those of each block
// at once as a range, so that what it does with them runs in a tight loop of
// its own. False if the file cannot be opened.
template <typename Take>
bool readNumbers(const char* name, Take take)
{
    std::ifstream file(name, std::ios::in | std::ios::binary);
    if (!file)
        return false;

    constexpr std::int64_t largestMagnitude = std::int64_t{1} << 31;  // that of INT32_MIN
    constexpr std::streamsize blockSize = 1 << 16;
    // Static, so that a small stack is enough. The block is followed by zero
    // bytes, the first of which stops every scan, and it has room on both sides
    // for the sixteen-byte loads of takeShortNumber. A block holds at most one
    // number in two bytes, and the end of one begun in the block before.
    static char buffer[16 + blockSize + 16];
    static std::int32_t numbers[blockSize / 2 + 2];
    char* const block = buffer + 16;
    std::int32_t* taken = numbers;
    std::int64_t magnitude = 0;
    bool negative = false;
    bool signTaken = false;
    bool digitsTaken = false;
    // Whether the numbers of the block before took fewer than five bytes
    // each, on average: those of this one are then taken byte by byte.
    bool shortNumbers = false;

    // Ends the number whose sign and digits were taken; false if it does not fit in 32 bits.
    auto endNumber = [&] {
        if (!negative && magnitude == largestMagnitude)
            return false;
        *taken++ = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
        magnitude = 0;
        negative = signTaken = digitsTaken = false;
        return true;
    };
    // Takes the numbers of the block that ends at `end`, from `p`; false where
    // the reading ends for good. A number cut by the end of the block goes on
    // in the next one: its sign and digits so far are kept outside.
    auto readBlock = [&](const char* p, const char* end) {
        for (;;) {
            if (!signTaken && !digitsTaken) {
                taken = shortNumbers ? takeShortNumbersByteByByte(p, end, taken)
                                     : takeShortNumbers(p, end, taken);
                if (p == end)
                    return true;
                negative = *p == '-';
                signTaken = negative | (*p == '+');
                p += signTaken;
            }
            std::int64_t part = 0;
            for (int count; (count = takeDigits(p, part)) != 0; p += count) {
                static constexpr std::int64_t powersOfTen[9] = {
                    1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
                magnitude = magnitude * powersOfTen[count] + part;
                if (magnitude > largestMagnitude)
                    return false;
                digitsTaken = true;
            }
            if (p == end)
                return true;
            if (!digitsTaken || !endNumber())
                return false;
        }
    };
    auto handOver = [&] {
        if (taken != numbers)
            take(static_cast<const std::int32_t*>(numbers),
                 static_cast<const std::int32_t*>(taken));
        taken = numbers;
    };

    bool reading = true;
    while (reading) {
        // The stream's read, not its buffer's: a failed read (the data file is
        // a folder, say) then ends the reading instead of throwing.
        file.read(block, blockSize);
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        std::fill(block + got, block + got + 16, '\0');
        reading = readBlock(block, block + got);
        shortNumbers = (taken - numbers) * 5 > got;
        handOver();
    }
    if (reading && digitsTaken && endNumber())  // the last number ends with the file
        handOver();
    return true;
}

// The bytes that stand between numbers: blanks, tabs and line ends.
constexpr auto blank = [] {
    std::array<bool, 256> table{};
    for (const char c : {' ', '\t', '\n', '\v', '\f', '\r'})
        table[static_cast<unsigned char>(c)] = true;
    return table;
}();

// Takes numbers into `taken` from `p` on, skipping the blanks before each,
// for as long as takeShortNumber takes them, and leaves `p` where it stopped.
// Returns the end of the numbers taken. A function of its own, so that the
// state of the general loop does not crowd this loop, which takes most numbers.
std::int32_t* takeShortNumbers(const char*& p, const char* end, std::int32_t* taken)
{
    const char* next = p;
    for (;;) {
        while (blank[static_cast<unsigned char>(*next)])
            ++next;
        std::int32_t value = 0;
        const char* after = takeShortNumber(next, end, value);
        if (after == next)
            break;
        *taken++ = value;
        next = after;
    }
    p = next;
    return taken;
}

// Takes numbers as takeShortNumbers does, of one to ten digits each, but a
// byte at a time, with a branch on each. Where the numbers are short, as in
// a file of marks or counts, the processor foresees those branches and runs
// ahead into the next number before this one is known, which the arithmetic
// of takeShortNumber, waiting for each number's length, cannot; where their
// lengths are mixed it would guess wrong a branch in every number.
std::int32_t* takeShortNumbersByteByByte(const char*& p, const char* end, std::int32_t* taken)
{
    const char* next = p;
    for (;;) {
        while (blank[static_cast<unsigned char>(*next)])
            ++next;
        const bool negative = *next == '-';
        const char* const digits = next + (negative || *next == '+');
        const char* last = digits;
        std::uint64_t magnitude = 0;
        for (unsigned digit = 0; last - digits < 10 && (digit = digitAt(last)) < 10; ++last)
            magnitude = magnitude * 10 + digit;
        if (last == digits || digitAt(last) < 10 || last >= end ||
            magnitude > (std::uint64_t{1} << 31) - !negative)
            break;
        const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
        *taken++ = static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
        next = last;
    }
    p = next;
    return taken;
}

// For each count of digits up to sixteen, the bytes of the last eight digits
// that hold digits, and those of the two digits before them.
constexpr auto lastEightDigitBytes = [] {
    std::array<std::uint64_t, 17> masks{};
    for (int count = 1; count <= 16; ++count)
        masks[count] = ~std::uint64_t{0} << 8 * (8 - std::min(count, 8));
    return masks;
}();
constexpr auto twoDigitBytesBefore = [] {
    std::array<std::uint64_t, 17> masks{};
    for (int count = 9; count <= 16; ++count)
        masks[count] = count == 9 ? 0xFF00 : 0xFFFF;
    return masks;
}();

// Takes the number, with or without its sign, of one to ten digits after any
// leading zeros, that starts at `p`, ends before `end` with a blank and fits
// in 32 bits, whose value is then in `value`, and returns the end of it and
// its blank; returns `p` where no such number starts. Most numbers of a
// large file are such. The number's end is found from the bytes alone, with
// no branch on its sign or on how many digits it has, which in a file of
// mixed numbers could not be foreseen; the next number can only be looked
// for once it is known, so it is found in few steps, and all that checks and
// forms the value waits for nobody. Anything else is left to the general
// loop of readNumbers. Inline, since a call for each number would take
// longer than the number.
inline const char* takeShortNumber(const char* p, const char* end, std::int32_t& value)
{
    const std::uint64_t first = bytesAt(p);
    int length = signsAndDigitsLength(first, bytesAt(p + 8));
    const auto lead = static_cast<unsigned char>(first & 0xFF);
    const bool negative = lead == '-';
    const int signLength = negative | (lead == '+');
    int count = length - signLength;
    if (count > 10) {
        // Zeros in front of a long number change nothing: it is measured
        // again without them.
        const char* digits = pastLeadingZeros(p + signLength);
        count = signsAndDigitsLength(bytesAt(digits), bytesAt(digits + 8));
        length = static_cast<int>(digits - p) + count;
    }
    // The last eight digits and the two before them, each byte less its '0',
    // the bytes before the digits cleared. A byte of the run that is no digit
    // (a second sign) is below '0', and borrows into its top bit.
    const char* last = p + length;
    const std::uint64_t lowMask = lastEightDigitBytes[count];
    const std::uint64_t highMask = twoDigitBytesBefore[count];
    constexpr std::uint64_t zeros = 0x3030303030303030;
    const std::uint64_t low = (bytesAt(last - 8) & lowMask) - (zeros & lowMask);
    const std::uint64_t high = (bytesAt(last - 10) & highMask) - (zeros & highMask);
    const std::uint64_t magnitude =
        ((high & 0xFF) * 10 + ((high >> 8) & 0xFF)) * 100000000 + valueOfEightDigits(low);
    const bool taken = static_cast<unsigned>(count - 1) < 10 &&
                       ((low | high) & 0x8080808080808080) == 0 &&
                       magnitude <= (std::uint64_t{1} << 31) - !negative && last < end &&
                       blank[static_cast<unsigned char>(*last)];
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
    return taken ? last + 1 : p;
}

// The length of the run of signs and digits that begins the sixteen bytes
// `first` and `second`.
int signsAndDigitsLength(std::uint64_t first, std::uint64_t second)
{
    const std::uint64_t firstEnds = outsideSignsAndDigits(first);
    return firstEnds != 0 ? std::countr_zero(firstEnds) / 8
                          : 8 + std::countr_zero(outsideSignsAndDigits(second)) / 8;
}

// The top bit of each byte of `bytes` outside '+' to '9' (the signs, the
// digits, and ",./" between them), certainly of the lowest one, as
// nonDigitBytes marks them.
std::uint64_t outsideSignsAndDigits(std::uint64_t bytes)
{
    return ((bytes + 0x4646464646464646) | (bytes - 0x2B2B2B2B2B2B2B2B)) & 0x8080808080808080;
}

// The first digit of the digits at `digits` that is no leading zero, or the
// last zero where all are zeros, so that a number of zeros keeps one.
const char* pastLeadingZeros(const char* digits)
{
    // Eight bytes are compared whole, in whatever order the processor keeps them.
    constexpr std::uint64_t zeros = 0x3030303030303030;
    for (std::uint64_t bytes = 0; std::memcpy(&bytes, digits, 8), bytes == zeros;)
        digits += 8;
    digits += std::countr_zero(bytesAt(digits) ^ zeros) / 8;
    return digitAt(digits) < 10 ? digits : digits - 1;
}

// The number of decimal digits at `p`, none to eight, whose value is then in
// `value`: a number's digits are taken up to eight at a step rather than one
// a digit.
int takeDigits(const char* p, std::int64_t& value)
{
    const std::uint64_t bytes = bytesAt(p);
    const int count = std::countr_zero(nonDigitBytes(bytes)) / 8;
    value = static_cast<std::int64_t>(valueOfFirstDigits(bytes, count));
    return count;
}

// The top bit of each byte of `bytes` that is no decimal digit, certainly of
// the lowest one: a byte below '0' borrows into its top bit, one above '9'
// carries into it, and bytes above one of those may be marked wrongly.
std::uint64_t nonDigitBytes(std::uint64_t bytes)
{
    return ((bytes + 0x4646464646464646) | (bytes - 0x3030303030303030)) & 0x8080808080808080;
}

// The value of the first `count` (none to eight) decimal digits of the eight
// bytes `bytes`. The digits are moved to the top, zeros before them, and
// what follows them is shifted out, in two shifts, since one of all 64 bits
// would be undefined.
std::uint64_t valueOfFirstDigits(std::uint64_t bytes, int count)
{
    const int half = 32 - 4 * count;
    return valueOfEightDigits((bytes - 0x3030303030303030) << half << half);
}

// The value of the eight digits, one a byte, of `digits`, the first in the
// lowest byte: pairs of digits are formed, then pairs of pairs, by
// multiplications in all lanes at once.
std::uint64_t valueOfEightDigits(std::uint64_t digits)
{
    digits = digits * 10 + (digits >> 8);
    digits = ((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
              ((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
             32;
    return digits & 0xFFFFFFFF;
}

// The eight bytes at `p`, the first in the lowest byte on every processor,
// as the arithmetic on them takes them. Compilers make this one load.
std::uint64_t bytesAt(const char* p)
{
    unsigned char bytes[8];
    std::memcpy(bytes, p, 8);
    std::uint64_t value = 0;
    for (int i = 7; i >= 0; --i)
        value = value << 8 | bytes[i];
    return value;
}

// The value of the digit at `p`; 10 or more where it is no digit.
unsigned digitAt(const char* p)
{
    return static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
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
    endLineAtEndOfInput();
    return 0;
}

// ---- Platform: the manual page ----
// The usage text names the manual page as man knows it, or on Windows, which
// has no man, the page as text beside the program.
const char* manualPage()
{
#ifdef _WIN32
    return "menustat.txt";
#else
    return "menustat(1)";
#endif
}
