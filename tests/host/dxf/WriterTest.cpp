// Tests of R2010 writing: handles, owners, structure, ezdxf's audit.
#include "host/dxf/Writer.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <set>
#include <sys/stat.h>

#include "TestSupport.h"
#include "host/dxf/Reader.h"
#include "host/dxf/TagReader.h"

using namespace host::dxf;
using namespace host::dxf::test;

namespace {

// Writes the document and splits the text into tags. On failure it returns no tags, so the
// callers' searches find nothing and their own checks fail.
std::vector<Tag> writtenTags(const Document& doc) {
  auto text = writeString(doc);
  EXPECT_TRUE(text);
  auto tags = readTags(*text);
  EXPECT_TRUE(tags) << tags.status().toString();
  return tags ? *tags : std::vector<Tag>{};
}

// Parses a hex handle; std::stoull throws when the text does not start with a hex digit.
std::uint64_t hexValue(const std::string& s) { return std::stoull(s, nullptr, 16); }

/// Runs ezdxf's reader and audit on `path`; returns "errors N fixes M" and the listed issues.
std::string ezdxfAudit(const std::string& path) {
  std::string out;
  // The exit code is ignored; callers search the returned text.
  runPython(
      "import ezdxf\n"
      "doc = ezdxf.readfile('" +
          path +
          "')\n"
          "a = doc.audit()\n"
          "print('errors', len(a.errors), 'fixes', len(a.fixes))\n"
          "for e in a.errors + a.fixes: print(e.code, e.message)\n",
      out);
  return out;
}

/// Hands the writer entities one at a time (copies, which it may change): those of the
/// blocks named and of model space that `takeEntities` moved out of a document.
class HeldEntities final : public EntitySource {
public:
  // Entities per block name, handed out by blockEntities.
  std::map<std::string, EntityList> blocks;
  EntityList model;
  // When set, the second model walk leaves out the first entity, so the writer sees a different
  // list than on its first walk.
  bool dropOneOnSecondWalk = false;

  // Each entity is passed as a copy, so whatever take does leaves the held list as it is. A block
  // with no entry in the map yields nothing.
  void blockEntities(const Block& block, const Take& take) override {
    if (auto it = blocks.find(block.name()); it != blocks.end())
      for (Entity e : it->second) take(e);
  }
  void modelEntities(const Take& take) override {
    // The counter moves only while the flag is set, since && stops early. The first call makes it
    // 1 and passes every entity; the second makes it 2 and starts at index 1; the third makes it 3
    // and passes every entity again.
    const bool drop = dropOneOnSecondWalk && ++modelWalks_ == 2;
    for (std::size_t i = drop ? 1 : 0; i < model.size(); ++i) {
      Entity e = model[i];
      take(e);
    }
  }

private:
  int modelWalks_ = 0;
};

/// Moves the entities of `doc` after the first `kept` of each list into a source.
HeldEntities takeEntities(Document& doc, std::size_t kept) {
  HeldEntities source;
  // Moves the entity at index kept to the end of `to` until only kept remain, keeping order. With
  // kept 2 and five entities, 0 and 1 stay, and 2, 3 and 4 move in that order.
  auto move = [kept](EntityList& from, EntityList& to) {
    while (from.size() > kept) {
      to.push_back(std::move(from[kept]));
      from.erase(from.begin() + static_cast<std::ptrdiff_t>(kept));
    }
  };
  // operator[] creates an entry for every block, even one whose list stays whole.
  for (Block& b : doc.blocks) move(b.entities, source.blocks[b.name()]);
  move(doc.entities, source.model);
  return source;
}

}  // namespace

