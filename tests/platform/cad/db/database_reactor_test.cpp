// Database and object reactors: what each close of a write tells them and in
// which order, the object open for notify meanwhile, reactors removed while
// they are being told, and goodbye from a database or an object that goes.
#include "cad/db/database_reactor.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/line.h"
#include "cad/db/objects/object.h"
#include "cad/db/objects/xrecord.h"
#include "cad/db/tables/block_table.h"
#include "cad/rx/rx_class.h"

namespace {

using Log = std::vector<std::string>;

std::string class_of(const AcDbObject* object) { return object->isA()->name(); }

// Writes "db <event> <class>" for each call.
class DatabaseRecorder : public AcDbDatabaseReactor {
 public:
  explicit DatabaseRecorder(Log& log, const char* prefix = "db") : m_log(log), m_prefix(prefix) {}
  void objectAppended(const AcDbDatabase*, const AcDbObject* object) override { note("appended", object); }
  void objectModified(const AcDbDatabase*, const AcDbObject* object) override { note("modified", object); }
  void objectErased(const AcDbDatabase*, const AcDbObject* object, bool erased) override {
    note(erased ? "erased" : "unerased", object);
  }
  void goodbye(const AcDbDatabase*) override { m_log.push_back(m_prefix + " goodbye"); }

 private:
  void note(const char* event, const AcDbObject* object) { m_log.push_back(m_prefix + " " + event + " " + class_of(object)); }
  Log& m_log;
  std::string m_prefix;
};

// Writes "obj <event> <class>" for each call.
class ObjectRecorder : public AcDbObjectReactor {
 public:
  explicit ObjectRecorder(Log& log, const char* prefix = "obj") : m_log(log), m_prefix(prefix) {}
  void modified(const AcDbObject* object) override { note("modified", object); }
  void erased(const AcDbObject* object, bool erasing) override { note(erasing ? "erased" : "unerased", object); }
  void goodbye(const AcDbObject* object) override { note("goodbye", object); }

 private:
  void note(const char* event, const AcDbObject* object) { m_log.push_back(m_prefix + " " + event + " " + class_of(object)); }
  Log& m_log;
  std::string m_prefix;
};

// A drawing with a line in model space and a recorder on the database and
// on the line.
class DbReactors : public ::testing::Test {
 public:
  void SetUp() override {
    line = b.line({0, 0, 0}, {1, 0, 0});
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(opened, line, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(opened->addReactor(&lineRecorder), Acad::eOk);
    opened->close();
    b.db().addReactor(&dbRecorder);
    log.clear();
  }
  void TearDown() override { b.db().removeReactor(&dbRecorder); }

  // Opens the line for write (erased or not), runs change, closes it.
  template <class Change>
  void write_line(Change change) {
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(opened, line, AcDb::kForWrite, true), Acad::eOk);
    change(*AcDbLine::cast(opened));
    opened->close();
  }

