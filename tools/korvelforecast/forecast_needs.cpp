/*
 * Turns the proofs about one team's places into a short screen page and lists games still to play.
 * write_team_needs takes the points and games of the season, asks place_needs about one place
 * after another from needs_places and prints a row for each answer. The answer for place 1 is kept
 * aside for the magic number, so that place has to be among those asked. The page ends with the
 * team's own fixtures through write_remaining_games, which also prints the whole season's list for
 * --fixtures.
 */
#include "tools/korvelforecast/forecast_needs.h"

#include <algorithm>
#include <string>

#include "common/text.h"

namespace korvel {

// Starts from 1 whatever the zones are, then adds the zone places within 1..teams that are not
// there yet. Zones 1,4,17 in a league of 16 give 1,4: the 1 is already present and 17 is out of
// range.
std::vector<std::uint32_t> needs_places(const Zones& zones, std::uint32_t teams) {
    std::vector<std::uint32_t> places{1};
    for (const std::uint32_t place : zones.last_places) {
        if (place >= 1 && place <= teams && std::find(places.begin(), places.end(), place) == places.end()) {
            places.push_back(place);
        }
    }
    return places;
}

namespace {

// The last column is left free, as on the chances' screens, so no line wraps on 80.
constexpr std::size_t LINE_WIDTH = 79;

std::string place_name(std::uint32_t place) { return place == 1 ? "first" : "top " + std::to_string(place); }

// Keeps three outcomes apart: no proof, a proof that no total will do (shown as the caller's word
// in none) and a proved total. proved is tested first, because an empty value means something only
// with a proof.
std::string total_text(const ProvedTotal& total, const char* none) {
    if (!total.proved) return "not proved";
    return total.value ? std::to_string(*total.value) : none;
}

// The number counts points, not games: with 61 points today and a certain total of 70 it is 9. A
// certain total at or below today's points is shown as 0, not as a negative number.
void write_magic_number(Console& c, const PlaceNeeds& first, std::int64_t points) {
    if (!first.certain.proved) {
        c.write_text("Magic number for first: not proved.");
    } else if (!first.certain.value) {
        c.write_text("Magic number for first: none; no total within reach makes first place certain.");
    } else if (*first.certain.value <= points) {
        c.write_text("Magic number for first: 0; first place is certain.");
    } else {
        c.write_text("Magic number for first: " + std::to_string(*first.certain.value - points) +
                     " (the certain total less today's " + points_count(points) + ").");
    }
    c.end_line();
}

}  // namespace

void write_team_needs(Console& c, const ForecastSeason& season, std::uint32_t team, const Zones& zones,
                      const ProofLimits& limits) {
    const SeasonRest rest = season_rest(season);
    const std::uint32_t left = games_left_of(season)[team];
    const std::int64_t points = rest.points[team];
    // The most the team can reach is today's points plus a win in every game left: 40 points, 5
    // games and 3 for a win make 55.
    const std::string figures = ": " + points_count(points) + ", " + count_of(left, "game", "games") +
                                " left, at most " + points_count(points + rest.rule.win * left) + ".";
    c.write_text(fitted_name(season.teams[team].name, LINE_WIDTH - utf8_width(figures)) + figures);
    c.end_line();
    c.end_line();
    c.write_text("Place     Certain at   Possible with");
    c.end_line();
    std::optional<PlaceNeeds> first;
    for (const std::uint32_t place : needs_places(zones, static_cast<std::uint32_t>(season.teams.size()))) {
        const PlaceNeeds needs = place_needs(rest, team, place, limits);
        if (place == 1) first = needs;
        c.write_text(padded_right(place_name(place), 10) + padded_right(total_text(needs.certain, "never"), 13) +
                     total_text(needs.possible, "impossible"));
        c.end_line();
    }
    c.end_line();
    c.write_text("Certain at: the lowest final total at and above which no ending loses the place.");
    c.end_line();
    c.write_text("Possible with: the fewest final points with which the place is not ruled out.");
    c.end_line();
    // needs_places begins with 1 for any zones, so the loop has set first by now.
    write_magic_number(c, *first, points);
    c.end_line();
    std::vector<ForecastFixture> own;
    for (const ForecastFixture& fixture : season.fixtures) {
        if (fixture.home == team || fixture.guest == team) own.push_back(fixture);
    }
    if (!own.empty()) {
        c.write_text("Games left to play:");
        c.end_line();
    }
    write_remaining_games(c, season, own);
}

void write_remaining_games(Console& c, const ForecastSeason& season, const std::vector<ForecastFixture>& fixtures) {
    if (fixtures.empty()) {
        c.write_text("No games left to play.");
        c.end_line();
        return;
    }
    const auto status_of = [](const ForecastFixture& fixture) {
        return fixture.overdue ? std::string(fixture_status_word(fixture.status)) + ", overdue"
                               : std::string(fixture_status_word(fixture.status));
    };
    // The widest status is measured first, because the two names share what it leaves: 18
    // characters leave (79 - 8 - 3 - 1 - 18) / 2 = 24 for a name, while a status of up to 11
    // leaves 28 or more and the cap applies.
    std::size_t status_width = 0;
    for (const ForecastFixture& fixture : fixtures) status_width = std::max(status_width, status_of(fixture).size());
    // Date, home, " - ", guest and a blank before the status share the line; names are cut
    // at 28 unless a long status ("postponed, overdue") needs their room.
    const std::size_t name_width = std::min<std::size_t>(28, (LINE_WIDTH - 8 - 3 - 1 - status_width) / 2);
    std::size_t home_width = 0;
    for (const ForecastFixture& fixture : fixtures) {
        home_width = std::max(home_width, utf8_width(fitted_name(season.teams[fixture.home].name, name_width)));
    }
    for (const ForecastFixture& fixture : fixtures) {
        const std::string date =
            fixture.month == 0 ? "unknown" : std::to_string(fixture.day) + "." + std::to_string(fixture.month);
        c.set_colour(fixture.overdue || fixture.status != FixtureStatus::scheduled ? Colour::red : Colour::white);
        c.write_text(padded_right(date, 8) +
                     padded_right(fitted_name(season.teams[fixture.home].name, name_width), home_width) + " - " +
                     padded_right(fitted_name(season.teams[fixture.guest].name, name_width), name_width + 1) +
                     status_of(fixture));
        c.end_line();
    }
    c.set_colour(Colour::white);
}

}  // namespace korvel
