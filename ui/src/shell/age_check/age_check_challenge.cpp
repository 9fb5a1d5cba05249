/*
 * Draws the multiplication question of the age check and words it, spelling the factors out
 * instead of showing digits.
 */
#include "ui/shell/age_check/age_check_challenge.h"

#include <array>

namespace UI::Shell::AgeCheck {

std::string NumberWord(int number) {
    static constexpr std::array<const char*, 10> kWords{"zero", "one", "two",   "three", "four",
                                                        "five", "six", "seven", "eight", "nine"};
    if (number >= 0 && number < static_cast<int>(kWords.size()))
        return kWords[static_cast<std::size_t>(number)];
    // Numbers outside 0 to 9 are written in digits, so 12 becomes "12".
    return std::to_string(number);
}

std::string AgeCheckChallenge::Question() const {
    return "What is " + NumberWord(left) + " times " + NumberWord(right) + "?";
}

AgeCheckChallenge AgeCheckChallenge::Draw(std::mt19937& random) {
    std::uniform_int_distribution<int> factor(3, 9);
    AgeCheckChallenge challenge;
    do {
        // Only 3 times 3 = 9 is drawn again. The answers left run from 12 to 81, so each has two
        // digits.
        challenge = {factor(random), factor(random)};
    } while (challenge.Answer() < 10);
    return challenge;
}

}  // namespace UI::Shell::AgeCheck
