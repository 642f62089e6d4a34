#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace starchart {

// The start-up options a page's address gives, as command-line arguments: each name=value
// of the query is "--name" and its value, a name alone a flag (index.html?lat=48.85&now is
// --lat 48.85 --now). The value of an option that takes several (takesSeveral) may hold
// them apart by commas or spaces (look=180,30). Percent escapes and "+" for a space are
// decoded.
std::vector<std::string> QueryArguments(std::string_view query,
                                        const std::function<bool(std::string_view)>& takesSeveral);

// The same, one option at a time: each holds "--name" and its values.
std::vector<std::vector<std::string>> QueryOptions(std::string_view query,
                                                   const std::function<bool(std::string_view)>& takesSeveral);

}  // namespace starchart
