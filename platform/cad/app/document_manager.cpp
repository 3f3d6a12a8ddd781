// The document manager over the host's documents, document locks and the
// working database; the documents a module hears of when it is loaded.
#include "cad/app/document_manager.h"

#include <algorithm>

#include "cad/app/host_document.h"
#include "cad/app/internal/host_state.h"
#include "cad/db/database.h"
#include "cad/ed/command_processor.h"
#include "cad/ed/editor.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/host_profile.h"
#include "cad/rx/rx_class.h"

ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocument, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcApDocManager, AcRxObject)
ACRX_NO_CONS_DEFINE_MEMBERS(AcDbHostApplicationServices, AcRxObject)

namespace {

bool is_held(const standin::HostDocument* document) {
  const auto open = standin::documents();
  return std::find(open.begin(), open.end(), document) != open.end();
}

// Makes a document the current one for the length of a message to a
// module, without touching its windows, and puts the one before back
// (unless it was closed meanwhile).
class CurrentDocumentScope {
 public:
  explicit CurrentDocumentScope(standin::HostDocument* document)
      : m_previous(standin::internal::host_state().current) {
    make_current(document);
  }
  ~CurrentDocumentScope() {
    if (m_previous != nullptr && is_held(m_previous)) make_current(m_previous);
  }
  CurrentDocumentScope(const CurrentDocumentScope&) = delete;
  CurrentDocumentScope& operator=(const CurrentDocumentScope&) = delete;

 private:
  static void make_current(standin::HostDocument* document) {
    standin::internal::host_state().current = document;
    standin::setCurrentDatabase(document->database());
  }
  standin::HostDocument* m_previous;
};

// A module that has just initialised hears of every document open, as it
// will of each one opened later. A document closed by an earlier message
// is skipped.
void send_open_documents(void* appId) {
  AcRxDynamicLinker* linker = acrxDynamicLinker;
  if (linker == nullptr) return;
  for (standin::HostDocument* document : standin::documents()) {
    if (!is_held(document)) continue;
    CurrentDocumentScope current(document);
    linker->sendMessage(appId, AcRx::kLoadDwgMsg, document->appDocument());
  }
}

// Registered when the application library is loaded, as the host has them
// before any module.
[[maybe_unused]] const bool s_classesReady = [] {
  AcApDocument::rxInit();
  AcApDocManager::rxInit();
  AcDbHostApplicationServices::rxInit();
  standin::setModuleInitializedHandler(send_open_documents);
  return true;
}();

bool is_write_mode(AcAp::DocLockMode mode) {
  return mode == AcAp::kWrite || mode == AcAp::kAutoWrite || mode == AcAp::kProtectedAutoWrite;
}

bool is_lock_mode(AcAp::DocLockMode mode) { return is_write_mode(mode) || mode == AcAp::kRead || mode == AcAp::kXWrite; }

// Whether a lock of mode may join the locks held.
bool may_join(const std::vector<AcAp::DocLockMode>& held, AcAp::DocLockMode mode) {
  auto holds = [&](auto&& test) { return std::any_of(held.begin(), held.end(), test); };
  if (holds([](AcAp::DocLockMode m) { return m == AcAp::kXWrite; })) return false;
  if (mode == AcAp::kXWrite) return held.empty();
  if (is_write_mode(mode)) return !holds([](AcAp::DocLockMode m) { return m == AcAp::kRead; });
  return true;
}

std::string title_of(const std::string& path) {
  const std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool is_open(const AcApDocument* doc) {
  if (doc == nullptr) return false;
  for (standin::HostDocument* host : standin::documents())
    if (host->appDocument() == doc) return true;
  return false;
}

}  // namespace

AcApDocument::AcApDocument(standin::HostDocument* host, std::string fileName)
    : m_host(host), m_fileName(std::move(fileName)), m_title(title_of(m_fileName)) {}

AcApDocument::~AcApDocument() = default;

AcDbDatabase* AcApDocument::database() const { return m_host != nullptr ? m_host->database() : nullptr; }

AcAp::DocLockMode AcApDocument::myLockMode() const { return m_locks.empty() ? AcAp::kNotLocked : m_locks.back(); }

AcAp::DocLockMode AcApDocument::lockMode(bool bIncludeMyLocks) const {
  if (!bIncludeMyLocks || m_locks.empty()) return AcAp::kNotLocked;
  int combined = 0;
  for (AcAp::DocLockMode mode : m_locks) combined |= mode;
  return static_cast<AcAp::DocLockMode>(combined);
}

bool AcApDocument::isQuiescent() const { return acedAcadInQuiescentState(); }

AcApDocManager::~AcApDocManager() = default;

AcApDocument* AcApDocManager::curDocument() const {
  standin::HostDocument* current = standin::currentDocument();
  return current != nullptr ? current->appDocument() : nullptr;
}

AcApDocument* AcApDocManager::mdiActiveDocument() const { return curDocument(); }

AcApDocument* AcApDocManager::document(const AcDbDatabase* db) const {
  if (db == nullptr) return nullptr;
  for (standin::HostDocument* host : standin::documents())
    if (host->database() == db) return host->appDocument();
  return nullptr;
}

int AcApDocManager::documentCount() const { return static_cast<int>(standin::documents().size()); }

Acad::ErrorStatus AcApDocManager::lockDocument(AcApDocument* doc, AcAp::DocLockMode mode, const ACHAR*,
                                               const ACHAR*, bool) {
  if (!is_open(doc)) return Acad::eNoDocument;
  if (!is_lock_mode(mode)) return Acad::eInvalidInput;
  if (!may_join(doc->m_locks, mode)) return Acad::eLockViolation;
  doc->m_locks.push_back(mode);
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::unlockDocument(AcApDocument* doc) {
  if (!is_open(doc)) return Acad::eNoDocument;
  if (doc->m_locks.empty()) return Acad::eLockViolation;
  doc->m_locks.pop_back();
  return Acad::eOk;
}

Acad::ErrorStatus AcApDocManager::activateDocument(AcApDocument* doc, bool) {
  if (!is_open(doc)) return Acad::eNoDocument;
  return standin::activateDocument(doc->standinHostDocument()) ? Acad::eOk : Acad::eNoDocument;
}

Acad::ErrorStatus AcApDocManager::sendStringToExecute(AcApDocument* pAcTargetDocument, const ACHAR* pszExecute,
                                                     bool bActivate, bool, bool bEchoString) {
  if (!is_open(pAcTargetDocument)) return Acad::eNoDocument;
  if (pszExecute == nullptr) return Acad::eInvalidInput;
  if (pAcTargetDocument != curDocument()) {
    if (!bActivate) return Acad::eNotImplementedYet;
    const Acad::ErrorStatus activated = activateDocument(pAcTargetDocument);
    if (activated != Acad::eOk) return activated;
  }
  standin::queueIdleCommandInput(pszExecute, bEchoString);
  return Acad::eOk;
}

AcApDocManager* acDocManagerPtr() {
  static auto* manager = new AcApDocManager();
  return manager;
}

AcDbHostApplicationServices::~AcDbHostApplicationServices() = default;

AcDbDatabase* AcDbHostApplicationServices::workingDatabase() const { return acdbCurDwg(); }

void AcDbHostApplicationServices::setWorkingDatabase(AcDbDatabase* db) { standin::setCurrentDatabase(db); }

const ACHAR* AcDbHostApplicationServices::product() const { return standin::hostProductName(); }

AcDbHostApplicationServices* acdbHostApplicationServices() {
  static auto* services = new AcDbHostApplicationServices();
  return services;
}
