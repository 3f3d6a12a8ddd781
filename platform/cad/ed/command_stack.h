// The host's command stack: the commands modules register, by group, with
// a global (language-independent) and a local name. It is the command
// processor's table (command_processor.h), reached as the host's object
// registered under "ACAD_REGISTERED_COMMANDS".
//
//   acedRegCmds->addCommand("Vistamere", "Peek", "Peek", ACRX_CMD_TRANSPARENT, peek);
//   ...                                      // "Peek", "_Peek" and "'Peek" typed run it
//   acedRegCmds->removeGroup("Vistamere");
//
// Typed at the "Command: " prompt, "_NAME" reaches a global name and
// "NAME" a local one; the newest group that has the name wins. A command
// runs with the editor reactors told (commandWillStart, then commandEnded,
// commandCancelled or commandFailed), and an exception from its function
// ends it as failed without leaving the host. The commands a module leaves
// registered are removed when it is unloaded, as the host removes the
// command definitions of an application it unloads.
//
// Status: the UI context, function code and resource handle are kept and
// handed back (AcEdCommand), but the host shows no shortcut menus and does
// not switch resources around a command; lock flags (NOINTERNALLOCK and
// the others) are kept and not acted on: commands run without a document
// lock of their own.
#pragma once

#include "cad/base/ac_char.h"
#include "cad/base/adesk.h"
#include "cad/base/error_status.h"
#include "cad/ed/command_processor.h"
#include "cad/rx/rx_dictionary.h"
#include "cad/rx/rx_object.h"
#include "win32/win32_types.h"

// One registered command. It lives until it is removed from the stack.
class AcEdCommand : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdCommand);
  ~AcEdCommand() override;

  virtual AcRxFunctionPtr functionAddr() const = 0;
  virtual int functionCode() const = 0;
  virtual Adesk::Int32 commandFlags() const = 0;
  virtual HINSTANCE resourceHandle() const = 0;
  virtual AcEdUIContext* UIContext() const = 0;
  virtual const ACHAR* globalName() const = 0;
  virtual const ACHAR* localName() const = 0;
  virtual const ACHAR* groupName() const = 0;

 protected:
  AcEdCommand() = default;
};

class AcEdCommandStack : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcEdCommandStack);
  ~AcEdCommandStack() override;

  // Adds a command to the group (created with its first command, on top of
  // the stack). A null local name is the global one.
  // Success: eOk; *cmdPtrRet (when given) points at the command.
  // Failure: eDuplicateKey when the group has that global name already (in
  // any letter case); eInvalidInput for a null or empty group or global
  // name, or a null function. Nothing is added; *cmdPtrRet is untouched.
  virtual Acad::ErrorStatus addCommand(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName,
                                       const ACHAR* cmdLocalName, Adesk::Int32 commandFlags,
                                       AcRxFunctionPtr functionAddr, AcEdUIContext* UIContext = nullptr,
                                       int fcode = -1, HINSTANCE hResourceHandle = nullptr,
                                       AcEdCommand** cmdPtrRet = nullptr);
  // Removes the group's command of that global name (any letter case).
  // eOk, or eKeyNotFound when the group has none.
  virtual Acad::ErrorStatus removeCmd(const ACHAR* cmdGroupName, const ACHAR* cmdGlobalName);
  // Removes every command of the group. eOk, or eKeyNotFound when the group
  // has none.
  virtual Acad::ErrorStatus removeGroup(const ACHAR* groupName);
  // The command a name reaches (global or local names, any letter case,
  // no prefixes), newest group first; nullptr when none. Every group is
  // searched whatever allGroupsFlag says; no command is undefined, so
  // skipUndefed changes nothing.
  virtual AcEdCommand* lookupCmd(const ACHAR* cmdStr, bool globalFlag, bool allGroupsFlag = false,
                                 bool skipUndefed = false) const;
  AcEdCommand* lookupGlobalCmd(const ACHAR* cmdStr) const { return lookupCmd(cmdStr, true); }
  AcEdCommand* lookupLocalCmd(const ACHAR* cmdStr) const { return lookupCmd(cmdStr, false); }

 private:
  friend AcEdCommandStack* standin_make_command_stack();
  AcEdCommandStack() = default;
};

#define acedRegCmds AcEdCommandStack::cast(acrxSysRegistry()->at("ACAD_REGISTERED_COMMANDS"))

namespace standin::internal {

// The registered command for a group's global name, or the command a name
// reaches; nullptr when there is none.
AcEdCommand* find_group_command(const char* group, const char* globalName);
AcEdCommand* find_command_by_name(const char* name, bool global);

}  // namespace standin::internal
