// numrep: reads the whole numbers in numrepin.txt and writes a report of them
// to output.txt: the values as read, their average, the values sorted, their
// median, their mode and how often it occurs, and how many there are.
// For the platform's calls at the end of the file.
#include <fcntl.h>
#include <sys/types.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <stdlib.h>
#else
#include <sys/mman.h>
#endif

#include <algorithm>
#include <array>
#include <bit>
#include <csignal>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

// What readInput leaves in the count where it has none to give.
constexpr std::int32_t notOpened = -1;
constexpr std::int32_t tooMany = -2;  // more values than a 32-bit count holds

// The report's fixed texts, in the order it holds them, each around the figure
// it names. They stand here alone, so that what is written is what
// reportLength counts and reserves.
constexpr std::string_view valuesReadHeading = "The values read are:\n";
constexpr std::string_view beforeAverage = "\n\n\nAverage of values is ";
constexpr std::string_view afterAverage = "\n\n\n";
constexpr std::string_view sortedHeading = "The sorted result is:\n";
constexpr std::string_view beforeMedian = "\n\n\nThe median of the values is: ";
constexpr std::string_view afterMedian = "\n";
constexpr std::string_view beforeMode = "\n\nThe mode of the values is ";
constexpr std::string_view beforeOccurrences = " which occurs ";
constexpr std::string_view afterOccurrences = " times";
constexpr std::string_view beforeCount = "\n\n Total of ";
constexpr std::string_view afterCount = " items in the array and vector";
constexpr std::string_view closingLine = "\n\n\nProgram Over";
constexpr std::string_view reportTexts[] = {
    valuesReadHeading, beforeAverage, afterAverage, sortedHeading,
    beforeMedian,      afterMedian,   beforeMode,   beforeOccurrences,
    afterOccurrences,  beforeCount,   afterCount,   closingLine,
};

bool readIntoMemory(std::vector<std::int32_t>& values, std::int32_t& count, std::int64_t& total,
                    std::unique_ptr<std::int32_t[]>& sorted);
const char* readingFailure(bool fitted, std::int32_t count);
void giveBack(std::vector<std::int32_t>& values, std::unique_ptr<std::int32_t[]>& sorted);
std::int64_t readInput(std::vector<std::int32_t>& values, std::int32_t& count);
bool reserveForFile(const char* name, std::vector<std::int32_t>& values);
bool roomToSpare(const std::vector<std::int32_t>& values);
std::unique_ptr<std::int32_t[]> makeSortedArray(std::int32_t count);
void askForLargePages(void* start, std::size_t bytes);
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
void copy(const std::vector<std::int32_t>& values, std::int32_t* array, std::int32_t& smallest,
          std::int32_t& largest);
void deal(const std::vector<std::int32_t>& values, std::int32_t* array, std::int32_t smallest,
          int shift);
int dealtShift(std::size_t count, std::int32_t smallest, std::int32_t largest);
void sort(std::int32_t* array, std::int32_t count, std::int32_t smallest, std::int32_t largest,
          std::int32_t& mode, std::int32_t& occurrences);
void sortDealt(std::int32_t* first, std::int32_t* last, std::uint32_t lowest, int shift,
               std::int32_t& mode, std::int32_t& occurrences);
void sortRange(std::int32_t* first, std::int32_t* last, std::int32_t& mode,
               std::int32_t& occurrences);
void sortRange(std::int32_t* first, std::int32_t* last, std::int32_t smallest, std::int32_t largest,
               std::int32_t& mode, std::int32_t& occurrences);
void sortInBuckets(std::int32_t* first, std::int32_t* last, std::uint32_t lowest, int bits,
                   std::int32_t& mode, std::int32_t& occurrences);
void sortEachBucket(std::int32_t* first, const std::uint32_t* sizes, int width, std::int32_t& mode,
                    std::int32_t& occurrences);
bool mostlyOneValue(const std::int32_t* first, std::uint32_t count, std::int32_t& common);
void sortAroundValue(std::int32_t* first, std::int32_t* last, std::int32_t common,
                     std::int32_t& mode, std::int32_t& occurrences);
void keepLongerRun(std::int32_t& mode, std::int32_t& occurrences, std::int32_t runValue,
                   std::int32_t runLength);
void calculateMode(const std::int32_t* array, std::int32_t count, std::int32_t& mode,
                   std::int32_t& occurrences);
char* writeDecimal(char* out, std::int32_t value);
char* writeDecimalOfMixedLength(char* out, std::int32_t value);
char* writeSign(char* out, std::int32_t value, std::uint32_t& magnitude);
int significantDigits(std::uint32_t group);
char* writeLastDigits(char* out, std::uint32_t group, int length);
void writeNumberBlock(const std::int32_t* numbers, std::size_t size, bool inOrderCloseTogether,
                      std::ofstream& report);
bool lengthsMixed(const std::int32_t* numbers, std::size_t size);
bool closeTogether(const std::int32_t* sorted, std::int32_t count);
void writeToFile(const std::vector<std::int32_t>& values, std::ofstream& report);
void writeToFile(const std::int32_t* array, std::int32_t count, std::ofstream& report);
std::int32_t median(const std::int32_t* array, std::int32_t count);
std::int64_t reportLength(const std::int32_t* sorted, std::int32_t count, std::int32_t average,
                          std::int32_t mode, std::int32_t occurrences);
std::int64_t decimalLength(const std::int32_t* sorted, std::int32_t count);
int lowestFreeDescriptor();
int writingDescriptor(int fd);
void reserveRoomForReport(int fd, std::int64_t bytes);
bool closeReport(std::ofstream& report, int fd);
int copyOfDescriptor(int fd);
void emptyFile(int fd);
int endWithMessage(const char* message);
void openMissingStandardDescriptors();
void holdFreeStandardNumbers(int (&held)[4], int& heldCount);
void closeDescriptors(const int (&held)[4], int heldCount);
void failWritesInsteadOfSignals();
int answerArguments(int argc, char* argv[]);
const char* manualPage();
void endLineAtEndOfInput();

