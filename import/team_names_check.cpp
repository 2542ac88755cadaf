#include "import/team_names_check.h"

#include <algorithm>
#include <unordered_set>

namespace korvel {

namespace {

char folded(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

std::string folded_text(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = folded(c);
    return out;
}

// Edits of single bytes that turn a into b, or any number above `limit` once they are
// sure to be more: a row of the table whose least value is past the limit ends the count.
std::size_t edit_distance(std::string_view a, std::string_view b, std::size_t limit, std::vector<std::size_t>& row) {
    const std::size_t apart = a.size() > b.size() ? a.size() - b.size() : b.size() - a.size();
    if (apart > limit) return apart;
    row.resize(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diagonal = row[0];
        row[0] = i;
        std::size_t least = row[0];
        for (std::size_t j = 1; j <= b.size(); ++j) {
            const std::size_t above = row[j];
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
            diagonal = above;
            least = std::min(least, row[j]);
        }
        if (least > limit) return least;
    }
    return row[b.size()];
}

}  // namespace

std::vector<std::string> closest_names(std::string_view name, const std::vector<std::string>& listed,
                                       std::size_t most) {
    const std::string wanted = folded_text(name);
    struct Near {
        std::size_t distance;
        std::size_t place;
    };
    std::vector<Near> near;
    std::vector<std::size_t> row;
    std::string other;
    for (std::size_t i = 0; i < listed.size(); ++i) {
        other.assign(listed[i]);
        for (char& c : other) c = folded(c);
        if (other.empty() || wanted.empty()) continue;
        const bool holds = other.find(wanted) != std::string::npos || wanted.find(other) != std::string::npos;
        // A name that holds the other is close however far apart; the rest within half the longer's length.
        const std::size_t limit =
            holds ? std::max(wanted.size(), other.size()) : std::max(wanted.size(), other.size()) / 2;
        const std::size_t distance = edit_distance(wanted, other, limit, row);
        if (holds || distance <= limit) near.push_back({distance, i});
    }
    std::stable_sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.distance < b.distance; });
    std::vector<std::string> names;
    for (std::size_t i = 0; i < near.size() && names.size() < most; ++i) {
        const std::string& candidate = listed[near[i].place];
        if (std::find(names.begin(), names.end(), candidate) == names.end()) names.push_back(candidate);
    }
    return names;
}

std::vector<std::uint64_t> rows_of_names(const ImportPlan& plan) {
    std::vector<std::uint64_t> rows(plan.names.size(), 0);
    auto count = [&rows](const ImportedGame& imported) {
        ++rows[imported.game.home()];
        if (imported.game.guest() != imported.game.home()) ++rows[imported.game.guest()];
    };
    for (const ImportedDay& day : plan.days) {
        for (const ImportedGame& imported : day.games) count(imported);
    }
    // A team of the season that has not played yet is in its fixtures.
    for (const PlannedFixture& fixture : plan.fixtures) count(fixture.game);
    return rows;
}

std::vector<UnknownName> unknown_names(const ImportPlan& plan, const std::vector<std::string>& listed) {
    const std::unordered_set<std::string_view> known(listed.begin(), listed.end());
    const std::vector<std::uint64_t> rows = rows_of_names(plan);
    std::vector<UnknownName> unknown;
    for (std::uint32_t i = 0; i < plan.names.size(); ++i) {
        const std::string_view name = plan.names.name(i);
        if (rows[i] == 0 || known.count(name) != 0) continue;
        // Only the names listed on the screen are compared with the list.
        std::vector<std::string> closest;
        if (unknown.size() < SHOWN_PROBLEMS) closest = closest_names(name, listed);
        unknown.push_back({std::string(name), rows[i], std::move(closest)});
    }
    return unknown;
}

std::vector<std::string> sorted_names(const ImportPlan& plan) {
    const std::vector<std::uint64_t> rows = rows_of_names(plan);
    std::vector<std::string> names;
    for (std::uint32_t i = 0; i < plan.names.size(); ++i)
        if (rows[i] != 0) names.emplace_back(plan.names.name(i));
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace korvel
