// Texts of the data as the page carries them.
#pragma once

#include <string>
#include <string_view>

namespace korvel {

// A data text for the page: shown as the screen shows it (control characters as "?"; a
// byte that is not UTF-8 as "?" too, since the page is UTF-8), then escaped for HTML.
std::string html_text(std::string_view text);
// A team name for the page: its html_text in a <bdi>, so that no character of it (a
// right-to-left override, say) reorders what stands beside it. Every name on the page is
// written so (the charts' labels isolate theirs in SVG's own way, race_chart.h).
std::string html_name(std::string_view name);

}  // namespace korvel
