// The dynamic linker: loads and unloads modules (.arx files), sends them
// their entry-point messages, and tells its reactors about every load and
// unload.
//
//   acrxDynamicLinker->addReactor(&myReactor);
//   acrxLoadModule("/path/Vistamere.16.arx", false);  // rxAppWillBeLoaded .. rxAppLoaded
//   acrxUnloadModule("/path/Vistamere.16.arx");       // refused while the app is locked
#pragma once

#include <string>
#include <vector>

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
  // kInitAppMsg, then rxAppLoaded; or rxAppLoadAborted and false when any of
  // them fails. A module already loaded is not loaded again (true).
  bool loadModule(const ACHAR* fileName, bool printIt, bool asCmd = false);
  // Unloads a module that is not locked: rxAppWillBeUnloaded, kUnloadAppMsg,
  // FreeLibrary, rxAppUnloaded; or rxAppUnloadAborted and false when the
  // module refuses (kRetError). An unknown or locked module gives false.
  bool unloadModule(const ACHAR* fileName, bool printIt, bool asCmd = false);

  // A module is locked from its load until it unlocks itself with the appId
  // it received with kInitAppMsg.
  bool unlockApplication(void* appId) const;
  bool lockApplication(void* appId) const;
  bool isApplicationLocked(const ACHAR* fileName) const;
  bool isModuleLoaded(const ACHAR* fileName) const;
  // The appId of a loaded module, nullptr when it is not loaded.
  void* appIdOf(const ACHAR* fileName) const;
  // The full file names of the loaded modules, in load order.
  std::vector<std::string> loadedModules() const;

  // Sends msg with pkt to every loaded module's entry point, in load order
  // (the host's document and shutdown messages).
  void sendMessageToAll(AcRx::AppMsgCode msg, void* pkt);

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
  // module of that name is loaded.
  AcRx::AppRetCode standinSendMessage(const ACHAR* fileName, AcRx::AppMsgCode msg, void* pkt);

 private:
  struct Module;
  // Every entry-point call goes through here, so that the running module
  // is known while it runs.
  AcRx::AppRetCode dispatch(Module* module, AcRx::AppMsgCode msg, void* pkt);
  Module* find(const ACHAR* fileName) const;
  Module* findByAppId(void* appId) const;
  template <typename Callback>
  void notify(Callback callback, const ACHAR* name);

  std::vector<Module*> m_modules;
  std::vector<AcRxDLinkerReactor*> m_reactors;
  std::vector<std::string> m_running;  // innermost last
};

#define acrxDynamicLinker AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER))

bool acrxLoadModule(const ACHAR* moduleName, bool printIt, bool asCmd = false);
bool acrxUnloadModule(const ACHAR* moduleName, bool asCmd = false);
bool acrxUnlockApplication(void* appId);
bool acrxLockApplication(void* appId);
bool acrxApplicationIsLocked(const ACHAR* moduleName);
