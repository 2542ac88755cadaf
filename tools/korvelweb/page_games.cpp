#include "tools/korvelweb/page_games.h"

namespace korvel::page {

ShownNames::ShownNames(const TeamNames& names) {
    for (std::uint32_t i = 0; i < names.size(); ++i) {
        const std::string shown = html_text(names.name(i));
        spans_.push_back(Span{static_cast<std::uint32_t>(text_.size()), static_cast<std::uint32_t>(shown.size())});
        text_.append(shown);
        text_.append(SHORT, '\0');
    }
}

}  // namespace korvel::page
