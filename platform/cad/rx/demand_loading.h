// Demand loading: the applications registered under the host's product key
// ("<product key>\Applications\<name>", HKEY_CURRENT_USER before
// HKEY_LOCAL_MACHINE) and when the host loads them by itself.
//
//   standin::loadStartupApplications();          // the host's start
//   if (standin::demandLoadForCommand("PEEK"))    // an unknown command typed
//     runCommand("PEEK");
//   acrxLoadApp("Vistamere");                     // another program asks
//
// An application key holds LoadCtrls (REG_DWORD, the flags below) and
// either the release-16 layout, Loader (REG_SZ, the module's path) with a
// Commands subkey, or the release-15 layout, RegPath (REG_SZ,
// "\\HKEY_LOCAL_MACHINE\<path>") naming a key whose Loader subkey holds
// MODULE (the path) and whose Commands subkey lists the commands. Each
// value under Commands names a command by its name or its data.
//
// Status: the proxy-detection (1) and transparent-load (32) flags are
// recorded by applications but not acted on.
#pragma once

#include "cad/base/ac_char.h"

namespace standin {

// The host's LoadCtrls flags.
inline constexpr unsigned long kLoadOnProxyDetection = 0x01;
inline constexpr unsigned long kLoadOnStartup = 0x02;
inline constexpr unsigned long kLoadOnCommand = 0x04;
inline constexpr unsigned long kLoadOnRequest = 0x08;
inline constexpr unsigned long kLoadDisabled = 0x10;
inline constexpr unsigned long kLoadTransparently = 0x20;

// Loads every registered application whose LoadCtrls has kLoadOnStartup
// (and not kLoadDisabled), in the order of their key names. Returns how
// many were loaded now.
int loadStartupApplications();
// An unknown command typed at the command line (prefixes "'", "_" and "-"
// allowed): loads the first application with kLoadOnCommand whose Commands
// key lists the name (without regard to case). True when one was loaded
// for it now; false when none lists it or its module does not load.
bool demandLoadForCommand(const ACHAR* typedName);

}  // namespace standin

// Loads the registered application appName (its key name under
// Applications) when its LoadCtrls has kLoadOnRequest. True when it is
// loaded afterwards (also when it was loaded already); false for an
// application that is not registered, does not allow loading on request,
// or whose module does not load.
bool acrxLoadApp(const ACHAR* appName, bool asCmd = false);
