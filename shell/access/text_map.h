#pragma once

#include <functional>
#include <map>
#include <string>

namespace quorvin::shell {

// An ordered map keyed by text. std::string compares through char_traits<char>, which orders
// bytes as unsigned values and puts a prefix first; std::less<> lets a std::string_view look up.
template <class Value>
using TextMap = std::map<std::string, Value, std::less<>>;

// The text of one JSON value.
using JsonText = std::string;

}  // namespace quorvin::shell
