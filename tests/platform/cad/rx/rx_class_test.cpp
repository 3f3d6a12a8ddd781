// Class registration, the parent chain and protocol extension.
#include "cad/rx/rx_class.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "cad/rx/abort.h"
#include "cad/rx/dynamic_linker.h"
#include "cad/rx/rx_dictionary.h"
#include "win32/module.h"

namespace {

class Protocol : public AcRxObject {
 public:
  explicit Protocol(int tag) : tag(tag) {}
  int tag;
};

// Classes made by a test and removed again, children first.
class ScopedClasses {
 public:
  AcRxClass* add(const char* name, const char* parent, const char* dxf = nullptr) {
    AcRxClass* c = newAcRxClass(name, parent, 0, nullptr, dxf, "TestApp");
    m_classes.insert(m_classes.begin(), c);
    return c;
  }
  ~ScopedClasses() {
    for (AcRxClass* c : m_classes) deleteAcRxClass(c);
  }

 private:
  std::vector<AcRxClass*> m_classes;
};

TEST(RxClass, RuntimeClassesAreRegisteredAtLoad) {
  AcRxDictionary* classes = acrxClassDictionary;
  ASSERT_NE(classes, nullptr);
  for (const char* name : {"AcRxObject", "AcRxClass", "AcRxDictionary", "AcRxDLinkerReactor",
                           "AcRxDynamicLinker", "AcRxService"}) {
    SCOPED_TRACE(name);
    AcRxClass* c = AcRxClass::cast(classes->at(name));
    ASSERT_NE(c, nullptr);
    EXPECT_STREQ(c->name(), name);
    EXPECT_TRUE(c->isDerivedFrom(AcRxObject::desc()));
  }
  EXPECT_EQ(AcRxObject::desc()->myParent(), nullptr);
  EXPECT_NE(AcRxDynamicLinker::cast(acrxSysRegistry()->at(ACRX_DYNAMIC_LINKER)), nullptr);
  EXPECT_NE(AcRxDictionary::cast(acrxSysRegistry()->at(ACRX_SERVICE_DICTIONARY)), nullptr);
}

TEST(RxClass, NamesParentAndDerivation) {
  ScopedClasses scope;
  AcRxClass* base = scope.add("TestBase", "AcRxObject", "TESTBASE");
  AcRxClass* derived = scope.add("TestDerived", "TestBase");
  EXPECT_STREQ(base->dxfName(), "TESTBASE");
  EXPECT_STREQ(derived->dxfName(), "");
  EXPECT_STREQ(base->appName(), "TestApp");
  EXPECT_EQ(derived->myParent(), base);
  EXPECT_TRUE(derived->isDerivedFrom(base));
  EXPECT_TRUE(derived->isDerivedFrom(derived));
  EXPECT_FALSE(base->isDerivedFrom(derived));
  EXPECT_FALSE(derived->isDerivedFrom(nullptr));
  EXPECT_EQ(AcRxClass::cast(acrxClassDictionary->at("TestDerived")), derived);
}

TEST(RxClass, ChildRegisteredBeforeParentFindsItLater) {
  ScopedClasses scope;
  AcRxClass* child = scope.add("TestLateChild", "TestLateParent");
  EXPECT_EQ(child->myParent(), nullptr);
  AcRxClass* parent = scope.add("TestLateParent", "AcRxObject");
  EXPECT_EQ(child->myParent(), parent);
}

TEST(RxClass, DeletingAParentUnlinksItsChildren) {
  AcRxClass* parent = newAcRxClass("TestGoneParent", "AcRxObject");
  AcRxClass* child = newAcRxClass("TestOrphan", "TestGoneParent");
  deleteAcRxClass(parent);
  EXPECT_EQ(child->myParent(), nullptr);
  EXPECT_EQ(acrxClassDictionary->at("TestGoneParent"), nullptr);
  AcRxClass* again = newAcRxClass("TestGoneParent", "AcRxObject");
  EXPECT_EQ(child->myParent(), again);
  deleteAcRxClass(child);
  deleteAcRxClass(again);
}

// What a class reactor sees, in order.
class RecordingClassReactor : public AcRxClassReactor {
 public:
  void classAdded(AcRxClass* c) override { seen.push_back(std::string("added ") + c->name()); }
  void classWillBeDeleted(AcRxClass* c) override {
    // Still whole and registered while it is told.
    const bool registered = acrxClassDictionary->at(c->name()) == c;
    seen.push_back(std::string(registered ? "deleting " : "deleting (gone) ") + c->name());
  }
  std::vector<std::string> seen;
};

TEST(RxClass, ClassReactorsAreToldOfClassesComingAndGoing) {
  RecordingClassReactor reactor;
  acrxAddClassReactor(&reactor);
  acrxAddClassReactor(&reactor);  // once only
  AcRxClass* c = newAcRxClass("TestWatched", "AcRxObject");
  deleteAcRxClass(c);
  acrxRemoveClassReactor(&reactor);
  AcRxClass* unseen = newAcRxClass("TestUnwatched", "AcRxObject");
  deleteAcRxClass(unseen);
  EXPECT_EQ(reactor.seen, (std::vector<std::string>{"added TestWatched", "deleting TestWatched"}));
}

TEST(RxClass, ASecondRegistrationOfALiveNameIsAnError) {
  ScopedClasses scope;
  AcRxClass* first = scope.add("TestOnce", "AcRxObject", "ONCE");
  RecordingClassReactor reactor;
  acrxAddClassReactor(&reactor);
  EXPECT_EQ(newAcRxClass("TestOnce", "AcRxObject", 0, nullptr, "TWICE"), nullptr);
  EXPECT_EQ(standin::internal::registerClass("TestOnce", "AcRxObject", nullptr, "TWICE", ""), nullptr);
  acrxRemoveClassReactor(&reactor);
  EXPECT_EQ(acrxClassDictionary->at("TestOnce"), first);
  EXPECT_STREQ(first->dxfName(), "ONCE");
  EXPECT_TRUE(reactor.seen.empty());
  // Once the class is gone the name is free again.
  AcRxClass* gone = newAcRxClass("TestFreedName", "AcRxObject");
  deleteAcRxClass(gone);
  AcRxClass* again = newAcRxClass("TestFreedName", "AcRxObject");
  EXPECT_NE(again, nullptr);
  deleteAcRxClass(again);
}

TEST(RxClass, RecordsTheFileWhoseCodeRegisteredAClass) {
  // The run-time's own classes come from the platform's rx library; a
  // class the test registers from this program.
  EXPECT_NE(AcRxClass::desc()->standinModuleFile().find("platform_cad_rx"), std::string::npos)
      << AcRxClass::desc()->standinModuleFile();
  ScopedClasses scope;
  AcRxClass* mine = scope.add("TestMine", "AcRxObject");
  EXPECT_NE(mine->standinModuleFile().find("platform_cad_rx_tests"), std::string::npos)
      << mine->standinModuleFile();
}

TEST(RxClass, ClassesAModuleLeavesBehindGoWithItsCode) {
  setenv("LINKER_MODULE_CLASS", "leave", 1);
  ASSERT_TRUE(acrxLoadModule(LINKER_MODULE_PATH, false));
  unsetenv("LINKER_MODULE_CLASS");
  AcRxClass* left = AcRxClass::cast(acrxClassDictionary->at("TestLeftBehind"));
  ASSERT_NE(left, nullptr);
  EXPECT_NE(left->standinModuleFile().find("rx_linker_module"), std::string::npos) << left->standinModuleFile();
  RecordingClassReactor reactor;
  acrxAddClassReactor(&reactor);
  ASSERT_TRUE(acrxUnloadModule(LINKER_MODULE_PATH));
  acrxRemoveClassReactor(&reactor);
  EXPECT_EQ(acrxClassDictionary->at("TestLeftBehind"), nullptr);
  EXPECT_EQ(acrxClassDictionary->at("TestLeftBehindChild"), nullptr);
  // Told while each was whole, the child first.
  EXPECT_EQ(reactor.seen, (std::vector<std::string>{"deleting TestLeftBehindChild", "deleting TestLeftBehind"}));
}

TEST(RxClass, AModuleWhoseRegistrationWasRefusedDoesNotTakeAnotherModulesClass) {
  // Two copies of one module define the same class: the first registers it,
  // the second is refused and must not answer the first one's class as its
  // own (its objects would pass for the other module's).
  using OwnClassFn = AcRxClass* (*)();
  setenv("LINKER_MODULE_CLASS", "own", 1);
  setenv("LINKER_MODULE_B_CLASS", "own", 1);
  ASSERT_TRUE(acrxLoadModule(LINKER_MODULE_PATH, false));
  ASSERT_TRUE(acrxLoadModule(LINKER_MODULE_B_PATH, false));
  unsetenv("LINKER_MODULE_CLASS");
  unsetenv("LINKER_MODULE_B_CLASS");
  auto ownClass = [](const char* path) {
    auto fn = reinterpret_cast<OwnClassFn>(GetProcAddress(GetModuleHandleA(path), "LinkerModuleOwnClass"));
    return fn != nullptr ? fn() : reinterpret_cast<AcRxClass*>(-1);
  };
  AcRxClass* first = ownClass(LINKER_MODULE_PATH);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, acrxClassDictionary->at("LinkerFixtureObject"));
  EXPECT_EQ(ownClass(LINKER_MODULE_B_PATH), nullptr);
  // Once the first copy has gone with its class, the second still has none.
  ASSERT_TRUE(acrxUnloadModule(LINKER_MODULE_PATH));
  EXPECT_EQ(acrxClassDictionary->at("LinkerFixtureObject"), nullptr);
  EXPECT_EQ(ownClass(LINKER_MODULE_B_PATH), nullptr);
  ASSERT_TRUE(acrxUnloadModule(LINKER_MODULE_B_PATH));
}

