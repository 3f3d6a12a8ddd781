// The scripted user's answers to menus: `#answer menu ...` in host scripts,
// and the report of menus nobody answered.
//
//   #answer menu Show nested by default   the item with that text ("&" and case ignored)
//   #answer menu 0x202                    the item with that identifier (or 514)
//   #answer menu Escape                   the menu is dismissed
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "win32/menu.h"

namespace cadhost {

// What `#answer menu` says in words.
inline constexpr const char* kMenuAnswerForm = "menu and an item's text or identifier, or Escape";

// True when the text after "#answer" starts with the word "menu" (any
// case) and is not a font whose face begins with it ("Menu Sans, 12").
bool NamesMenuAnswer(std::string_view argument);

// The answer in the text after "#answer menu": a number (decimal or 0x
// hexadecimal, 1 to 65535) is an identifier, "Escape" (any case) dismisses,
// anything else is an item's text, blanks around it dropped; a text in
// quotes is always an item's text, without the quotes. False for an empty
// text.
bool ParseMenuAnswer(std::string_view text, standin::MenuAnswer& answer);

// Tells on standard error of each menu shown since the last call that had
// no answer queued, or whose answer named no item the user could choose.
class MenuAnswerReport {
 public:
  MenuAnswerReport();
  void Report();

 private:
  std::size_t m_seen;
};

}  // namespace cadhost
