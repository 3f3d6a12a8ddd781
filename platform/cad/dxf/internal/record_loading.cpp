// Loading: a record's items read by its class (dxfInFields) once what it
// names is there, the names the reader resolves itself, the defaults the
// format gives, and the entities whose values the host refuses.
#include "cad/dxf/internal/drawing_reader.h"

#include <span>
#include <string>

#include "cad/db/database.h"
#include "cad/db/entities/dimension.h"
#include "cad/db/entities/mtext.h"
#include "cad/db/entities/text.h"
#include "cad/db/tables/block_table.h"
#include "cad/db/tables/dim_style_table.h"
#include "cad/db/tables/layer_table.h"
#include "cad/db/tables/linetype_table.h"
#include "cad/db/tables/regapp_table.h"
#include "cad/db/tables/text_style_table.h"
#include "cad/dxf/internal/producer_quirks.h"
#include "cad/rx/rx_class.h"

namespace standin::internal {

namespace {

std::string describe_group(int code, std::string_view value) {
  return std::to_string(code) + " " + quote_found(value);
}

}  // namespace

DxfStatus DrawingReader::load_or_defer(const DxfRecord& record, std::size_t entryIndex) {
  if (m_entries[entryIndex].object == nullptr) return DxfStatus::ok();
  bool waits = !m_tablesReady;
  if (!waits) DXF_TRY(load_record(record, entryIndex, LoadMode::kIfReady, waits));
  if (waits) defer(record, entryIndex);
  return DxfStatus::ok();
}

void DrawingReader::defer(const DxfRecord& record, std::size_t entryIndex) {
  m_waitingObjects.insert(m_entries[entryIndex].object);
  m_deferred.push_back({record.head, m_deferredGroups.size(), record.groups.size(), entryIndex});
  m_deferredGroups.insert(m_deferredGroups.end(), record.groups.begin(), record.groups.end());
}

// Loads the records that wait, in the order of the file; in kIfReady mode
// those still not ready go on waiting.
DxfStatus DrawingReader::load_deferred(LoadMode mode) {
  std::size_t kept = 0;
  DxfRecord& record = m_deferredRecord;
  for (std::size_t i = 0; i < m_deferred.size(); ++i) {
    const DeferredRecord waiting = m_deferred[i];
    record.head = waiting.head;
    record.groups.assign(m_deferredGroups.begin() + static_cast<std::ptrdiff_t>(waiting.first),
                         m_deferredGroups.begin() + static_cast<std::ptrdiff_t>(waiting.first + waiting.count));
    bool waits = false;
    DXF_TRY(load_record(record, waiting.entry, mode, waits));
    if (waits) {
      m_deferred[kept++] = waiting;
    } else {
      m_waitingObjects.erase(m_entries[waiting.entry].object);
    }
  }
  m_deferred.resize(kept);
  if (kept == 0) m_deferredGroups.clear();
  return DxfStatus::ok();
}

// What a record needs of other objects before it can load now: its
// object and its owner in the database (objects without a handle get
// theirs after the pass), a table record bound to its table, a block
// record loaded before its BLOCK.
bool DrawingReader::can_load_now(const Entry& entry) const {
  if (entry.object->objectId().isNull()) return false;
  // A BLOCK loads into its block record after the record's own groups.
  if (entry.kind == EntryKind::kBlockBegin && m_waitingObjects.count(entry.object) != 0) return false;
  // An owner without its handle yet (a block an R12 file makes) is set
  // when the structure is bound.
  if (entry.kind == EntryKind::kTableRecord || entry.kind == EntryKind::kObject) {
    if (entry.owner != nullptr && entry.owner->objectId().isNull()) return false;
  }
  if (entry.kind == EntryKind::kTableRecord && entry.object->ownerId().isNull()) return false;
  return true;
}

DxfStatus DrawingReader::load_record(const DxfRecord& record, std::size_t entryIndex, LoadMode mode, bool& waits) {
  Entry& entry = m_entries[entryIndex];
  waits = false;
  if (mode == LoadMode::kIfReady && !can_load_now(entry)) {
    waits = true;
    return DxfStatus::ok();
  }
  if (entry.kind == EntryKind::kTable) {
    entry.loaded = true;  // a table's own groups are not kept
    return DxfStatus::ok();
  }
  UniqueResbuf xdata;
  const std::string_view type = record.type();
  DxfRecordForm form;
  form.fiveIsText = type == "DIMSTYLE";
  form.modelerData = type == "REGION" || type == "3DSOLID" || type == "BODY";
  form.markersIgnored = drops_markers();
  ResolvedNames names;
  names.entity = (entry.kind == EntryKind::kEntity || entry.kind == EntryKind::kVertex ||
                  entry.kind == EntryKind::kAttribute) &&
                 AcDbEntity::cast(entry.object) != nullptr;
  form.asideEntityNames = names.entity && !drops_markers();
  m_strictPointers = mode == LoadMode::kIfReady;
  m_pointerAhead = false;
  DxfStatus built = m_items->build(record.groups, m_itemList, &xdata, form);
  m_strictPointers = false;
  DXF_TRY(std::move(built));
  if (mode == LoadMode::kIfReady && m_pointerAhead) {
    waits = true;
    return DxfStatus::ok();
  }
  DXF_TRY(resolve_names(record, entry, mode, xdata.get(), names, waits));
  if (waits) return DxfStatus::ok();
  AcDbObject* object = nullptr;
  if (acdbOpenAcDbObject(object, entry.object->objectId(), AcDb::kForWrite) != Acad::eOk) {
    return DxfStatus::failurePlain(record.head.line, "an object the reader can open", "a locked one");
  }
  bool unsupported = false;
  DxfStatus refused;
  DxfStatus status = load_open_object(record, entry, *object, xdata, names, unsupported, refused);
  if (status.isOk() && (unsupported || !refused.isOk())) (void)object->erase(true);
  if (status.isOk() && unsupported) ++m_info.skippedRecords;
  object->close();
  DXF_TRY(std::move(status));
  if (!refused.isOk()) {
    skip_invalid_entity(entryIndex, record, refused.failureInfo());
    return DxfStatus::ok();
  }
  if (names.styleAfterThePass) m_styleAfterThePass.push_back(entryIndex);
  entry.loaded = !unsupported;
  return DxfStatus::ok();
}

// usable() for the layer of an entity, through a memo by the address of
// the name: a name the item builder keeps for the whole read has the same
// address each time, and none other has it.
AcDbObject* DrawingReader::usable_layer(const char* name) {
  LayerMemo* memo = name != nullptr && m_items->keepsForTheRead(name)
                        ? &m_layerMemo[(reinterpret_cast<std::uintptr_t>(name) >> 3) % kLayerMemoSize]
                        : nullptr;
  if (memo != nullptr && memo->name == name) return memo->layer;
  AcDbObject* layer = usable(m_layerNames, name);
  // Once usable, a record stays so: ids and owners are only ever set.
  if (memo != nullptr && layer != nullptr) *memo = LayerMemo{name, layer};
  return layer;
}

// A table record the database holds in its table, found by name.
AcDbObject* DrawingReader::usable(const NameMap& names, const char* name) {
  if (name == nullptr) return nullptr;
  auto found = names.find(std::string_view(name));
  if (found == names.end() || found->second->objectId().isNull() || found->second->ownerId().isNull()) {
    return nullptr;
  }
  return found->second;
}

DrawingReader::NamedRecord DrawingReader::named_record(int code, bool entity, bool layer, std::string_view type) {
  // Most groups name nothing: one test for them.
  if (static_cast<unsigned>(code - 2) > 8 - 2) return NamedRecord::kNone;
  if (entity && code == 8) return NamedRecord::kLayer;
  if ((entity || layer) && code == 6) return NamedRecord::kLinetype;
  if (entity && code == 7) return NamedRecord::kTextStyle;
  if (code == 3 && type == "DIMENSION") return NamedRecord::kDimStyle;
  if (code == 2 && (type == "INSERT" || type == "DIMENSION")) return NamedRecord::kBlock;
  return NamedRecord::kNone;
}

// The table records the record names, by the groups the reader resolves
// and the names the classes look up themselves, in one pass over its
// items. The layer and linetype of an entity are resolved here, through
// the reader's own index of the tables, and left out of the items the
// entity reads (kept in place). kIfReady: a name whose record is not in
// its table yet makes the record wait (`waits`), with nothing made; its
// items are built again when it loads. kFinal: records the tables lack
// are made (styles a text or a dimension names too), as the host does
// for minimal files of converters.
DxfStatus DrawingReader::resolve_names(const DxfRecord& record, const Entry& entry, LoadMode mode, const resbuf* xdata,
                                       ResolvedNames& out, bool& waits) {
  if (mode == LoadMode::kIfReady) {
    for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
      if (rb->restype == 1001 && !usable(m_appNames, rb->resval.rstring)) {
        waits = true;
        return DxfStatus::ok();
      }
    }
  }
  if (entry.kind == EntryKind::kBlockBegin || entry.kind == EntryKind::kTable) return DxfStatus::ok();
  if (entry.styleGroup != DxfStyleGroup::kNone && !names_a_style(entry.styleGroup)) {
    DXF_TRY(standard_style(entry.styleGroup, mode, record.head.line, out));
  }
  const bool isLayer =
      entry.kind == EntryKind::kTableRecord && AcDbLayerTableRecord::cast(entry.object) != nullptr;
  const std::string_view type = record.type();
  if (entry.kind == EntryKind::kObject) out.objectOwner = object_level_owner();
  if (!drops_markers()) {
    // The builder listed the groups that may name a record and set an
    // entity's layer and linetype aside: only those are visited.
    for (const DxfNameRef& ref : m_items->names()) {
      const DxfItem& item = ref.aside ? m_items->asideNames()[ref.index] : m_itemList[ref.index];
      bool leaveOut = false;
      DXF_TRY(resolve_item(item, type, isLayer, mode, out, leaveOut, waits));
      if (waits) return DxfStatus::ok();
    }
    out.hasMarkers = m_items->hasMarkers();
    out.hasControlGroups = m_items->hasControlGroups();
    return DxfStatus::ok();
  }
  // R12: markers are left out too, so every item is visited and the
  // list closed up over what is left out.
  std::size_t kept = 0;
  for (std::size_t i = 0; i < m_itemList.size(); ++i) {
    const DxfItem& item = m_itemList[i];
    const int code = item.rb.restype;
    if (code == 100) continue;
    bool leaveOut = false;
    DXF_TRY(resolve_item(item, type, isLayer, mode, out, leaveOut, waits));
    if (waits) return DxfStatus::ok();
    if (leaveOut) continue;
    out.hasControlGroups |= code == 102;
    if (kept != i) m_itemList[kept] = item;
    ++kept;
  }
  m_itemList.resize(kept);
  return DxfStatus::ok();
}

