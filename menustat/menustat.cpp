// menustat: reads the whole numbers in random.txt once, then answers from a
// lettered menu what the largest and the smallest of them are, their sum,
// their average and how many there are, until the user picks F.
// For the platform's calls at the end of the file.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#ifndef NOMINMAX
#define NOMINMAX  // std::min and std::max, not the macros
#endif
#include <windows.h>
#else
#include <sched.h>
#include <sys/resource.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <limits>
#include <mutex>
#include <new>
#include <numeric>
#include <string>
#include <string_view>
#include <system_error>
#include <thread>
#include <vector>

bool readFigures(std::int32_t& largest, std::int32_t& smallest, std::int64_t& sum,
                 std::int64_t& count);
// Where a reading of numbers stands between two blocks of its data: the
// numbers of the block so far end at `taken`, and of a number cut by the end
// of the block, its sign and digits so far are kept.
struct NumberReading {
    std::int32_t* taken;
    std::int64_t magnitude = 0;
    bool negative = false;
    bool signTaken = false;
    bool digitsTaken = false;

    bool endNumber();
    bool readBlock(const char* p, const char* end);
    bool endAtBlank();
};
constexpr std::int64_t largestMagnitude = std::int64_t{1} << 31;  // that of INT32_MIN
constexpr int blockSize = 1 << 16;
constexpr std::size_t chunksPerThread = 4;  // so that a thread that ends early takes another

template <typename Take>
bool readNumbers(const char* name, Take take);
// A chunk of the data file, the bytes from `begin` to `end`, and what its
// reading found: the figures of its numbers, and whether the reading went on past it.
// cppcheck-suppress ctuOneDefinitionRuleViolation ; the other program's, built apart
struct Chunk {
    std::int64_t begin = 0;
    std::int64_t end = 0;
    std::int32_t largest = std::numeric_limits<std::int32_t>::min();
    std::int32_t smallest = std::numeric_limits<std::int32_t>::max();
    std::int64_t sum = 0;
    std::int64_t count = 0;
    bool ranOn = true;
};
bool readInParallel(const char* name, std::int32_t& largest, std::int32_t& smallest,
                    std::int64_t& sum, std::int64_t& count);
void addFigures(const std::int32_t* first, const std::int32_t* last, std::int32_t& largest,
                std::int32_t& smallest, std::int64_t& sum, std::int64_t& count);
std::vector<Chunk> chunksOf(int fd, std::int64_t size, unsigned threads);
std::int64_t firstBlankFrom(int fd, std::int64_t offset, std::int64_t size);
template <typename Take>
bool readChunk(int fd, std::int64_t begin, std::int64_t end, Take take);
char* blockOfThisThread();
template <typename Take>
void handOver(NumberReading& reading, std::int32_t* numbers, Take& take);
std::int32_t* takeShortNumbers(const char*& p, const char* end, std::int32_t* taken);
inline int takeShortNumber(const char* p, const char* end, std::int32_t& value);
int digitRunLength(std::uint64_t firstEnds, std::uint64_t second);
const char* pastLeadingZeros(const char* digits);
int takeDigits(const char* p, std::int64_t& value);
std::uint64_t nonDigitBytes(std::uint64_t bytes);
std::uint64_t valueOfFirstDigits(std::uint64_t bytes, int count);
void writeMenu();
void writeAnswer(const char* text, std::int64_t value);
int endWithMessage(const char* message);
int answerArguments(int argc, char* argv[]);
void endLineAtEndOfInput();
unsigned threadCount();
template <typename Job>
void runJobs(std::size_t jobs, unsigned threads, Job job);
void endCrew();
unsigned usableProcessors();
int currentProcessor();
void spreadOut(unsigned helper, int taken);
bool threadStacksFit();
unsigned processorsOfQuota();
int openRegularFile(const char* name, std::int64_t& size);
std::int64_t readAt(int fd, char* into, std::int64_t bytes, std::int64_t offset);
void closeFile(int fd);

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
                     "See menustat(1).\n";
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
    return readInParallel("random.txt", largest, smallest, sum, count) ||
           readNumbers("random.txt", [&](const std::int32_t* first, const std::int32_t* last) {
               addFigures(first, last, largest, smallest, sum, count);
           });
}

