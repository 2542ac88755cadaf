// The team lists that several tests' fixture seasons are made of.
#pragma once

#include <string>
#include <vector>

namespace korvel::test {

// The three teams of the small seasons the folder, lock and window tests start from.
inline const std::vector<std::string> TEAMS = {"Alpha", "Beta", "Gamma"};
// The five teams of the listing tests' random seasons.
inline const std::vector<std::string> FIVE_TEAMS = {"Hawks", "Lynx", "Otters", "Comets", "Foxes"};

}  // namespace korvel::test