bool DrawingReader::drops_markers() const { return quirk_ignores_subclass_markers(m_version == DxfVersion::kR12); }

// -- The DXF default of a style group left out: the STANDARD record.

// Whether the record just built has its style group.
bool DrawingReader::names_a_style(DxfStyleGroup group) const {
  for (const DxfNameRef& ref : m_items->names()) {
    const DxfItem& item = ref.aside ? m_items->asideNames()[ref.index] : m_itemList[ref.index];
    if (item.rb.restype == static_cast<int>(group)) return true;
  }
  return false;
}

// The drawing's STANDARD record of the group's table, found by name as
// the host finds names (in any case; the record keeps its spelling).
// kIfReady: the record when its table has it, else the style is left to
// the end of the pass; kFinal: the record, made as a new drawing has it
// ("Standard") when the file lacks it.
DxfStatus DrawingReader::standard_style(DxfStyleGroup group, LoadMode mode, std::uint32_t line, ResolvedNames& out) {
  const bool text = group == DxfStyleGroup::kTextStyle;
  StandardStyle& memo = m_standardStyles[text ? 0 : 1];
  if (mode == LoadMode::kIfReady) {
    // During the pass the tables are complete: what is not usable now
    // stays so until its end.
    if (memo.state == StandardStyle::kUnknown) {
      memo.record = usable(text ? m_styleNames : m_dimStyleNames, "STANDARD");
      memo.state = memo.record != nullptr ? StandardStyle::kFound : StandardStyle::kMissing;
    }
    if (memo.record != nullptr) {
      out.standardStyle = memo.record->objectId();
    } else {
      out.styleAfterThePass = true;
    }
    return DxfStatus::ok();
  }
  DxfItem item{};
  item.rb.restype = static_cast<short>(group);
  item.rb.resval.rstring = const_cast<char*>("Standard");
  item.line = line;
  item.raw = "Standard";
  if (text) return record_named<AcDbTextStyleTableRecord>(item, m_styleNames, "STYLE", out.standardStyle);
  return record_named<AcDbDimStyleTableRecord>(item, m_dimStyleNames, "DIMSTYLE", out.standardStyle);
}

