#pragma once

#include <ostream>

// GoogleTest prints every test parameter; left to itself it dumps a case's bytes, padding and all,
// which reads memory nobody wrote. A case prints as its name, or its caption when it has no name.
template <class Case>
requires requires(const Case& c) {
    *static_cast<std::ostream*>(nullptr) << c.name;
}
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

template <class Case>
requires(
    requires(const Case& c) { *static_cast<std::ostream*>(nullptr) << c.caption; } &&
    !requires(const Case& c) { c.name; }) void PrintTo(const Case& c, std::ostream* os) {
    *os << c.caption;
}