  // The reactors outlive the drawing: the line's is told goodbye.
  Log log;
  DatabaseRecorder dbRecorder{log};
  ObjectRecorder lineRecorder{log};
  standin::DrawingBuilder b;
  AcDbObjectId line;
};

TEST_F(DbReactors, EachClosedWriteIsToldInOrderObjectReactorsFirst) {
  struct Row {
    const char* name;
    void (*act)(DbReactors& t);
    Log expected;
  };
  const Row rows[] = {
      {"opened for read", [](DbReactors& t) {
         AcDbObject* opened = nullptr;
         ASSERT_EQ(acdbOpenAcDbObject(opened, t.line, AcDb::kForRead), Acad::eOk);
         opened->close();
       }, {}},
      {"changed", [](DbReactors& t) { t.write_line([](AcDbLine& l) { l.setEndPoint({2, 0, 0}); }); },
       {"obj modified AcDbLine", "db modified AcDbLine"}},
      {"opened for write, nothing changed", [](DbReactors& t) { t.write_line([](AcDbLine&) {}); },
       {"obj modified AcDbLine", "db modified AcDbLine"}},
      {"erased", [](DbReactors& t) { t.write_line([](AcDbLine& l) { ASSERT_EQ(l.erase(), Acad::eOk); }); },
       {"obj erased AcDbLine", "db erased AcDbLine"}},
      {"unerased", [](DbReactors& t) { t.write_line([](AcDbLine& l) { ASSERT_EQ(l.erase(false), Acad::eOk); }); },
       {"obj unerased AcDbLine", "db unerased AcDbLine"}},
      {"erased and unerased in one open", [](DbReactors& t) {
         t.write_line([](AcDbLine& l) {
           l.erase();
           l.erase(false);
         });
       }, {"obj modified AcDbLine", "db modified AcDbLine"}},
      {"upgraded, changed, downgraded: told at the downgrade", [](DbReactors& t) {
         AcDbObject* opened = nullptr;
         ASSERT_EQ(acdbOpenAcDbObject(opened, t.line, AcDb::kForRead), Acad::eOk);
         ASSERT_EQ(opened->upgradeOpen(), Acad::eOk);
         AcDbLine::cast(opened)->setStartPoint({0, 1, 0});
         ASSERT_EQ(opened->downgradeOpen(), Acad::eOk);
         t.log.push_back("(downgraded)");
         EXPECT_TRUE(opened->isReadEnabled());
         opened->close();
       }, {"obj modified AcDbLine", "db modified AcDbLine", "(downgraded)"}},
      {"deleted with acdbEntDel", [](DbReactors& t) {
         ads_name name;
         ASSERT_EQ(acdbGetAdsName(name, t.line), Acad::eOk);
         ASSERT_EQ(acdbEntDel(name), RTNORM);
       }, {"obj erased AcDbLine", "db erased AcDbLine"}},
      {"brought back with acdbEntDel", [](DbReactors& t) {
         ads_name name;
         ASSERT_EQ(acdbGetAdsName(name, t.line), Acad::eOk);
         ASSERT_EQ(acdbEntDel(name), RTNORM);
       }, {"obj unerased AcDbLine", "db unerased AcDbLine"}},
      {"a line appended, closed before its block", [](DbReactors& t) {
         AcDbBlockTableRecord* space = nullptr;
         ASSERT_EQ(acdbOpenObject(space, t.b.db().modelSpaceId(), AcDb::kForWrite), Acad::eOk);
         auto* added = new AcDbLine({5, 5, 0}, {6, 6, 0});
         ASSERT_EQ(space->appendAcDbEntity(added), Acad::eOk);
         added->close();
         space->close();
       }, {"db appended AcDbLine", "db modified AcDbBlockTableRecord"}},
      {"made with acdbEntMake", [](DbReactors&) {
         const double at[3] = {1, 2, 0};
         standin::UniqueResbuf list(acutBuildList(RTDXF0, "POINT", 10, at, 0));
         ASSERT_EQ(acdbEntMake(list.get()), RTNORM);
       }, {"db modified AcDbBlockTableRecord", "db appended AcDbPoint"}},
      {"added and erased before its first close", [](DbReactors& t) {
         AcDbObjectId id;
         auto* record = new AcDbXrecord();
         ASSERT_EQ(t.b.db().addAcDbObject(id, record), Acad::eOk);
         ASSERT_EQ(record->erase(), Acad::eOk);
         record->close();
       }, {"db appended AcDbXrecord", "db erased AcDbXrecord"}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    log.clear();
    row.act(*this);
    EXPECT_EQ(log, row.expected);
  }
}

TEST_F(DbReactors, ObjectsClosedBeforeAReactorCameAreNotNewToIt) {
  // Objects made while nothing listens (a drawing being read) report a
  // later write as a change, not as an append.
  AcDbDatabase db;
  AcDbObjectId id;
  auto* record = new AcDbXrecord();
  ASSERT_EQ(db.addAcDbObject(id, record), Acad::eOk);
  record->close();
  Log own;
  DatabaseRecorder recorder(own);
  db.addReactor(&recorder);
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(opened, id, AcDb::kForWrite), Acad::eOk);
  opened->close();
  EXPECT_EQ(own, Log{"db modified AcDbXrecord"});
  db.removeReactor(&recorder);
  EXPECT_TRUE(log.empty()) << "the other drawing's reactor heard nothing";
}

// While it is told, the object is open for notify: readable, its reactors
// may change, but it cannot be opened for write.
class StateProbe : public AcDbDatabaseReactor {
 public:
  void objectModified(const AcDbDatabase*, const AcDbObject* object) override {
    notify = object->isNotifyEnabled();
    readable = object->isReadEnabled();
    writable = object->isWriteEnabled();
    mode = object->openMode();
    AcDbObject* opened = nullptr;
    writeOpen = acdbOpenAcDbObject(opened, object->objectId(), AcDb::kForWrite);
    readOpen = acdbOpenAcDbObject(opened, object->objectId(), AcDb::kForRead);
    if (readOpen == Acad::eOk) opened->close();
    reactorAdded = const_cast<AcDbObject*>(object)->addReactor(&extra);
  }
  bool notify = false, readable = false, writable = true;
  AcDb::OpenMode mode = AcDb::kNotOpenForAnything;
  Acad::ErrorStatus writeOpen = Acad::eOk, readOpen = Acad::eNotApplicable, reactorAdded = Acad::eNotApplicable;
  ObjectRecorder extra;
  explicit StateProbe(Log& log) : extra(log, "extra") {}
};

TEST_F(DbReactors, TheObjectIsOpenForNotifyWhileItsReactorsAreTold) {
  StateProbe probe(log);
  b.db().addReactor(&probe);
  write_line([](AcDbLine& l) { l.setEndPoint({3, 0, 0}); });
  b.db().removeReactor(&probe);
  EXPECT_TRUE(probe.notify);
  EXPECT_TRUE(probe.readable);
  EXPECT_FALSE(probe.writable);
  EXPECT_EQ(probe.mode, AcDb::kForNotify);
  EXPECT_EQ(probe.writeOpen, Acad::eWasOpenedForNotify);
  EXPECT_EQ(probe.readOpen, Acad::eOk);
  EXPECT_EQ(probe.reactorAdded, Acad::eOk);

  // Closed again afterwards, and the reactor added during the call hears the
  // next write.
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(opened, line, AcDb::kForWrite), Acad::eOk);
  EXPECT_FALSE(opened->isNotifyEnabled());
  log.clear();
  opened->close();
  EXPECT_EQ(log, (Log{"obj modified AcDbLine", "extra modified AcDbLine", "db modified AcDbLine"}));
  write_line([&](AcDbLine& l) { ASSERT_EQ(l.removeReactor(&probe.extra), Acad::eOk); });
}