void DrawingReader::set_style(AcDbObject& object, AcDbObjectId style) {
  if (auto* text = AcDbText::cast(&object)) {
    (void)text->setTextStyle(style);
  } else if (auto* mtext = AcDbMText::cast(&object)) {
    (void)mtext->setTextStyle(style);
  } else if (auto* dimension = AcDbDimension::cast(&object)) {
    (void)dimension->setDimensionStyle(style);
  }
}

// The STANDARD record for the entities the pass left without a style.
DxfStatus DrawingReader::set_styles_after_the_pass() {
  AcDbObjectId standard[2];
  for (std::size_t index : m_styleAfterThePass) {
    const Entry& entry = m_entries[index];
    if (!entry.loaded) continue;
    AcDbObjectId& style = standard[entry.styleGroup == DxfStyleGroup::kTextStyle ? 0 : 1];
    if (style.isNull()) {
      ResolvedNames names;
      DXF_TRY(standard_style(entry.styleGroup, LoadMode::kFinal, 0, names));
      style = names.standardStyle;
    }
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, entry.object->objectId(), AcDb::kForWrite) != Acad::eOk) continue;
    set_style(*object, style);
    object->close();
  }
  m_styleAfterThePass.clear();
  return DxfStatus::ok();
}

// -- Entities the host refuses a value of.

