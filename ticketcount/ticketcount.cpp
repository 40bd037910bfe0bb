// ticketcount: asks how much was spent and prints how many tickets that
// earns: one below 10, two below 20, three below 30 and four from there on.
#include <iostream>
#include <sstream>
#include <string>

bool askForAmount(const char* prompt, double& amount);
std::string takeNumberText();
int ticketsFor(double amount);

int main()
{
    double amount = 0;
    if (!askForAmount("How much was spent: (no $ sign) ", amount))
        return 0;
    std::cout << "The number of tickets to be issued is " << ticketsFor(amount) << std::endl;
    return 0;
}

// Writes the prompt and reads a number, asking again after anything that is
// not one. False if standard input ends first.
bool askForAmount(const char* prompt, double& amount)
{
    for (;;) {
        std::cout << prompt << std::flush;
        std::string text = takeNumberText();
        std::istringstream number(text);
        if (number >> amount)
            return true;
        if (text.empty() && std::cin.eof())
            return false;
        std::string rest;
        std::getline(std::cin, rest);
        std::cout << text << rest << " is an invalid value. Please re-enter\n";
    }
}

// Takes from standard input, after any blanks and line ends, the characters
// that extracting a real with >> would take: a sign, digits, one decimal
// point and an exponent after at least one digit. Taking them here rather
// than extracting straight from std::cin keeps them at hand, so that a
// rejected entry, one too large to fit say, can be shown whole.
std::string takeNumberText()
{
    std::string text;
    bool digitSeen = false;
    bool pointSeen = false;
    bool exponentSeen = false;
    auto isSign = [](int c) { return c == '+' || c == '-'; };

    std::cin >> std::ws;
    if (isSign(std::cin.peek()))
        text += static_cast<char>(std::cin.get());
    for (;;) {
        int c = std::cin.peek();
        if (c >= '0' && c <= '9') {
            digitSeen = true;
        } else if (c == '.' && !pointSeen && !exponentSeen) {
            pointSeen = true;
        } else if ((c == 'e' || c == 'E') && digitSeen && !exponentSeen) {
            exponentSeen = true;
            text += static_cast<char>(std::cin.get());
            if (!isSign(std::cin.peek()))
                continue;
        } else {
            return text;
        }
        text += static_cast<char>(std::cin.get());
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
