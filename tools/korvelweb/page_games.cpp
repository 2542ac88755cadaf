/*
 * Fills the list of escaped names in name-number order, so a number indexes it directly.
 */
#include "tools/korvelweb/page_games.h"

namespace korvel::page {

ShownNames::ShownNames(const NameTable& names) {
    shown_.reserve(names.size());
    for (std::uint32_t i = 0; i < names.size(); ++i) shown_.push_back(html_name(names.name(i)));
}

}  // namespace korvel::page
