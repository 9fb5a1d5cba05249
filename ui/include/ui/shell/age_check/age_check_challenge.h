#pragma once
// The question of the parental check: a multiplication of two numbers written in words ("What is
// seven times eight?"), answered with the digits of the product. A young child can read neither
// the words nor do the sum, and cannot guess the year-like answer a birth-year check would take.
#include <random>
#include <string>

namespace UI::Shell::AgeCheck {

struct AgeCheckChallenge {
    int left = 0;
    int right = 0;

    int Answer() const { return left * right; }
    // The question as the alert shows it.
    std::string Question() const;
    // Two factors from 3 to 9 whose product has two digits, so every answer takes both cells.
    static AgeCheckChallenge Draw(std::mt19937& random);
};

// "zero" … "nine"; the digits of a larger number otherwise.
std::string NumberWord(int number);

}  // namespace UI::Shell::AgeCheck
