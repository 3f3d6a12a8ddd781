// The functions that reach the host: getvar, setvar, rtos, angtos, command,
// arxload and arxunload.
//
// Status: command queues its arguments as typed input ahead of what is
// already queued; the command runs once the LISP expression has been
// evaluated, not while it is (the host runs it at once).
#include <strings.h>

#include <cstdio>
#include <string>

#include "cad/base/ads_types.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/lisp/internal/interpreter.h"
#include "cad/ed/lisp/internal/printer.h"
#include "cad/ed/lisp/internal/resbuf_values.h"
#include "cad/ed/system_variables.h"
#include "cad/ed/unit_format.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"

namespace standin::internal::lisp {
namespace {

Result fn_getvar(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  resbuf rb{};
  if (acedGetVar(args[0].string().c_str(), &rb) != RTNORM) return Value();
  Value value = variable_to_value(rb);
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return value;
}

// A list of two or three numbers as a point.
bool as_point(const Value& list, resbuf& rb) {
  int count = 0;
  ListCursor cursor(list);
  for (; cursor.hasCell(); cursor.next()) {
    if (count == 3 || !cursor.car().isNumber()) return false;
    rb.resval.rpoint[count++] = cursor.car().number();
  }
  if (!cursor.rest().isNil() || count < 2) return false;
  rb.restype = count == 2 ? RTPOINT : RT3DPOINT;
  return true;
}

Result fn_setvar(Interpreter&, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  const Value& value = args[1];
  resbuf rb{};
  bool typed = true;
  switch (value.kind()) {
    case ValueKind::kInteger:
      if (value.integer() >= -32768 && value.integer() <= 32767) {
        rb.restype = RTSHORT;
        rb.resval.rint = static_cast<short>(value.integer());
      } else {
        rb.restype = RTLONG;
        rb.resval.rlong = value.integer();
      }
      break;
    case ValueKind::kReal:
      rb.restype = RTREAL;
      rb.resval.rreal = value.real();
      break;
    case ValueKind::kString:
      // acedSetVar copies the text and frees nothing of ours.
      rb.restype = RTSTR;
      rb.resval.rstring = const_cast<char*>(value.string().c_str());
      break;
    case ValueKind::kList:
      typed = as_point(value, rb);
      break;
    default:
      typed = false;
  }
  if (!typed || acedSetVar(args[0].string().c_str(), &rb) != RTNORM)
    return Result::error("AutoCAD variable setting rejected: " + print_readable(args[0]) + " " + print_readable(value));
  return value;
}

using Formatter = int (*)(double, int, int, ACHAR*) noexcept;

// rtos and angtos: (f number [mode [precision]]), the drawing's settings
// for what is left out.
Result format_number(Arguments args, Formatter formatter, int minMode, int maxMode) {
  if (!args[0].isNumber()) return bad_argument_type("numberp:", args[0]);
  int settings[2] = {-1, -1};
  const int ranges[2][2] = {{minMode, maxMode}, {0, 8}};
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i].kind() != ValueKind::kInteger) return bad_argument_type("fixnump:", args[i]);
    const std::int32_t n = args[i].integer();
    if (n < ranges[i - 1][0] || n > ranges[i - 1][1]) return bad_argument_value(args[i]);
    settings[i - 1] = n;
  }
  char text[kUnitTextSize];
  if (formatter(args[0].number(), settings[0], settings[1], text) != RTNORM)
    return Result::error("AutoCAD rejected function");
  return Value::string(text);
}

Result fn_rtos(Interpreter&, Arguments args) { return format_number(args, acdbRToS, 1, 5); }
Result fn_angtos(Interpreter&, Arguments args) { return format_number(args, acdbAngToS, 0, 4); }

std::string number_text(double value) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.16g", value);
  return buffer;
}

