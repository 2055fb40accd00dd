#pragma once

#include <stdexcept>

// The layout description does not fit the form class, or cannot be read.
class ELayoutError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};
