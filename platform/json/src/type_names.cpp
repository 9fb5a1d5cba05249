/*
 * Builds type names of the form "FullName, Module" as plain strings, without looking at the types
 * themselves. The results feed one another: a nested name from FullName goes into TypeName, or
 * into GenericTypeName as the definition, and a finished name can be a type argument or the
 * element of an array. No state is kept between calls. GenericTypeName and ArrayTypeName throw
 * ArgumentException on input they cannot use; FullName and TypeName join whatever they get.
 */
#include "json/type_names.h"

#include "engine/exceptions.h"

namespace Json {

namespace {
// Where "FullName, Module" splits: the first ", " outside brackets.
std::size_t ModuleSeparator(std::string_view typeName) {
    // Commas inside brackets belong to type arguments: in "Box`1[[A, M]], N" the first comma is at
    // depth 2, so the split falls before N.
    int depth = 0;
    // Written as i + 1 < size so that an empty name does not wrap around and typeName[i + 1] stays
    // in range.
    for (std::size_t i = 0; i + 1 < typeName.size(); ++i) {
        const char c = typeName[i];
        if (c == '[') ++depth;
        if (c == ']') --depth;
        if (c == ',' && depth == 0 && typeName[i + 1] == ' ') return i;
    }
    throw System::ArgumentException("Type name '" + std::string(typeName) + "' has no module");
}

// Adds up the number after each backtick, because a nested generic takes the arguments of its
// outer types too: "Outer`1+Inner`2" gives 3.
std::size_t DeclaredArity(std::string_view definition) {
    std::size_t total = 0;
    for (std::size_t at = definition.find('`'); at != std::string_view::npos;
         at = definition.find('`', at + 1)) {
        std::size_t arity = 0, i = at + 1;
        for (; i < definition.size() && definition[i] >= '0' && definition[i] <= '9'; ++i)
            arity = arity * 10 + static_cast<std::size_t>(definition[i] - '0');
        // No digit followed the backtick, so there is no count to add.
        if (i == at + 1)
            throw System::ArgumentException("Generic definition '" + std::string(definition) +
                                            "' lacks an arity");
        total += arity;
    }
    return total;
}
}  // namespace

std::string FullName(std::string_view nameSpace, std::initializer_list<std::string_view> nesting) {
    std::string name(nameSpace);
    bool first = true;
    for (std::string_view type : nesting) {
        // With "Demo" and {"Outer", "Inner"} this gives "Demo.Outer+Inner"; an empty namespace
        // puts nothing before the first type.
        if (!name.empty()) name += first ? '.' : '+';
        name += type;
        first = false;
    }
    return name;
}

std::string TypeName(std::string_view fullName, std::string_view module) {
    std::string name(fullName);
    name += ", ";
    name += module;
    return name;
}

std::string GenericTypeName(std::string_view definition, const std::vector<std::string>& arguments,
                            std::string_view module) {
    if (arguments.empty()) throw System::ArgumentException("A generic type needs type arguments");
    std::string name(definition);
    // A definition without a backtick gets the count appended, so "Box" with two arguments becomes
    // "Box`2"; one that states its arity must agree with the arguments.
    if (definition.find('`') == std::string_view::npos) {
        name += '`';
        name += std::to_string(arguments.size());
    } else if (DeclaredArity(definition) != arguments.size()) {
        throw System::ArgumentException("Generic definition '" + std::string(definition) +
                                        "' does not take " + std::to_string(arguments.size()) +
                                        " type arguments");
    }
    name += '[';
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        if (i > 0) name += ',';
        // Each argument needs its own brackets, since it holds a comma of its own before its
        // module.
        name += '[';
        name += arguments[i];
        name += ']';
    }
    name += "], ";
    name += module;
    return name;
}

std::string ArrayTypeName(std::string_view elementTypeName) {
    // The "[]" belongs to the full name, not the module: "Demo.Tier, App" becomes "Demo.Tier[],
    // App". The tail copied last still starts with ", ".
    const std::size_t separator = ModuleSeparator(elementTypeName);
    std::string name(elementTypeName.substr(0, separator));
    name += "[]";
    name += elementTypeName.substr(separator);
    return name;
}

}  // namespace Json
