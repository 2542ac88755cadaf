// season.html: one self-contained page of a season (no script, no outside request, styles
// inline, charts as inline SVG). The same season always gives the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel {

// A data text for the page: shown as the screen shows it (control characters as "?"; a
// byte that is not UTF-8 as "?" too, since the page is UTF-8), then escaped for HTML.
std::string html_text(std::string_view text);
// A team name for the page: its html_text in a <bdi>, so that no character of it (a
// right-to-left override, say) reorders what stands beside it. Every name on the page is
// written so (the charts' labels isolate theirs in SVG's own way, race_chart.h).
std::string html_name(std::string_view name);

// The whole page, handed to `sink` piece by piece, in order.
void stream_season_page(const SeasonData& season, const PageOptions& options, const PageSink& sink);
std::string season_page(const SeasonData& season, const PageOptions& options = {});

}  // namespace korvel
