/*
 * Learns from played games how strong teams are, then gives the chances of a pairing or plays it
 * at random. The NBA goes through normal margins, the other kinds through Poisson goals with the
 * tie chance rescaled to what the season showed. Construction fits the posterior and the figures
 * beside it; after that, strengths are drawn or set to the mean, prepared, and passed to play. A
 * model made by league_rates skips all this and gives every pairing the same rates.
 */
#include "season/match_model.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace korvel {

namespace {

// Games' worth of the model's own tie chance in the tie scale: early in a season the
// scale stays near 1.
constexpr double TIE_SCALE_WEIGHT = 10;
constexpr double MOST_TIES = 0.9;
constexpr double DEFAULT_BASKETBALL_TOTAL = 220;

// An NHL 3-2 after overtime is fitted as 2-2, the reverse of what play_goals does to a level game.
GoalGame regulation_game(TableKind kind, const ScoredGame& game) {
    GoalGame goals{game.home, game.guest, game.home_score, game.guest_score};
    if (kind == TableKind::nhl && game.overtime) {
        // Level after regulation: the overtime goal (or the shootout's) is not one of its goals.
        goals.home_goals = goals.guest_goals = std::min(game.home_score, game.guest_score);
    }
    goals.home_goals = std::max(goals.home_goals, 0);
    goals.guest_goals = std::max(goals.guest_goals, 0);
    return goals;
}

bool is_tie(TableKind kind, const ScoredGame& game) {
    return kind == TableKind::nhl ? game.overtime || game.home_score == game.guest_score
                                  : game.home_score == game.guest_score;
}

double normal_below(double x) { return 0.5 * std::erfc(-x / std::sqrt(2.0)); }

}  // namespace

GoalPrior football_prior() { return {std::log(1.35), 1.0, 0.0, 1.0, 0.25}; }
GoalPrior hockey_prior() { return {std::log(2.8), 1.0, 0.0, 1.0, 0.2}; }
MarginPrior basketball_prior() { return {}; }

MatchModel::MatchModel(TableKind kind, std::size_t teams, std::span<const ScoredGame> played)
    : kind_(kind), teams_(teams), games_fitted_(played.size()) {
    if (kind == TableKind::nba) fit_margins(played);
    else fit_goals(played);
}

// Football with 5 home wins, 2 draws and 3 guest wins counts 6, 3 and 4 of 13 with the starting
// games, so the rates are about 0.46, 0.23 and 0.31.
MatchModel MatchModel::league_rates(TableKind kind, std::size_t teams, std::span<const ScoredGame> played) {
    MatchModel model(kind, teams);
    model.fixed_rates_ = true;
    model.games_fitted_ = played.size();
    std::array<double, 5> counts{1, 0, 1, 0, 1};  // one game each way: no rate is 0
    // The NHL's one starting tie is split evenly between the two overtime winners.
    if (kind == TableKind::nhl) counts = {1, 0.5, 0, 0.5, 1};
    if (kind == TableKind::nba) counts = {1, 0, 0, 0, 1};
    for (const ScoredGame& game : played) {
        const bool home = game.home_score > game.guest_score;
        if (game.home_score == game.guest_score && kind == TableKind::football) counts[2] += 1;
        else if (game.overtime && kind == TableKind::nhl) counts[home ? 1 : 3] += 1;
        else counts[home ? 0 : 4] += 1;
    }
    const double total = counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
    model.rates_ = {counts[0] / total, counts[1] / total, counts[2] / total, counts[3] / total, counts[4] / total};
    return model;
}

ScoredGame MatchModel::play_rates(Pairing game, RandomStream& random) const {
    // The results in the order of GameChances, each as its smallest score.
    const double shares[] = {rates_.home_win, rates_.home_overtime_win, rates_.draw, rates_.guest_overtime_win,
                             rates_.guest_win};
    const ScoredGame scores[] = {
        {0, 0, 1, 0, false}, {0, 0, 1, 0, true}, {0, 0, 0, 0, false}, {0, 0, 0, 1, true}, {0, 0, 0, 1, false}};
    const double u = random.uniform();
    std::size_t outcome = 0;
    // Walks the running sum until it passes u: shares 0.5, 0, 0.2, 0, 0.3 and u 0.6 stop at 0.7, a
    // draw. The >= steps over results with share 0, and the bound of 4 holds the index in range if
    // rounding leaves the sum short of 1.
    for (double below = shares[0]; outcome < 4 && u >= below;) below += shares[++outcome];
    ScoredGame result = scores[outcome];
    result.home = game.home;
    result.guest = game.guest;
    return result;
}

