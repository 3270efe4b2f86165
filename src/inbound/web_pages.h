#pragma once

#include <string>
#include <string_view>

#include "inbound/bulletins.h"

namespace quoribbs {

/// The two bulletins again as web pages, quoribbs.html and ibbshof.html
/// beside them, for the BBS's web site: HTML5 in UTF-8, the same rows in
/// the same order and the same colours on black, this BBS's players in
/// cyan, with no script and nothing fetched from elsewhere (the style is
/// inline). Every field from another system is text only: cut to its
/// column and neutralised as in the bulletins, its CP437 bytes turned into
/// their characters and HTML's own characters escaped.

/// The page up to its first row: `title` is the bulletin's, `processed`
/// says when the page was made, and `lead_heading` heads the column of the
/// row number or the month.
std::string PageHead(std::string_view title, std::string_view processed, std::string_view lead_heading);
/// What follows the last row.
std::string_view PageEnd();

/// One row of a page, added to its text.
void AppendPageRow(std::string& page, const ShownRow& row);

/// A field's bytes as text of an HTML page: each CP437 byte as its Unicode
/// character in UTF-8, and <, >, &, " and ' as character references.
void AppendPageText(std::string& page, std::string_view cp437);

}  // namespace quoribbs
