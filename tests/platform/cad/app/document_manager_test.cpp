// The document manager: the documents modules see, the working database
// that follows the current document, and document locks.
#include "cad/app/document_manager.h"

#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/rx/rx_class.h"
#include "cad/rx/rx_dictionary.h"
#include "platform/cad/app/host_test_support.h"

namespace standin::testing {
namespace {

using DocumentManager = HostTest;

TEST_F(DocumentManager, TheCurrentDocumentAndTheWorkingDatabaseFollowActivation) {
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
  EXPECT_EQ(acDocManager->documentCount(), 0);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);

  HostDocument* plan = Open("drawings/Plan.dxf");
  HostDocument* site = Open("C:\\work\\Site.dxf");
  AcApDocument* planDoc = plan->appDocument();
  AcApDocument* siteDoc = site->appDocument();
  EXPECT_EQ(acDocManager->documentCount(), 2);
  EXPECT_STREQ(planDoc->fileName(), "drawings/Plan.dxf");
  EXPECT_STREQ(planDoc->docTitle(), "Plan.dxf");
  EXPECT_STREQ(siteDoc->docTitle(), "Site.dxf");
  EXPECT_EQ(planDoc->database(), plan->database());
  EXPECT_EQ(acDocManager->document(site->database()), siteDoc);
  EXPECT_EQ(acDocManager->document(nullptr), nullptr);
  AcDbDatabase stray;
  EXPECT_EQ(acDocManager->document(&stray), nullptr);

  struct Step {
    const char* name;
    HostDocument* activate;
  };
  const Step steps[] = {{"the last opened", nullptr}, {"plan activated", plan}, {"site activated", site}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    if (step.activate != nullptr) {
      ASSERT_EQ(acDocManager->activateDocument(step.activate->appDocument()), Acad::eOk);
    }
    HostDocument* current = step.activate != nullptr ? step.activate : site;
    EXPECT_EQ(acDocManager->curDocument(), current->appDocument());
    EXPECT_EQ(acDocManager->mdiActiveDocument(), current->appDocument());
    EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), current->database());
    EXPECT_EQ(adsw_acadDocWnd(), current->viewWindow());
  }

  // Another working database lasts until a document is activated.
  acdbHostApplicationServices()->setWorkingDatabase(&stray);
  EXPECT_EQ(acdbCurDwg(), &stray);
  ASSERT_EQ(acDocManager->activateDocument(planDoc), Acad::eOk);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), plan->database());

  ASSERT_TRUE(closeDocument(plan));
  EXPECT_EQ(acDocManager->curDocument(), siteDoc);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), site->database());
  ASSERT_TRUE(closeDocument(site));
  EXPECT_EQ(acDocManager->curDocument(), nullptr);
  EXPECT_EQ(acdbHostApplicationServices()->workingDatabase(), nullptr);
  EXPECT_EQ(acDocManager->activateDocument(nullptr), Acad::eNoDocument);
}

TEST_F(DocumentManager, ProductNameIsTheProfilesProduct) {
  EXPECT_STREQ(acdbHostApplicationServices()->product(), "AutoCAD");
  stopHost();
  ASSERT_TRUE(startHost(HostProfile{HostVersion::k2006, HostProduct::kAutoCADLT}));
  EXPECT_STREQ(acdbHostApplicationServices()->product(), "AutoCAD LT");
}

// A sequence of lock and unlock calls on one document, each with the status
// it must give and the innermost mode afterwards.
struct LockStep {
  enum Kind { kLock, kUnlock } kind;
  AcAp::DocLockMode mode;  // for kLock
  Acad::ErrorStatus status;
  AcAp::DocLockMode innermost;
};

struct LockCase {
  const char* name;
  std::vector<LockStep> steps;
};

