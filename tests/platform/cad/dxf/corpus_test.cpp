// Real drawings written by other programs (../shared/dxf beside the clone):
// the reader opens what can be opened and refuses the rest with a clear
// error. Skipped when the folder is not there.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "cad/db/database.h"
#include "cad/db/entities/block_reference.h"
#include "cad/db/entities/poly_face_mesh.h"
#include "cad/dxf/dxf_reader.h"
#include "drawing_queries.h"

namespace standin {
namespace {

namespace fs = std::filesystem;

struct CorpusCase {
  const char* file;
  // -1: the file is refused; else the entities model space holds.
  int modelSpaceEntities;
  // What a refusal names as expected.
  const char* expected;
  // Entities left out for values the host refuses.
  std::size_t invalidEntities = 0;
};

// Entity counts are those of the producers' files less the kinds the
// stand-in has no class for (proxy data).
constexpr CorpusCase kCorpus[] = {
    // 3DFACE only.
    {"acm__aircraft_f117.dxf", 76, nullptr},
    // Polyface meshes, and a viewport in paper space.
    {"assimp-testmodels__issue_2229.dxf", 4, nullptr},
    {"assimp-testmodels__wuson.dxf", 1, nullptr},
    {"dxsamples__x29.dxf", 1021, nullptr},
    {"freecad-common__Drawing_Templates_A3_Landscape.dxf", 134, nullptr},
    {"freecad-common__OpenSCAD_OpenSCADTest_data_Square.dxf", 4, nullptr},
    // Only an OBJECTS section that starts with its ENDSEC: not a drawing.
    {"gdal-data__trailer.dxf", -1, "0 SECTION or 0 EOF"},
    {"inkscape__color.dxf", 6, nullptr},
    {"inkscape__dxf_polylines.dxf", 16, nullptr},
    {"inkscape__no_block_section.dxf", 656, nullptr},
    {"inkscape__test2_r13.dxf", 722, nullptr},
    {"inkscape__test_extrude.dxf", 67, nullptr},
    {"inkscape__test_r14.dxf", 9, nullptr},
    {"kicad__test_outlines.dxf", 243, nullptr},
    {"librecad-data__elektro_connector_c4.dxf", 38, nullptr},
    {"librecad-data__elektro_electro-vacuum_evd22.dxf", 21, nullptr},
    {"librecad-data__elektro_grounding_gr1.dxf", 2, nullptr},
    {"librecad-data__elektro_power-iso_Gen.dxf", 2, nullptr},
    {"librecad-data__elektro_relay_tn_3ph.dxf", 97, nullptr},
    {"librecad-data__elektro_transistor_vt41.dxf", 2, nullptr},
    {"librecad-data__misc_a3.dxf", 132, nullptr},
    {"librecad-data__patterns_ansi31.dxf", 99, nullptr},
    {"librecad-data__patterns_daemon.dxf", 594, nullptr},
    {"librecad-data__patterns_paisley.dxf", 2616, nullptr},
    {"librecad-data__plan_air_water_aw46.dxf", 18, nullptr},
    {"librecad-data__plan_architect_Complete-Lib-E.dxf", 15, nullptr},
    {"librecad-data__plan_vegetation_v21.dxf", 12, nullptr},
    {"librecad-data__sheets_A0H.dxf", 4058, nullptr},
    {"librecad-data__sheets_A4_1_draw.dxf", 114, nullptr},
    {"librecad__screw2012ascii.DXF", 27, nullptr},
    {"openscad-testing-data__dxf_arc.dxf", 3, nullptr},
    {"openscad-testing-data__dxf_ellipse-arc-rot.dxf", 8, nullptr},
    {"openscad-testing-data__dxf_lwpolyline-closed.dxf", 1, nullptr},
    {"openscad-testing-data__dxf_multiple-layers.dxf", 11, nullptr},
    // Two arcs and two circles of radius 0, which the host has no entity
    // for, are left out.
    {"openscad-testing-data__dxf_null-polygons.dxf", 4, nullptr, 4},
    {"openscad-testing-data__dxf_transform-insert.dxf", 24, nullptr},
    {"openscad-testing-data__scad_misc_localfiles_dir_localfile.dxf", 5, nullptr},
    {"openscad__examples_Old_example009.dxf", 66, nullptr},
    {"qgis__dxfexport.dxf", 9, nullptr},
    {"wx3.2-examples__opengl_penguin_penguin.dxf", 616, nullptr},
    // Two viewports are in paper space.
    {"z88-data__b16step1.dxf", 24, nullptr},
    {"z88-data__b22_x.dxf", 216, nullptr},
    {"z88-data__b5_x.dxf", 204, nullptr},
};

TEST(DxfCorpus, OpensWhatCanBeOpenedAndNamesTheRest) {
  const fs::path corpus = VISTAMERE_DXF_CORPUS;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const CorpusCase& row : kCorpus) {
    SCOPED_TRACE(row.file);
    const fs::path path = corpus / row.file;
    if (!fs::exists(path)) continue;
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    DxfFileInfo info;
    const Acad::ErrorStatus es = readDxfFile(path.c_str(), db, &error, {}, &info);
    if (row.modelSpaceEntities < 0) {
      EXPECT_NE(es, Acad::eOk);
      EXPECT_EQ(error.expected, row.expected);
      EXPECT_GT(error.line, 0u);
      continue;
    }
    EXPECT_EQ(es, Acad::eOk) << error.message();
    if (es != Acad::eOk) continue;
    EXPECT_EQ(test::entities_of(db->modelSpaceId()).size(), static_cast<std::size_t>(row.modelSpaceEntities));
    EXPECT_EQ(info.skippedEntities.size(), row.invalidEntities);
  }
}

// Drawings of faces and meshes lose nothing: every face is a 3DFACE, and
// the polyface mesh of a block has every position and face of the file.
TEST(DxfCorpus, KeepsTheFacesAndMeshesOfRealDrawings) {
  const fs::path corpus = VISTAMERE_DXF_CORPUS;
  if (!fs::exists(corpus / "dxsamples__x29.dxf")) GTEST_SKIP() << "no corpus at " << corpus;
  {
    DxfFileInfo info;
    std::unique_ptr<AcDbDatabase> db;
    ASSERT_EQ(readDxfFile((corpus / "dxsamples__x29.dxf").c_str(), db, nullptr, {}, &info), Acad::eOk);
    EXPECT_EQ(info.skippedRecords, 0u);
    const std::vector<std::string> names = test::class_names(test::entities_of(db->modelSpaceId()));
    EXPECT_EQ(names, std::vector<std::string>(1021, "AcDbFace"));
  }
  const fs::path wuson = corpus / "assimp-testmodels__wuson.dxf";
  if (!fs::exists(wuson)) return;
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db;
  ASSERT_EQ(readDxfFile(wuson.c_str(), db, nullptr, {}, &info), Acad::eOk);
  EXPECT_EQ(info.skippedRecords, 0u);
  const std::vector<AcDbObjectId> model = test::entities_of(db->modelSpaceId());
  ASSERT_EQ(model.size(), 1u);
  AcDbObjectId block;
  {
    test::Opened<AcDbBlockReference> reference(model[0]);
    ASSERT_TRUE(reference);
    block = reference->blockTableRecord();
  }
  const std::vector<AcDbObjectId> inside = test::entities_of(block);
  ASSERT_EQ(test::class_names(inside), std::vector<std::string>{"AcDbPolyFaceMesh"});
  test::Opened<AcDbPolyFaceMesh> mesh(inside[0]);
  ASSERT_TRUE(mesh);
  // The counts the file's POLYLINE gives (71, 72).
  EXPECT_EQ(mesh->numVertices(), 3205);
  EXPECT_EQ(mesh->numFaces(), 3732);
}

// The SOLIDs of a drawing's blocks are kept; what is left over is the
// drawing's records of kinds without a class.
TEST(DxfCorpus, KeepsTheSolidsOfRealDrawings) {
  const fs::path path = fs::path(VISTAMERE_DXF_CORPUS) / "inkscape__test2_r13.dxf";
  if (!fs::exists(path)) GTEST_SKIP() << "no " << path;
  DxfFileInfo info;
  std::unique_ptr<AcDbDatabase> db;
  ASSERT_EQ(readDxfFile(path.c_str(), db, nullptr, {}, &info), Acad::eOk);
  EXPECT_EQ(info.skippedRecords, 4u);
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForRead), Acad::eOk);
  AcDbBlockTableIterator* it = nullptr;
  ASSERT_EQ(table->newIterator(it), Acad::eOk);
  std::size_t solids = 0;
  for (; !it->done(); it->step()) {
    AcDbObjectId blockId;
    ASSERT_EQ(it->getRecordId(blockId), Acad::eOk);
    for (const std::string& name : test::class_names(test::entities_of(blockId))) solids += name == "AcDbSolid";
  }
  delete it;
  table->close();
  EXPECT_EQ(solids, 27u);
}

// Every file of the folder, listed or not: a status and, on failure, a text.
TEST(DxfCorpus, NoFileCrashesOrFailsSilently) {
  const fs::path corpus = VISTAMERE_DXF_CORPUS;
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus at " << corpus;
  for (const fs::directory_entry& entry : fs::directory_iterator(corpus)) {
    const std::string extension = entry.path().extension().string();
    if (extension != ".dxf" && extension != ".DXF") continue;
    SCOPED_TRACE(entry.path().filename().string());
    std::unique_ptr<AcDbDatabase> db;
    DxfReadError error;
    if (readDxfFile(entry.path().c_str(), db, &error) == Acad::eOk) {
      EXPECT_NE(db, nullptr);
    } else {
      EXPECT_EQ(db, nullptr);
      EXPECT_FALSE(error.expected.empty());
      EXPECT_FALSE(error.found.empty());
    }
  }
}

}  // namespace
}  // namespace standin
