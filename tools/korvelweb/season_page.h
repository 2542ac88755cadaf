// season.html: one self-contained page of a season (no script, no outside request, styles
// inline, charts as inline SVG). The same season always gives the same bytes.
#pragma once

#include <string>
#include <string_view>

#include "tools/korvelweb/page_options.h"
#include "tools/korvelweb/page_writer.h"
#include "tools/korvelweb/season_data.h"

namespace korvel {

// The whole page, handed to `sink` piece by piece, in order.
void stream_season_page(const SeasonData& season, const PageOptions& options, const PageSink& sink);
std::string season_page(const SeasonData& season, const PageOptions& options = {});

}  // namespace korvel
