// The dynamic linker: loads and unloads modules (.arx files), sends them
// their entry-point messages, and tells its reactors about every load and
// unload.
//
//   acrxDynamicLinker->addReactor(&myReactor);
//   acrxLoadModule("/path/Vistamere.16.arx", false);  // rxAppWillBeLoaded .. rxAppLoaded
//   acrxUnloadModule("Vistamere.16.arx");             // refused while the app is locked
//
// Re-entrant use: reactors and entry points may load and unload modules
// while the linker is calling them. A module that is being loaded or
// unloaded, or whose entry point is running, cannot be unloaded (the nested
// request fails); it cannot be loaded a second time meanwhile either.
#pragma once

#include <string>
#include <vector>

#include "cad/rx/rx_dictionary.h"
#include "cad/rx/rx_object.h"

class AcRxDLinkerReactor : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDLinkerReactor);
  ~AcRxDLinkerReactor() override;

  virtual void rxAppWillBeLoaded(const ACHAR* moduleName);
  virtual void rxAppLoaded(const ACHAR* moduleName);
  virtual void rxAppLoadAborted(const ACHAR* moduleName);
  virtual void rxAppWillBeUnloaded(const ACHAR* moduleName);
  virtual void rxAppUnloaded(const ACHAR* moduleName);
  virtual void rxAppUnloadAborted(const ACHAR* moduleName);

 protected:
  AcRxDLinkerReactor() = default;
};

// The entry point every module exports as "acrxEntryPoint".
using AcRxEntryPointFn = AcRx::AppRetCode (*)(AcRx::AppMsgCode msg, void* appId);
// "acrxGetApiVersion": the host release the module was built for.
using AcRxGetApiVersionFn = unsigned long (*)();