int main(int argc, char* argv[])
{
    if (argc > 1)
        return answerArguments(argc, argv);

    openMissingStandardDescriptors();
    failWritesInsteadOfSignals();

    std::vector<std::int32_t> values;
    std::int32_t count = notOpened;
    std::int32_t average = 0;
    std::int32_t mode = 0;
    std::int32_t occurrences = 0;

    // The report never takes a standard number that even the null device
    // could not fill: the console's text would land in it. Those numbers are
    // held while it is opened, and left closed after.
    int held[4];
    int heldCount = 0;
    holdFreeStandardNumbers(held, heldCount);
    // The report's blocks are reserved, and the report emptied when it cannot
    // be written whole, through the descriptor the stream writes through:
    // opened again by name, output.txt might be refused (created with no
    // permissions, under a umask of 0777) or be another file by then.
    const int freeDescriptor = lowestFreeDescriptor();
    // Binary, so that its lines end in a bare newline on every system.
    std::ofstream report("output.txt", std::ios::out | std::ios::trunc | std::ios::binary);
    closeDescriptors(held, heldCount);
    if (!report)
        return endWithMessage("Cannot open output.txt.  Program ending\n\n");
    const int reportFile = writingDescriptor(freeDescriptor);

    std::int64_t total = 0;
    std::unique_ptr<std::int32_t[]> sorted;
    const bool fitted = readIntoMemory(values, count, total, sorted);
    const char* failure = readingFailure(fitted, count);
    if (failure) {
        report.close();  // empty, and not held open through the pause
        return endWithMessage(failure);
    }

    // The quotient of a sum of 32-bit values by their count always fits in 32 bits.
    average = static_cast<std::int32_t>(total / count);

    std::int32_t smallest = 0;
    std::int32_t largest = 0;
    copy(values, sorted.get(), smallest, largest);
    sort(sorted.get(), count, smallest, largest, mode, occurrences);

    reserveRoomForReport(reportFile, reportLength(sorted.get(), count, average, mode, occurrences));
    writeToFile(values, report);
    report << beforeAverage << average << afterAverage;
    writeToFile(sorted.get(), count, report);
    report << beforeMode << mode << beforeOccurrences << occurrences << afterOccurrences;
    report << beforeCount << count << afterCount;
    report << closingLine;
    if (!closeReport(report, reportFile)) {
        giveBack(values, sorted);  // not held through the pause
        return endWithMessage("Cannot write output.txt.  Program ending\n\n");
    }
    return 0;
}

// No argument is taken, and none passes unseen: --version alone gives the
// version, anything else this usage text. No file is touched and nothing read.
int answerArguments(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        std::cout << "numrep (consolesuite) " CONSOLESUITE_VERSION "\nLicense MIT.\n";
    else
        std::cout << "Usage: numrep\n"
                     "Reads the whole numbers in numrepin.txt and writes a report of them,\n"
                     "with their average, median, mode and count, to output.txt.\n"
                     "Files: reads numrepin.txt and writes output.txt, in the current folder.\n"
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

// Reads the data file into `values` and makes the sorted array beside them,
// as readInput leaves `count` and `total`; false where they do not fit in
// memory, with all that they took given back.
bool readIntoMemory(std::vector<std::int32_t>& values, std::int32_t& count, std::int64_t& total,
                    std::unique_ptr<std::int32_t[]>& sorted)
{
    try {
        const bool reserved = reserveForFile("numrepin.txt", values);
        total = readInput(values, count);
        if (count > 0)
            sorted = makeSortedArray(count);
        if (count > 0 && !sorted && reserved && roomToSpare(values)) {
            // The list's room for as many numbers as the file could hold left
            // none for the array. The values are read again into a list that
            // grows as it reads, as they would have been with no room reserved.
            std::vector<std::int32_t>().swap(values);
            count = notOpened;
            total = readInput(values, count);
            if (count > 0)
                sorted = makeSortedArray(count);
        }
        if (count != tooMany && (count <= 0 || sorted))
            return true;
    } catch (const std::bad_alloc&) {
    }
    giveBack(values, sorted);
    return false;
}

// What main says where the reading gives it nothing to report; null where it does.
const char* readingFailure(bool fitted, std::int32_t count)
{
    if (!fitted)
        return "Not enough memory to read numrepin.txt.  Program ending\n\n";
    if (count == notOpened)
        return "Cannot open numrepin.txt.  Program ending\n\n";
    if (count == 0)
        return "No numbers could be read from numrepin.txt.  Program ending\n\n";
    return nullptr;
}

// Gives the memory of the values and of the sorted array back at once.
void giveBack(std::vector<std::int32_t>& values, std::unique_ptr<std::int32_t[]>& sorted)
{
    std::vector<std::int32_t>().swap(values);
    sorted.reset();
}

// The values of numrepin.txt into `values`, their number into `count`, and
// their sum returned. `count` stays notOpened where the file cannot be
// opened, and is tooMany where it holds more values than a count can.
std::int64_t readInput(std::vector<std::int32_t>& values, std::int32_t& count)
{
    std::int64_t total = 0;
    bool opened =
        readNumbers("numrepin.txt", [&](const std::int32_t* first, const std::int32_t* last) {
            total = std::accumulate(first, last, total);
            values.insert(values.end(), first, last);
        });
    if (!opened)
        return 0;
    count = values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())
                ? tooMany
                : static_cast<std::int32_t>(values.size());
    return total;
}

