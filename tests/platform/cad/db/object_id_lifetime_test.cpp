// Ids and entity names that outlive their drawing: once the database is
// gone they name nothing, also after the next drawing is built where the old
// one's objects were; forged entity names name nothing either.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "cad/db/database.h"
#include "cad/support/drawing_builder.h"
#include "cad/db/ent_list.h"
#include "cad/db/entities/entity.h"
#include "cad/db/entities/line.h"
#include "cad/db/objects/object.h"

namespace {

constexpr int kLines = 40;
constexpr int kRounds = 25;

// The low word of an id's value says where its slot is (block number and
// place in the block); the high word is its database's serial.
std::uint32_t place_of(AcDbObjectId id) { return static_cast<std::uint32_t>(id.asOldId()); }

struct Stale {
  AcDbObjectId id;
  ads_name name;
  // What the drawing that now lives has in the same place (or the null id).
  AcDbObjectId now;
};

// Every way a program may use an id or an entity name; each must fail as
// its call documents.
struct Check {
  const char* name;
  bool (*fails)(const Stale& stale);
};
constexpr Check kChecks[] = {
    {"the id is not null (it was an id)", [](const Stale& s) { return !s.id.isNull(); }},
    {"isValid", [](const Stale& s) { return !s.id.isValid(); }},
    {"isErased", [](const Stale& s) { return !s.id.isErased(); }},
    {"database", [](const Stale& s) { return s.id.database() == nullptr; }},
    {"handle", [](const Stale& s) { return s.id.handle().isNull(); }},
    {"objectClass", [](const Stale& s) { return s.id.objectClass() == nullptr; }},
    {"differs from the id now in its place", [](const Stale& s) { return s.id != s.now; }},
    {"acdbOpenAcDbObject", [](const Stale& s) {
       AcDbObject* obj = reinterpret_cast<AcDbObject*>(0x1);
       return acdbOpenAcDbObject(obj, s.id, AcDb::kForRead, true) == Acad::eInvalidObjectId && obj == nullptr;
     }},
    {"acdbOpenAcDbObject for write", [](const Stale& s) {
       AcDbObject* obj = nullptr;
       return acdbOpenAcDbObject(obj, s.id, AcDb::kForWrite) == Acad::eInvalidObjectId && obj == nullptr;
     }},
    {"acdbOpenAcDbEntity", [](const Stale& s) {
       AcDbEntity* ent = reinterpret_cast<AcDbEntity*>(0x1);
       return acdbOpenAcDbEntity(ent, s.id, AcDb::kForRead) == Acad::eInvalidObjectId && ent == nullptr;
     }},
    {"acdbOpenObject of its class", [](const Stale& s) {
       AcDbLine* line = reinterpret_cast<AcDbLine*>(0x1);
       return acdbOpenObject(line, s.id, AcDb::kForRead) == Acad::eInvalidObjectId && line == nullptr;
     }},
    {"acdbGetAdsName leaves the name alone", [](const Stale& s) {
       ads_name name = {0x5EED, 0x5EED};
       return acdbGetAdsName(name, s.id) == Acad::eInvalidObjectId && name[0] == 0x5EED && name[1] == 0x5EED;
     }},
    {"acdbGetObjectId leaves the id alone", [](const Stale& s) {
       AcDbObjectId id = s.now;
       return acdbGetObjectId(id, s.name) == Acad::eInvalidAdsName && id == s.now;
     }},
    {"isValidOldId of the drawing now", [](const Stale& s) {
       AcDbDatabase* current = acdbCurDwg();
       return current == nullptr || !current->isValidOldId(s.id.asOldId());
     }},
    {"acdbEntGet", [](const Stale& s) { return acdbEntGet(s.name) == nullptr; }},
    {"acdbEntNext", [](const Stale& s) {
       ads_name next = {0, 0};
       return acdbEntNext(s.name, next) == RTERROR;
     }},
    {"acdbEntDel, and the object now in its place keeps its state", [](const Stale& s) {
       return acdbEntDel(s.name) == RTERROR && (s.now.isNull() || !s.now.isErased());
     }},
};

void expect_names_nothing(const Stale& stale) {
  for (const Check& check : kChecks) {
    SCOPED_TRACE(check.name);
    EXPECT_TRUE(check.fails(stale));
  }
}

// A drawing with kLines lines in model space, made current.
std::vector<AcDbObjectId> draw(standin::DrawingBuilder& b) {
  std::vector<AcDbObjectId> lines;
  for (int i = 0; i < kLines; ++i) lines.push_back(b.line({double(i), 0, 0}, {double(i), 1, 0}));
  return lines;
}

// Drawings made and destroyed one after another: the next one's objects
// take the places of the last one's, as the host reuses the memory of a
// closed drawing. The ids and names of the closed drawing must name nothing
// before the next drawing is made, and nothing after.
TEST(DbObjectIdLifetime, IdsOfAClosedDrawingNameNothingInTheNextOne) {
  std::vector<AcDbObjectId> staleIds;
  std::vector<std::array<std::intptr_t, 2>> staleNames;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE(round);
    auto b = std::make_unique<standin::DrawingBuilder>();
    const std::vector<AcDbObjectId> lines = draw(*b);
    for (std::size_t i = 0; i < staleIds.size(); ++i) {
      SCOPED_TRACE(i);
      ASSERT_EQ(place_of(staleIds[i]), place_of(lines[i])) << "the new line sits where the old one did";
      Stale stale{staleIds[i], {staleNames[i][0], staleNames[i][1]}, lines[i]};
      expect_names_nothing(stale);
    }
    staleIds = lines;
    staleNames.clear();
    for (AcDbObjectId id : lines) {
      ads_name name;
      ASSERT_EQ(acdbGetAdsName(name, id), Acad::eOk);
      staleNames.push_back({name[0], name[1]});
    }
    b.reset();
    // Nothing is built in its place yet.
    for (std::size_t i = 0; i < staleIds.size(); i += 7) {
      SCOPED_TRACE(i);
      expect_names_nothing(Stale{staleIds[i], {staleNames[i][0], staleNames[i][1]}, AcDbObjectId()});
    }
  }
}