// Leaves the entity of the entry out with a warning: the record was
// well formed, but the host refuses one of its values. A refused vertex
// leaves its whole polyline out (its entry and its vertices, when the
// structure is bound), and so does a refused polyline or block reference
// with its vertices or attributes; an attribute alone leaves only itself
// out. One warning for each entity left out.
void DrawingReader::skip_invalid_entity(std::size_t entryIndex, const DxfRecord& record, const DxfFailure& why) {
  Entry& entry = m_entries[entryIndex];
  entry.invalid = true;
  std::string type(record.type());
  if (entry.head != kNoHead) {
    Entry& head = m_entries[entry.head];
    // Its polyline or block reference is left out already.
    if (head.invalid) return;
    if (entry.kind == EntryKind::kVertex) {
      head.invalid = true;
      const char* dxfName = head.object != nullptr ? head.object->isA()->dxfName() : nullptr;
      if (dxfName != nullptr && *dxfName != '\0') type = dxfName;
    }
  }
  DxfSkippedEntity skipped;
  skipped.line = why.line;
  skipped.type = std::move(type);
  skipped.expected = why.expected;
  skipped.found = why.found;
  m_info.skippedEntities.push_back(std::move(skipped));
}

// Erases what skip_invalid_entity left out and is still in the drawing:
// the polyline of a refused vertex, and the vertices and attributes of a
// refused head.
void DrawingReader::drop_invalid_entities() {
  if (m_info.skippedEntities.empty()) return;
  for (Entry& entry : m_entries) {
    if (entry.object == nullptr) continue;
    if (!entry.invalid && !(entry.head != kNoHead && m_entries[entry.head].invalid)) continue;
    entry.invalid = true;
    entry.loaded = false;
    AcDbObject* object = nullptr;
    if (acdbOpenAcDbObject(object, entry.object->objectId(), AcDb::kForWrite, true) != Acad::eOk) continue;
    if (!object->isErased()) (void)object->erase(true);
    object->close();
  }
}

