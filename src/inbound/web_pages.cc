#include "inbound/web_pages.h"

#include <array>

#include "common/common_routines.h"

namespace quoribbs {
namespace {

// The characters of CP437's bytes 0x80 to 0xFF, which the game and the
// callers' terminals show; below them it is ASCII.
constexpr char16_t kCp437High[128] = {
    u'Ç', u'ü', u'é', u'â', u'ä', u'à', u'å', u'ç', u'ê', u'ë', u'è', u'ï', u'î', u'ì', u'Ä', u'Å',
    u'É', u'æ', u'Æ', u'ô', u'ö', u'ò', u'û', u'ù', u'ÿ', u'Ö', u'Ü', u'¢', u'£', u'¥', u'₧', u'ƒ',
    u'á', u'í', u'ó', u'ú', u'ñ', u'Ñ', u'ª', u'º', u'¿', u'⌐', u'¬', u'½', u'¼', u'¡', u'«', u'»',
    u'░', u'▒', u'▓', u'│', u'┤', u'╡', u'╢', u'╖', u'╕', u'╣', u'║', u'╗', u'╝', u'╜', u'╛', u'┐',
    u'└', u'┴', u'┬', u'├', u'─', u'┼', u'╞', u'╟', u'╚', u'╔', u'╩', u'╦', u'╠', u'═', u'╬', u'╧',
    u'╨', u'╤', u'╥', u'╙', u'╘', u'╒', u'╓', u'╫', u'╪', u'┘', u'┌', u'█', u'▄', u'▌', u'▐', u'▀',
    u'α', u'ß', u'Γ', u'π', u'Σ', u'σ', u'µ', u'τ', u'Φ', u'Θ', u'Ω', u'δ', u'∞', u'φ', u'ε', u'∩',
    u'≡', u'±', u'≥', u'≤', u'⌠', u'⌡', u'÷', u'≈', u'°', u'∙', u'·', u'√', u'ⁿ', u'²', u'■', u'\u00A0',
};

// What each byte becomes on a page, worked out once: a page of a million
// rows looks every byte up rather than encoding it.
struct PageByte {
  char bytes[6];
  unsigned char size;
};

constexpr PageByte Encoded(std::string_view text) {
  PageByte encoded{};
  for (std::size_t i = 0; i < text.size(); ++i) encoded.bytes[i] = text[i];
  encoded.size = static_cast<unsigned char>(text.size());
  return encoded;
}

constexpr std::array<PageByte, 256> PageBytes() {
  std::array<PageByte, 256> table{};
  for (int byte = 0; byte < 0x80; ++byte) table[byte] = PageByte{{static_cast<char>(byte)}, 1};
  table['<'] = Encoded("&lt;");
  table['>'] = Encoded("&gt;");
  table['&'] = Encoded("&amp;");
  table['"'] = Encoded("&quot;");
  table['\''] = Encoded("&#39;");
  for (int byte = 0x80; byte < 0x100; ++byte) {
    const char16_t c = kCp437High[byte - 0x80];
    PageByte& encoded = table[byte];
    if (c < 0x800) {
      encoded = PageByte{{static_cast<char>(0xC0 | (c >> 6)), static_cast<char>(0x80 | (c & 0x3F))}, 2};
    } else {
      encoded = PageByte{{static_cast<char>(0xE0 | (c >> 12)), static_cast<char>(0x80 | ((c >> 6) & 0x3F)),
                          static_cast<char>(0x80 | (c & 0x3F))},
                         3};
    }
  }
  return table;
}

constexpr std::array<PageByte, 256> kPageBytes = PageBytes();

// The bulletins' colours as the CGA and VGA palette shows them: ESC[31m
// red, [32m green, [33m brown (yellow only when bright), [35m magenta,
// [36m cyan, all on black.
constexpr std::string_view kStyle =
    "body{background:#000;color:#aaa;font-family:\"DejaVu Sans Mono\",Consolas,monospace;margin:1em}"
    "h1{color:#a50;font-size:1em;font-weight:normal;margin:0}"
    "p{color:#a00;margin:1em 0 0}"
    "table{border-collapse:collapse;border-top:1px solid #a00;margin-top:.5em}"
    "th{color:#a00;font-weight:normal;text-align:left;padding:0 1ch 0 0}"
    "td{white-space:pre;padding:0 1ch 0 0}"
    "td:nth-child(1){color:#0a0}td:nth-child(2){color:#a00}td:nth-child(3){color:#a50;text-align:right}"
    "td:nth-child(4){color:#a0a}td:nth-child(5){color:#a00}tr.here td:nth-child(2){color:#0aa}";

}  // namespace

void AppendPageText(std::string& page, std::string_view cp437) {
  for (const char c : cp437) {
    const PageByte& encoded = kPageBytes[static_cast<unsigned char>(c)];
    page.append(encoded.bytes, encoded.size);
  }
}

std::string PageHead(std::string_view title, std::string_view processed, std::string_view lead_heading) {
  std::string head =
      "<!DOCTYPE html>\n"
      "<html lang=\"en\">\n"
      "<head>\n"
      "<meta charset=\"utf-8\">\n"
      // Nothing on the page may run or be fetched, whatever a field holds.
      "<meta http-equiv=\"Content-Security-Policy\" content=\"default-src 'none'; style-src 'unsafe-inline'\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n"
      "<title>Quorquest: ";
  AppendPageText(head, title);
  head += "</title>\n<style>";
  head += kStyle;
  head += "</style>\n</head>\n<body>\n<h1>";
  AppendPageText(head, title);
  head += "</h1>\n<p>";
  AppendPageText(head, processed);
  head += "</p>\n<table>\n<thead><tr><th>";
  AppendPageText(head, lead_heading);
  head += "<th>Player<th>Score<th>BBS<th>Location</thead>\n<tbody>\n";
  return head;
}

std::string_view PageEnd() { return "</tbody>\n</table>\n</body>\n</html>\n"; }

void AppendPageRow(std::string& page, const ShownRow& row) {
  page += row.FromThisBbs ? "<tr class=\"here\"><td>" : "<tr><td>";
  AppendPageText(page, row.Lead);
  page += "<td>";
  AppendPageText(page, row.Player);
  page += "<td>";
  page += IntToText(row.Score);
  page += "<td>";
  AppendPageText(page, row.Bbs);
  page += "<td>";
  AppendPageText(page, row.Location);
  // Closed here: the line end would otherwise be the cell's last character,
  // a line of its own under white-space:pre.
  page += "</tr>\n";
}

}  // namespace quoribbs