// Removes a reactor (itself or another) when it is told of a change.
class Remover : public AcDbDatabaseReactor {
 public:
  Remover(Log& log, const char* name) : m_log(log), m_name(name) {}
  void objectModified(const AcDbDatabase* db, const AcDbObject*) override {
    m_log.push_back(m_name);
    if (victim != nullptr) const_cast<AcDbDatabase*>(db)->removeReactor(victim);
  }
  void objectAppended(const AcDbDatabase* db, const AcDbObject*) override {
    m_log.push_back(m_name + " appended");
    if (victim != nullptr) const_cast<AcDbDatabase*>(db)->removeReactor(victim);
  }
  void objectErased(const AcDbDatabase*, const AcDbObject*, bool) override { m_log.push_back(m_name + " erased"); }
  AcDbDatabaseReactor* victim = nullptr;

 private:
  Log& m_log;
  std::string m_name;
};

class SelfRemovingObjectReactor : public AcDbObjectReactor {
 public:
  explicit SelfRemovingObjectReactor(Log& log) : m_log(log) {}
  void modified(const AcDbObject* object) override {
    m_log.push_back("self");
    removal = const_cast<AcDbObject*>(object)->removeReactor(this);
  }
  Acad::ErrorStatus removal = Acad::eNotApplicable;

 private:
  Log& m_log;
};

