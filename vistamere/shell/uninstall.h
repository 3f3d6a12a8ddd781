// VistamereUninstall: the confirmation, the removal of the module's
// registry keys, and the module unloading itself from its own command.
#pragma once

#include <string>
#include <string_view>

namespace vistamere {

// The command: Uninstall() of the application object, then the module's
// own unload, after Yes and after No alike. The unload is asked of the host
// for after the command has returned (an expression sent to the command
// line on AutoCAD, acrxUnloadModule, which the host defers while the
// command runs, elsewhere); the module keeps itself loaded until then.
void UninstallCommand() noexcept;

// text as an AutoLISP string literal, quotes included: a quote, a backslash
// or a control character inside cannot end the string or change what the
// expression around it does.
std::string LispStringLiteral(std::string_view text);

// The expression that unloads the module file at path, quietly:
// (progn (arxunload "<path>")(princ)) with its trailing space.
std::string UnloadExpression(std::string_view path);

}  // namespace vistamere