void MatchModel::fit_goals(std::span<const ScoredGame> played) {
    std::vector<GoalGame> goals;
    goals.reserve(played.size());
    for (const ScoredGame& game : played) goals.push_back(regulation_game(kind_, game));
    posterior_ = fit_goal_model(teams_, goals, kind_ == TableKind::nhl ? hockey_prior() : football_prior());
    double expected = 0, observed = 0;
    for (const ScoredGame& game : played) {
        expected += equal_counts_chance(goal_rates(posterior_.mean, teams_, game.home, game.guest));
        observed += is_tie(kind_, game) ? 1 : 0;
    }
    // 28 ties where the fit expects 22 give 38/32, about 1.19. With no games the scale is exactly
    // 1, and play_goals then skips its correction.
    tie_scale_ = (observed + TIE_SCALE_WEIGHT) / (expected + TIE_SCALE_WEIGHT);
}

void MatchModel::fit_margins(std::span<const ScoredGame> played) {
    std::vector<MarginGame> margins;
    double total = 0;
    for (const ScoredGame& game : played) {
        margins.push_back({game.home, game.guest, static_cast<double>(game.home_score - game.guest_score)});
        total += game.home_score + game.guest_score;
    }
    MarginFit fit = fit_margin_model(teams_, margins, basketball_prior());
    posterior_ = std::move(fit.strengths);
    sigma_ = fit.sigma;
    mean_total_ = played.empty() ? DEFAULT_BASKETBALL_TOTAL : total / static_cast<double>(played.size());
}

// At scale 1.2 a chance of 0.25 becomes 0.30, 0.8 stops at 0.9, and 0.95 stays as it is. The
// result thus stays below 1 whenever tie does, which leaves room for the other results.
double MatchModel::scaled_tie(double tie) const { return std::min(tie * tie_scale_, std::max(tie, MOST_TIES)); }

GameChances MatchModel::chances(const std::vector<double>& strengths, Pairing game) const {
    if (fixed_rates_) return rates_;
    GameChances result;
    if (kind_ == TableKind::nba) {
        const double mean = strengths[MarginParameters::HOME] + strengths[MarginParameters::rating(game.home)] -
                            strengths[MarginParameters::rating(game.guest)];
        // The chance that a normal margin is above 0: a mean of 6.5 at σ 13 gives about 0.69.
        result.home_win = normal_below(mean / sigma_);
        result.guest_win = 1.0 - result.home_win;
        return result;
    }
    const GoalRates rates = goal_rates(strengths, teams_, game.home, game.guest);
    const double tie = equal_counts_chance(rates);
    const double home = home_greater_chance(rates);
    const double scaled = scaled_tie(tie);
    // Shrinks or stretches both wins alike so that everything still sums to 1. Chances 0.45, 0.25,
    // 0.30 with the tie scaled to 0.30 use 0.7/0.75 and become 0.42, 0.30, 0.28.
    const double others = tie < 1 ? (1.0 - scaled) / (1.0 - tie) : 0.0;
    result.home_win = home * others;
    result.guest_win = std::max(0.0, 1.0 - tie - home) * others;
    if (kind_ == TableKind::nhl) {
        // Of two independent Poisson scorers, the home side scores first with its share of the
        // summed rates: 3 against 2 gives 0.6. play_goals splits overtime the same way.
        const double home_first = rates.home / (rates.home + rates.guest);
        result.home_overtime_win = scaled * home_first;
        result.guest_overtime_win = scaled * (1.0 - home_first);
    } else {
        result.draw = scaled;
    }
    return result;
}

void MatchModel::draw_strengths(RandomStream& random, PlayingStrengths& strengths) const {
    posterior_.draw(random, strengths.values);
    prepare(strengths);
}

void MatchModel::most_likely_strengths(PlayingStrengths& strengths) const {
    strengths.values = posterior_.mean;
    prepare(strengths);
}