class AcRxDynamicLinker : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcRxDynamicLinker);
  AcRxDynamicLinker();
  ~AcRxDynamicLinker() override;

  // Loads a module: rxAppWillBeLoaded, LoadLibraryA, the API-version check,
  // kInitAppMsg, kLoadDwgMsg for each open document (see
  // standin::setModuleInitializedHandler), then rxAppLoaded; or
  // rxAppLoadAborted and false when any of them fails. A module already
  // loaded is not loaded again (true); one being loaded or unloaded right
  // now gives false. A name without ".arx" that names no file is tried with
  // it. With printIt, a failure prints "Unable to load NAME: reason" on the
  // host's command line.
  bool loadModule(const ACHAR* fileName, bool printIt, bool asCmd = false);
  // Unloads a module that is not locked: rxAppWillBeUnloaded, kUnloadAppMsg,
  // FreeLibrary, rxAppUnloaded; or rxAppUnloadAborted and false when the
  // module refuses (kRetError). false, nothing sent, for a module that is
  // not loaded, is locked, is being loaded or unloaded, or whose entry
  // point is running. While one of the module's commands runs, the unload
  // is queued (true) and happens once that command has returned (see
  // standinEnterCommand). With printIt, a failure prints "Unable to unload
  // NAME: reason". fileName is the path it was loaded from, or (without a
  // folder) its file name, with or without ".arx", in any letter case.
  bool unloadModule(const ACHAR* fileName, bool printIt, bool asCmd = false);

  // A module is locked from its load until it unlocks itself with the appId
  // it received with kInitAppMsg. false for an appId of no module.
  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool isApplicationLocked(const ACHAR* fileName) const;
  // What a module tells the host about its documents: it works with several
  // open at once (registerAppMDIAware) or not. Recorded only; false for an
  // appId of no module.
  bool registerAppMDIAware(void* appId) const;
  bool registerAppNotMDIAware(void* appId) const;
  bool isAppMDIAware(const ACHAR* fileName) const;
  // True from the module's LoadLibraryA until its FreeLibrary.
  bool isModuleLoaded(const ACHAR* fileName) const;
  // The appId of a loaded module, nullptr when it is not loaded.
  void* appIdOf(const ACHAR* fileName) const;
  // The full file names of the loaded modules, in load order.
  std::vector<std::string> loadedModules() const;

  // Sends msg with pkt to every loaded module's entry point, in load order
  // (the host's document and shutdown messages); modules loaded meanwhile
  // are not sent it, those unloaded meanwhile are skipped.
  void sendMessageToAll(AcRx::AppMsgCode msg, void* pkt);
  // Sends msg with pkt to the module of appId only. false when no module
  // has that appId or it is being unloaded; otherwise whether it answered
  // kRetOK.
  bool sendMessage(void* appId, AcRx::AppMsgCode msg, void* pkt);

  // The host's exit: every module, locked or not, receives kUnloadAppMsg,
  // newest first, with the reactors told as for any unload. A module that
  // refuses stays loaded and mapped (rxAppUnloadAborted), because objects of
  // its classes may still live; the host calls this again once its
  // documents are closed.
  void unloadAllOnExit();

  void addReactor(AcRxDLinkerReactor* reactor);
  void removeReactor(AcRxDLinkerReactor* reactor);

  // Platform internal: the file name of the module whose entry point runs
  // now (the innermost, when one module's handler leads into another's),
  // nullptr when none runs. The LISP functions a module defines while it
  // handles a message are that module's.
  const ACHAR* standinRunningModule() const;
  // Platform internal: sends msg with pkt to one loaded module's entry
  // point (the host's kInvkSubrMsg). kRetError, nothing sent, when no
  // module of that name is loaded or it is being unloaded.
  AcRx::AppRetCode standinSendMessage(const ACHAR* fileName, AcRx::AppMsgCode msg, void* pkt);
  // Platform internal: the command processor brackets every command
  // function with these, naming the file the function lives in. While a
  // module's command runs its code is on the stack, so an unload asked for
  // meanwhile (acrxUnloadModule from the command itself, say) is queued:
  // unloadModule returns true and the unload happens as the outermost such
  // command returns, as the host does with an arxunload sent to the command
  // line. Enter returns a token for Leave (0 for a file of no module).
  unsigned long long standinEnterCommand(const ACHAR* fileName);
  void standinLeaveCommand(unsigned long long token);


 private:
  struct Module;
  Module* find(const ACHAR* fileName) const;
  Module* findByAppId(void* appId) const;
  Module* findBySerial(unsigned long long serial) const;
  // Calls the module's entry point, counted as running meanwhile; an
  // exception from it is kRetError. kRetError also when the module is gone.
  AcRx::AppRetCode callEntry(unsigned long long serial, AcRx::AppMsgCode msg, void* pkt);
  // Takes the record out of the list and unmaps the module.
  void release(unsigned long long serial);
  template <typename Callback>
  void notify(Callback callback, const ACHAR* name);

  std::vector<Module*> m_modules;
  std::vector<AcRxDLinkerReactor*> m_reactors;
  // The modules whose entry points run, innermost last (names copied: a
  // record may go while its entry point runs).
  std::vector<std::string> m_running;
  unsigned long long m_nextSerial = 1;
};

#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER))

bool acrxLoadModule(const ACHAR* moduleName, bool printIt, bool asCmd = false);
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
bool acrxUnlockApplication(void* appId);
bool acrxLockApplication(void* appId);
bool acrxApplicationIsLocked(const ACHAR* moduleName);
bool acrxRegisterAppMDIAware(void* appId);
bool acrxRegisterAppNotMDIAware(void* appId);

namespace standin {

// What the host does once a module has initialised and before it counts
// as loaded: the application layer sends kLoadDwgMsg for each open
// document (with AcRxDynamicLinker::sendMessage). nullptr: nothing.
using ModuleInitializedHandler = void (*)(void* appId);
void setModuleInitializedHandler(ModuleInitializedHandler handler);

// Where the linker's messages (printIt) go: the host's command line once
// the editor is loaded, standard error before. The text starts with a line
// feed, as command-line messages do. nullptr: standard error.
using LinkerMessagePrinter = void (*)(const char* text);
void setLinkerMessagePrinter(LinkerMessagePrinter printer);

}  // namespace standin