// A file of n bytes holds at most n / 2 + 1 numbers. Reserving room for them
// spares the list its growing, and the pages it never fills cost no memory.
// Where even the reservation does not fit, the list grows as it is read.
// True if the room was reserved.
bool reserveForFile(const char* name, std::vector<std::int32_t>& values)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(name, error);
    if (error)
        return false;
    try {
        values.reserve(std::min<std::uintmax_t>(size / 2 + 1, values.max_size()));
        askForLargePages(values.data(), sizeof(std::int32_t) * values.capacity());
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

// True if the list holds room for more than one value beyond its values. A
// list that grows as it reads ends with room for at least its values, and
// held more on the way: where every value took two bytes of the file, the
// room reserved was as tight as that, and reading the values again into such
// a list could not leave more room for the array.
bool roomToSpare(const std::vector<std::int32_t>& values)
{
    return values.capacity() - values.size() > 1;
}

// The sorted array of `count` values, or none where it does not fit.
std::unique_ptr<std::int32_t[]> makeSortedArray(std::int32_t count)
{
    // Left uninitialised, as copy() fills it (make_unique_for_overwrite would
    // say so, but libc++ 14 lacks it).
    const auto size = static_cast<std::size_t>(count);
    std::unique_ptr<std::int32_t[]> array(new (std::nothrow) std::int32_t[size]);
    if (array)
        askForLargePages(array.get(), sizeof(std::int32_t) * size);
    return array;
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

// Above this many values, 64 MiB of them, the array is many times the size
// of the caches, and a split in place waits on memory for nearly every value
// it sends home (at 10^8 random values it took 4.2 ns a value, against 1.3 at
// 10^7). The values are then dealt into the array by the top `dealtWidth`
// bits of their keys, from the list they were read into, which writes each
// bucket's values in a row; the buckets, a few times the size of the caches,
// are sorted as ranges of their own. Dealing to 16 places at once took 0.7
// to 0.8 ns a value on every shape and count measured; to 64 or more, up to
// three times that on some counts.
constexpr std::size_t dealtAbove = std::size_t{1} << 24;
constexpr int dealtWidth = 4;

// Copies the values into `array`, finding their smallest and largest on the
// way: the first pass of the sort, which reads them all anyway, is folded
// into the copy. Above dealtAbove values, unless they stand in order either
// way (which sort takes as they are), it then deals them into the array. (The
// order is not tallied in the copy itself: that made every run of 10^7
// values about 4 % slower.)
void copy(const std::vector<std::int32_t>& values, std::int32_t* array, std::int32_t& smallest,
          std::int32_t& largest)
{
    // In locals, which the writes to the array cannot change.
    std::int32_t least = values[0];
    std::int32_t most = values[0];
    for (std::size_t i = 0; i < values.size(); ++i) {
        const std::int32_t value = values[i];
        array[i] = value;
        least = std::min(least, value);
        most = std::max(most, value);
    }
    smallest = least;
    largest = most;
    if (const int shift = dealtShift(values.size(), least, most);
        shift >= 0 && !std::is_sorted(values.begin(), values.end()) &&
        !std::is_sorted(values.begin(), values.end(), std::greater<>()))
        deal(values, array, least, shift);
}

// The bits of `value` as unsigned with the sign bit flipped, so that keys
// compare as the numbers do.
std::uint32_t sortKey(std::int32_t value)
{
    return static_cast<std::uint32_t>(value) ^ 0x80000000u;
}

void insertionSort(std::int32_t* first, std::int32_t* last)
{
    if (last - first < 2)
        return;
    // The smallest value first, so that no insertion runs past the front.
    std::iter_swap(first, std::min_element(first, last));
    for (std::int32_t* i = first + 2; i < last; ++i) {
        std::int32_t value = *i;
        std::int32_t* hole = i;
        for (; hole[-1] > value; --hole)
            *hole = hole[-1];
        *hole = value;
    }
}

constexpr int widestDigit = 12;                  // most bits dealt in one pass
constexpr int widestSplit = 9;                   // most bits split by in place
constexpr std::uint32_t scratchSize = 1u << 16;  // values, 256 KiB

// The widest digit worth a pass over `count` values: one with fewer counters
// than there are values.
int digitWidthFor(std::uint32_t count)
{
    return std::min(static_cast<int>(std::bit_width(count)) - 1, widestDigit);
}

// Deals `count` values from `from` into `to` by the digit under `digitMask`
// at `shift` of their key above `lowest`, keeping the order of equal digits,
// given how many values have each digit in `offsets`, which then hold where
// each digit's values end.
void dealByDigit(const std::int32_t* from, std::uint32_t count, std::int32_t* to,
                 std::uint32_t lowest, int shift, std::uint32_t digitMask, std::uint32_t* offsets)
{
    std::uint32_t total = 0;
    for (std::uint32_t digit = 0; digit <= digitMask; ++digit) {
        const std::uint32_t size = offsets[digit];
        offsets[digit] = total;
        total += size;
    }
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::int32_t value = from[i];
        to[offsets[((sortKey(value) - lowest) >> shift) & digitMask]++] = value;
    }
}

// Least-significant-digit radix sort of `count` values, at most scratchSize,
// by the lowest `bits` bits of their keys above `lowest`, dealing them back
// and forth between `values` and a fixed scratch area. The digits of all
// passes are counted in one pass over the values first: on two passes, the
// most common, that saves a quarter of the reading.
void sortThroughScratch(std::int32_t* values, std::uint32_t count, std::uint32_t lowest, int bits)
{
    static std::int32_t scratch[scratchSize];
    static std::uint32_t offsets[4][1 << widestDigit];  // static: see sortRange
    const int widest = digitWidthFor(count);
    const int passes = (bits + widest - 1) / widest;
    const int width = (bits + passes - 1) / passes;
    const std::uint32_t digitMask = (1u << width) - 1;
    for (int pass = 0; pass < passes; ++pass)
        std::fill_n(offsets[pass], digitMask + 1, 0u);
    for (std::uint32_t i = 0; i < count; ++i) {
        const std::uint32_t key = sortKey(values[i]) - lowest;
        for (int pass = 0; pass < passes; ++pass)
            ++offsets[pass][(key >> (pass * width)) & digitMask];
    }
    std::int32_t* source = values;
    std::int32_t* target = scratch;
    for (int pass = 0; pass < passes; ++pass) {
        dealByDigit(source, count, target, lowest, pass * width, digitMask, offsets[pass]);
        std::swap(source, target);
    }
    if (source != values)
        std::copy(source, source + count, values);
}

// Sorts values whose keys above `lowest` have at most `bits` bits, no more
// than widestDigit, by counting each key and writing the values out again.
void countingSort(std::int32_t* first, const std::int32_t* last, std::uint32_t lowest, int bits)
{
    static std::uint32_t counts[1 << widestDigit];  // static: see sortRange
    std::fill_n(counts, 1u << bits, 0u);
    for (const std::int32_t* p = first; p < last; ++p)
        ++counts[sortKey(*p) - lowest];
    for (std::uint32_t key = 0; key < (1u << bits); ++key)
        first = std::fill_n(first, counts[key],
                            static_cast<std::int32_t>((key + lowest) ^ 0x80000000u));
}

// How many of [first, last) have each digit under `digitMask` at `shift` of
// their keys above `lowest`, into `sizes`.
void countDigits(const std::int32_t* first, const std::int32_t* last, std::uint32_t lowest,
                 int shift, std::uint32_t digitMask, std::uint32_t* sizes)
{
    auto digitOf = [=](std::int32_t value) {
        return ((sortKey(value) - lowest) >> shift) & digitMask;
    };
    // Four tallies, so that a run of one digit does not wait on one counter.
    // The table is static: see sortRange.
    static std::uint32_t tallies[4][1 << widestSplit];
    for (auto& tally : tallies)
        std::fill_n(tally, digitMask + 1, 0u);
    const std::int32_t* p = first;
    for (; last - p >= 4; p += 4)
        for (int i = 0; i < 4; ++i)
            ++tallies[i][digitOf(p[i])];
    for (; p < last; ++p)
        ++tallies[0][digitOf(*p)];
    for (std::uint32_t digit = 0; digit <= digitMask; ++digit)
        sizes[digit] =
            tallies[0][digit] + tallies[1][digit] + tallies[2][digit] + tallies[3][digit];
}

// Splits [first, last) in place into buckets by the digit of `width` bits (at
// most widestSplit) at `shift` of the keys above `lowest`, and leaves the bucket sizes.
// Rather than follow each value's cycle of swaps, it sweeps the unfinished
// buckets, each step sending one value home: the steps do not wait on one
// another, which on large ranges takes about half the time.
void splitByDigit(std::int32_t* first, const std::int32_t* last, std::uint32_t lowest, int shift,
                  int width, std::uint32_t* sizes)
{
    const std::uint32_t digitMask = (1u << width) - 1;
    auto digitOf = [=](std::int32_t value) {
        return ((sortKey(value) - lowest) >> shift) & digitMask;
    };
    countDigits(first, last, lowest, shift, digitMask, sizes);

    // These tables are static: see sortRange.
    static std::int32_t* next[1 << widestSplit];
    static std::int32_t* end[1 << widestSplit];
    static std::uint32_t unfinished[1 << widestSplit];
    std::uint32_t left = 0;
    std::int32_t* start = first;
    for (std::uint32_t digit = 0; digit <= digitMask; ++digit) {
        next[digit] = start;
        start += sizes[digit];
        end[digit] = start;
        if (sizes[digit] != 0)
            unfinished[left++] = digit;
    }
    while (left > 1) {
        std::uint32_t kept = 0;
        for (std::uint32_t i = 0; i < left; ++i) {
            const std::uint32_t digit = unfinished[i];
            std::int32_t* const stop = end[digit];
            for (std::int32_t* q = next[digit]; q < stop; ++q) {
                const std::int32_t value = *q;
                std::int32_t* home = next[digitOf(value)]++;
                *q = *home;
                *home = value;
            }
            if (next[digit] < stop)
                unfinished[kept++] = digit;
        }
        left = kept;
    }
}

// Sorts [first, last), which is not empty, by the keys above the smallest
// one, so that a narrow range of values has short keys and equal values have
// none: a few values by insertion, keys of a few bits by counting, values
// that fit the scratch area by up to four passes through it, more where most
// of them are one value by gathering the others on either side of it, and
// the rest by splitting them in place by their top digit and sorting each
// bucket in turn.
// It finds the mode of the range as calculateMode does, in each part that is
// sorted whole right after its sorting, while the part is in the cache, which
// spares a pass of its own over the sorted array. The tables of the steps are
// static, since the steps may be inlined here, and every level of the
// recursion would then hold them all on a stack that may be small.
void sortRange(std::int32_t* first, std::int32_t* last, std::int32_t& mode,
               std::int32_t& occurrences)
{
    if (last - first <= 64) {
        insertionSort(first, last);
        calculateMode(first, static_cast<std::int32_t>(last - first), mode, occurrences);
        return;
    }
    std::int32_t smallest = *first;
    std::int32_t largest = *first;
    // From the second value, which lets the compiler take four at a time.
    for (const std::int32_t* p = first + 1; p < last; ++p) {
        smallest = std::min(smallest, *p);
        largest = std::max(largest, *p);
    }
    sortRange(first, last, smallest, largest, mode, occurrences);
}

// The same, given the smallest and largest value of the range.
void sortRange(std::int32_t* first, std::int32_t* last, std::int32_t smallest, std::int32_t largest,
               std::int32_t& mode, std::int32_t& occurrences)
{
    const auto count = static_cast<std::uint32_t>(last - first);
    const std::uint32_t lowest = sortKey(smallest);
    const auto bits = static_cast<int>(std::bit_width(sortKey(largest) - lowest));
    if (bits == 0) {
        mode = smallest;  // all of them
        occurrences = static_cast<std::int32_t>(count);
        return;
    }
    if (count <= 64) {
        insertionSort(first, last);
    } else if (bits <= digitWidthFor(count)) {
        countingSort(first, last, lowest, bits);
    } else if (count <= scratchSize && bits <= 4 * digitWidthFor(count)) {
        sortThroughScratch(first, count, lowest, bits);
    } else if (std::int32_t common = 0;
               count > scratchSize && mostlyOneValue(first, count, common)) {
        sortAroundValue(first, last, common, mode, occurrences);
        return;
    } else {
        sortInBuckets(first, last, lowest, bits, mode, occurrences);
        return;
    }
    calculateMode(first, static_cast<std::int32_t>(count), mode, occurrences);
}

// Splits [first, last), of keys of `bits` bits above `lowest`, in place by
// its top digit, then sorts each bucket in turn and finds the mode.
void sortInBuckets(std::int32_t* first, std::int32_t* last, std::uint32_t lowest, int bits,
                   std::int32_t& mode, std::int32_t& occurrences)
{
    const auto count = static_cast<std::uint32_t>(last - first);
    // Split by at most 9 bits: the 512 places written to at once are about as
    // many as the caches and the address translation buffer hold (on 10
    // million values 9 bits take about a tenth less time than 8, and 10 more). A
    // range larger than the scratch area goes into buckets of a quarter to a
    // half of it, where the digit allows; a small one with long keys into
    // buckets of two to four values.
    const int wanted = static_cast<int>(std::bit_width(count)) - (count > scratchSize ? 15 : 2);
    const int width = std::min(bits, std::clamp(wanted, 1, widestSplit));
    // Keys this long are longer than the digit (shorter ones were counted or
    // dealt through the scratch area), so that every bucket is sorted in turn.
    const int shift = bits - width;
    std::uint32_t sizes[1 << widestSplit];
    splitByDigit(first, last, lowest, shift, width, sizes);
    sortEachBucket(first, sizes, width, mode, occurrences);
}

// Sorts each of the 2^`width` buckets of `sizes` that stand in turn from
// `first`, and finds the mode. Equal values share a bucket, and the buckets
// stand in ascending order: the mode is that of the first bucket whose mode
// occurs most often.
void sortEachBucket(std::int32_t* first, const std::uint32_t* sizes, int width, std::int32_t& mode,
                    std::int32_t& occurrences)
{
    occurrences = 0;
    for (std::uint32_t digit = 0; digit < (1u << width); ++digit) {
        std::int32_t* const end = first + sizes[digit];
        std::int32_t bucketMode = 0;
        std::int32_t bucketOccurrences = 0;
        if (first != end)
            sortRange(first, end, bucketMode, bucketOccurrences);
        keepLongerRun(mode, occurrences, bucketMode, bucketOccurrences);
        first = end;
    }
}

// True if most of `count` values, more than the scratch area holds, are one
// value, left in `common`: then a split by the top digit would leave nearly
// all of them in one bucket, level after level, where the values around them
// reach far. Sixteen values spread over the range tell: at least thirteen
// of them equal to the one in the middle. (Where two values share a range
// half and half, a split parts them at once.)
bool mostlyOneValue(const std::int32_t* first, std::uint32_t count, std::int32_t& common)
{
    common = first[count / 2];
    int same = 0;
    for (std::size_t i = 0; i < 16; ++i)
        same += first[i * (count / 16)] == common;
    return same > 12;
}

// Sorts [first, last), most of which is `common`, by gathering the values
// below it at the front and those above it at the back in one pass, and
// sorting those two parts; the mode is the first of the three runs.
void sortAroundValue(std::int32_t* first, std::int32_t* last, std::int32_t common,
                     std::int32_t& mode, std::int32_t& occurrences)
{
    std::int32_t* below = first;  // [first, below) are less than common
    std::int32_t* above = last;   // [above, last) are greater
    for (std::int32_t* p = first; p < above;) {
        if (*p < common)
            std::iter_swap(below++, p++);
        else if (*p > common)
            std::iter_swap(p, --above);
        else
            ++p;
    }
    occurrences = 0;
    std::int32_t partMode = 0;
    std::int32_t partOccurrences = 0;
    if (first != below) {
        sortRange(first, below, partMode, partOccurrences);
        keepLongerRun(mode, occurrences, partMode, partOccurrences);
    }
    keepLongerRun(mode, occurrences, common, static_cast<std::int32_t>(above - below));
    if (above != last) {
        sortRange(above, last, partMode, partOccurrences);
        keepLongerRun(mode, occurrences, partMode, partOccurrences);
    }
}

// Takes a run of the sorted values as the mode where it is longer than the
// longest before it; of runs of equal length the first one found stays.
void keepLongerRun(std::int32_t& mode, std::int32_t& occurrences, std::int32_t runValue,
                   std::int32_t runLength)
{
    if (occurrences < runLength) {
        occurrences = runLength;
        mode = runValue;
    }
}

// Deals the values into `array` by the digit at `shift` of their keys above
// that of `smallest`, each bucket in the order of the values.
void deal(const std::vector<std::int32_t>& values, std::int32_t* array, std::int32_t smallest,
          int shift)
{
    const auto count = static_cast<std::uint32_t>(values.size());
    const std::uint32_t digitMask = (1u << dealtWidth) - 1;
    std::uint32_t offsets[1 << dealtWidth];
    countDigits(values.data(), values.data() + count, sortKey(smallest), shift, digitMask, offsets);
    dealByDigit(values.data(), count, array, sortKey(smallest), shift, digitMask, offsets);
}

// The shift of the top digit of dealtWidth bits of the keys above the
// smallest one, by which copy deals `count` values from `smallest` to
// `largest`, or -1 where it copies them as they stand: where they are no
// more than dealtAbove, or their keys so short that the sort counts them.
int dealtShift(std::size_t count, std::int32_t smallest, std::int32_t largest)
{
    const auto bits = static_cast<int>(std::bit_width(sortKey(largest) - sortKey(smallest)));
    return count > dealtAbove && bits > widestDigit ? bits - dealtWidth : -1;
}

// Sorts ascending in place, given the smallest and largest value, which copy
// found, and finds the mode and how often it occurs, as calculateMode does;
// on 10 million random numbers it takes about an eighth of the time of
// std::sort. Values already in order, or in reverse order, as data files
// often are, take one pass before the mode's; in any other order the first
// values out of order end the check at once. Values that copy dealt by
// their top digit are sorted bucket by bucket.
void sort(std::int32_t* array, std::int32_t count, std::int32_t smallest, std::int32_t largest,
          std::int32_t& mode, std::int32_t& occurrences)
{
    std::int32_t* const last = array + count;
    if (std::is_sorted(array, last)) {
        calculateMode(array, count, mode, occurrences);
        return;
    }
    if (std::is_sorted(array, last, std::greater<>())) {
        std::reverse(array, last);
        calculateMode(array, count, mode, occurrences);
        return;
    }
    if (const int shift = dealtShift(static_cast<std::size_t>(count), smallest, largest);
        shift >= 0) {
        sortDealt(array, last, sortKey(smallest), shift, mode, occurrences);
        return;
    }
    sortRange(array, last, smallest, largest, mode, occurrences);
}

// Sorts [first, last), which copy dealt by the digit at `shift` of the keys
// above `lowest`, and finds the mode: the buckets stand in ascending order,
// and where each ends is found by halving.
void sortDealt(std::int32_t* first, std::int32_t* last, std::uint32_t lowest, int shift,
               std::int32_t& mode, std::int32_t& occurrences)
{
    std::uint32_t sizes[1 << dealtWidth];
    std::int32_t* start = first;
    for (std::uint32_t digit = 0; digit < (1u << dealtWidth); ++digit) {
        std::int32_t* const end = std::partition_point(start, last, [=](std::int32_t value) {
            return (sortKey(value) - lowest) >> shift <= digit;
        });
        sizes[digit] = static_cast<std::uint32_t>(end - start);
        start = end;
    }
    sortEachBucket(first, sizes, dealtWidth, mode, occurrences);
}

// The value of the longest run of equal values in the sorted array, and its
// length; of runs of equal length the first, that is the smallest value,
// wins. A run longer than the longest before it ends wherever a value equals
// the one `occurrences` places back: each value is compared once, with no
// count of the run it is in.
void calculateMode(const std::int32_t* array, std::int32_t count, std::int32_t& mode,
                   std::int32_t& occurrences)
{
    mode = array[0];
    occurrences = 1;
    for (std::int32_t i = 1; i < count; ++i)
        if (array[i] == array[i - occurrences]) {
            mode = array[i];
            ++occurrences;
        }
}

// The four digits of each number from 0000 to 9999, in turn: 40,000 bytes,
// which the caches keep close while a block is written.
constexpr std::array<char, 40000> fourDigits = [] {
    std::array<char, 40000> digits{};
    for (std::size_t group = 0; group < 10000; ++group)
        for (std::size_t place = 4, rest = group; place-- > 0; rest /= 10)
            digits[4 * group + place] = static_cast<char>('0' + rest % 10);
    return digits;
}();

// Writes `value` in decimal at `out` and returns the end; `out` needs 12
// bytes of room, of which the bytes after the digits are scratch that the
// next write covers. The magnitude is cut into groups of four digits, by two
// divisions by 10000 that the compiler makes multiplications, and the
// characters of each group are copied from the table, four bytes at a time,
// so that they are the same on every processor. The branches are whether
// the value has more than eight digits, and below that whether it has one
// or two, as in a file of marks, which is then one copy: most numbers of a
// file answer them alike (where they do not, writeDecimalOfMixedLength
// serves). Otherwise the first group loses its leading zeros, and the second
// keeps its own only after a first group. Hand-written because on random
// numbers it takes about a third of the time of std::to_chars (3.6 against
// 9.9 ns a number on the bench machine).
char* writeDecimal(char* out, std::int32_t value)
{
    std::uint32_t n = 0;
    out = writeSign(out, value, n);
    const std::uint32_t upper = n / 10000;
    const std::uint32_t lower = n % 10000;
    if (n >= 100000000) {
        const std::uint32_t head = upper / 10000;  // 1 to 21
        out = writeLastDigits(out, head, 1 + (head >= 10));
        out = writeLastDigits(out, upper % 10000, 4);
        return writeLastDigits(out, lower, 4);
    }
    if (n < 100)
        return writeLastDigits(out, n, 1 + (n >= 10));
    out = writeLastDigits(out, upper, significantDigits(upper));
    return writeLastDigits(out, lower, upper != 0 ? 4 : significantDigits(lower));
}

// Writes `value` as writeDecimal does, but with no branch on its length, for
// numbers of mixed lengths, of which a fifth to four fifths have more than
// eight digits: writeDecimal's branch would then be guessed wrong for many,
// which costs more than working out the lengths of all three groups, each
// from all the digits down to its end, at most four. A group of no digits
// is 0, and its copy is covered by the next.
char* writeDecimalOfMixedLength(char* out, std::int32_t value)
{
    std::uint32_t n = 0;
    out = writeSign(out, value, n);
    const std::uint32_t upper = n / 10000;
    out = writeLastDigits(out, upper / 10000, (n >= 100000000) + (n >= 1000000000));
    out = writeLastDigits(out, upper % 10000, significantDigits(upper));
    return writeLastDigits(out, n % 10000, std::max(significantDigits(n), 1));
}

// Writes the sign of a negative `value` at `out`, and returns where its
// digits go, with its magnitude in `magnitude`.
char* writeSign(char* out, std::int32_t value, std::uint32_t& magnitude)
{
    magnitude = static_cast<std::uint32_t>(value);
    magnitude = value < 0 ? 0u - magnitude : magnitude;
    *out = '-';
    return out + (value < 0);
}

// How many digits of `group` are left without its leading zeros, at most
// four: none for 0.
int significantDigits(std::uint32_t group)
{
    return (group >= 1) + (group >= 10) + (group >= 100) + (group >= 1000);
}

// Writes the last `length` of the four digits of `group`, below 10000, and
// returns the end. Four bytes are copied all the same: a group whose digits
// are fewer takes the first bytes of the next group in the table after them,
// as scratch, and the table has a next group for every such one.
char* writeLastDigits(char* out, std::uint32_t group, int length)
{
    const std::size_t skipped = 4 - static_cast<std::size_t>(length);
    std::memcpy(out, fourDigits.data() + 4 * std::size_t{group} + skipped, 4);
    return out + length;
}

// Each number followed by a blank, and a line end after every fifteenth.
// Numbers `inOrderCloseTogether`, as the sorted ones of a large file are,
// mostly share all their digits but the last four with the number before
// them: those are copied from it, and only the last four are worked out,
// from the value less the first digits' multiple of 10000, with no
// division; that takes about two thirds of the time of writeDecimal. Other
// numbers whose lengths are mixed are written by writeDecimalOfMixedLength.
void writeNumberBlock(const std::int32_t* numbers, std::size_t size, bool inOrderCloseTogether,
                      std::ofstream& report)
{
    // A mebibyte a write, since writes of 64 KiB take a tenth longer for a
    // large report, and each write ends where a mebibyte of the file does:
    // the system then keeps the report in pages of a mebibyte, and its part of
    // the writing takes a tenth less time than with writes across them. The
    // block is static, so that a small stack is enough, and has room for one
    // more line of fifteen past the mebibyte. In a file of no position, as a
    // pipe, the first write is taken to start at 0.
    constexpr std::ptrdiff_t mebibyte = 1 << 20;
    static char block[mebibyte + 256];
    char* out = block;
    const std::streamoff position = std::max<std::streamoff>(report.tellp(), 0);
    std::ptrdiff_t toMebibyteEnd = mebibyte - static_cast<std::ptrdiff_t>(position % mebibyte);
    auto writeAll = [&](auto write) {
        for (std::size_t i = 0; i < size;) {
            for (const std::size_t lineEnd = std::min(size, i + 15); i < lineEnd; ++i) {
                out = write(out, numbers[i]);
                *out++ = ' ';
            }
            if (i % 15 == 0)
                *out++ = '\n';
            if (out - block >= toMebibyteEnd) {
                report.write(block, toMebibyteEnd);
                out = std::copy(block + toMebibyteEnd, out, block);
                toMebibyteEnd = mebibyte;
            }
        }
    };

    // The digits of the number before but its last four (with its sign), as
    // value / 10000, their text, of at most seven bytes (-214748), that
    // value times 10000, and the largest value that shares them: in
    // ascending order, a value up to it has the same first digits.
    char headText[16] = {};
    std::ptrdiff_t headLength = 0;
    std::int32_t headTimes10000 = 0;
    std::int64_t lastOfHead = std::numeric_limits<std::int64_t>::min();
    auto writeAfterSameHead = [&](char* at, std::int32_t value) {
        if (value > lastOfHead) {
            const std::int32_t head = value / 10000;
            headTimes10000 = head * 10000;
            // The values of a head run away from zero from its multiple of 10000.
            lastOfHead = head < 0 ? headTimes10000 : std::int64_t{headTimes10000} + 9999;
            headLength = head == 0 ? 0 : writeDecimal(headText, head) - headText;
        }
        if (headLength == 0)
            return writeDecimal(at, value);  // no digits before the last four
        std::memcpy(at, headText, 8);
        at += headLength;
        return writeLastDigits(at, static_cast<std::uint32_t>(std::abs(value - headTimes10000)), 4);
    };
    if (inOrderCloseTogether)
        writeAll(writeAfterSameHead);
    else if (lengthsMixed(numbers, size))
        writeAll(writeDecimalOfMixedLength);
    else
        writeAll(writeDecimal);
    // cppcheck-suppress uninitvar ; with no numbers this writes no byte of the block
    report.write(block, out - block);
}

// True if between a fifth and four fifths of the numbers have more than
// eight digits, counted in a sample of 1024 spread over them all.
bool lengthsMixed(const std::int32_t* numbers, std::size_t size)
{
    constexpr std::uint64_t sample = 1024;
    std::uint64_t longer = 0;
    for (std::uint64_t i = 0; i < sample && size > 0; ++i) {
        const std::int32_t value = numbers[i * size / sample];
        longer += value >= 100000000 || value <= -100000000;
    }
    return longer > sample / 5 && longer < sample * 4 / 5;
}

// True if the `count` numbers of `sorted`, in ascending order, lie close
// enough together for writeNumberBlock to copy the first digits of most of
// them from the number before: 500 apart on average, so that about twenty
// numbers in turn share all digits but their last four.
bool closeTogether(const std::int32_t* sorted, std::int32_t count)
{
    return std::int64_t{sorted[count - 1]} - sorted[0] <= std::int64_t{500} * count;
}

void writeToFile(const std::vector<std::int32_t>& values, std::ofstream& report)
{
    report << valuesReadHeading;
    writeNumberBlock(values.data(), values.size(), false, report);
}

void writeToFile(const std::int32_t* array, std::int32_t count, std::ofstream& report)
{
    report << sortedHeading;
    writeNumberBlock(array, static_cast<std::size_t>(count), closeTogether(array, count), report);
    report << beforeMedian << median(array, count) << afterMedian << std::flush;
}

std::int32_t median(const std::int32_t* array, std::int32_t count)
{
    std::int32_t middle = (count - 1) / 2;
    if (count % 2 != 0)
        return array[middle];
    // The two middle values, added in 64 bits so that the sum cannot overflow.
    return static_cast<std::int32_t>((std::int64_t{array[middle]} + array[middle + 1]) / 2);
}

// The length in bytes of the report that main and writeToFile write, worked
// out before it is written: its fixed texts, all of reportTexts, its figures,
// and the two number blocks, which hold the same numbers, each with its
// blank, and a line end after every fifteenth.
std::int64_t reportLength(const std::int32_t* sorted, std::int32_t count, std::int32_t average,
                          std::int32_t mode, std::int32_t occurrences)
{
    std::int64_t length = std::accumulate(
        std::begin(reportTexts), std::end(reportTexts), std::int64_t{0},
        [](std::int64_t sum, std::string_view text) { return sum + std::ssize(text); });
    const std::int32_t figures[] = {average, median(sorted, count), mode, occurrences, count};
    for (std::int32_t figure : figures)
        length += decimalLength(&figure, 1);
    return length + 2 * (decimalLength(sorted, count) + count + count / 15);
}

// The bytes that the `count` numbers of `sorted`, in ascending order, take in
// decimal: a digit each, a sign for each negative one, and a digit more for
// each power of ten that a magnitude reaches. Each of these is counted by a
// binary search, so that a long array takes no pass over it.
std::int64_t decimalLength(const std::int32_t* sorted, std::int32_t count)
{
    const std::int32_t* const last = sorted + count;
    std::int64_t length = count + (std::lower_bound(sorted, last, 0) - sorted);
    for (std::int64_t power = 10; power <= 1000000000; power *= 10) {
        const auto magnitude = static_cast<std::int32_t>(power);
        length += (last - std::lower_bound(sorted, last, magnitude)) +
                  (std::upper_bound(sorted, last, -magnitude) - sorted);
    }
    return length;
}

// Closes the report through the stream; false if any of it could not be
// written, and the file is then emptied, so that what was written cannot pass
// for a whole report. `fd` is the stream's descriptor: a copy of it keeps the
// file at hand past the closing, which may be the first to fail.
bool closeReport(std::ofstream& report, int fd)
{
    const int kept = fd < 0 ? -1 : copyOfDescriptor(fd);
    report.close();
    const bool written = !report.fail();
    if (kept >= 0) {
        if (!written)
            emptyFile(kept);
        close(kept);
    }
    return written;
}

int endWithMessage(const char* message)
{
    std::cout << message << "Press Enter to end -->  " << std::flush;
    std::cin.get();
    endLineAtEndOfInput();
    return 0;
}

// ---- Platform: descriptors, the report's disk blocks, large pages, signals, man ----
// Every call the system alone gives stands below, POSIX's and Linux's, and
// Windows' in their place there (MinGW's C library, msvcrt). Linux-only calls
// are used where the build found them (HAVE_FALLOCATE, HAVE_MADV_HUGEPAGE),
// and have a plain fallback elsewhere.

// A report of 2 GiB or more is written through 64-bit file offsets, which
// 32-bit systems give with _FILE_OFFSET_BITS=64 (the build sets it).
static_assert(sizeof(off_t) >= 8, "off_t must hold 64 bits: build with -D_FILE_OFFSET_BITS=64");

#ifdef _WIN32
// Asked after a descriptor that is not open, the C library calls its
// invalid-parameter handler, which by default ends the program: this one
// lets the call fail instead.
void ignoreInvalidParameter(const wchar_t*, const wchar_t*, const wchar_t*, unsigned, uintptr_t) {}

bool isOpen(int fd)
{
    return _get_osfhandle(fd) >= 0;
}
#else
bool isOpen(int fd)
{
    return fcntl(fd, F_GETFD) != -1;
}
#endif

// The lowest descriptor number that is free: the one that the next file
// opened is given. Found by asking each number in turn, since none of them,
// not even 0, need be open (where /dev/null could not fill the standard ones).
int lowestFreeDescriptor()
{
    int fd = 0;
    while (isOpen(fd))
        ++fd;
    return fd;
}

// `fd` if it is open for writing, else -1. Given the lowest free number just
// before output.txt was opened, it is the report stream's own descriptor:
// nothing else opens a file in between. (Windows' descriptors do not tell
// how they were opened: there, being open is taken for it.)
int writingDescriptor(int fd)
{
#ifdef _WIN32
    return isOpen(fd) ? fd : -1;
#else
    const int flags = fcntl(fd, F_GETFL);
    return flags != -1 && (flags & O_ACCMODE) == O_WRONLY ? fd : -1;
#endif
}

// A second descriptor of the file of `fd`, not handed to programs this one
// starts; -1 where there is none.
int copyOfDescriptor(int fd)
{
#ifdef _WIN32
    return dup(fd);  // only the C library's spawn functions hand descriptors on
#else
    return fcntl(fd, F_DUPFD_CLOEXEC, 0);
#endif
}

// Reserves the report's disk blocks, `bytes` of them, before it is written. A
// file system that allocates blocks only as it writes them out, as ext4 does,
// would otherwise write the whole report out while closing it, since it was
// emptied by truncation, and that takes longer than all the rest of the
// writing; the next run's truncation would then wait for it too. The report's
// exact length is reserved, so that even a run killed halfway holds no more
// than its whole report would. Where nothing can be reserved (without
// Linux's fallocate, nothing is), the report is written all the same.
void reserveRoomForReport([[maybe_unused]] int fd, [[maybe_unused]] std::int64_t bytes)
{
#ifdef HAVE_FALLOCATE
    if (fd < 0)
        return;
    // Beyond the end of the file, so that the report keeps only the size of
    // what was written. A reservation that fails for want of room may keep
    // what it took, and the disk would stay full while the report is written:
    // that is given back at once.
    if (fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(bytes)) != 0)
        emptyFile(fd);
#endif
}

