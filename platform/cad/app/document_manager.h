// The document manager: the host's documents as modules see them, their
// locks, and the working database.
//
//   AcApDocument* doc = acDocManager->curDocument();
//   if (acDocManager->lockDocument(doc, AcAp::kWrite) == Acad::eOk) {
//     ...                                         // change doc->database()
//     acDocManager->unlockDocument(doc);
//   }
//   acdbHostApplicationServices()->workingDatabase();   // doc->database()
//   acDocManager->sendStringToExecute(doc, "(princ) ", false, true, false);
//
// Locks: each document keeps the locks taken on it, innermost last; every
// lockDocument that succeeds needs its unlockDocument. With the host's one
// execution context the rules are: read locks share with each other and
// may be taken under a write lock; the write modes (kWrite, kAutoWrite,
// kProtectedAutoWrite) share with each other but not with a read lock
// already held; an exclusive write lock (kXWrite) shares with nothing.
//
// Modules loaded while documents are open get kLoadDwgMsg for each of them
// (in the order they were opened, each current while its message runs)
// right after kInitAppMsg, as they get it for every document opened later.
//
// Status: sendStringToExecute reaches only the document that is current or
// that it activates; the host has one command line, so text for a document
// that stays inactive is refused (eNotImplementedYet).
#pragma once

#include <string>
#include <vector>

#include "cad/base/ac_char.h"
#include "cad/base/error_status.h"
#include "cad/rx/rx_object.h"

class AcDbDatabase;

namespace standin {
class HostDocument;
}

namespace AcAp {

enum DocLockMode {
  kNone = 0,
  kAutoWrite = 1,
  kNotLocked = 2,
  kWrite = 4,
  kProtectedAutoWrite = 20,
  kRead = 32,
  kXWrite = 64,
};

}  // namespace AcAp

// One open drawing. The host makes one for each document it opens and
// deletes it when the document closes; modules receive it as the packet of
// kLoadDwgMsg and kUnloadDwgMsg.
class AcApDocument : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcApDocument);
  ~AcApDocument() override;

  AcDbDatabase* database() const;
  // The path the drawing was opened from, as given to the host.
  const ACHAR* fileName() const { return m_fileName.c_str(); }
  // The title of its window: the file name without its folders.
  const ACHAR* docTitle() const { return m_title.c_str(); }
  // The mode of the innermost lock held, kNotLocked when none is.
  AcAp::DocLockMode myLockMode() const;
  // The union of the modes of every lock held (kNotLocked when none is);
  // the host has one execution context, so bIncludeMyLocks false answers
  // kNotLocked.
  AcAp::DocLockMode lockMode(bool bIncludeMyLocks = true) const;
  // True while no command runs and no prompt waits in the host.
  bool isQuiescent() const;

  // Platform internal: the host's document behind it.
  standin::HostDocument* standinHostDocument() const { return m_host; }
  // Platform internal: the host makes and unmakes documents.
  AcApDocument(standin::HostDocument* host, std::string fileName);

 private:
  friend class AcApDocManager;
  standin::HostDocument* m_host;
  std::string m_fileName;
  std::string m_title;
  std::vector<AcAp::DocLockMode> m_locks;
};

// The one document manager (acDocManager).
class AcApDocManager : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcApDocManager);
  ~AcApDocManager() override;

  // The document whose drawing the host works on, and the one whose window
  // is active; in this host always the same. nullptr when none is open.
  AcApDocument* curDocument() const;
  AcApDocument* mdiActiveDocument() const;
  // The document of that drawing; nullptr for a database no document holds.
  AcApDocument* document(const AcDbDatabase* db) const;
  int documentCount() const;

  // Takes a lock of mode on doc (the command names and prompt are taken
  // for the host's signature and not used).
  // Success: eOk, one more lock held.
  // Failure: eNoDocument (null or not an open document), eInvalidInput (kNone
  // or kNotLocked, or no mode of the enumeration), eLockViolation (the mode
  // conflicts with a lock held, see above); nothing changes.
  Acad::ErrorStatus lockDocument(AcApDocument* doc, AcAp::DocLockMode mode = AcAp::kWrite,
                                 const ACHAR* globalCmdName = nullptr, const ACHAR* localCmdName = nullptr,
                                 bool prompt = true);
  // Releases the innermost lock on doc. Failure: eNoDocument, or
  // eLockViolation when doc holds no lock.
  Acad::ErrorStatus unlockDocument(AcApDocument* doc);
  // Makes doc the current and active document (its window on top and
  // focused). Failure: eNoDocument.
  Acad::ErrorStatus activateDocument(AcApDocument* doc, bool bPassScript = false);
  // Hands text to the document's command line as if typed, once the host is
  // idle (after the command running now): "(arxunload \"x\") " runs the
  // expression, "_ZOOM E\n" the command. With bActivate an inactive
  // document is made current first; bWrapUpInactiveDoc is taken and has no
  // effect (no other document runs a command meanwhile). bEchoString false:
  // the text is not echoed, only what it causes appears.
  // Success: eOk. Failure: eNoDocument (null or not an open document),
  // eInvalidInput (null text), eNotImplementedYet (an inactive document
  // and no bActivate); nothing is queued.
  Acad::ErrorStatus sendStringToExecute(AcApDocument* pAcTargetDocument, const ACHAR* pszExecute,
                                        bool bActivate = true, bool bWrapUpInactiveDoc = false,
                                        bool bEchoString = true);

 private:
  friend AcApDocManager* acDocManagerPtr();
  AcApDocManager() = default;
};

AcApDocManager* acDocManagerPtr();
#define acDocManager acDocManagerPtr()

// The host's services to the database library.
class AcDbHostApplicationServices : public AcRxObject {
 public:
  ACRX_DECLARE_MEMBERS(AcDbHostApplicationServices);
  ~AcDbHostApplicationServices() override;

  // The drawing database calls work on: the current document's, unless
  // set otherwise; nullptr with no document open. Activating a document
  // makes its database the working one again.
  AcDbDatabase* workingDatabase() const;
  void setWorkingDatabase(AcDbDatabase* db);
  // The product name (PRODUCT): "AutoCAD", or "AutoCAD LT".
  const ACHAR* product() const;

 private:
  friend AcDbHostApplicationServices* acdbHostApplicationServices();
  AcDbHostApplicationServices() = default;
};

AcDbHostApplicationServices* acdbHostApplicationServices();