// One item of resolve_names: `leaveOut` when the reader has resolved it
// for the entity (its layer and linetype), `waits` (kIfReady) when the
// record it names is not in its table yet.
DxfStatus DrawingReader::resolve_item(const DxfItem& item, std::string_view type, bool isLayer, LoadMode mode,
                                      ResolvedNames& out, bool& leaveOut, bool& waits) {
  const bool ifReady = mode == LoadMode::kIfReady;
  const char* name = item.rb.resval.rstring;
  AcDbObjectId unused;
  switch (named_record(item.rb.restype, out.entity, isLayer, type)) {
    case NamedRecord::kLayer:
      if (ifReady) {
        AcDbObject* layer = usable_layer(name);
        if (layer == nullptr) {
          waits = true;
          return DxfStatus::ok();
        }
        out.layer = layer->objectId();
      } else {
        DXF_TRY(layer_named(item, out.layer));
      }
      leaveOut = true;
      return DxfStatus::ok();
    case NamedRecord::kLinetype: {
      AcDbObjectId& linetype = out.entity ? out.linetype : unused;
      if (ifReady && (name == nullptr || !names_equal(name, "BYLAYER"))) {
        AcDbObject* record = usable(m_linetypeNames, name);
        if (record == nullptr) {
          waits = true;
          return DxfStatus::ok();
        }
        linetype = record->objectId();
      } else {
        DXF_TRY(linetype_named(item, linetype));
      }
      // A layer's linetype: the layer reads it.
      if (out.entity) {
        out.hasLinetype = true;
        leaveOut = true;
      }
      return DxfStatus::ok();
    }
    case NamedRecord::kTextStyle:
      if (ifReady) {
        waits = usable(m_styleNames, name) == nullptr;
        return DxfStatus::ok();
      }
      return record_named<AcDbTextStyleTableRecord>(item, m_styleNames, "STYLE", unused);
    case NamedRecord::kDimStyle:
      if (ifReady) {
        waits = usable(m_dimStyleNames, name) == nullptr;
        return DxfStatus::ok();
      }
      return record_named<AcDbDimStyleTableRecord>(item, m_dimStyleNames, "DIMSTYLE", unused);
    case NamedRecord::kBlock:
      // The class looks the block up itself.
      if (ifReady) waits = usable(m_blocksByName, name) == nullptr;
      return DxfStatus::ok();
    case NamedRecord::kNone:
      return DxfStatus::ok();
  }
  return DxfStatus::ok();
}

