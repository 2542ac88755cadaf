#include "common/numbers.h"
#include "manager/operations.h"

namespace korvel {

namespace {

// Asked until one of y, Y, n, N comes.
bool ask_overtime(Console& c) {
    for (;;) {
        c.write_text(" Overtime? y/n");
        c.end_line();
        const char answer = c.read_key();
        if (answer == 'y' || answer == 'Y') return true;
        if (answer == 'n' || answer == 'N') return false;
    }
}

// A home score of 33 marks an empty slot: a game stored with it would never be shown,
// counted or tabled, so it is asked for again.
std::int16_t read_home_score(Console& c) {
    for (;;) {
        const std::int16_t score = low16(c.read_whole_number());
        if (may_store_home_score(score)) return score;
        c.ask_again("A home score of 33 marks an empty slot; it cannot be stored");
    }
}

}  // namespace

GameSlot enter_game(Session& session) {
    Console& c = session.console;
    GameSlot slot = placeholder_slot();

    c.write_text("Choose home team ");
    c.end_line();
    session.chosen_team = choose_team_or_last(session, session.chosen_team);
    slot.home.assign(session.chosen_team);
    c.write_text("Enter score of home team ");
    c.end_line();
    slot.home_score = read_home_score(c);
    c.end_line();
    c.end_line();

    c.write_text("Choose guests team ");
    c.end_line();
    session.chosen_team = choose_team_or_last(session, session.chosen_team);
    slot.guest.assign(session.chosen_team);
    c.write_text("Enter score of guests team ");
    c.end_line();
    slot.guest_score = low16(c.read_whole_number());

    const bool overtime = session.overtimes_enabled && ask_overtime(c);
    slot.overtime.assign(overtime ? OVERTIME_MARK : NO_OVERTIME_MARK);
    return slot;
}

}  // namespace korvel