// Two drawings open at once: each one's ids and names are its own, and a
// name outlives the other drawing.
TEST(DbObjectIdLifetime, NamesOfOneOpenDrawingAreNotAnothersAndSurviveItsClose) {
  standin::DrawingBuilder kept;
  const AcDbObjectId keptLine = kept.line({0, 0, 0}, {1, 0, 0});
  ads_name keptName;
  ASSERT_EQ(acdbGetAdsName(keptName, keptLine), Acad::eOk);
  {
    auto other = std::make_unique<AcDbDatabase>();
    standin::DrawingBuilder into(*other);
    const AcDbObjectId otherLine = into.line({0, 0, 0}, {2, 0, 0});
    EXPECT_FALSE(kept.db().isValidOldId(otherLine.asOldId()));
    EXPECT_FALSE(other->isValidOldId(keptLine.asOldId()));
    EXPECT_EQ(otherLine.database(), other.get());
  }
  AcDbObjectId found;
  ASSERT_EQ(acdbGetObjectId(found, keptName), Acad::eOk);
  EXPECT_EQ(found, keptLine);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, found, AcDb::kForRead), Acad::eOk);
  EXPECT_NE(AcDbLine::cast(entity), nullptr);
  entity->close();
}

// Entity names a program made up, or damaged: refused without being read.
TEST(DbObjectIdLifetime, ForgedEntityNamesNameNothing) {
  standin::DrawingBuilder b;
  const AcDbObjectId line = b.line({0, 0, 0}, {1, 0, 0});
  const auto value = static_cast<std::uint64_t>(line.asOldId());
  int local = 0;
  struct Row {
    const char* name;
    std::intptr_t first;
  };
  const Row rows[] = {
      {"zero", 0},
      {"minus one", -1},
      {"a stack address", reinterpret_cast<std::intptr_t>(&local)},
      {"the slot's address", reinterpret_cast<std::intptr_t>(line.slot())},
      {"inside the slot", line.asOldId() + 1},
      {"the serial of a later drawing", static_cast<std::intptr_t>(value + (std::uint64_t(1) << 32))},
      {"no serial", static_cast<std::intptr_t>(value & 0xFFFFFFFFu)},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.name);
    const ads_name name = {row.first, 0};
    AcDbObjectId id = line;
    EXPECT_EQ(acdbGetObjectId(id, name), Acad::eInvalidAdsName);
    EXPECT_EQ(id, line);
    EXPECT_EQ(acdbEntGet(name), nullptr);
    EXPECT_EQ(acdbEntDel(name), RTERROR);
  }
  EXPECT_FALSE(line.isErased());
  AcDbObjectId untouched = line;
  EXPECT_EQ(acdbGetObjectId(untouched, nullptr), Acad::eInvalidAdsName);
  EXPECT_EQ(untouched, line);
}

}  // namespace