// `refused` (the object is left as it is) when the host refuses a value
// of a well-formed entity, which is then left out of the drawing.
DxfStatus DrawingReader::load_open_object(const DxfRecord& record, const Entry& entry, AcDbObject& object,
                                          UniqueResbuf& xdata, const ResolvedNames& names, bool& unsupported,
                                          DxfStatus& refused) {
  if (entry.kind == EntryKind::kBlockBegin) return load_block_begin(record, object);
  if (entry.kind == EntryKind::kTable) return DxfStatus::ok();

  AcDbEntity* entity = names.entity ? static_cast<AcDbEntity*>(&object) : nullptr;
  const std::string_view type = record.type();
  AcDbObjectId owner = id_of(entry.owner);
  if (entry.kind == EntryKind::kObject) owner = names.objectOwner;
  // Only a 102 group can open the extension dictionary's list (and what
  // resolve_names left out never stands inside it).
  const AcDbObjectId dictionary = names.hasControlGroups ? extension_dictionary() : AcDbObjectId();
  quirk_rewrite_items(type, m_itemList);
  if (entity != nullptr && m_items->commonGroupsAfterClassMarker()) {
    quirk_move_common_groups_to_entity_level(m_itemList);
  }
  std::span<const DxfItem> items(m_itemList);

  DxfRecordFiler filer(m_db.get(), items, names.hasMarkers);
  const Acad::ErrorStatus es = object.dxfInFields(&filer);
  // A form of the class the stand-in does not read: kept out, as proxy
  // data is.
  if (es == Acad::eNotImplementedYet) {
    unsupported = true;
    return DxfStatus::ok();
  }
  if (es != Acad::eOk) {
    DxfStatus why = refused_by_class(record, filer, es);
    // Markers out of order are a broken structure, which refuses the file.
    if (entity != nullptr && es != Acad::eBadDxfSequence && es != Acad::eOutOfMemory) {
      refused = std::move(why);
      return DxfStatus::ok();
    }
    return why;
  }
  if (!names.standardStyle.isNull()) set_style(object, names.standardStyle);

  if (entity != nullptr) {
    if (!names.layer.isNull()) entity->standinSetLayerId(names.layer);
    if (names.hasLinetype) entity->standinSetLinetypeId(names.linetype);
  }
  if (!owner.isNull()) object.setOwnerId(owner);
  if (!dictionary.isNull()) object.setExtensionDictionary(dictionary);
  if (xdata != nullptr) DXF_TRY(attach_xdata(record, object, xdata.get()));
  return DxfStatus::ok();
}

DxfStatus DrawingReader::refused_by_class(const DxfRecord& record, const DxfRecordFiler& filer, Acad::ErrorStatus es) {
  const std::string type(record.type());
  const DxfItem* item = filer.blamedItem();
  if (item == nullptr) {
    return DxfStatus::failurePlain(record.head.line, "the groups of " + type, "none");
  }
  if (es == Acad::eBadDxfSequence) {
    return DxfStatus::failurePlain(item->line, "the groups of " + type + " in the order of its classes",
                                   describe_group(item->rb.restype, item->raw));
  }
  // The class read every group and refused them together (counts that
  // disagree, a value missing).
  if (filer.refusedAfterTheLastGroup()) {
    return DxfStatus::failurePlain(record.head.line, "values " + type + " accepts together",
                                   "the groups of its record");
  }
  // The class refused its data as a whole (a value missing).
  if (item->rb.restype == 100) {
    return DxfStatus::failurePlain(item->line, "the data " + type + " needs after its subclass marker",
                                   describe_group(item->rb.restype, item->raw));
  }
  return DxfStatus::failure(item->line,
                            "a value " + type + " accepts for group " + std::to_string(item->rb.restype),
                            item->raw);
}

// The owner an object of the OBJECTS section names (330 before its first
// subclass marker).
AcDbObjectId DrawingReader::object_level_owner() const {
  for (const DxfItem& item : m_itemList) {
    if (item.rb.restype == 100) break;
    if (item.rb.restype == 330) {
      AcDbObjectId id;
      id.setFromOldId(item.rb.resval.rlname[0]);
      return id;
    }
  }
  return AcDbObjectId();
}

// 102 {ACAD_XDICTIONARY / 360 handle / 102 }.
AcDbObjectId DrawingReader::extension_dictionary() const {
  bool inside = false;
  for (const DxfItem& item : m_itemList) {
    if (item.rb.restype == 102) {
      inside = item.rb.resval.rstring != nullptr &&
               std::string_view(item.rb.resval.rstring) == "{ACAD_XDICTIONARY";
      continue;
    }
    if (inside && item.rb.restype == 360) {
      AcDbObjectId id;
      id.setFromOldId(item.rb.resval.rlname[0]);
      return id;
    }
  }
  return AcDbObjectId();
}

// -- Layers, linetypes and applications by name, made when missing.

