// ticketcount: asks how much was spent and prints how many tickets that
// earns: one below 10, two below 20, three below 30 and four from there on.
#include <iostream>
#include <string>
#include <string_view>

template <typename Number>
bool askForNumber(const char* prompt, Number& value);
int ticketsFor(double amount);
int answerArguments(int argc, char* argv[]);
const char* manualPage();
void endLineAtEndOfInput();

int main(int argc, char* argv[])
{
    if (argc > 1)
        return answerArguments(argc, argv);

    double amount = 0;
    if (!askForNumber("How much was spent: (no $ sign) ", amount)) {
        endLineAtEndOfInput();
        return 0;
    }
    std::cout << "The number of tickets to be issued is " << ticketsFor(amount) << std::endl;
    return 0;
}

// No argument is taken, and none passes unseen: --version alone gives the
// version, anything else this usage text. No file is touched and nothing read.
int answerArguments(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        std::cout << "ticketcount (consolesuite) " CONSOLESUITE_VERSION "\nLicense MIT.\n";
    else
        std::cout << "Usage: ticketcount\n"
                     "Asks how much was spent and prints how many tickets that earns.\n"
                     "Files: none read or written.\n"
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

// Writes the prompt and reads a number; after anything that is not one it
// shows the rest of that line and asks again. False if standard input ends
// first.
template <typename Number>
bool askForNumber(const char* prompt, Number& value)
{
    for (;;) {
        std::cout << prompt << std::flush;
        if (std::cin >> value)
            return true;
        if (std::cin.eof())
            return false;
        std::cin.clear();
        std::string rest;
        std::getline(std::cin, rest);
        std::cout << rest << " is an invalid value. Please re-enter\n";
    }
}

// Each bound is exclusive: exactly 10 already earns two tickets.
int ticketsFor(double amount)
{
    if (amount < 10)
        return 1;
    if (amount < 20)
        return 2;
    if (amount < 30)
        return 3;
    return 4;
}

// ---- Platform: the manual page ----
// The usage text names the manual page as man knows it, or on Windows, which
// has no man, the page as text beside the program.
const char* manualPage()
{
#ifdef _WIN32
    return "ticketcount.txt";
#else
    return "ticketcount(1)";
#endif
}
