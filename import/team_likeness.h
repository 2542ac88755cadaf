// Names that are likely one team: they differ only in case, blanks, punctuation or a club
// affix ("Leeds United" and "Leeds United FC", "1. FC Köln" and "FC Koln" do not: ö is not o).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace korvel {

// The name as its likeness is judged: ASCII letters in lower case, "&" read as "and",
// every other byte that is not a letter or digit taken as a gap between words, and the club
// affixes at either end left out ("1. FC Union Berlin" gives "union berlin"). A name of
// affixes alone keeps them.
std::string likeness_key(std::string_view name);

// A name of a team list to be, with the games the run gives it.
struct NameInUse {
    std::string name;
    std::uint64_t rows = 0;  // games of the files with it, on either side
    bool kept = false;       // in teamlist.lst or results.kln already: --rename cannot change it
};

// Names of one likeness key. The first is the one the others would join: a kept name, or
// else the one of the most rows (ties: the first of them in `names`).
struct LikelyOneTeam {
    std::vector<NameInUse> names;
};

// The groups of `names` that are likely one team and hold a name that is not kept, in the
// order of their first names in `names`.
std::vector<LikelyOneTeam> likely_one_team(const std::vector<NameInUse>& names);

// The text a shell reads back as `word`: in single quotes, a quote inside as '\''.
std::string shell_quoted(std::string_view word);

// "--rename 'Leeds United FC=Leeds United'": the argument that takes `from` as `to`.
std::string rename_argument(std::string_view from, std::string_view to);

}  // namespace korvel
