#pragma once
// Fixed-point text of floats for the math types' ToString.
#include <initializer_list>
#include <string>

namespace Engine::MathFormat {

// "(a, b, c)" with `decimals` digits after the point; `prefix` goes before the parenthesis.
std::string Tuple(std::initializer_list<float> values, int decimals, const char* prefix = "");

}  // namespace Engine::MathFormat