// An argument of command as the user would type it: "" is Enter, a point
// "x,y,z".
Result command_text(const Value& arg, std::string& text) {
  switch (arg.kind()) {
    case ValueKind::kString:
      text += arg.string();
      break;
    case ValueKind::kInteger:
      text += std::to_string(arg.integer());
      break;
    case ValueKind::kReal:
      text += number_text(arg.real());
      break;
    case ValueKind::kList: {
      resbuf rb{};
      if (!as_point(arg, rb)) return bad_argument_type("2D/3D point:", arg);
      text += number_text(rb.resval.rpoint[0]) + "," + number_text(rb.resval.rpoint[1]);
      if (rb.restype == RT3DPOINT) text += "," + number_text(rb.resval.rpoint[2]);
      break;
    }
    default:
      return bad_argument_type("stringp", arg);
  }
  text += '\n';
  return Value();
}

Result fn_command(Interpreter& lisp, Arguments args) {
  std::string text;
  for (const Value& arg : args)
    if (Result r = command_text(arg, text); !r.ok()) return r;
  if (text.empty() || !lisp.limits().hostEffects) return Value();
  // Ahead of whatever was typed after the expression.
  std::string later = takeCommandInput();
  queueCommandInput(text + later);
  return Value();
}

bool same_file_name(const std::string& a, const std::string& b) { return strcasecmp(a.c_str(), b.c_str()) == 0; }

// The loaded module a name means: its full name, or its file name with or
// without the extension (the host's file names ignore case).
std::string loaded_module(AcRxDynamicLinker& linker, const std::string& name) {
  if (linker.isModuleLoaded(name.c_str())) return name;
  for (const std::string& path : linker.loadedModules()) {
    const std::string file = path.substr(path.find_last_of('/') + 1);
    const std::string stem = file.substr(0, file.find_last_of('.'));
    if (same_file_name(file, name) || same_file_name(stem, name)) return path;
  }
  return {};
}

bool has_extension(const std::string& name) {
  const std::size_t dot = name.find_last_of('.');
  return dot != std::string::npos && name.find('/', dot) == std::string::npos;
}

// (arxload name [onfailure]) and (arxunload name [onfailure]): the name on
// success; on failure onfailure when given, else an error. The error's
// wording is assumed.
Result fn_arxload(Interpreter& lisp, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  const std::string& name = args[0].string();
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  bool loaded = false;
  if (linker != nullptr && lisp.limits().hostEffects && !name.empty()) {
    loaded = linker->loadModule(name.c_str(), false);
    if (!loaded && !has_extension(name)) loaded = linker->loadModule((name + ".arx").c_str(), false);
  }
  if (loaded) return args[0];
  if (args.size() == 2) return args[1];
  return Result::error("ARXLOAD failed: " + print_readable(args[0]));
}

Result fn_arxunload(Interpreter& lisp, Arguments args) {
  if (args[0].kind() != ValueKind::kString) return bad_argument_type("stringp", args[0]);
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  bool unloaded = false;
  if (linker != nullptr && lisp.limits().hostEffects) {
    const std::string path = loaded_module(*linker, args[0].string());
    unloaded = !path.empty() && linker->unloadModule(path.c_str(), false);
  }
  if (unloaded) return args[0];
  if (args.size() == 2) return args[1];
  return Result::error("ARXUNLOAD failed: " + print_readable(args[0]));
}

constexpr Builtin kHost[] = {
    {"GETVAR", fn_getvar, nullptr, 1, 1},
    {"SETVAR", fn_setvar, nullptr, 2, 2},
    {"RTOS", fn_rtos, nullptr, 1, 3},
    {"ANGTOS", fn_angtos, nullptr, 1, 3},
    {"COMMAND", fn_command},
    {"ARXLOAD", fn_arxload, nullptr, 1, 2},
    {"ARXUNLOAD", fn_arxunload, nullptr, 1, 2},
};

}  // namespace

std::span<const Builtin> host_builtins() { return kHost; }

}  // namespace standin::internal::lisp
