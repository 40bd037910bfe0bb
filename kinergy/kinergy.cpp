// kinergy: asks, as often as the user wants, for the mass and the velocity of
// an object, each with a lower bound, and prints its kinetic energy.
#include <cmath>
#include <iostream>
#include <string>
#include <string_view>

void loop();
bool kineticEnergy(double& mass, double& velocity);
bool askForAtLeast(const char* prompt, double bound, double& value);
double stored(double value);
template <typename Number>
bool askForNumber(const char* prompt, Number& value);
int answerArguments(int argc, char* argv[]);
const char* manualPage();
void endLineAtEndOfInput();

int main(int argc, char* argv[])
{
    if (argc > 1)
        return answerArguments(argc, argv);

    loop();
    std::cout << "\n\nProgram over\n"
              << "Press Enter to end -->" << std::flush;
    std::cin.ignore();  // the line end after the n
    std::cin.get();
    endLineAtEndOfInput();
    return 0;
}

// No argument is taken, and none passes unseen: --version alone gives the
// version, anything else this usage text. No file is touched and nothing read.
int answerArguments(int argc, char* argv[])
{
    if (argc == 2 && std::string_view(argv[1]) == "--version")
        std::cout << "kinergy (consolesuite) " CONSOLESUITE_VERSION "\nLicense MIT.\n";
    else
        std::cout << "Usage: kinergy\n"
                     "Asks for the mass and the velocity of an object, as often as you like,\n"
                     "and prints its kinetic energy.\n"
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

void loop()
{
    double mass = 0;
    double velocity = 0;
    while (kineticEnergy(mass, velocity)) {
        double halfMass = stored(mass * 0.5);
        double energy = stored(stored(std::pow(velocity, 2)) * halfMass);
        std::cout << "\nThe kinetic energy of an object with mass " << mass << " kilograms\n"
                  << " and a velocity of " << velocity << " meters per second is " << energy;
    }
}

// Each step of the energy is rounded to a double in memory: i386's x87 keeps
// a wider exponent in its registers, where a square beyond the range of a
// double would stay finite.
double stored(double value)
{
    volatile double inMemory = value;
    return inMemory;
}

// Asks whether to go on and, if so, reads a mass and a velocity that meet
// their bounds. False when the user answers n or N, or input ends first; the
// references are written only when it returns true.
bool kineticEnergy(double& mass, double& velocity)
{
    std::cout << "\n\nDo you wish to enter values: (Y or n):   " << std::flush;
    char answer = 0;
    if (!std::cin.get(answer) || answer == 'n' || answer == 'N')
        return false;

    double newMass = 0;
    double newVelocity = 0;
    if (!askForAtLeast("Please enter a value of at least 1.5 kilograms for the mass:  ", 1.5,
                       newMass))
        return false;
    if (!askForAtLeast("Please enter a value of at least 5 meters per second for the velocity:  ",
                       5, newVelocity))
        return false;
    mass = newMass;
    velocity = newVelocity;
    return true;
}

// Asks until a number of at least `bound` is typed; false if input ends
// first. The line end after the number is dropped, or the question would
// take it for its answer.
bool askForAtLeast(const char* prompt, double bound, double& value)
{
    for (;;) {
        if (!askForNumber(prompt, value))
            return false;
        std::cin.ignore();
        if (value >= bound)
            return true;
        std::cout << value << " is an invalid value. Please re-enter\n";
    }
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

// ---- Platform: the manual page ----
// The usage text names the manual page as man knows it, or on Windows, which
// has no man, the page as text beside the program.
const char* manualPage()
{
#ifdef _WIN32
    return "kinergy.txt";
#else
    return "kinergy(1)";
#endif
}