// Takes the exponentials once so that play_goals only multiplies for each game. It must run again
// after any change to values, or goals would be played at the old strengths. The NBA's exps stay
// unfilled because play_margin reads values.
void MatchModel::prepare(PlayingStrengths& strengths) const {
    strengths.exps.resize(strengths.values.size());
    if (kind_ == TableKind::nba) return;
    for (std::size_t i = 0; i < strengths.values.size(); ++i) strengths.exps[i] = std::exp(strengths.values[i]);
}

ScoredGame MatchModel::play(const PlayingStrengths& strengths, Pairing game, RandomStream& random) const {
    if (fixed_rates_) return play_rates(game, random);
    return kind_ == TableKind::nba ? play_margin(strengths.values, game, random) : play_goals(strengths, game, random);
}

ScoredGame MatchModel::play_goals(const PlayingStrengths& strengths, Pairing game, RandomStream& random) const {
    const std::vector<double>& e = strengths.exps;
    const double overall = e[GoalParameters::OVERALL];
    const GoalRates rates{
        overall * e[GoalParameters::HOME] * e[GoalParameters::attack(game.home)] /
            e[GoalParameters::defence(game.guest, teams_)],
        overall * e[GoalParameters::attack(game.guest)] / e[GoalParameters::defence(game.home, teams_)]};
    // Each is the chance of scoring no goal; their product below is the chance of 0-0.
    const double home_zero = std::exp(-rates.home), guest_zero = std::exp(-rates.guest);
    int home = random.poisson(rates.home, home_zero), guest = random.poisson(rates.guest, guest_zero);
    if (tie_scale_ != 1.0) {
        // Independent counts, then a share of the results moved to or from ties so that ties
        // come at the scaled chance and every other result keeps its share.
        const double tie = equal_counts_chance(rates, home_zero * guest_zero);
        const double scaled = scaled_tie(tie);
        // With tie 0.25 and scaled 0.30, a decided game turns into a tie with chance 0.05/0.75,
        // which adds the missing 0.05. With scaled 0.20, a tie is undone with chance 0.2, which
        // removes 0.05. At most one of the two flags can be set.
        const bool make_tie = home != guest && scaled > tie && random.uniform() < (scaled - tie) / (1.0 - tie);
        const bool undo_tie = home == guest && scaled < tie && random.uniform() < 1.0 - scaled / tie;
        // Drawing both counts again until they are level keeps the proportions among tied scores;
        // the loop after it does the same for decided ones.
        while (make_tie && home != guest) {
            home = random.poisson(rates.home, home_zero);
            guest = random.poisson(rates.guest, guest_zero);
        }
        while (undo_tie && home == guest) {
            home = random.poisson(rates.home, home_zero);
            guest = random.poisson(rates.guest, guest_zero);
        }
    }
    ScoredGame result{game.home, game.guest, static_cast<std::int16_t>(home), static_cast<std::int16_t>(guest), false};
    if (kind_ == TableKind::nhl && home == guest) {
        result.overtime = true;
        if (random.uniform() * (rates.home + rates.guest) < rates.home) ++result.home_score;
        else ++result.guest_score;
    }
    return result;
}

ScoredGame MatchModel::play_margin(const std::vector<double>& strengths, Pairing game, RandomStream& random) const {
    const double mean = strengths[MarginParameters::HOME] + strengths[MarginParameters::rating(game.home)] -
                        strengths[MarginParameters::rating(game.guest)];
    const double margin = mean + sigma_ * random.normal();
    double points = std::round(margin);
    // No game ends level: a margin of 0.3 becomes 1 and -0.3 becomes -1.
    if (points == 0) points = margin >= 0 ? 1 : -1;
    points = std::clamp(points, -100.0, 100.0);
    // Splits the average total around the margin: 220 and 7 give 113.5, rounded to 114, against
    // 107. The lower bound keeps the guest's score from going below 0 when the margin exceeds the
    // total.
    const double home = std::max(std::round((mean_total_ + points) / 2), std::max(points, 0.0));
    return {game.home, game.guest, static_cast<std::int16_t>(home), static_cast<std::int16_t>(home - points), false};
}

}  // namespace korvel
