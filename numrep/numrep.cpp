// numrep: reads the whole numbers in numrepin.txt and writes a report of them
// to output.txt: the values as read, their average, the values sorted, their
// median, their mode and how often it occurs, and how many there are.
#include <fcntl.h>

#include <algorithm>
#include <bit>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

std::int64_t readInput(std::vector<std::int32_t>& values, std::int32_t& count);
void reserveForFile(const char* name, std::vector<std::int32_t>& values);
template <typename Take>
bool readNumbers(const char* name, Take take);
unsigned digitValue(char c);
bool takeEightDigits(const char* p, std::int64_t& value);
void copy(const std::vector<std::int32_t>& values, std::int32_t* array);
void sort(std::int32_t* array, std::int32_t count);
void calculateMode(const std::int32_t* array, std::int32_t count, std::int32_t& mode,
                   std::int32_t& occurrences);
char* writeDecimal(char* out, std::int32_t value);
std::uint64_t digitBytes(std::uint32_t n);
void writeToFile(const std::vector<std::int32_t>& values, std::ofstream& report);
void writeToFile(const std::int32_t* array, std::int32_t count, std::ofstream& report);
int endWithMessage(const char* message);
void openMissingStandardDescriptors();

int main()
{
    openMissingStandardDescriptors();
    // Over the file size limit a write then fails, and is reported, instead of
    // killing the program halfway through the report.
    std::signal(SIGXFSZ, SIG_IGN);

    std::vector<std::int32_t> values;
    std::int32_t count = -1;  // readInput leaves it at -1 when it cannot open the data file
    std::int32_t average = 0;
    std::int32_t mode = 0;
    std::int32_t occurrences = 0;

    std::ofstream report("output.txt", std::ios::out | std::ios::trunc);
    if (!report)
        return endWithMessage("Cannot open output.txt.  Program ending\n\n");

    std::int64_t total = 0;
    std::unique_ptr<std::int32_t[]> sorted;
    try {
        total = readInput(values, count);
        if (count > 0)
            sorted = std::make_unique_for_overwrite<std::int32_t[]>(count);
    } catch (const std::bad_alloc&) {
        return endWithMessage("Not enough memory to read numrepin.txt.  Program ending\n\n");
    }
    if (count < 0)
        return endWithMessage("Cannot open numrepin.txt.  Program ending\n\n");
    if (count == 0)
        return endWithMessage("No numbers could be read from numrepin.txt.  Program ending\n\n");

    // The quotient of a sum of 32-bit values by their count always fits in 32 bits.
    average = static_cast<std::int32_t>(total / count);

    copy(values, sorted.get());
    sort(sorted.get(), count);
    calculateMode(sorted.get(), count, mode, occurrences);

    writeToFile(values, report);
    report << "\n\n\nAverage of values is " << average << "\n\n\n";
    writeToFile(sorted.get(), count, report);
    report << "\n\nThe mode of the values is " << mode << " which occurs " << occurrences
           << " times";
    report << "\n\n Total of " << count << " items in the array and vector";
    report << "\n\n\nProgram Over";
    report.close();
    if (!report) {
        // Opened again with truncation, so that what was written cannot pass
        // for a whole report.
        report.open("output.txt", std::ios::out | std::ios::trunc);
        return endWithMessage("Cannot write output.txt.  Program ending\n\n");
    }
    return 0;
}