TEST_F(DbReactors, AReactorRemovedDuringACallIsNotCalledAgain) {
  b.db().removeReactor(&dbRecorder);
  Remover first(log, "first"), second(log, "second"), third(log, "third");
  first.victim = &second;  // removes the one after it
  third.victim = &third;   // removes itself
  b.db().addReactor(&first);
  b.db().addReactor(&second);
  b.db().addReactor(&third);
  SelfRemovingObjectReactor self(log);
  write_line([&](AcDbLine& l) { ASSERT_EQ(l.addReactor(&self), Acad::eOk); });
  EXPECT_EQ(log, (Log{"obj modified AcDbLine", "self", "first", "third"}));
  EXPECT_EQ(self.removal, Acad::eOk);

  log.clear();
  write_line([](AcDbLine&) {});
  EXPECT_EQ(log, (Log{"obj modified AcDbLine", "first"}));

  // Removed by its own objectAppended, it hears nothing of the erase that
  // came with it.
  first.victim = &first;
  AcDbObjectId id;
  auto* record = new AcDbXrecord();
  ASSERT_EQ(b.db().addAcDbObject(id, record), Acad::eOk);
  record->erase();
  log.clear();
  record->close();
  EXPECT_EQ(log, Log{"first appended"});
  EXPECT_TRUE(b.db().standinReactors().empty());
}

TEST_F(DbReactors, ObjectReactorsAreAddedOnlyToObjectsOpenForWrite) {
  ObjectRecorder other(log, "other");
  AcDbObject* opened = nullptr;
  ASSERT_EQ(acdbOpenAcDbObject(opened, line, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(opened->addReactor(&other), Acad::eNotOpenForWrite);
  EXPECT_EQ(opened->removeReactor(&lineRecorder), Acad::eNotOpenForWrite);
  opened->close();
  write_line([&](AcDbLine& l) {
    EXPECT_EQ(l.addReactor(nullptr), Acad::eNullObjectPointer);
    EXPECT_EQ(l.addReactor(&lineRecorder), Acad::eOk);  // attached already: once
  });
  EXPECT_EQ(log, (Log{"obj modified AcDbLine", "db modified AcDbLine"}));
  b.db().addReactor(&dbRecorder);  // attached already: once
  b.db().addReactor(nullptr);
  log.clear();
  write_line([](AcDbLine&) {});
  EXPECT_EQ(log, (Log{"obj modified AcDbLine", "db modified AcDbLine"}));
}

TEST(DbReactorsGoodbye, ADatabaseThatGoesSaysGoodbyeWithEverythingStillThere) {
  Log log;
  DatabaseRecorder dbRecorder(log);
  ObjectRecorder lineRecorder(log);
  struct Leaver : public AcDbDatabaseReactor {
    void goodbye(const AcDbDatabase* db) override {
      objects = db->numObjects();
      const_cast<AcDbDatabase*>(db)->removeReactor(this);  // allowed, not needed
    }
    std::size_t objects = 0;
  } leaver;
  std::size_t made = 0;
  {
    auto db = std::make_unique<AcDbDatabase>();
    standin::DrawingBuilder b(*db);
    const AcDbObjectId line = b.line({0, 0, 0}, {1, 1, 0});
    AcDbObject* opened = nullptr;
    ASSERT_EQ(acdbOpenAcDbObject(opened, line, AcDb::kForWrite), Acad::eOk);
    ASSERT_EQ(opened->addReactor(&lineRecorder), Acad::eOk);
    opened->close();
    db->addReactor(&leaver);
    db->addReactor(&dbRecorder);
    made = db->numObjects();
    log.clear();
  }
  // The object's goodbye comes with the object whole: its class is still
  // the line's.
  EXPECT_EQ(log, (Log{"db goodbye", "obj goodbye AcDbLine"}));
  EXPECT_EQ(leaver.objects, made);
}

TEST(DbReactorsGoodbye, AnObjectOutsideADatabaseSaysGoodbyeWhenDeleted) {
  Log log;
  ObjectRecorder recorder(log);
  auto* line = new AcDbLine();
  ASSERT_EQ(line->addReactor(&recorder), Acad::eOk);
  delete line;
  EXPECT_EQ(log, Log{"obj goodbye AcDbObject"});

  // The memory of the object serves the next one: the reactor does not
  // follow it.
  log.clear();
  auto* next = new AcDbLine();
  delete next;
  EXPECT_TRUE(log.empty());
}

}  // namespace
