// The common object header: class, layer, linetype, colour, lineweight,
// plot style, architectural text notes and hyperlinks.
#include "describe/describers/entity_header.h"

#include <gtest/gtest.h>

#include <string>

#include "cad/db/dxf_filer.h"
#include "cad/db/entities/proxy_entity.h"
#include "cad/db/objects/xrecord.h"
#include "cad/db/tables/linetype_table.h"
#include "describe/describe_object.h"
#include "support/describe_fixture.h"

namespace vistamere {
namespace {

using Builder = standin::DrawingBuilder;

// The header's second line (layer, linetype, colour) of a line made with
// the row's properties.
struct LayerLineRow {
  const char* name;
  void (*prepare)(Builder&);
  Builder::Props props;
  const char* expected;
};

void NoPreparation(Builder&) {}

class EntityHeader : public test::DescribeFixture {
 protected:
  std::string SecondLine(AcDbObjectId id) {
    const std::string text = Describe(id);
    const std::size_t start = text.find('\n') + 1;
    return text.substr(start, text.find('\n', start) - start);
  }
  void RenameLinetype(const char* from, const char* to) {
    AcDbLinetypeTable* table = nullptr;
    ASSERT_EQ(builder().db().getSymbolTable(table, AcDb::kForRead), Acad::eOk);
    AcDbLinetypeTableRecord* record = nullptr;
    const Acad::ErrorStatus found = table->getAt(from, record, AcDb::kForWrite);
    table->close();
    ASSERT_EQ(found, Acad::eOk);
    EXPECT_EQ(record->setName(to), Acad::eOk);
    record->close();
  }
};

constexpr LayerLineRow kLayerLineRows[] = {
    {"defaults", NoPreparation, {}, "Layer: 0, Linetype: ByLayer, Color: ByLayer (White)"},
    {"a name of 31 bytes is shortened",
     [](Builder& b) { b.layer("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", 1); },
     {.layer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"},
     "Layer: ABCDEFGHIJKLMNO...01234, Linetype: ByLayer, Color: ByLayer (Red)"},
    {"a name of 30 bytes is shown whole",
     [](Builder& b) { b.layer("ABCDEFGHIJKLMNOPQRSTUVWXYZ0123", 3); },
     {.layer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123"},
     "Layer: ABCDEFGHIJKLMNOPQRSTUVWXYZ0123, Linetype: ByLayer, Color: ByLayer (Green)"},
    {"colour 1 on any layer", [](Builder& b) { b.layer("Walls", 3); }, {.layer = "Walls", .colorIndex = 1},
     "Layer: Walls, Linetype: ByLayer, Color: Red"},
    {"colour by block", NoPreparation, {.colorIndex = 0}, "Layer: 0, Linetype: ByLayer, Color: ByBlock"},
    {"a palette colour beyond 7", NoPreparation, {.colorIndex = 40},
     "Layer: 0, Linetype: ByLayer, Color: 40"},
    {"the last palette colour", NoPreparation, {.colorIndex = 255},
     "Layer: 0, Linetype: ByLayer, Color: 255"},
    {"linetype Continuous", NoPreparation, {.linetype = "Continuous"},
     "Layer: 0, Linetype: Continuous, Color: ByLayer (White)"},
    {"linetype by block", NoPreparation, {.linetype = "ByBlock"},
     "Layer: 0, Linetype: ByBlock, Color: ByLayer (White)"},
    {"a linetype of its own, shortened",
     [](Builder& b) { b.linetype("DASHED_WITH_A_VERY_LONG_NAME_X2", "-- --", {0.5, -0.25}); },
     {.linetype = "DASHED_WITH_A_VERY_LONG_NAME_X2"},
     "Layer: 0, Linetype: DASHED_WITH_A_V...ME_X2, Color: ByLayer (White)"},
};

TEST_F(EntityHeader, LayerLinetypeAndColor) {
  for (const LayerLineRow& row : kLayerLineRows) {
    SCOPED_TRACE(row.name);
    row.prepare(builder());
    const AcDbObjectId id = builder().with(row.props).line({0, 0, 0}, {1, 0, 0});
    ASSERT_FALSE(id.isNull());
    EXPECT_EQ(SecondLine(id), row.expected);
  }
}

TEST_F(EntityHeader, SpecialLinetypesMatchInAnyLetterCase) {
  RenameLinetype("Continuous", "CONTINUOUS");
  RenameLinetype("ByBlock", "BYBLOCK");
  const AcDbObjectId continuous = builder().with({.linetype = "CONTINUOUS"}).line({0, 0, 0}, {1, 0, 0});
  const AcDbObjectId byBlock = builder().with({.linetype = "BYBLOCK"}).line({0, 0, 0}, {1, 0, 0});
  EXPECT_EQ(SecondLine(continuous), "Layer: 0, Linetype: Continuous, Color: ByLayer (White)");
  EXPECT_EQ(SecondLine(byBlock), "Layer: 0, Linetype: ByBlock, Color: ByLayer (White)");
}

TEST_F(EntityHeader, TrueColorsByRelease) {
  builder().layerTrueColor("Site", 10, 20, 30);
  const AcDbObjectId own = builder().with({.trueColor = 0xFF8000}).line({0, 0, 0}, {1, 0, 0});
  const AcDbObjectId byLayer = builder().with({.layer = "Site"}).line({0, 0, 0}, {1, 0, 0});
  if constexpr (kHostRelease >= 16) {
    EXPECT_EQ(SecondLine(own), "Layer: 0, Linetype: ByLayer, Color: 255,128,0");
    EXPECT_EQ(SecondLine(byLayer), "Layer: Site, Linetype: ByLayer, Color: ByLayer (10,20,30)");
  } else {
    // Release 15 knows colours by index: the nearest palette entries.
    AcCmColor orange, site;
    orange.setRGB(255, 128, 0);
    site.setRGB(10, 20, 30);
    EXPECT_EQ(SecondLine(own), "Layer: 0, Linetype: ByLayer, Color: " + std::to_string(orange.colorIndex()));
    EXPECT_EQ(SecondLine(byLayer),
              "Layer: Site, Linetype: ByLayer, Color: ByLayer (" + std::to_string(site.colorIndex()) + ")");
  }
}

struct LineweightRow {
  const char* name;
  AcDb::LineWeight weight;
  const char* expected;
};

constexpr LineweightRow kLineweightRows[] = {
    {"hundredths of a millimetre", AcDb::kLnWt211, "Lineweight: 2.11mm,  Plot Style: ByColor"},
    {"zero", AcDb::kLnWt000, "Lineweight: 0.00mm,  Plot Style: ByColor"},
    {"default", AcDb::kLnWtByLwDefault, "Lineweight: Default,  Plot Style: ByColor"},
    {"by block", AcDb::kLnWtByBlock, "Lineweight: ByBlock,  Plot Style: ByColor"},
    {"by layer", AcDb::kLnWtByLayer, "Lineweight: ByLayer,  Plot Style: ByColor"},
};

TEST_F(EntityHeader, LineweightAndPlotStyle) {
  for (const LineweightRow& row : kLineweightRows) {
    SCOPED_TRACE(row.name);
    const AcDbObjectId id = builder().with({.lineWeight = row.weight}).point({0, 0, 0});
    const std::string text = Describe(id);
    EXPECT_EQ(text.substr(text.rfind('\n') + 1), row.expected);
  }
}

TEST_F(EntityHeader, NamedPlotStyles) {
  ASSERT_EQ(builder().db().variables().setPstylemode(0), Acad::eOk);
  const AcDbObjectId id = builder().with({.plotStyle = "Thin"}).point({0, 0, 0});
  const std::string text = Describe(id);
  EXPECT_EQ(text.substr(text.rfind('\n') + 1), "Lineweight: ByLayer,  Plot Style: Thin");
}

TEST_F(EntityHeader, LongHeaderIsCutAsOneFragment) {
  builder().layer("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234");
  builder().linetype("LINETYPE_NAMED_AT_GREAT_LENGTH1");
  const AcDbObjectId id =
      builder().with({.layer = "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234", .linetype = "LINETYPE_NAMED_AT_GREAT_LENGTH1"})
          .line({0, 0, 0}, {1, 0, 0});
  // 94 bytes: cut to 80 and "...", and the lineweight line follows.
  EXPECT_EQ(Describe(id),
            "LINE\nLayer: ABCDEFGHIJKLMNO...01234, Linetype: LINETYPE_NAMED_...NGTH1, Color: B...\n"
            "Lineweight: ByLayer,  Plot Style: ByColor\nLength: 1.0000  Angle: 0");
}

TEST_F(EntityHeader, ShortenedNamesNeverSplitDoubleByteCharacters) {
  test::CodePageScope chinese(2052);
  ASSERT_EQ(GetACP(), 936u);
  const std::string wide = "\xB2\xE3";  // one character of code page 936
  const struct {
    const char* name;
    std::string layer;
    std::string shown;
  } rows[] = {
      // A character across byte 15 stays out of the head.
      {"head", std::string(14, 'A') + wide + std::string(20, 'B'), std::string(14, 'A') + "..." + "BBBBB"},
      // The tail starts on a character: 4 bytes rather than a trail byte.
      {"tail", std::string(24, 'A') + "B" + wide + wide + wide,
       std::string(15, 'A') + "..." + wide + wide},
      {"whole characters at both cuts", std::string(12, 'A') + wide + wide + std::string(10, 'B') + "C" + wide + wide,
       std::string(12, 'A') + wide + "..." + "C" + wide + wide},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(ShortenName(row.layer), row.shown);
    builder().layer(row.layer.c_str());
    const AcDbObjectId id = builder().with({.layer = row.layer.c_str()}).point({0, 0, 0});
    EXPECT_EQ(SecondLine(id), "Layer: " + row.shown + ", Linetype: ByLayer, Color: ByLayer (White)");
  }
}

TEST_F(EntityHeader, HyperlinkFollowsTheBodyAndPrecedesTheText) {
  // The text's first item shares the link's line while it fits.
  builder().regApp("PE_URL");
  const AcDbObjectId id = builder().text({0, 0, 0}, "Hello");
  Modify<AcDbEntity>(id, [](AcDbEntity& entity) {
    resbuf* xdata = acutBuildList(1001, "PE_URL", 1000, "http://example.com/plan", 0);
    EXPECT_EQ(entity.setXData(xdata), Acad::eOk);
    acutRelRb(xdata);
  });
  EXPECT_EQ(Describe(id),
            "TEXT\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
            "Lineweight: ByLayer,  Plot Style: ByColor\n"
            "Attached URL: http://example.com/plan  Text: Hello\n"
            "Style: Standard  Height: 0.2000  Width factor: 1.0000");
}

TEST_F(EntityHeader, OtherExtendedDataIsNoHyperlink) {
  builder().regApp("PE_URL");
  const AcDbObjectId id = builder().point({0, 0, 0});
  Modify<AcDbEntity>(id, [](AcDbEntity& entity) {
    // The link must be the group right after the application name.
    resbuf* xdata = acutBuildList(1001, "PE_URL", 1070, 1, 1000, "http://example.com", 0);
    EXPECT_EQ(entity.setXData(xdata), Acad::eOk);
    acutRelRb(xdata);
  });
  EXPECT_EQ(Describe(id).find("Attached URL"), std::string::npos);
}

// The architectural add-on's text note, as far as the header needs it: an
// object of class "AecDbTextNote" whose DXF data hold the note in group 1.
// It is an entity here because the stand-in's acdbEntGet lists entities
// only.
class TextNote : public AcDbEntity {
 public:
  // The class is registered before the first note exists, as its module
  // would register it.
  explicit TextNote(std::string note) : m_note(std::move(note)) { Class(); }
  static AcRxClass* Class() {
    static AcRxClass* cls = [] {
      AcRxClass* existing = ClassNamed("AecDbTextNote");
      return existing != nullptr ? existing : newAcRxClass("AecDbTextNote", "AcDbEntity");
    }();
    return cls;
  }
  AcRxClass* isA() const override { return Class(); }
  Acad::ErrorStatus dxfOutFields(AcDbDxfFiler* filer) const override {
    Acad::ErrorStatus es = AcDbEntity::dxfOutFields(filer);
    if (es != Acad::eOk) return es;
    filer->writeSubclassMarker("AecDbTextNote");
    filer->writeInt16(70, 1);
    return filer->writeString(1, m_note.c_str());
  }

 private:
  std::string m_note;
};

class TextNotes : public EntityHeader {
 protected:
  AcDbObjectId CircleWith(AcDbObject* entry) {
    const AcDbObjectId id = builder().circle({0, 0, 0}, 1);
    AcDbObjectId dictionaryId;
    Modify<AcDbEntity>(id, [&](AcDbEntity& entity) {
      EXPECT_EQ(entity.createExtensionDictionary(), Acad::eOk);
      dictionaryId = entity.extensionDictionary();
    });
    Modify<AcDbDictionary>(dictionaryId, [&](AcDbDictionary& dictionary) {
      AcDbObjectId entryId;
      EXPECT_EQ(dictionary.setAt("AEC_TEXT_NOTE", entry, entryId), Acad::eOk);
      entry->close();
    });
    return id;
  }
  // The lines between the header and the circle's lines.
  std::string NoteLines(AcDbObject* entry) {
    const std::string lines = ClassLines(CircleWith(entry));
    const std::size_t end = lines.rfind('\n');
    return end == std::string::npos ? "" : lines.substr(0, end);
  }
};

struct NoteRow {
  const char* name;
  const char* note;
  const char* expected;
};

constexpr NoteRow kNoteRows[] = {
    {"one line", "Fire door", "Note: Fire door"},
    {"lines split at CR, LF and tab, blanks dropped", "First\r\n  Second\tThird",
     "Note: First\nSecond\nThird"},
    {"eight lines: the first six and an ellipsis", "1\n2\n3\n4\n5\n6\n7\n8", "Note: 1\n2\n3\n4\n5\n6..."},
    {"exactly six lines still get the ellipsis", "1\n2\n3\n4\n5\n6", "Note: 1\n2\n3\n4\n5\n6..."},
    {"a sixth line that ends with one gets no second", "1\n2\n3\n4\n5\nsix...\n7", "Note: 1\n2\n3\n4\n5\nsix..."},
    {"white space only", " \t\r\n ", ""},
};

TEST_F(TextNotes, NoteLinesFollowTheHeader) {
  for (const NoteRow& row : kNoteRows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(NoteLines(new TextNote(row.note)), row.expected);
  }
}

TEST_F(TextNotes, AnEntryOfAnotherClassIsNoNote) {
  ASSERT_NE(TextNote::Class(), nullptr);  // the note class exists
  AcDbXrecord* record = new AcDbXrecord();
  EXPECT_EQ(NoteLines(record), "");
}

// An entity of a class the host has no code for: the header is all there
// is to say.
TEST_F(EntityHeader, AProxyEntityIsDescribedByItsHeader) {
  auto* proxy = new AcDbProxyEntity();
  proxy->standinSetOriginalNames("MLEADER", "AcDbMLeader");
  const AcDbObjectId id = builder().add(proxy);
  ASSERT_FALSE(id.isNull());
  EXPECT_EQ(Describe(id),
            "ACAD_PROXY_ENTITY\nLayer: 0, Linetype: ByLayer, Color: ByLayer (White)\n"
            "Lineweight: ByLayer,  Plot Style: ByColor");
}

}  // namespace
}  // namespace vistamere