// Takes the numbers from `first` to `last` into the figures.
void addFigures(const std::int32_t* first, const std::int32_t* last, std::int32_t& largest,
                std::int32_t& smallest, std::int64_t& sum, std::int64_t& count)
{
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
}

// Reads the data file as readNumbers does, in chunks on several threads,
// where it is a regular file that can be read at an offset and more than one
// processor is at hand, each chunk into figures of its own, which are then
// taken together in file order up to the chunk where the reading stopped.
// False, with nothing read, where the file is no such file.
bool readInParallel(const char* name, std::int32_t& largest, std::int32_t& smallest,
                    std::int64_t& sum, std::int64_t& count)
{
    const unsigned threads = threadCount();
    std::int64_t size = 0;
    const int fd = threads > 1 ? openRegularFile(name, size) : -1;
    if (fd < 0)
        return false;
    bool read = false;
    try {
        std::vector<Chunk> chunks = chunksOf(fd, size, threads);
        runJobs(chunks.size(), threads, [&](std::size_t i) {
            Chunk& chunk = chunks[i];
            chunk.ranOn = readChunk(fd, chunk.begin, chunk.end,
                                    [&](const std::int32_t* first, const std::int32_t* last) {
                                        addFigures(first, last, chunk.largest, chunk.smallest,
                                                   chunk.sum, chunk.count);
                                    });
        });
        for (const Chunk& chunk : chunks) {
            largest = std::max(largest, chunk.largest);
            smallest = std::min(smallest, chunk.smallest);
            sum += chunk.sum;
            count += chunk.count;
            if (!chunk.ranOn)
                break;
        }
        read = true;
    } catch (const std::bad_alloc&) {
    }
    endCrew();
    closeFile(fd);
    return read;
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

    // Static, so that a small stack is enough. The block is followed by zero
    // bytes, the first of which stops every scan, and it has room on both sides
    // for the sixteen-byte loads of takeShortNumber. A block holds at most one
    // number in two bytes, and the end of one begun in the block before.
    static char buffer[16 + blockSize + 16];
    static std::int32_t numbers[blockSize / 2 + 2];
    char* const block = buffer + 16;
    NumberReading reading{numbers};

    bool going = true;
    while (going) {
        // The stream's read, not its buffer's: a failed read (the data file is
        // a folder, say) then ends the reading instead of throwing.
        file.read(block, blockSize);
        const std::streamsize got = file.gcount();
        if (got <= 0)
            break;
        std::fill(block + got, block + got + 16, '\0');
        going = reading.readBlock(block, block + got);
        handOver(reading, numbers, take);
    }
    if (going && reading.endAtBlank())  // the last number ends with the file
        handOver(reading, numbers, take);
    return true;
}

// Ends the number whose sign and digits were taken; false if it does not fit in 32 bits.
bool NumberReading::endNumber()
{
    if (!negative && magnitude == largestMagnitude)
        return false;
    *taken++ = static_cast<std::int32_t>(negative ? -magnitude : magnitude);
    magnitude = 0;
    negative = signTaken = digitsTaken = false;
    return true;
}

