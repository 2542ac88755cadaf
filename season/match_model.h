// One model per sport, fitted to the season's played games, that gives the chances of a
// game still to play and plays it:
// - football: the goals model; independent counts give slightly too few draws, so the
//   chance of a draw is scaled by the season's own draws against the model's (the "tie
//   scale", a few games' worth of even weight keeping it near 1 early on), the other
//   results keeping their shares;
// - NHL: the goals model of regulation time (an overtime game counts as the tie it was
//   after 60 minutes), the tie's chance scaled by the season's share of overtime games
//   in the same way; the overtime winner is the side that would score first in a race of
//   the two sides' goal rates, λ/(λ+μ) for the home side: it is what the goals model says of
//   sudden death and stays close to even, as overtime is; the winner's score gains one;
// - NBA: the margin model, no draws (a margin that rounds to 0 goes to its side by one point).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "season/goal_model.h"
#include "season/league_table.h"
#include "season/margin_model.h"
#include "season/standings.h"

namespace korvel {

// A game with its result, by the teams' numbers: the table's own form.
using ScoredGame = LeagueGame;

struct Pairing {
    std::uint32_t home = 0;
    std::uint32_t guest = 0;
};

// The chances of a game's results; they sum to 1.
struct GameChances {
    double home_win = 0;  // in regulation where there is overtime
    double home_overtime_win = 0;
    double draw = 0;
    double guest_overtime_win = 0;
    double guest_win = 0;
};

// The strengths of one simulated season, with exp of each for the goals models: a game's
// rates are then products, with no exp of their own.
struct PlayingStrengths {
    std::vector<double> values;
    std::vector<double> exps;
};

class MatchModel {
public:
    // The model of `kind` fitted to the played games among `teams` teams.
    MatchModel(TableKind kind, std::size_t teams, std::span<const ScoredGame> played);

    // The baseline of even chances: every game at the league's own rates of results in the
    // played games (home win, overtime wins, draw, guest win), whoever plays, won by one goal.
    static MatchModel league_rates(TableKind kind, std::size_t teams, std::span<const ScoredGame> played);

    TableKind kind() const { return kind_; }
    std::size_t teams() const { return teams_; }
    std::size_t games_fitted() const { return games_fitted_; }
    const StrengthPosterior& posterior() const { return posterior_; }
    double tie_scale() const { return tie_scale_; }
    double sigma() const { return sigma_; }

    // One simulated season's strengths, drawn from the fit's uncertainty, or the most likely.
    void draw_strengths(RandomStream& random, PlayingStrengths& strengths) const;
    void most_likely_strengths(PlayingStrengths& strengths) const;
    const std::vector<double>& most_likely() const { return posterior_.mean; }

    GameChances chances(const std::vector<double>& strengths, Pairing game) const;
    ScoredGame play(const PlayingStrengths& strengths, Pairing game, RandomStream& random) const;

private:
    MatchModel(TableKind kind, std::size_t teams) : kind_(kind), teams_(teams) {}
    ScoredGame play_rates(Pairing game, RandomStream& random) const;
    void fit_goals(std::span<const ScoredGame> played);
    void fit_margins(std::span<const ScoredGame> played);
    double scaled_tie(double tie) const;
    void prepare(PlayingStrengths& strengths) const;
    ScoredGame play_goals(const PlayingStrengths& strengths, Pairing game, RandomStream& random) const;
    ScoredGame play_margin(const std::vector<double>& strengths, Pairing game, RandomStream& random) const;

    TableKind kind_;
    std::size_t teams_;
    std::size_t games_fitted_ = 0;
    StrengthPosterior posterior_;
    double tie_scale_ = 1;
    double sigma_ = 0;
    double mean_total_ = 0;  // NBA points of both sides per game
    bool fixed_rates_ = false;
    GameChances rates_;  // of every game, for league_rates
};

// The priors each sport is fitted with.
GoalPrior football_prior();
GoalPrior hockey_prior();
MarginPrior basketball_prior();

}  // namespace korvel
