#!/usr/bin/env python3
"""Best and worst final places and a team's needs in a football season by integer
programming, an independent check of korvelforecast's proofs.

  place_bounds_mip.py places SEASON.json          a line per team: name, best, worst place
  place_bounds_mip.py needs SEASON.json TEAM P... a line per place P: P, certain, possible
  place_bounds_mip.py cut SEASON.json N OUT.json  OUT: the first N played games kept, the
                                                  rest still to play
  place_bounds_mip.py make TEAMS PLAYED SEED OUT.json  OUT: a made-up double round robin of
                                                  TEAMS teams, PLAYED games of it played

A season JSON's matches with "score": {"ft": [home, guest]} are played, the others still
to play. Every game still to play is a home win, a draw or an away win (3-1-0); a level tie
counts for the team at its best and against it at its worst (the seasons checked have games
left for every team, so no pair's order is settled). "certain" is the lowest total at and
above which no ending leaves P or more teams above the team ("never" when none it can reach
does), "possible" the fewest points with which at most P - 1 are ("impossible"). Solved by
Debian's CBC through PuLP.
"""
import datetime
import json
import random
import sys

import pulp

MARGIN = 1000  # more than any difference of points


def season(path):
    matches = json.load(open(path, encoding="utf-8"))["matches"]
    teams = sorted({m["team1"] for m in matches} | {m["team2"] for m in matches})
    points = {t: 0 for t in teams}
    rest = []
    for m in matches:
        ft = m.get("score", {}).get("ft")
        home, guest = m["team1"], m["team2"]
        if not ft:
            rest.append((home, guest))
        elif ft[0] > ft[1]:
            points[home] += 3
        elif ft[0] < ft[1]:
            points[guest] += 3
        else:
            points[home] += 1
            points[guest] += 1
    return teams, points, rest


def final_points(problem, teams, points, rest):
    outcome = []
    for g, _ in enumerate(rest):
        x = [pulp.LpVariable(f"g{g}_{r}", cat="Binary") for r in ("home", "draw", "guest")]
        problem += pulp.lpSum(x) == 1
        outcome.append(x)
    final = {}
    for t in teams:
        gained = []
        for (home, guest), x in zip(rest, outcome):
            if home == t:
                gained += [3 * x[0], x[1]]
            if guest == t:
                gained += [3 * x[2], x[1]]
        final[t] = points[t] + pulp.lpSum(gained)
    return final


def solve(problem):
    # Debian's cbc; its preprocessing and presolve stop with an assertion on some small
    # models of this kind, and the models are small enough without them.
    solver = pulp.COIN_CMD(path="/usr/bin/cbc", msg=False, options=["preprocess off", "presolve off"])
    if problem.solve(solver) != pulp.LpStatusOptimal:
        raise SystemExit("no optimum")
    return round(pulp.value(problem.objective))


def above_flags(problem, final, teams, team, best):
    """Binary flags of the other teams ending above the team, tied to the final points."""
    others = [o for o in teams if o != team]
    flag = {o: pulp.LpVariable(f"above_{i}", cat="Binary") for i, o in enumerate(others)}
    for o in others:
        if best:  # flag 0: the other ends at most level (a tie counts for the team)
            problem += final[o] - final[team] <= MARGIN * flag[o]
        else:  # flag 1: the other ends at least level (a tie counts against the team)
            problem += final[o] - final[team] >= -MARGIN * (1 - flag[o])
    return pulp.lpSum(flag.values())


def place(teams, points, rest, team, best):
    problem = pulp.LpProblem("place", pulp.LpMinimize if best else pulp.LpMaximize)
    final = final_points(problem, teams, points, rest)
    problem += above_flags(problem, final, teams, team, best)
    return 1 + solve(problem)


def extreme_total(teams, points, rest, team, place_, losing):
    """The most points with which `place_` or more end above (losing), or the fewest with
    which at most place_ - 1 do; None when no ending has it."""
    problem = pulp.LpProblem("needs", pulp.LpMaximize if losing else pulp.LpMinimize)
    final = final_points(problem, teams, points, rest)
    above = above_flags(problem, final, teams, team, not losing)
    problem += above >= place_ if losing else above <= place_ - 1
    problem += final[team]
    solver = pulp.COIN_CMD(path="/usr/bin/cbc", msg=False, options=["preprocess off", "presolve off"])
    status = problem.solve(solver)
    if status == pulp.LpStatusInfeasible:
        return None
    if status != pulp.LpStatusOptimal:
        raise SystemExit("no optimum")
    return round(pulp.value(problem.objective))


def reachable(points, rest, team):
    totals = {points[team]}
    for home, guest in rest:
        if team in (home, guest):
            totals = {t + p for t in totals for p in (0, 1, 3)}
    return sorted(totals)


def needs(teams, points, rest, team, places):
    totals = reachable(points, rest, team)
    for p in places:
        losing = extreme_total(teams, points, rest, team, p, True)
        if losing is None:
            certain = str(totals[0])
        else:
            above = [t for t in totals if t > losing]
            certain = str(above[0]) if above else "never"
        possible = extreme_total(teams, points, rest, team, p, False)
        print(f"{p}\t{certain}\t{'impossible' if possible is None else possible}")


def cut(path, played, out):
    data = json.load(open(path, encoding="utf-8"))
    kept = 0
    for m in sorted(data["matches"], key=lambda m: m["date"]):
        if m.get("score", {}).get("ft"):
            kept += 1
            if kept > played:
                m["score"] = {}
    json.dump(data, open(out, "w", encoding="utf-8"), ensure_ascii=False)


def make(teams, played, seed, out):
    """A double round robin in rounds (the circle method), strengths spread so that the
    table spreads; the first `played` games get scores, the rest are still to play."""
    rng = random.Random(seed)
    names = [f"Club {i + 1:02d}" for i in range(teams)]
    strength = {n: rng.gauss(0, 0.6) for n in names}
    rounds = []
    ring = names[:]
    for r in range(teams - 1):
        pairs = [(ring[i], ring[teams - 1 - i]) for i in range(teams // 2)]
        rounds.append([(a, b) if r % 2 else (b, a) for a, b in pairs])
        ring = [ring[0]] + [ring[-1]] + ring[1:-1]
    rounds += [[(b, a) for a, b in r] for r in rounds]
    matches = []
    for r, pairs in enumerate(rounds):
        for home, guest in pairs:
            match = {"round": f"Matchday {r + 1}", "date": str(datetime.date(2025, 8, 1) + datetime.timedelta(days=4 * r)),
                     "team1": home, "team2": guest, "score": {}}
            if len(matches) < played:
                goals = [sum(rng.random() < 0.27 * (1.3 + s) for _ in range(5))
                         for s in (strength[home] - strength[guest], strength[guest] - strength[home])]
                match["score"] = {"ft": goals}
            matches.append(match)
    json.dump({"name": "Made-up league", "matches": matches}, open(out, "w", encoding="utf-8"))


def main():
    if sys.argv[1] == "make":
        return make(int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4]), sys.argv[5])
    if sys.argv[1] == "cut":
        return cut(sys.argv[2], int(sys.argv[3]), sys.argv[4])
    teams, points, rest = season(sys.argv[2])
    if sys.argv[1] == "needs":
        return needs(teams, points, rest, sys.argv[3], [int(p) for p in sys.argv[4:]])
    for team in teams:
        print(f"{team}\t{place(teams, points, rest, team, True)}\t{place(teams, points, rest, team, False)}")


if __name__ == "__main__":
    main()