// Takes the numbers of the block that ends at `end`, from `p`; false where
// the reading ends for good. A number cut by the end of the block goes on
// in the next one: its sign and digits so far are kept here.
bool NumberReading::readBlock(const char* p, const char* end)
{
    for (;;) {
        if (!signTaken && !digitsTaken) {
            taken = takeShortNumbers(p, end, taken);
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
}

// The data ends here, as at a blank: a number whose digits were taken ends.
// False where the reading could not go on past it: after a sign alone, or a
// number that does not fit in 32 bits.
bool NumberReading::endAtBlank()
{
    if (digitsTaken)
        return endNumber();
    return !signTaken;
}

// The data file `fd` of `size` bytes cut into chunks, a few for each of the
// `threads`, that begin and end at a blank or at an end of the file: there
// a number ends, and the reading of the next chunk starts afresh, as that of
// the whole file would. A chunk whose share holds no blank is left empty,
// and its bytes go to the chunk before.
std::vector<Chunk> chunksOf(int fd, std::int64_t size, unsigned threads)
{
    std::vector<Chunk> chunks(chunksPerThread * threads);
    const auto parts = static_cast<std::int64_t>(chunks.size());
    runJobs(chunks.size() - 1, threads, [&](std::size_t i) {
        const auto part = static_cast<std::int64_t>(i) + 1;
        chunks[i + 1].begin =
            firstBlankFrom(fd, size / parts * part + size % parts * part / parts, size);
    });
    for (std::size_t i = 0; i + 1 < chunks.size(); ++i)
        chunks[i].end = chunks[i + 1].begin;
    chunks.back().end = size;
    return chunks;
}

// The offset of the first blank, tab or line end at or after `offset` in the
// data file `fd` of `size` bytes; `size` where there is none.
std::int64_t firstBlankFrom(int fd, std::int64_t offset, std::int64_t size)
{
    char* const block = blockOfThisThread();
    while (offset < size) {
        const std::int64_t got =
            readAt(fd, block, std::min<std::int64_t>(blockSize, size - offset), offset);
        if (got <= 0)
            break;
        const char* const blank = std::find_if(
            block, block + got, [](char c) { return c == ' ' || (c >= '\t' && c <= '\r'); });
        if (blank != block + got)
            return offset + (blank - block);
        offset += got;
    }
    return size;
}

// Reads the numbers of the bytes from `begin` to `end` of the data file `fd`
// as readNumbers reads a whole file, and hands them to `take` likewise. The
// chunk begins and ends at a blank or at an end of the file. True if the
// reading goes on past its end.
template <typename Take>
bool readChunk(int fd, std::int64_t begin, std::int64_t end, Take take)
{
    thread_local std::int32_t numbers[blockSize / 2 + 2];  // see readNumbers
    char* const block = blockOfThisThread();
    NumberReading reading{numbers};
    for (std::int64_t offset = begin; offset < end;) {
        const std::int64_t got =
            readAt(fd, block, std::min<std::int64_t>(blockSize, end - offset), offset);
        if (got <= 0) {  // the file has shrunk, or cannot be read: the reading ends here
            reading.endAtBlank();
            handOver(reading, numbers, take);
            return false;
        }
        std::fill(block + got, block + got + 16, '\0');
        offset += got;
        const bool going = reading.readBlock(block, block + got);
        handOver(reading, numbers, take);
        if (!going)
            return false;
    }
    const bool goesOn = reading.endAtBlank();
    handOver(reading, numbers, take);
    return goesOn;
}

// The block that readChunk and firstBlankFrom read into, the calling
// thread's own, laid out as that of readNumbers.
char* blockOfThisThread()
{
    // cppcheck-suppress unassignedVariable ; filled by readAt, through the pointer
    thread_local char buffer[16 + blockSize + 16];
    return buffer + 16;
}

// Hands the numbers of the block just read, from `numbers` on, to `take`, and
// starts the next block's numbers there.
template <typename Take>
void handOver(NumberReading& reading, std::int32_t* numbers, Take& take)
{
    if (reading.taken != numbers)
        take(static_cast<const std::int32_t*>(numbers),
             static_cast<const std::int32_t*>(reading.taken));
    reading.taken = numbers;
}

// Takes numbers into `taken` from `p` on, skipping the blanks before each,
// for as long as takeShortNumber takes them, and leaves `p` where it stopped.
// Returns the end of the numbers taken. A function of its own, so that the
// state of the general loop does not crowd this loop, which takes most numbers.
std::int32_t* takeShortNumbers(const char*& p, const char* end, std::int32_t* taken)
{
    const char* next = p;
    for (;;) {
        while (*next == ' ' || (*next >= '\t' && *next <= '\r'))
            ++next;
        std::int32_t value = 0;
        const int length = takeShortNumber(next, end, value);
        if (length == 0)
            break;
        *taken++ = value;
        next += length;
    }
    p = next;
    return taken;
}

// The length of the number, with or without its sign, of one to ten digits
// after any leading zeros, that starts at `p`, ends before `end` and fits in
// 32 bits, whose value is then in `value`; 0 where no such number starts.
// Most numbers of a large file are such. This takes them with no branch on
// their sign or on how many digits they have, which in a file of mixed
// numbers could not be foreseen; anything else is left to the general loop
// of readNumbers. Inline, since a call for each number would take longer
// than the number.
inline int takeShortNumber(const char* p, const char* end, std::int32_t& value)
{
    if constexpr (std::endian::native != std::endian::little)
        return 0;  // the arithmetic below takes the first byte as the lowest
    std::uint64_t first = 0;
    std::uint64_t second = 0;
    std::memcpy(&first, p, 8);
    std::memcpy(&second, p + 8, 8);
    const bool negative = *p == '-';
    const int signLength = negative | (*p == '+');
    // The first byte that is no digit, a sign in front aside, ends the number.
    // The sign is counted as a '0' in its place: a borrow from its own byte
    // would mark a '0' after it as no digit.
    first += (std::uint64_t{'0'} - static_cast<unsigned char>(*p)) * signLength;
    int numberLength = digitRunLength(nonDigitBytes(first), second);
    int length = numberLength - signLength;
    const char* digits = p + signLength;
    if (length > 10) {
        // Zeros in front of a long number change nothing: it is measured
        // again without them.
        digits = pastLeadingZeros(digits);
        std::uint64_t head = 0;
        std::uint64_t tail = 0;
        std::memcpy(&head, digits, 8);
        std::memcpy(&tail, digits + 8, 8);
        length = digitRunLength(nonDigitBytes(head), tail);
        numberLength = static_cast<int>(digits - p) + length;
    }
    if (length <= 0 || length > 10 || numberLength >= end - p)
        return 0;

    const int upper = std::max(length - 8, 0);  // digits before the last eight
    std::uint64_t lower = 0;
    std::memcpy(&lower, digits + upper, 8);
    // The digits before the last eight, at the top of two bytes in the way of
    // valueOfFirstDigits, and their value as a pair of digits is formed.
    std::uint16_t firstTwo = 0;
    std::memcpy(&firstTwo, digits, 2);
    const std::uint64_t upperDigits =
        ((firstTwo - std::uint64_t{0x3030}) << (16 - 8 * upper)) & 0xFFFF;
    const std::uint64_t upperValue = (upperDigits * 10 + (upperDigits >> 8)) & 0xFF;
    const std::uint64_t magnitude =
        upperValue * 100000000 + valueOfFirstDigits(lower, length - upper);
    if (magnitude > (std::uint64_t{1} << 31) - !negative)
        return 0;
    const auto signedMagnitude = static_cast<std::int64_t>(magnitude);
    value = static_cast<std::int32_t>(negative ? -signedMagnitude : signedMagnitude);
    return numberLength;
}

// The length of the run of digits that begins the sixteen bytes of `first`
// and `second`, given the marks of the bytes of `first` that are no digits.
int digitRunLength(std::uint64_t firstEnds, std::uint64_t second)
{
    return firstEnds != 0 ? std::countr_zero(firstEnds) / 8
                          : 8 + std::countr_zero(nonDigitBytes(second)) / 8;
}

// The first digit of the digits at `digits` that is no leading zero, or the
// last zero where all are zeros, so that a number of zeros keeps one.
const char* pastLeadingZeros(const char* digits)
{
    constexpr std::uint64_t zeros = 0x3030303030303030;
    std::uint64_t bytes = 0;
    for (;;) {
        std::memcpy(&bytes, digits, 8);
        if (bytes != zeros)
            break;
        digits += 8;
    }
    digits += std::countr_zero(bytes ^ zeros) / 8;
    return static_cast<unsigned char>(*digits - '0') < 10 ? digits : digits - 1;
}

// The number of decimal digits at `p`, none to eight, whose value is then in
// `value`: a number's digits are taken up to eight at a step rather than one
// a digit.
int takeDigits(const char* p, std::int64_t& value)
{
    if constexpr (std::endian::native != std::endian::little) {
        // One at a time: the arithmetic of valueOfFirstDigits takes the first
        // byte as the lowest.
        const unsigned digit = static_cast<unsigned>(static_cast<unsigned char>(*p)) - '0';
        value = digit;
        return digit < 10 ? 1 : 0;
    }
    std::uint64_t bytes = 0;
    std::memcpy(&bytes, p, 8);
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
// bytes `bytes`, the first in the lowest byte. The digits are moved to the
// top, zeros before them, and what follows them is shifted out, in two
// shifts, since one of all 64 bits would be undefined; then pairs of digits
// are formed, then pairs of pairs, by multiplications in all lanes at once.
std::uint64_t valueOfFirstDigits(std::uint64_t bytes, int count)
{
    const int half = 32 - 4 * count;
    std::uint64_t digits = (bytes - 0x3030303030303030) << half << half;
    digits = digits * 10 + (digits >> 8);
    digits = ((digits & 0x000000FF000000FF) * (100 + (1000000ULL << 32)) +
              ((digits >> 16) & 0x000000FF000000FF) * (1 + (10000ULL << 32))) >>
             32;
    return digits & 0xFFFFFFFF;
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

// The threads worth starting: one for each processor the program may run on,
// up to where more stop paying, as measured on 10 million numbers; none
// beside this one where their stacks would leave them too little room.
unsigned threadCount()
{
    constexpr unsigned mostThreads = 8;
    static const unsigned threads =
        threadStacksFit() ? std::clamp(usableProcessors(), 1u, mostThreads) : 1;
    return threads;
}

// The threads that runJobs hands jobs to beside the calling one. They are
// started where a step of jobs first wants them and kept for the steps after
// it, as starting a thread can take milliseconds on a virtual machine, where
// the processor it is given may be asleep or busy with the caller. Between
// steps they wait by yielding for a while, then asleep. endCrew ends them.
class Crew {
  public:
    ~Crew()
    {
        end();
    }

    template <typename Job>
    void run(std::size_t jobs, unsigned threads, Job& job);
    void end();

  private:
    void startHelpers(unsigned wanted);
    void beginStep();
    void serve(std::uint64_t seen, unsigned helper, int startersProcessor);
    std::uint64_t nextStep(std::uint64_t seen);
    void work();

    std::vector<std::thread> helpers;
    // The step in hand, which `steps` publishes: its jobs, and the job as a
    // function of its number; or, where `ending`, none, and the helpers end.
    std::size_t jobs = 0;
    void (*call)(void*, std::size_t) = nullptr;
    void* job = nullptr;
    bool ending = false;
    std::atomic<std::size_t> next{0};     // the next job not yet taken
    std::atomic<std::uint64_t> steps{0};  // the steps begun
    std::atomic<std::size_t> through{0};  // the helpers through the step in hand
    std::mutex sleeping;
    std::condition_variable begun;
};

Crew& crew()
{
    static Crew crew;
    return crew;
}

// Runs job(0) to job(jobs - 1), each once, on the calling thread and the
// crew's, which grows to `threads - 1` where it has fewer, each thread taking
// the next job not yet taken, and returns when all are done. A thread that
// cannot be started leaves its share to the others, so that the jobs are done
// all the same; with one thread none is started. The jobs must not throw,
// nor run jobs.
template <typename Job>
void runJobs(std::size_t jobs, unsigned threads, Job job)
{
    crew().run(jobs, threads, job);
}

void endCrew()
{
    crew().end();
}

template <typename Job>
void Crew::run(std::size_t stepJobs, unsigned threads, Job& stepJob)
{
    if (stepJobs == 0)
        return;
    startHelpers(static_cast<unsigned>(std::min<std::size_t>(threads, stepJobs)) - 1);
    jobs = stepJobs;
    call = [](void* chosen, std::size_t i) { (*static_cast<Job*>(chosen))(i); };
    job = &stepJob;
    next.store(0, std::memory_order_relaxed);
    through.store(0, std::memory_order_relaxed);
    beginStep();
    work();
    while (through.load(std::memory_order_acquire) != helpers.size())
        std::this_thread::yield();
}

// Starts helpers until there are `wanted`, or none more can be started.
void Crew::startHelpers(unsigned wanted)
{
    try {
        helpers.reserve(wanted);
        while (helpers.size() < wanted)
            helpers.emplace_back(&Crew::serve, this, steps.load(std::memory_order_relaxed),
                                 static_cast<unsigned>(helpers.size()), currentProcessor());
    } catch (const std::exception&) {  // std::system_error, or std::bad_alloc
    }
}

// Publishes the step set out: the helpers yielding see it, and those asleep
// are woken. The lock is taken so that no helper is between its last look
// and its sleep.
void Crew::beginStep()
{
    steps.fetch_add(1, std::memory_order_release);
    {
        const std::lock_guard<std::mutex> held(sleeping);
    }
    begun.notify_all();
}

void Crew::end()
{
    if (helpers.empty())
        return;
    ending = true;
    beginStep();
    for (std::thread& helper : helpers)
        helper.join();
    helpers.clear();
    ending = false;
}

// A helper's life: at each step after the `seen` one, it takes jobs until
// none is left, until the crew ends. It starts on a processor of its own.
void Crew::serve(std::uint64_t seen, unsigned helper, int startersProcessor)
{
    spreadOut(helper, startersProcessor);
    for (;;) {
        seen = nextStep(seen);
        if (ending)
            return;
        work();
        through.fetch_add(1, std::memory_order_release);
    }
}

// Waits for the step after the `seen` one and returns its number: yielding
// for as long as a gap between two steps takes, then asleep.
std::uint64_t Crew::nextStep(std::uint64_t seen)
{
    constexpr auto yielding = std::chrono::milliseconds(10);
    const auto until = std::chrono::steady_clock::now() + yielding;
    std::uint64_t step = 0;
    while ((step = steps.load(std::memory_order_acquire)) == seen) {
        if (std::chrono::steady_clock::now() > until) {
            std::unique_lock<std::mutex> held(sleeping);
            begun.wait(held, [&] { return steps.load(std::memory_order_acquire) != seen; });
        }
        std::this_thread::yield();
    }
    return step;
}

void Crew::work()
{
    for (std::size_t i; (i = next.fetch_add(1, std::memory_order_relaxed)) < jobs;)
        call(job, i);
}

// ---- Platform ----
// What the program asks of the system beyond the standard library.

// The processors the program may run on: those of its affinity mask, or
// fewer where a control group's quota of processor time allows less.
unsigned usableProcessors()
{
#ifdef _WIN32
    DWORD_PTR process = 0;
    DWORD_PTR system = 0;
    if (GetProcessAffinityMask(GetCurrentProcess(), &process, &system) != 0)
        return static_cast<unsigned>(std::popcount(static_cast<std::uint64_t>(process)));
    return std::thread::hardware_concurrency();
#elif defined(__linux__)
    cpu_set_t set;
    unsigned processors = std::thread::hardware_concurrency();
    if (sched_getaffinity(0, sizeof set, &set) == 0)
        processors = static_cast<unsigned>(CPU_COUNT(&set));
    return std::min(processors, processorsOfQuota());
#else
    return std::thread::hardware_concurrency();
#endif
}

// The processor the calling thread runs on; -1 where the system does not say.
int currentProcessor()
{
#ifdef __linux__
    return sched_getcpu();
#else
    return -1;
#endif
}

// Moves the calling thread, the crew's `helper`-th, to the helper-th of the
// processors the program may run on, leaving out `taken`, and leaves it free
// to move again. Linux starts a thread beside the one that starts it, which
// as a new process has used little of its processor, and may take tens of
// milliseconds to move either to an idle one. Elsewhere nothing is done.
void spreadOut([[maybe_unused]] unsigned helper, [[maybe_unused]] int taken)
{
#ifdef __linux__
    cpu_set_t allowed;
    if (taken < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return;
    unsigned others = 0;
    for (int processor = 0; processor < CPU_SETSIZE; ++processor) {
        if (processor == taken || !CPU_ISSET(processor, &allowed) || others++ != helper)
            continue;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(processor, &one);
        if (sched_setaffinity(0, sizeof one, &one) == 0)
            sched_setaffinity(0, sizeof allowed, &allowed);
        return;
    }
#endif
}

// Whether the stacks of threads leave them room to work in. Their tables
// (thread_local) are taken from their stacks, which glibc sizes by the stack
// limit: under a limit of a few pages, as `ulimit -s 64` sets, a thread would
// keep a few KiB where this thread has the whole limit.
bool threadStacksFit()
{
#ifdef _WIN32
    return true;
#else
    constexpr rlim_t enough = 1 << 20;
    rlimit limit{};
    return getrlimit(RLIMIT_STACK, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY ||
           limit.rlim_cur >= enough;
#endif
}

#ifdef __linux__
// The processors that the quota of the program's control group (version 2)
// and of those above it allow, rounded up; no limit where there is none.
unsigned processorsOfQuota()
{
    std::ifstream membership("/proc/self/cgroup");
    std::string line;
    std::string group;
    while (std::getline(membership, line))
        if (line.rfind("0::", 0) == 0)
            group = line.substr(3);
    unsigned processors = std::numeric_limits<unsigned>::max();
    for (std::filesystem::path path = group; !group.empty(); path = path.parent_path()) {
        std::ifstream limit("/sys/fs/cgroup" / path.relative_path() / "cpu.max");
        long long quota = 0;
        long long period = 0;
        if (limit >> quota >> period && quota > 0 && period > 0)
            processors = std::min(processors, static_cast<unsigned>((quota + period - 1) / period));
        if (path == path.parent_path())
            break;
    }
    return processors;
}
#endif

// Opens the data file `name` for reading at offsets, where it is a regular
// file, and leaves its size; -1 where it cannot be read so.
int openRegularFile(const char* name, std::int64_t& size)
{
#ifdef _WIN32
    const int fd = open(name, O_RDONLY | O_BINARY | O_NOINHERIT);
    struct _stat64 status {};
    const bool regular =
        fd >= 0 && _fstat64(fd, &status) == 0 && (status.st_mode & _S_IFMT) == _S_IFREG;
#else
    const int fd = open(name, O_RDONLY | O_CLOEXEC);
    struct stat status {};
    const bool regular = fd >= 0 && fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
#endif
    if (regular) {
        size = status.st_size;
        return fd;
    }
    if (fd >= 0)
        close(fd);
    return -1;
}

// Reads up to `bytes` from `offset` of `fd` into `into`: the bytes read, 0
// at the end of the file, -1 where it cannot be read.
#ifdef _WIN32
// A read at an offset of the file's own handle: it leaves the descriptor's
// position to no one, as threads read at once.
std::int64_t readAt(int fd, char* into, std::int64_t bytes, std::int64_t offset)
{
    OVERLAPPED at{};
    at.Offset = static_cast<DWORD>(offset);
    at.OffsetHigh = static_cast<DWORD>(static_cast<std::uint64_t>(offset) >> 32);
    DWORD got = 0;
    const auto file = reinterpret_cast<HANDLE>(_get_osfhandle(fd));
    if (ReadFile(file, into, static_cast<DWORD>(bytes), &got, &at) != 0)
        return got;
    return GetLastError() == ERROR_HANDLE_EOF ? 0 : -1;
}
#else
std::int64_t readAt(int fd, char* into, std::int64_t bytes, std::int64_t offset)
{
    ssize_t got = 0;
    do
        got = pread(fd, into, static_cast<std::size_t>(bytes), static_cast<off_t>(offset));
    while (got < 0 && errno == EINTR);
    return got;
}
#endif

void closeFile(int fd)
{
    close(fd);
}