std::int64_t readInput(std::vector<std::int32_t>& values, std::int32_t& count)
{
    reserveForFile("numrepin.txt", values);
    std::int64_t total = 0;
    bool opened = readNumbers("numrepin.txt", [&](std::int32_t value) {
        total += value;
        values.push_back(value);
    });
    if (!opened)
        return 0;
    // Beyond this many values the count would not fit; treat it like running out of memory.
    if (values.size() > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
        throw std::bad_alloc();
    count = static_cast<std::int32_t>(values.size());
    return total;
}

// A file of n bytes holds at most n / 2 + 1 numbers. Reserving room for them
// spares the list its growing, and the pages it never fills cost no memory.
// Where even the reservation does not fit, the list grows as it is read.
void reserveForFile(const char* name, std::vector<std::int32_t>& values)
{
    std::error_code error;
    std::uintmax_t size = std::filesystem::file_size(name, error);
    if (error)
        return;
    try {
        values.reserve(std::min<std::uintmax_t>(size / 2 + 1, values.max_size()));
    } catch (const std::bad_alloc&) {
    }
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

void copy(const std::vector<std::int32_t>& values, std::int32_t* array)
{
    for (std::size_t i = 0; i < values.size(); ++i)
        array[i] = values[i];
}

// The byte of `value` at `shift`, in an order where negative numbers come first.
unsigned sortKeyByte(std::int32_t value, int shift)
{
    return ((static_cast<std::uint32_t>(value) ^ 0x80000000u) >> shift) & 0xFFu;
}

void insertionSort(std::int32_t* first, const std::int32_t* last)
{
    for (std::int32_t* i = first + 1; i < last; ++i) {
        std::int32_t value = *i;
        std::int32_t* hole = i;
        for (; hole > first && hole[-1] > value; --hole)
            *hole = hole[-1];
        *hole = value;
    }
}

// In-place most-significant-byte-first radix sort (American flag sort):
// deal the range into 256 buckets by one byte by swapping, then sort each
// bucket by the next byte. Small buckets are finished by insertion.
void sortByByte(std::int32_t* first, std::int32_t* last, int shift)
{
    if (last - first < 64) {
        insertionSort(first, last);
        return;
    }
    std::size_t sizes[256] = {};
    for (const std::int32_t* p = first; p < last; ++p)
        ++sizes[sortKeyByte(*p, shift)];

    std::int32_t* next[256];
    std::int32_t* end[256];
    std::int32_t* start = first;
    for (int bucket = 0; bucket < 256; ++bucket) {
        next[bucket] = start;
        start += sizes[bucket];
        end[bucket] = start;
    }
    for (int bucket = 0; bucket < 256; ++bucket) {
        while (next[bucket] < end[bucket]) {
            std::int32_t value = *next[bucket];
            unsigned home = sortKeyByte(value, shift);
            while (home != static_cast<unsigned>(bucket)) {
                std::swap(value, *next[home]++);
                home = sortKeyByte(value, shift);
            }
            *next[bucket]++ = value;
        }
    }
    if (shift == 0)
        return;
    start = first;
    for (std::size_t size : sizes) {
        sortByByte(start, start + size, shift - 8);
        start += size;
    }
}

void sort(std::int32_t* array, std::int32_t count)
{
    sortByByte(array, array + count, 24);
}

// The value of the longest run of equal values, and its length; of runs of
// equal length the first, that is the smallest value, wins.
void calculateMode(const std::int32_t* array, std::int32_t count, std::int32_t& mode,
                   std::int32_t& occurrences)
{
    std::int32_t current = array[0];
    std::int32_t run = 0;
    mode = array[0];
    occurrences = 0;
    for (std::int32_t i = 0; i < count; ++i) {
        if (array[i] == current) {
            ++run;
            continue;
        }
        if (occurrences < run) {
            occurrences = run;
            mode = current;
        }
        current = array[i];
        run = 1;
    }
    if (occurrences < run) {
        occurrences = run;
        mode = current;
    }
}

// Writes `value` in decimal at `out` and returns the end; `out` needs 17
// bytes of room, of which the bytes after the digits are scratch that the
// next write covers. Hand-written because it takes about half the time of
// std::to_chars on random numbers (170 against 320 ms for 20 million on the
// bench machine): the digits are formed in a register and stored whole, with
// no branch on the sign or the length of all but the largest tenth of values.
char* writeDecimal(char* out, std::int32_t value)
{
    if constexpr (std::endian::native != std::endian::little)
        return std::to_chars(out, out + 16, value).ptr;  // digitBytes puts the first digit lowest
    std::uint32_t n = static_cast<std::uint32_t>(value);
    n = value < 0 ? 0u - n : n;
    *out = '-';
    out += value < 0;

    constexpr std::uint64_t zeros = 0x3030303030303030;
    std::uint32_t high = n / 100000000;
    std::uint64_t low = digitBytes(n % 100000000);
    if (high == 0) {
        // Leading zero digits are the lowest zero bytes; a 0 keeps its last digit.
        int leading = std::countr_zero(low | (std::uint64_t{1} << 56)) / 8;
        std::uint64_t text = (low + zeros) >> (8 * leading);
        std::memcpy(out, &text, 8);
        return out + 8 - leading;
    }
    // One or two digits above the eight: the second is written in both places.
    out[0] = static_cast<char>('0' + high / 10);
    out[1] = static_cast<char>('0' + high % 10);
    out += 1 + (high >= 10);
    out[-1] = static_cast<char>('0' + high % 10);
    std::uint64_t text = low + zeros;
    std::memcpy(out, &text, 8);
    return out + 8;
}

// The eight decimal digits of `n` (below 100000000) as the byte values 0 to 9,
// the first digit in the lowest byte: the halves, their pairs and their digits
// split by multiplications in all lanes at once.
std::uint64_t digitBytes(std::uint32_t n)
{
    std::uint64_t halves = (n / 10000) | (std::uint64_t{n % 10000} << 32);
    std::uint64_t hundreds = ((halves * 10486) >> 20) & 0x0000007F0000007F;  // each / 100
    std::uint64_t pairs = ((halves - 100 * hundreds) << 16) + hundreds;
    std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000F;  // each / 10
    return tens + ((pairs - 10 * tens) << 8);
}

// Each number followed by a blank, and a line end after every fifteenth.
void writeNumberBlock(const std::int32_t* numbers, std::size_t size, std::ofstream& report)
{
    // Static, so that a small stack is enough; a megabyte a write, since
    // writes of 64 KiB take a tenth longer for a large report.
    static char block[1 << 20];
    char* out = block;
    char* const full = block + sizeof block - 32;  // room for one more number
    for (std::size_t i = 0; i < size; ++i) {
        out = writeDecimal(out, numbers[i]);
        *out++ = ' ';
        if ((i + 1) % 15 == 0)
            *out++ = '\n';
        if (out >= full) {
            report.write(block, out - block);
            out = block;
        }
    }
    // cppcheck-suppress uninitvar ; with no numbers this writes no byte of the block
    report.write(block, out - block);
}

void writeToFile(const std::vector<std::int32_t>& values, std::ofstream& report)
{
    report << "The values read are:\n";
    writeNumberBlock(values.data(), values.size(), report);
}

void writeToFile(const std::int32_t* array, std::int32_t count, std::ofstream& report)
{
    report << "The sorted result is:\n";
    writeNumberBlock(array, static_cast<std::size_t>(count), report);

    std::int32_t middle = (count - 1) / 2;
    std::int32_t median = array[middle];
    if (count % 2 == 0)  // the two middle values, added in 64 bits so the sum cannot overflow
        median = static_cast<std::int32_t>((std::int64_t{array[middle]} + array[middle + 1]) / 2);
    report << "\n\n\nThe median of the values is: " << median << std::endl;
}

int endWithMessage(const char* message)
{
    std::cout << message << "Press Enter to end -->  " << std::flush;
    std::cin.get();
    return 0;
}

// Started with descriptor 0, 1 or 2 closed, the program would be handed it for
// output.txt and its console text would land in the report. Each one that is
// not open is opened on /dev/null first; open takes the lowest free number.
void openMissingStandardDescriptors()
{
    for (int fd = 0; fd <= 2; ++fd)
        if (fcntl(fd, F_GETFD) == -1)
            open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
}