// Empties the file of `fd` and gives back all of its blocks, those reserved
// beyond its end too. Some file systems give those back only when the
// truncation shortens the file, so it is made one byte long first.
void emptyFile(int fd)
{
    // Where it cannot be, or cannot be emptied, there is nothing more to do.
    [[maybe_unused]] const int lengthened = ftruncate(fd, 1);
    [[maybe_unused]] const int emptied = ftruncate(fd, 0);
}

// Asks for pages of 2 MiB over the whole such pages inside the `bytes` from
// `start`, where the system gives them on request: the first touch of each
// then maps 2 MiB at once instead of 4 KiB, and ten million values take 20
// page faults instead of 10,000, which on a virtual machine cost more than
// filling the memory. Unfilled pages of the range still cost nothing, and a
// list filled halfway costs at most one large page more than before.
void askForLargePages([[maybe_unused]] void* start, [[maybe_unused]] std::size_t bytes)
{
#ifdef HAVE_MADV_HUGEPAGE
    constexpr std::size_t large = std::size_t{2} << 20;
    const std::size_t before = (large - reinterpret_cast<std::uintptr_t>(start) % large) % large;
    if (bytes >= before + large)
        madvise(static_cast<char*>(start) + before, (bytes - before) / large * large,
                MADV_HUGEPAGE);
#endif
}

