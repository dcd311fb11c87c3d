/*
 * Turns the bytes of a workbook into a TSheet by writing them to a temporary file, unpacking
 * single XML members with `unzip` and picking out the wanted elements with regular expressions.
 * Shared strings and style formats are read before the cells, because a cell stores only an index
 * into each of those two lists. The patterns expect attributes in a fixed order, so an element
 * written in another order is not found.
 */
#include "xlsx_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <regex>
#include <vector>

#include "support/temp_dir.h"

namespace {

std::string Unzip(const std::string& archive, const std::string& member) {
  const std::string command = "unzip -p '" + archive + "' '" + member + "'";
  std::string output;
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return output;
  char buffer[4096];
  for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) output.append(buffer, got);
  // unzip exits with a non-zero status when the member is not in the archive, so a missing part
  // fails the running test here.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

std::string XmlText(std::string text) {
  // &amp; comes last so that text is decoded only once: "&amp;lt;" becomes "&lt;" and stops there.
  const std::pair<const char*, const char*> entities[] = {
      {"&lt;", "<"}, {"&gt;", ">"}, {"&quot;", "\""}, {"&apos;", "'"}, {"&amp;", "&"}};
  for (const auto& [entity, plain] : entities) {
    for (size_t at = text.find(entity); at != std::string::npos; at = text.find(entity, at + 1)) {
      text.replace(at, std::char_traits<char>::length(entity), plain);
    }
  }
  return text;
}

std::vector<std::string> SharedStrings(const std::string& xml) {
  std::vector<std::string> strings;
  static const std::regex item(R"re(<si><t(?: [^>]*)?>([^<]*)</t></si>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it) {
    strings.push_back(XmlText((*it)[1]));
  }
  return strings;
}

// The number format of each cell style index (cellXfs order).
std::vector<std::string> StyleFormats(const std::string& xml) {
  // Built-in format ids have no numFmt element in the file, so the ones known here are entered by
  // hand.
  std::map<std::string, std::string> formats = {{"0", "General"}, {"1", "0"}, {"2", "0.00"},
                                                {"3", "#,##0"},  {"4", "#,##0.00"}, {"49", "@"}};
  static const std::regex custom(R"re(<numFmt numFmtId="(\d+)" formatCode="([^"]*)"/>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), custom); it != std::sregex_iterator(); ++it) {
    formats[(*it)[1]] = XmlText((*it)[2]);
  }
  std::vector<std::string> by_style;
  const size_t begin = xml.find("<cellXfs");
  const size_t end = xml.find("</cellXfs>");
  // A cell's style index counts the entries of cellXfs only; cellStyleXfs holds xf elements too,
  // which would shift the positions.
  const std::string cell_styles = xml.substr(begin, end - begin);
  static const std::regex style(R"re(<xf numFmtId="(\d+)")re");
  for (auto it = std::sregex_iterator(cell_styles.begin(), cell_styles.end(), style); it != std::sregex_iterator();
       ++it) {
    by_style.push_back(formats.count((*it)[1]) ? formats[(*it)[1]] : "id " + std::string((*it)[1]));
  }
  return by_style;
}

}  // namespace

TSheet ReadXlsxSheet(const std::string& workbook_bytes) {
  TTempDir dir;
  const std::string path = (dir.Path() / "read.xlsx").string();
  // The unnamed stream is closed at the end of this statement, so the file is complete before
  // unzip opens it.
  std::ofstream(path, std::ios::binary) << workbook_bytes;

  TSheet sheet;
  const std::vector<std::string> strings = SharedStrings(Unzip(path, "xl/sharedStrings.xml"));
  const std::vector<std::string> formats = StyleFormats(Unzip(path, "xl/styles.xml"));
  const std::string workbook = Unzip(path, "xl/workbook.xml");
  std::smatch name;
  if (std::regex_search(workbook, name, std::regex(R"re(<sheet name="([^"]*)")re"))) sheet.sheet_name = name[1];

  const std::string xml = Unzip(path, "xl/worksheets/sheet1.xml");
  static const std::regex formula(R"re(<f[ >])re");
  sheet.formula_count = static_cast<size_t>(
      std::distance(std::sregex_iterator(xml.begin(), xml.end(), formula), std::sregex_iterator()));
  // A cell with a formula or without a value does not match and gets no entry in cells; formulas
  // are counted separately above.
  static const std::regex cell(R"re(<c r="([A-Z]+\d+)"(?: s="(\d+)")?(?: t="(\w+)")?><v>([^<]*)</v></c>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), cell); it != std::sregex_iterator(); ++it) {
    TSheetCell value;
    const size_t style = (*it)[2].matched ? std::stoul((*it)[2]) : 0;
    value.number_format = style < formats.size() ? formats[style] : "General";
    if ((*it)[3] == "s") {
      value.is_text = true;
      const size_t index = std::stoul((*it)[4]);
      value.text = index < strings.size() ? strings[index] : "?";
    } else {
      value.number = std::stod((*it)[4]);
    }
    sheet.cells[(*it)[1]] = value;
  }
  static const std::regex column(R"re(<col min="(\d+)" max="(\d+)" width="([0-9.]+)")re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), column); it != std::sregex_iterator(); ++it) {
    // One col element covers a range: min 2 and max 4 set columns 2, 3 and 4.
    for (int c = std::stoi((*it)[1]); c <= std::stoi((*it)[2]); ++c) sheet.column_widths[c] = std::stod((*it)[3]);
  }
  return sheet;
}
