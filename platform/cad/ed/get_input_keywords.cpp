// Keyword lists as acedInitGet takes them, and the host's matching of a
// typed word against them.
#include "cad/ed/get_input.h"

#include <cctype>
#include <vector>

namespace {

struct Keyword {
  // As written, without the comma part: what a match returns.
  std::string_view name;
  // The comma form's required part; empty for the capitals form.
  std::string_view required;
  bool commaForm = false;
};

struct KeywordList {
  std::vector<Keyword> local;
  std::vector<Keyword> global;
};

Keyword parse_keyword(std::string_view word) {
  Keyword keyword;
  const std::size_t comma = word.find(',');
  if (comma == std::string_view::npos) {
    keyword.name = word;
  } else {
    keyword.name = word.substr(0, comma);
    keyword.required = word.substr(comma + 1);
    keyword.commaForm = true;
  }
  return keyword;
}

KeywordList parse_list(std::string_view list) {
  KeywordList parsed;
  bool global = false;
  std::size_t at = 0;
  while (at < list.size()) {
    const std::size_t start = list.find_first_not_of(' ', at);
    if (start == std::string_view::npos) break;
    const std::size_t end = std::min(list.find(' ', start), list.size());
    std::string_view word = list.substr(start, end - start);
    at = end;
    if (!global && word.front() == '_') {
      global = true;
      word.remove_prefix(1);
      if (word.empty()) continue;
    }
    (global ? parsed.global : parsed.local).push_back(parse_keyword(word));
  }
  return parsed;
}

char fold(char c) { return static_cast<char>(std::toupper(static_cast<unsigned char>(c))); }

bool equal_folded(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (fold(a[i]) != fold(b[i])) return false;
  return true;
}

bool starts_with_folded(std::string_view text, std::string_view prefix) {
  return prefix.size() <= text.size() && equal_folded(text.substr(0, prefix.size()), prefix);
}

bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }

// Whether typed is the keyword shortened as the host allows (the whole
// word counts too).
bool abbreviates(const Keyword& keyword, std::string_view typed) {
  const std::string_view name = keyword.name;
  if (typed.empty()) return false;
  if (keyword.commaForm) {
    // "EXIT,X" is not a valid abbreviation: such a word is typed in full.
    if (keyword.required.empty() || !starts_with_folded(name, keyword.required)) return equal_folded(name, typed);
    return starts_with_folded(name, typed) && typed.size() >= keyword.required.size();
  }
  std::size_t first = std::string_view::npos, last = 0;
  bool hasLower = false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    if (is_upper(name[i])) {
      if (first == std::string_view::npos) first = i;
      last = i;
    }
    hasLower = hasLower || is_lower(name[i]);
  }
  // One case only: typed in full.
  if (first == std::string_view::npos || !hasLower) return equal_folded(name, typed);
  if (equal_folded(typed, name.substr(first, last - first + 1))) return true;
  return starts_with_folded(name, typed) && typed.size() >= last + 1;
}

// The index of the word typed matches: a whole word first, then an
// abbreviation, in list order; -1 for none.
int find_match(const std::vector<Keyword>& words, std::string_view typed) {
  for (std::size_t i = 0; i < words.size(); ++i)
    if (equal_folded(words[i].name, typed)) return static_cast<int>(i);
  for (std::size_t i = 0; i < words.size(); ++i)
    if (abbreviates(words[i], typed)) return static_cast<int>(i);
  return -1;
}

}  // namespace

namespace standin {

bool matchKeyword(std::string_view keywordList, std::string_view typed, std::string& keyword) {
  if (typed.empty()) return false;
  const KeywordList list = parse_list(keywordList);
  if (typed.front() == '_') {
    typed.remove_prefix(1);
    // Without global words the local ones serve as global.
    const std::vector<Keyword>& words = list.global.empty() ? list.local : list.global;
    const int index = find_match(words, typed);
    if (index < 0) return false;
    keyword = words[static_cast<std::size_t>(index)].name;
    return true;
  }
  const int index = find_match(list.local, typed);
  if (index < 0) return false;
  const auto i = static_cast<std::size_t>(index);
  keyword = i < list.global.size() ? list.global[i].name : list.local[i].name;
  return true;
}

}  // namespace standin