TEST(RxClass, GetXFallsBackToTheNearestAncestor) {
  ScopedClasses scope;
  AcRxClass* protocol = scope.add("TestProtocol", "AcRxObject");
  AcRxClass* a = scope.add("TestA", "AcRxObject");
  AcRxClass* b = scope.add("TestB", "TestA");
  AcRxClass* c = scope.add("TestC", "TestB");
  Protocol onA(1), onB(2);
  EXPECT_EQ(c->getX(protocol), nullptr);
  EXPECT_EQ(a->addX(protocol, &onA), nullptr);
  EXPECT_EQ(c->getX(protocol), &onA);
  EXPECT_EQ(b->addX(protocol, &onB), nullptr);
  EXPECT_EQ(c->getX(protocol), &onB);
  EXPECT_EQ(a->getX(protocol), &onA);
  EXPECT_EQ(c->queryX(protocol), nullptr);
  EXPECT_EQ(b->delX(protocol), &onB);
  EXPECT_EQ(c->getX(protocol), &onA);
  EXPECT_EQ(a->delX(protocol), &onA);
  EXPECT_EQ(a->delX(protocol), nullptr);
}

TEST(RxClass, AddXReturnsTheDisplacedObject) {
  ScopedClasses scope;
  AcRxClass* protocol = scope.add("TestProtocol2", "AcRxObject");
  AcRxClass* a = scope.add("TestA2", "AcRxObject");
  Protocol first(1), second(2);
  EXPECT_EQ(a->addX(protocol, &first), nullptr);
  EXPECT_EQ(a->addX(protocol, &second), &first);
  EXPECT_EQ(a->getX(protocol), &second);
  EXPECT_EQ(a->addX(protocol, nullptr), &second);  // null is delX
  EXPECT_EQ(a->getX(protocol), nullptr);
}

