#pragma once
#include <vector>

namespace Json {

// A value saved as an array ("Element[]"); a std::vector is saved as a list.
template <class T>
struct Array : std::vector<T> {
    using std::vector<T>::vector;
};

}  // namespace Json
