// libFuzzer target: any text through the registrar script reader, with the
// replacements a module gives. Every input must end with a script tree or
// an error naming its line, never crash, overflow the stack or hang; a tree
// read holds only names the registry can be asked for.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "com/internal/registrar_script.h"

namespace {

using standin::internal::RegistrarNode;

bool sound(const std::vector<RegistrarNode>& nodes, int depth) {
  if (depth > standin::internal::kRegistrarMaxDepth) {
    return false;
  }
  for (const RegistrarNode& node : nodes) {
    if (node.name.empty() || node.name.find('\0') != std::string::npos) {
      return false;
    }
    if (node.isValue && (!node.value || !node.children.empty())) {
      return false;
    }
    if (!node.isValue && node.name.find('\\') != std::string::npos) {
      return false;
    }
    if (!sound(node.children, depth + 1)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const standin::internal::RegistrarReplacements kReplacements = {
      {"MODULE", "/opt/O''Brien/Vistamere.16.arx"},
      {"APPID", "{5B0F3C21-7E44-4C8B-A2D6-31C0E9A4F7AA}"},
      {"QUOTE", "it's"},  // refused wherever it is used
  };
  standin::internal::RegistrarScript script;
  standin::internal::RegistrarSyntaxError error;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!standin::internal::parse_registrar_script(text, kReplacements, &script, &error)) {
    if (error.line < 1 || error.message.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  for (const standin::internal::RegistrarRoot& root : script.roots) {
    if (!sound(root.children, 1)) __builtin_trap();
  }
  return 0;
}