TEST(RxClass, CastAndIsKindOfFollowTheHierarchy) {
  AcRxClass* classObject = AcRxDictionary::desc();
  EXPECT_EQ(AcRxClass::cast(classObject), classObject);
  EXPECT_EQ(AcRxDictionary::cast(classObject), nullptr);
  EXPECT_TRUE(classObject->isKindOf(AcRxObject::desc()));
  EXPECT_EQ(AcRxClass::cast(nullptr), nullptr);
}

TEST(RxDictionary, OwnershipAndIterationSurviveRemoval) {
  AcRxDictionary dict;
  auto* one = new AcRxService();
  auto* two = new AcRxService();
  EXPECT_EQ(dict.atPut("b", one), nullptr);
  EXPECT_EQ(dict.atPut("a", two), nullptr);
  EXPECT_EQ(dict.numEntries(), 2u);
  AcRxDictionaryIterator* it = dict.newIterator();
  ASSERT_FALSE(it->done());
  EXPECT_STREQ(it->key(), "a");
  delete dict.remove("b");  // removed while iterating: skipped
  EXPECT_FALSE(it->next());
  EXPECT_TRUE(it->done());
  delete it;
  EXPECT_FALSE(dict.has("b"));
  EXPECT_TRUE(dict.resetKey("a", "c"));
  EXPECT_EQ(dict.at("c"), two);
  delete dict.remove("c");
}

TEST(RxDictionary, CaseInsensitiveKeysKeepTheirSpelling) {
  AcRxDictionary dict(/*ignoreCase=*/true, /*deleteObjects=*/true);
  dict.atPut("Quorvane.Test", new AcRxService());
  EXPECT_TRUE(dict.has("quorvane.test"));
  AcRxDictionaryIterator* it = dict.newIterator();
  EXPECT_STREQ(it->key(), "Quorvane.Test");
  delete it;
}

TEST(RxService, RegisteredOnceAndRemovable) {
  AcRxObject* service = acrxRegisterService("Test.Service");
  ASSERT_NE(service, nullptr);
  EXPECT_EQ(acrxRegisterService("Test.Service"), service);
  EXPECT_TRUE(acrxServiceIsRegistered("Test.Service"));
  delete acrxServiceDictionary->remove("Test.Service");
  EXPECT_FALSE(acrxServiceIsRegistered("Test.Service"));
}

TEST(RxAbort, PrintsTheMessageAndStops) {
  EXPECT_DEATH(acrx_abort("Class %s", "mismatch"), "FATAL ERROR: Class mismatch");
}

}  // namespace
