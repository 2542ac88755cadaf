/*
 * Reduces team names to keys, gathers the names that share a key, and writes the --rename argument
 * that joins one name to another. likeness_key splits a name with words_of and trims the affixes;
 * likely_one_team compares nothing but these keys, then moves the name to join to the front of its
 * group.
 */
#include "import/team_likeness.h"

#include <algorithm>
#include <array>
#include <unordered_map>

namespace korvel {

namespace {

// Words that clubs put before or after their names, in lower case: "FC", "AFC", "1."
// (its dot is a gap), "Football Club", and the clubs of the other sports ("HC", "BC").
constexpr std::array<std::string_view, 28> AFFIXES = {
    "1",  "ac", "afc", "as", "bc", "bk", "ca", "cd",  "cf", "club", "fc", "fk", "hc",  "hk",
    "if", "kk", "nk",  "sc", "sd", "sk", "ss", "ssc", "sv", "tsv",  "ud", "us", "vfb", "football",
};

bool is_affix(std::string_view word) { return std::find(AFFIXES.begin(), AFFIXES.end(), word) != AFFIXES.end(); }

// Capitals fail this test, so words_of lowers them first. Bytes from 0x80 up count as letters,
// which keeps UTF-8 characters whole.
bool is_word_byte(unsigned char byte) {
    return (byte >= 'a' && byte <= 'z') || (byte >= '0' && byte <= '9') || byte >= 0x80;
}

std::vector<std::string> words_of(std::string_view text) {
    // A no-break space (U+00A0) parts words as a blank does.
    std::string name;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const bool no_break_space = text[i] == '\xC2' && i + 1 < text.size() && text[i + 1] == '\xA0';
        name.push_back(no_break_space ? ' ' : text[i]);
        if (no_break_space) ++i;
    }
    // The last entry is the word being built and may be empty, so a run of gaps opens just one new
    // word. "A&B" gives "a", "and", "b".
    std::vector<std::string> words(1);
    for (const char c : name) {
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 'A' && byte <= 'Z') byte = static_cast<unsigned char>(byte - 'A' + 'a');
        if (is_word_byte(byte)) {
            words.back().push_back(static_cast<char>(byte));
            continue;
        }
        if (!words.back().empty()) words.emplace_back();
        if (byte == '&') {
            words.back().append("and");  // the word after the gap, which is empty
            words.emplace_back();
        }
    }
    if (words.back().empty()) words.pop_back();
    return words;
}

}  // namespace

std::string likeness_key(std::string_view name) {
    const std::vector<std::string> words = words_of(name);
    auto first = words.begin();
    auto last = words.end();
    while (first != last && is_affix(*first)) ++first;
    while (first != last && is_affix(*(last - 1))) --last;
    // With nothing but affixes the trimming leaves no word, so the full range is taken again: "FC"
    // gives "fc".
    if (first == last) first = words.begin(), last = words.end();
    std::string key;
    // Words are joined without a blank, so "Red Star" and "Redstar" share the key "redstar".
    for (auto word = first; word != last; ++word) key.append(*word);
    return key;
}

std::vector<LikelyOneTeam> likely_one_team(const std::vector<NameInUse>& names) {
    std::vector<LikelyOneTeam> groups;
    std::unordered_map<std::string, std::size_t> group_of_key;
    for (const NameInUse& name : names) {
        const std::string key = likeness_key(name.name);
        // Names without any letter or digit would otherwise all fall into one group.
        if (key.empty()) continue;
        // The map holds indexes because groups may move its elements as it grows.
        const auto [found, added] = group_of_key.try_emplace(key, groups.size());
        if (added) groups.emplace_back();
        groups[found->second].names.push_back(name);
    }
    std::vector<LikelyOneTeam> likely;
    for (LikelyOneTeam& group : groups) {
        std::vector<NameInUse>& members = group.names;
        const bool all_kept = std::all_of(members.begin(), members.end(), [](const NameInUse& n) { return n.kept; });
        if (members.size() < 2 || all_kept) continue;
        // Among unkept names with 3, 9 and 9 rows, the first with 9 is chosen.
        const auto joined =
            std::min_element(members.begin(), members.end(), [](const NameInUse& a, const NameInUse& b) {
                if (a.kept != b.kept) return a.kept;
                return a.rows > b.rows;
            });
        // Rotating keeps the order of the others: A, B, C with C chosen becomes C, A, B.
        std::rotate(members.begin(), joined, joined + 1);
        likely.push_back(std::move(group));
    }
    return likely;
}

std::string shell_quoted(std::string_view word) {
    std::string text = "'";
    for (const char c : word) {
        if (c == '\'') text.append("'\\''");
        else text.push_back(c);
    }
    text.push_back('\'');
    return text;
}

// Both names and the "=" are quoted together, so the shell passes them as one word.
std::string rename_argument(std::string_view from, std::string_view to) {
    std::string pair(from);
    pair.push_back('=');
    pair.append(to);
    return "--rename " + shell_quoted(pair);
}

}  // namespace korvel