// Writing with some or all entities handed over one at a time must give the same text as writing
// them held in the document. The third case adds what the writer has to notice while walking:
// handles repeated (also differing only in case), not hex or empty; layers, a linetype and an
// appid used only by taken entities; a layer name with a tab; and a text style.
TEST(WriterTest, EntitiesTakenOneAtATimeAreWrittenAsHeldOnes) {
  struct Case {
    const char* what;
    std::size_t kept;  // entities of each list the document keeps; the others come one at a time
    std::function<void(Document&)> change;
  };
  const Case cases[] = {
      {"every entity taken", 0, [](Document&) {}},
      {"some held, the rest taken", 2, [](Document&) {}},
      {"handles repeated or missing, records only entities name", 1,
       [](Document& d) {
         d.entities[0].handle = "2A";
         d.entities[1].handle = "2a";
         d.entities[2].handle = "junk";
         d.entities[3].handle = "";
         d.findBlock("SIGN")->entities[1].handle = "2A";
         d.findBlock("SIGN")->entities[2].layer = "OnlyInBlocks";
         d.findBlock("SIGN")->entities[2].linetype = "DASHED";
         d.entities[4].layer = "OnlyInModel";
         d.entities[5].layer = "bad\tname";
         d.entities[7].xdata.push_back({"NEWAPP", {Tag(1000, "x")}});
         d.entities[6].get<Text>()->style = "Narrow";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Document held = everyEntityDocument();
    c.change(held);
    // The copy is made after the change, so both writes start from the same document.
    Document streamed = held;
    HeldEntities source = takeEntities(streamed, c.kept);
    auto whole = writeString(held);
    ASSERT_TRUE(whole);
    StringSink sink;
    // The document is moved in, and the rest comes from source into the sink.
    ASSERT_TRUE(write(std::move(streamed), source, sink));
    EXPECT_EQ(sink.text(), *whole);
  }
}

// A write that fails must leave the old file's content and no temporary file. A write that
// succeeds replaces the content, keeps the file's permission bits and still leaves only the file
// itself.
TEST(WriterTest, AFailedWriteLeavesTheFileAsItWas) {
  const std::string dir = tempDir("replace");
  const std::string path = dir + "/plan.dxf";
  auto files = [&dir] {
    std::set<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) names.insert(entry.path().filename().string());
    return names;
  };
  // The stream is a temporary, so it is flushed and closed before chmod and the first write.
  std::ofstream(path) << "the drawing as it was";
  ::chmod(path.c_str(), 0640);

  // Entities that change between the writer's two walks: the write fails.
  Document doc = everyEntityDocument();
  HeldEntities changing = takeEntities(doc, 0);
  changing.dropOneOnSecondWalk = true;
  // dropOneOnSecondWalk makes the two model walks disagree, and the write must then fail.
  EXPECT_FALSE(writeFile(std::move(doc), changing, path));
  EXPECT_EQ(readText(path), "the drawing as it was");
  // Only the original name is left, so no temporary file stays behind.
  EXPECT_EQ(files(), std::set<std::string>{"plan.dxf"});

  // A folder that does not exist makes the write fail.
  EXPECT_FALSE(writeFile(everyEntityDocument(), dir + "/no such folder/plan.dxf"));

  ASSERT_TRUE(writeFile(everyEntityDocument(), path));
  EXPECT_EQ(readText(path), *writeString(everyEntityDocument()));
  EXPECT_EQ(files(), std::set<std::string>{"plan.dxf"});
  struct stat st {};
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // Masking with 0777 keeps the permission bits, which must still be the 0640 set above.
  EXPECT_EQ(st.st_mode & 0777, 0640u);

  // A name as long as the folder takes leaves no room for a temporary named after it.
  const std::string longName = std::string(251, 'n') + ".dxf";
  // 251 letters and ".dxf" make 255 characters, so any temporary name formed by adding to it would
  // exceed that length. The write must still succeed and leave just the two names.
  ASSERT_TRUE(writeFile(everyEntityDocument(), dir + "/" + longName));
  EXPECT_EQ(files(), (std::set<std::string>{"plan.dxf", longName}));
}

// Checks handle allocation on the written tags: kept handles stay, duplicates and bad ones are
// replaced, all handles are unique, and $HANDSEED is above the largest.
TEST(WriterTest, AllocatesUniqueHandlesBelowHandSeed) {
  Document doc = everyEntityDocument();
  doc.entities[0].handle = "2A";
  doc.entities[1].handle = "2a";  // duplicate: replaced
  // "junk" is not hex, and every written handle is parsed with hexValue below, so it must not
  // reach the output as a handle.
  doc.entities[2].handle = "junk";
  auto tags = writtenTags(doc);
  std::set<std::uint64_t> handles;
  std::string seed;
  // $HANDSEED's value is the tag after its code-9 name. A code 5 or 105 counts as an object's own
  // handle only when the tag before it has code 0.
  for (std::size_t i = 0; i + 1 < tags.size(); ++i) {
    if (tags[i].code == 9 && tags[i].value == "$HANDSEED") seed = tags[i + 1].value;
    // The i > 0 guard keeps index 0 from reading before the start of the list.
    if ((tags[i].code == 5 || tags[i].code == 105) && tags[i > 0 ? i - 1 : 0].code == 0) {
      EXPECT_TRUE(handles.insert(hexValue(tags[i].value)).second) << "duplicate handle " << tags[i].value;
    }
  }
  ASSERT_FALSE(seed.empty());
  // The set is ordered, so rbegin is the largest handle.
  EXPECT_GT(hexValue(seed), *handles.rbegin());
  EXPECT_TRUE(handles.count(0x2A));
  EXPECT_GT(handles.size(), 40u);
}

// After prepareForWrite, entities must belong to the model or paper space record, attribs and
// SEQEND to their INSERT, block contents to their block record and layers to the layer table. The
// root dictionary and layouts must exist.
TEST(WriterTest, EveryObjectHasAHandleAndTheRightOwner) {
  Document prepared = prepareForWrite(everyEntityDocument());
  const BlockRecord* ms = prepared.tables.blockRecords.find("*Model_Space");
  const BlockRecord* ps = prepared.tables.blockRecords.find("*Paper_Space");
  const BlockRecord* sign = prepared.tables.blockRecords.find("SIGN");
  ASSERT_TRUE(ms && ps && sign);
  // Model space must be the first block record.
  EXPECT_EQ(prepared.tables.blockRecords.records[0].name, "*Model_Space");
  for (const Entity& e : prepared.entities) {
    EXPECT_FALSE(e.handle.empty());
    EXPECT_EQ(e.owner, e.paperSpace ? ps->handle : ms->handle) << e.type;
    for (const Entity& c : e.children) EXPECT_EQ(c.owner, e.handle);
    if (!e.children.empty()) {
      ASSERT_TRUE(e.seqend);
      EXPECT_EQ(e.seqend->owner, e.handle);
      // In this fixture the entities with children are inserts, and attribsFollow must be 1 when
      // attribs follow.
      EXPECT_EQ(e.get<Insert>()->attribsFollow, 1);
    }
  }
  const Block* b = prepared.findBlock("SIGN");
  EXPECT_EQ(b->begin.owner, sign->handle);
  EXPECT_EQ(b->entities[0].owner, sign->handle);
  // Bit 2 is tested with a mask, so other flag bits may also be set.
  EXPECT_EQ(b->def.flags & 2, 2) << "a block with attribute definitions says so";
  for (const Layer& l : prepared.tables.layers.records) EXPECT_EQ(l.owner, prepared.tables.layers.handle);

  auto root = prepared.rootDictionary();
  ASSERT_TRUE(root);
  ASSERT_TRUE(root->find("ACAD_GROUP"));
  ASSERT_TRUE(root->find("ACAD_LAYOUT"));
  EXPECT_FALSE(ms->layout.empty());
  EXPECT_FALSE(ps->layout.empty());
  // The writer's output is R2010, whose header version string is AC1024.
  EXPECT_EQ(prepared.header.acadVersion(), "AC1024");
}

// Names used only by entities must get table records: a layer, an appid from xdata and a text
// style.
TEST(WriterTest, AddsWhatEntitiesReferenceButTablesLack) {
  Document doc = newDocument();
  Entity line = makeLine({0, 0, 0}, {1, 1, 0});
  line.layer = "Undefined";
  line.xdata.push_back({"MYAPP", {Tag(1000, "x")}});
  doc.entities.push_back(line);
  Entity text = makeText({0, 0, 0}, 1, "t");
  text.get<Text>()->style = "Arial";
  doc.entities.push_back(text);
  Document prepared = prepareForWrite(doc);
  EXPECT_TRUE(prepared.tables.layers.find("Undefined"));
  EXPECT_TRUE(prepared.tables.appids.find("MYAPP"));
  EXPECT_TRUE(prepared.tables.styles.find("Arial"));
}

TEST(WriterTest, NamesNoRecordCanHaveFallBackToTheDefaults) {
  // References kept from a damaged file: a control character, too long a name, nothing.
  // Names that commands refuse but files hold (external-reference names) stay.
  Document doc = newDocument();
  Entity line = makeLine({0, 0, 0}, {1, 1, 0});
  // The length 9 keeps the NUL inside the name: three letters, the NUL, then five letters.
  line.layer = std::string("bad\0layer", 9);
  line.linetype = std::string(256, 'd');
  line.xdata.push_back({"", {Tag(1000, "x")}});
  doc.entities.push_back(line);
  Entity text = makeText({0, 0, 0}, 1, "t");
  text.get<Text>()->style = "a\x0e";
  doc.entities.push_back(text);
  Entity xref = makeLine({0, 0, 0}, {1, 1, 0});
  xref.layer = "PLAN|A-WALL?,1";
  doc.entities.push_back(xref);
  auto written = writeString(doc);
  ASSERT_TRUE(written);
  auto back = read(*written, {ReadMode::Strict});
  ASSERT_TRUE(back) << back.status().toString();
  // After rereading, the NUL layer falls back to "0" and the 256-letter linetype to none. The
  // xdata with an empty app name is dropped, and the style with a control character becomes
  // "Standard".
  EXPECT_EQ(back->entities[0].layer, "0");
  EXPECT_EQ(back->entities[0].linetype, "");
  EXPECT_TRUE(back->entities[0].xdata.empty());
  EXPECT_EQ(back->entities[1].get<Text>()->style, "Standard");
  // The external-reference-style name with |, ? and a comma is kept and gets its own layer record.
  EXPECT_EQ(back->entities[2].layer, "PLAN|A-WALL?,1");
  EXPECT_TRUE(back->tables.layers.find("PLAN|A-WALL?,1"));
  // Every linetype record written passes validRecordName, so no record was made from the overlong
  // name.
  for (const Linetype& l : back->tables.linetypes.records) EXPECT_TRUE(validRecordName(l.name)) << l.name;
}

// Each binary chunk holds at most 254 hex digits. 300 preview bytes are 600 digits, which need
// three chunks; 200 thumbnail bytes are 400 digits, which need two. The THUMBNAILIMAGE section
// gives its byte count, 200, in the group 90 right after its name.
TEST(WriterTest, WritesPreviewAndThumbnailInChunks) {
  auto tags = writtenTags(everyEntityDocument());
  std::size_t previewChunks = 0, thumb = 0;
  for (std::size_t i = 0; i < tags.size(); ++i) {
    if (tags[i].code == 310) {
      EXPECT_LE(tags[i].value.size(), 254u);
      ++previewChunks;
    }
    if (tags[i].code == 2 && tags[i].value == "THUMBNAILIMAGE") thumb = i;
  }
  EXPECT_EQ(previewChunks, 3u + 2u);  // 300 preview bytes + 200 thumbnail bytes
  ASSERT_GT(thumb, 0u);
  EXPECT_EQ(tags[thumb + 1], Tag(90, "200"));
}

// Writes the fixture to a file and requires ezdxf's audit to report no errors and no repairs.
// ezdxf then lists what it reads: entity types in model space and Layout1, the first INSERT's
// attribs, the SIGN block record's name and the end of the MTEXT.
TEST(WriterTest, EzdxfAuditsEveryModelledEntityWithoutErrors) {
  if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (python3-ezdxf)";
  std::string path = tempDir("audit") + "/every.dxf";
  ASSERT_TRUE(writeFile(everyEntityDocument(), path));
  std::string out = ezdxfAudit(path);
  EXPECT_NE(out.find("errors 0 fixes 0"), std::string::npos) << out;

  std::string listing;
  runPython(
      "import ezdxf\n"
      "doc = ezdxf.readfile('" +
          path +
          "')\n"
          "print(sorted(e.dxftype() for e in doc.modelspace()))\n"
          "print(sorted(e.dxftype() for e in doc.layout('Layout1')))\n"
          "i = doc.modelspace().query('INSERT')[0]\n"
          "print([(a.dxf.tag, a.dxf.text, a.is_invisible, a.has_embedded_mtext_entity) for a in i.attribs])\n"
          "print(doc.blocks['SIGN'].block_record.dxf.name, doc.modelspace().query('MTEXT')[0].text[-6:])\n",
      listing);
  // Python prints the sorted list in its repr form, so the text must match exactly, both
  // LWPOLYLINEs included.
  EXPECT_NE(listing.find("['ARC', 'CIRCLE', 'HATCH', 'INSERT', 'LEADER', 'LINE', 'LWPOLYLINE', 'LWPOLYLINE', "
                         "'MTEXT', 'POINT', 'SOLID', 'TEXT']"),
            std::string::npos)
      << listing;
  EXPECT_NE(listing.find("['CIRCLE']"), std::string::npos) << listing;
  // The second attrib, CODE, must be invisible and carry embedded MText.
  EXPECT_NE(listing.find("('NAME', 'EXIT', False, False), ('CODE', '', True, True)"), std::string::npos) << listing;
  // In C++, "x\\Pend" is x, a backslash, P, e, n and d: the MTEXT's last six characters.
  EXPECT_NE(listing.find("SIGN x\\Pend"), std::string::npos) << listing;
}

// An R12 file from ezdxf, with a block, attdef, attrib, 2D and 3D polylines, text and a circle,
// must read without any reported problem. Written as R2010, it must pass ezdxf's audit without
// errors.
TEST(WriterTest, EzdxfAuditsR12InputWrittenAsR2010) {
  if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (python3-ezdxf)";
  std::string dir = tempDir("r12");
  std::string out;
  ASSERT_EQ(runPython("import ezdxf\n"
                      "doc = ezdxf.new('R12')\n"
                      "msp = doc.modelspace()\n"
                      "b = doc.blocks.new('B')\n"
                      "b.add_attdef('T', (0, 0))\n"
                      "b.add_line((0, 0), (1, 1))\n"
                      "msp.add_blockref('B', (2, 2)).add_attrib('T', 'v', (2, 2))\n"
                      "msp.add_polyline2d([(0, 0), (1, 0), (1, 1)], close=True)\n"
                      "msp.add_polyline3d([(0, 0, 0), (1, 0, 1)])\n"
                      "msp.add_text('hello', dxfattribs={'layer': 'T'})\n"
                      "msp.add_circle((0, 0), 1)\n"
                      "doc.saveas('" +
                          dir + "/r12.dxf')\n",
                      out),
            0)
      << out;
  auto doc = readFile(dir + "/r12.dxf");
  ASSERT_TRUE(doc) << doc.status().toString();
  for (const Problem& p : doc->problems) ADD_FAILURE() << p.line << ": " << p.message;
  ASSERT_TRUE(writeFile(*doc, dir + "/r2010.dxf"));
  std::string audit = ezdxfAudit(dir + "/r2010.dxf");
  EXPECT_NE(audit.find("errors 0"), std::string::npos) << audit;
}

// R12 dimensions, faces, traces and polyline kinds must read the same in ezdxf before and after
// writing as R2010. The written file must also carry each kind's subclass marker.
TEST(WriterTest, R12EntitiesKeptWholeAreWrittenWithTheirSubclasses) {
  if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (python3-ezdxf)";
  std::string dir = tempDir("r12kept");
  std::string out;
  ASSERT_EQ(runPython("import ezdxf\n"
                      "doc = ezdxf.new('R12', setup=True)\n"
                      "msp = doc.modelspace()\n"
                      "msp.add_linear_dim(base=(0, 5), p1=(0, 0), p2=(10, 0), angle=10).render()\n"
                      "msp.add_radius_dim(center=(20, 0), radius=3, angle=45).render()\n"
                      "msp.add_diameter_dim(center=(30, 0), radius=4, angle=30).render()\n"
                      "msp.add_angular_dim_3p(base=(40, 5), center=(40, 0), p1=(45, 0), p2=(40, 5)).render()\n"
                      "msp.add_3dface([(0, 0, 0), (1, 0, 1), (1, 1, 2), (0, 1, 3)])\n"
                      "msp.add_trace([(0, 0), (1, 0), (0, 1), (1, 1)])\n"
                      "msp.add_polyline3d([(0, 0, 0), (1, 0, 1), (2, 2, 2)])\n"
                      "pf = msp.add_polyface()\n"
                      "pf.append_face([(0, 0, 0), (1, 0, 0), (1, 1, 1)])\n"
                      "pf.append_face([(1, 0, 0), (2, 0, 0), (1, 1, 1), (0, 1, 0)])\n"
                      "mesh = msp.add_polymesh((2, 3))\n"
                      "for m in range(2):\n"
                      "  for n in range(3): mesh.set_mesh_vertex((m, n), (m, n, m * n))\n"
                      "doc.saveas('" +
                          dir + "/r12.dxf')\n",
                      out),
            0)
      << out;
  auto doc = readFile(dir + "/r12.dxf");
  ASSERT_TRUE(doc) << doc.status().toString();
  ASSERT_TRUE(writeFile(*doc, dir + "/r2010.dxf"));

  // What ezdxf reads from the R2010 file is what it reads from the R12 original.
  const std::string summary =
      "import ezdxf, sys\n"
      "def points(e, names):\n"
      "  return [tuple(round(float(c), 6) for c in e.dxf.get(n, (0, 0, 0))) for n in names]\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for e in doc.modelspace():\n"
      "  t = e.dxftype()\n"
      "  if t == 'DIMENSION':\n"
      "    print(t, e.dxf.dimtype & 15, e.dxf.get('angle'), e.dxf.get('leader_length'), points(e, ['defpoint', "
      "'defpoint2', 'defpoint3', 'defpoint4', 'defpoint5', 'text_midpoint']))\n"
      "  elif t in ('3DFACE', 'TRACE'):\n"
      "    print(t, points(e, ['vtx0', 'vtx1', 'vtx2', 'vtx3']))\n"
      "  elif t == 'POLYLINE':\n"
      "    print(t, e.get_mode(), [tuple(v.dxf.location) for v in e.vertices],\n"
      "          [tuple(v.dxf.get(n, 0) for n in ('vtx0', 'vtx1', 'vtx2', 'vtx3')) for v in e.vertices if "
      "v.is_face_record])\n"
      "  else:\n"
      "    print(t)\n"
      "a = doc.audit()\n"
      "print('errors', len(a.errors))\n";
  std::string before, after;
  // The script reads its path from sys.argv, set at its top because runPython takes only source.
  // Coordinates are rounded to six places, so only real changes show.
  ASSERT_EQ(runPython("import sys; sys.argv = ['', '" + dir + "/r12.dxf']\n" + summary, before), 0) << before;
  ASSERT_EQ(runPython("import sys; sys.argv = ['', '" + dir + "/r2010.dxf']\n" + summary, after), 0) << after;
  // The whole output, audit line included, must match.
  EXPECT_EQ(after, before);
  // dimtype is masked with 15 so the dimension kind is compared without the other flag bits.
  EXPECT_NE(after.find("DIMENSION 4"), std::string::npos) << after;
  EXPECT_NE(after.find("errors 0"), std::string::npos) << after;

  // The markers are there for other programs too.
  const std::string text = readText(dir + "/r2010.dxf");
  // Each marker is searched as a code-100 line followed by the name on its own line.
  for (const char* marker :
       {"AcDbAlignedDimension", "AcDbRotatedDimension", "AcDbRadialDimension", "AcDbDiametricDimension",
        "AcDb3PointAngularDimension", "AcDbFace", "AcDbTrace", "AcDb3dPolyline", "AcDb3dPolylineVertex",
        "AcDbPolyFaceMesh", "AcDbPolyFaceMeshVertex", "AcDbFaceRecord", "AcDbPolygonMesh", "AcDbPolygonMeshVertex"})
    EXPECT_NE(text.find(std::string("100\n") + marker + "\n"), std::string::npos) << marker;
}

// Reads a dimension style that names its text style in 340, leaves 341 empty and names an unknown
// block in 342. After one write and reread, only the unknown arrow is reported: 340 holds the
// Standard style's handle, 341 is gone and 342 keeps its name.
TEST(WriterTest, DimstyleNamesWhereHandlesBelongAreWrittenAsHandles) {
  // As some programs write a dimension style: its text style by name, an empty arrow block,
  // and an arrow block whose name no record has (kept: it is all the file says).
  const std::string text =
      "0\nSECTION\n2\nTABLES\n0\nTABLE\n2\nDIMSTYLE\n5\nA\n100\nAcDbSymbolTable\n70\n1\n100\nAcDbDimStyleTable\n"
      "0\nDIMSTYLE\n105\nB\n100\nAcDbSymbolTableRecord\n100\nAcDbDimStyleTableRecord\n2\nStandard\n70\n0\n"
      "340\nSTANDARD\n341\n\n342\n_NoSuchArrow\n0\nENDTAB\n0\nENDSEC\n0\nEOF\n";
  // Read in the default mode rather than Strict, since this input has problems to report.
  auto doc = read(text);
  ASSERT_TRUE(doc) << doc.status().toString();
  EXPECT_EQ(doc->problems.size(), 3u);  // the first read says what it kept
  auto written = writeString(*doc);
  ASSERT_TRUE(written);
  auto back = read(*written);
  ASSERT_TRUE(back) << back.status().toString();
  ASSERT_EQ(back->problems.size(), 1u);
  EXPECT_NE(back->problems[0].message.find("_NoSuchArrow"), std::string::npos);
  const RawRecord* style = back->tables.dimstyles.find("Standard");
  ASSERT_TRUE(style);
  std::map<int, std::string> refs;
  // Only groups 340 to 347 are collected, so map equality also shows that no other reference group
  // was added.
  for (const ExtraTag& x : style->extra)
    if (x.tag.code >= 340 && x.tag.code <= 347) refs[x.tag.code] = x.tag.value;
  EXPECT_EQ(refs,
            (std::map<int, std::string>{{340, back->tables.styles.find("Standard")->handle}, {342, "_NoSuchArrow"}}));
}
