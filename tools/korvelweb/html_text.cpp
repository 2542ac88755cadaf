/*
 * Makes data texts fit to stand in HTML: html_text turns a text into its shown form and then
 * escapes that, and html_name puts the result in an isolating element, whose tags are added after
 * the escaping.
 */
#include "tools/korvelweb/html_text.h"

#include "common/text.h"

namespace korvel {

std::string html_text(std::string_view text) {
    const std::string shown = shown_text(text, Display::page);
    std::string escaped;
    escaped.reserve(shown.size() + shown.size() / 8);
    // Reads one string and writes another, so the ampersand of an escape just written is not
    // escaped again.
    for (const char c : shown) {
        switch (c) {
            case '&': escaped.append("&amp;"); break;
            case '<': escaped.append("&lt;"); break;
            case '>': escaped.append("&gt;"); break;
            case '"': escaped.append("&quot;"); break;
            case '\'': escaped.append("&#39;"); break;
            default: escaped.push_back(c);
        }
    }
    return escaped;
}

std::string html_name(std::string_view name) {
    std::string isolated = "<bdi>";
    isolated.append(html_text(name)).append("</bdi>");
    return isolated;
}

}  // namespace korvel