// Over a file size limit, or where output.txt is a pipe whose reader has
// gone, the report's writes fail, and this is reported, instead of a signal
// killing the program halfway through the report. Windows has neither signal.
void failWritesInsteadOfSignals()
{
#ifdef SIGXFSZ
    std::signal(SIGXFSZ, SIG_IGN);
#endif
#ifdef SIGPIPE
    std::signal(SIGPIPE, SIG_IGN);
#endif
}

// Started with descriptor 0, 1 or 2 closed, the program would be handed it for
// output.txt and its console text would land in the report. Each one that is
// not open is opened on the null device first; open takes the lowest free
// number. Windows' own C library keeps the standard numbers taken even
// without a file behind them (wine's does not), and nothing opened can land
// there: the null device is then closed again.
void openMissingStandardDescriptors()
{
#ifdef _WIN32
    _set_invalid_parameter_handler(ignoreInvalidParameter);
    constexpr const char* nullDevice = "NUL";
#else
    constexpr const char* nullDevice = "/dev/null";
#endif
    for (int fd = 0; fd <= 2; ++fd)
        if (!isOpen(fd)) {
            const int null = open(nullDevice, fd == 0 ? O_RDONLY : O_WRONLY);
            if (null > fd)
                close(null);
        }
}

// Takes each of the standard numbers that is still free (where the null
// device could not be opened) with an end of a pipe, which needs no file,
// and leaves all the ends taken in `held`.
void holdFreeStandardNumbers(int (&held)[4], int& heldCount)
{
    // Two pipes take at most four numbers, the three standard ones among them.
    while (heldCount < 4 && lowestFreeDescriptor() <= 2) {
        int ends[2];
#ifdef _WIN32
        if (_pipe(ends, 256, _O_BINARY) != 0)
#else
        if (pipe(ends) != 0)
#endif
            return;
        held[heldCount++] = ends[0];
        held[heldCount++] = ends[1];
    }
}

void closeDescriptors(const int (&held)[4], int heldCount)
{
    for (int i = 0; i < heldCount; ++i)
        close(held[i]);
}

// The usage text names the manual page as man knows it, or on Windows, which
// has no man, the page as text beside the program.
const char* manualPage()
{
#ifdef _WIN32
    return "numrep.txt";
#else
    return "numrep(1)";
#endif
}