template <class Record>
DxfStatus DrawingReader::record_named(const DxfItem& item, NameMap& names, std::string_view tableName,
                                      AcDbObjectId& id) {
  const char* name = item.rb.resval.rstring;
  if (name == nullptr || *name == '\0') {
    return DxfStatus::failure(item.line, "a name for group " + std::to_string(item.rb.restype), item.raw);
  }
  m_nameKey.assign(name);
  auto found = names.find(m_nameKey);
  if (found != names.end()) {
    id = found->second->objectId();
    return DxfStatus::ok();
  }
  // A name the tables do not have, as minimal files of converters give:
  // the host makes the record.
  auto record = std::make_unique<Record>();
  if (record->setName(name) != Acad::eOk) {
    return DxfStatus::failure(item.line, "a name the table accepts for group " + std::to_string(item.rb.restype),
                              item.raw);
  }
  Record* made = record.get();
  DXF_TRY(add_new_object(std::move(record)));
  bind_table_record(made, m_tables[tableName]);
  id = made->objectId();
  names.emplace(m_nameKey, made);
  return DxfStatus::ok();
}

DxfStatus DrawingReader::layer_named(const DxfItem& item, AcDbObjectId& id) {
  return record_named<AcDbLayerTableRecord>(item, m_layerNames, "LAYER", id);
}

DxfStatus DrawingReader::linetype_named(const DxfItem& item, AcDbObjectId& id) {
  // "ByLayer" is the linetype an entity has while none is set.
  if (item.rb.resval.rstring != nullptr && names_equal(item.rb.resval.rstring, "BYLAYER")) {
    id = AcDbObjectId();
    return DxfStatus::ok();
  }
  return record_named<AcDbLinetypeTableRecord>(item, m_linetypeNames, "LTYPE", id);
}

DxfStatus DrawingReader::attach_xdata(const DxfRecord& record, AcDbObject& object, const resbuf* xdata) {
  for (const resbuf* rb = xdata; rb != nullptr; rb = rb->rbnext) {
    if (rb->restype != 1001) continue;
    DxfItem item{};
    item.rb = *rb;
    item.line = record.head.line;
    item.raw = rb->resval.rstring != nullptr ? rb->resval.rstring : "";
    // Applications the APPID table lacks are registered, so that no
    // extended data is lost.
    AcDbObjectId unused;
    DXF_TRY(record_named<AcDbRegAppTableRecord>(item, m_appNames, "APPID", unused));
  }
  const Acad::ErrorStatus es = object.setXData(xdata);
  if (es != Acad::eOk) {
    return DxfStatus::failurePlain(record.head.line, "extended data the object accepts",
                                   "status " + std::to_string(es));
  }
  return DxfStatus::ok();
}

// BLOCK: its base point, flags, external-reference path and description
// belong to the block record.
DxfStatus DrawingReader::load_block_begin(const DxfRecord& record, AcDbObject& object) {
  auto* block = AcDbBlockTableRecord::cast(&object);
  if (block == nullptr) return DxfStatus::ok();
  const char* path = nullptr;
  for (const DxfItem& item : m_itemList) {
    switch (item.rb.restype) {
      case 10:
        block->setOrigin(AcGePoint3d(item.rb.resval.rpoint[0], item.rb.resval.rpoint[1],
                                     item.rb.resval.rpoint[2]));
        break;
      case 70:
        // 1 anonymous, 2 attribute definitions, 4 external reference, 8
        // overlay belong to the block; 16, 32, 64 to the record.
        block->standinSetBlockFlags(static_cast<Adesk::Int16>(item.rb.resval.rint & 0x0F));
        block->standinSetFlags(static_cast<Adesk::Int16>(block->standinFlags() | (item.rb.resval.rint & 0x70)));
        break;
      case 1:
        path = item.rb.resval.rstring;
        break;
      case 4:
        block->setComments(item.rb.resval.rstring);
        break;
      default:
        break;
    }
  }
  if (path != nullptr && *path != '\0') {
    const Adesk::Int16 flags = block->standinBlockFlags();
    if (block->setPathName(path) != Acad::eOk) {
      return DxfStatus::failurePlain(record.head.line, "an external-reference path", quote_found(path));
    }
    block->standinSetBlockFlags(static_cast<Adesk::Int16>(flags | 4));
  }
  return DxfStatus::ok();
}

}  // namespace standin::internal