TEST_F(DocumentManager, LocksNestConflictingModesAreRefusedAndEachUnlockNeedsALock) {
  using S = LockStep;
  using namespace AcAp;
  const LockCase cases[] = {
      {"write locks nest",
       {{S::kLock, kWrite, Acad::eOk, kWrite},
        {S::kLock, kWrite, Acad::eOk, kWrite},
        {S::kUnlock, kNone, Acad::eOk, kWrite},
        {S::kUnlock, kNone, Acad::eOk, kNotLocked},
        {S::kUnlock, kNone, Acad::eLockViolation, kNotLocked}}},
      {"the write modes share",
       {{S::kLock, kAutoWrite, Acad::eOk, kAutoWrite},
        {S::kLock, kWrite, Acad::eOk, kWrite},
        {S::kLock, kProtectedAutoWrite, Acad::eOk, kProtectedAutoWrite},
        {S::kUnlock, kNone, Acad::eOk, kWrite}}},
      {"reading under a write lock",
       {{S::kLock, kWrite, Acad::eOk, kWrite}, {S::kLock, kRead, Acad::eOk, kRead}}},
      {"no writing under a read lock",
       {{S::kLock, kRead, Acad::eOk, kRead},
        {S::kLock, kRead, Acad::eOk, kRead},
        {S::kLock, kWrite, Acad::eLockViolation, kRead},
        {S::kLock, kAutoWrite, Acad::eLockViolation, kRead},
        {S::kUnlock, kNone, Acad::eOk, kRead},
        {S::kUnlock, kNone, Acad::eOk, kNotLocked},
        {S::kLock, kWrite, Acad::eOk, kWrite}}},
      {"an exclusive lock shares with nothing",
       {{S::kLock, kXWrite, Acad::eOk, kXWrite},
        {S::kLock, kRead, Acad::eLockViolation, kXWrite},
        {S::kLock, kWrite, Acad::eLockViolation, kXWrite},
        {S::kLock, kXWrite, Acad::eLockViolation, kXWrite},
        {S::kUnlock, kNone, Acad::eOk, kNotLocked}}},
      {"no exclusive lock over another",
       {{S::kLock, kRead, Acad::eOk, kRead}, {S::kLock, kXWrite, Acad::eLockViolation, kRead}}},
      {"modes that are no lock",
       {{S::kLock, kNone, Acad::eInvalidInput, kNotLocked},
        {S::kLock, kNotLocked, Acad::eInvalidInput, kNotLocked},
        {S::kLock, static_cast<DocLockMode>(8), Acad::eInvalidInput, kNotLocked}}},
  };
  for (const LockCase& c : cases) {
    SCOPED_TRACE(c.name);
    HostDocument* host = Open("Locks.dxf");
    AcApDocument* doc = host->appDocument();
    EXPECT_EQ(doc->myLockMode(), kNotLocked);
    for (std::size_t i = 0; i < c.steps.size(); ++i) {
      SCOPED_TRACE("step " + std::to_string(i));
      const LockStep& step = c.steps[i];
      const Acad::ErrorStatus status = step.kind == S::kLock ? acDocManager->lockDocument(doc, step.mode)
                                                             : acDocManager->unlockDocument(doc);
      EXPECT_EQ(status, step.status);
      EXPECT_EQ(doc->myLockMode(), step.innermost);
    }
    ASSERT_TRUE(closeDocument(host));
  }
}

TEST_F(DocumentManager, LocksBelongToOneDocumentAndNeedAnOpenOne) {
  HostDocument* a = Open("A.dxf");
  HostDocument* b = Open("B.dxf");
  ASSERT_EQ(acDocManager->lockDocument(a->appDocument(), AcAp::kXWrite), Acad::eOk);
  EXPECT_EQ(acDocManager->lockDocument(b->appDocument(), AcAp::kWrite), Acad::eOk);
  EXPECT_EQ(a->appDocument()->lockMode(), AcAp::kXWrite);
  EXPECT_EQ(b->appDocument()->lockMode(), AcAp::kWrite);
  EXPECT_EQ(b->appDocument()->lockMode(false), AcAp::kNotLocked);
  EXPECT_EQ(acDocManager->lockDocument(nullptr, AcAp::kWrite), Acad::eNoDocument);
  EXPECT_EQ(acDocManager->unlockDocument(nullptr), Acad::eNoDocument);
  // A document closes with its locks.
  ASSERT_TRUE(closeDocument(a));
  EXPECT_EQ(acDocManager->unlockDocument(b->appDocument()), Acad::eOk);
  EXPECT_EQ(acDocManager->unlockDocument(b->appDocument()), Acad::eLockViolation);
}

TEST_F(DocumentManager, ItsClassesAreRegistered) {
  for (const char* name : {"AcApDocument", "AcApDocManager", "AcDbHostApplicationServices"}) {
    SCOPED_TRACE(name);
    AcRxClass* cls = AcRxClass::cast(acrxClassDictionary->at(name));
    ASSERT_NE(cls, nullptr);
    EXPECT_STREQ(cls->name(), name);
  }
  HostDocument* doc = Open("Plan.dxf");
  EXPECT_EQ(doc->appDocument()->isA(), AcApDocument::desc());
  EXPECT_NE(AcApDocManager::cast(acDocManager), nullptr);
}

}  // namespace
}  // namespace standin::testing
