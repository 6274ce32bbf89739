// The drawing-file codec: DXF files into the database and back.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <unistd.h>

#include "host/db/Codec.h"
#include "host/db/Database.h"
#include "host/db/Scene.h"
#include "host/dxf/Reader.h"
#include "host/dxf/TagReader.h"
#include "host/dxf/Writer.h"
#include "host/render/Render.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "zcutads.h"
#include "zcdbheaders.h"

namespace {

// A sign drawing: layer, a block with an attribute definition, a reference with its
// attribute, a line and the block's start with xdata, an entity kind the model keeps raw, base point (1,2), and
// the layout blocks under their R12 names.
const char* const kSign =
    "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1009\n9\n$INSBASE\n10\n1.0\n20\n2.0\n30\n0.0\n"
    "9\n$TEXTSIZE\n40\n3.5\n0\nENDSEC\n"
    "0\nSECTION\n2\nTABLES\n"
    "0\nTABLE\n2\nLAYER\n70\n2\n0\nLAYER\n2\n0\n70\n0\n62\n7\n6\nCONTINUOUS\n"
    "0\nLAYER\n2\nSign\n70\n4\n62\n-3\n6\nCONTINUOUS\n0\nENDTAB\n"
    "0\nTABLE\n2\nAPPID\n70\n2\n0\nAPPID\n2\nACAD\n70\n0\n0\nAPPID\n2\nTAVRIX\n70\n0\n0\nENDTAB\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nBLOCKS\n"
    "0\nBLOCK\n8\n0\n2\n$Model_Space\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n$Model_Space\n0\nENDBLK\n8\n0\n"
    "0\nBLOCK\n67\n1\n8\n0\n2\n$Paper_Space\n70\n0\n10\n0.0\n20\n0.0\n30\n0.0\n3\n$Paper_"
    "Space\n0\nENDBLK\n67\n1\n8\n0\n"
    "0\nBLOCK\n8\n0\n2\nPLATE\n70\n2\n10\n10.0\n20\n5.0\n30\n0.0\n3\nPLATE\n1001\nTAVRIX\n1000\nplate block\n"
    "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n20.0\n21\n0.0\n31\n0.0\n"
    "0\nATTDEF\n8\n0\n10\n1.0\n20\n1.0\n30\n0.0\n40\n2.5\n1\nDefault\n3\nName?\n2\nNAME\n70\n9\n"
    "0\nENDBLK\n8\n0\n"
    "0\nENDSEC\n"
    "0\nSECTION\n2\nENTITIES\n"
    "0\nLINE\n8\nSign\n62\n1\n10\n1.0\n20\n2.0\n30\n0.0\n11\n4.0\n21\n6.0\n31\n0.0\n"
    "1001\nTAVRIX\n1000\nsign line\n1070\n42\n"
    "0\nINSERT\n8\nSign\n66\n1\n2\nPLATE\n10\n100.0\n20\n50.0\n30\n0.0\n41\n2.0\n42\n2.0\n50\n90.0\n"
    "0\nATTRIB\n8\nSign\n10\n101.0\n20\n51.0\n30\n0.0\n40\n2.5\n1\nHello\n2\nNAME\n70\n1\n"
    "0\nSEQEND\n8\nSign\n"
    "0\nELLIPSE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n5.0\n21\n0.0\n31\n0.0\n40\n0.5\n41\n0.0\n42\n6.283185307179586\n"
    "0\nENDSEC\n0\nEOF\n";

// The process id keeps parallel test processes apart. "/tmp/" is used when gtest reports no temp
// directory.
std::string tempPath(const std::string& name) {
    return (testing::TempDir().empty() ? std::string("/tmp/") : testing::TempDir()) + "dwgio_" +
           std::to_string(::getpid()) + "_" + name;
}

// Written in binary mode so the "\n" line endings of the DXF text reach the file unchanged.
void writeText(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Reads the whole file as bytes, for byte-for-byte comparisons of saved files.
std::string readText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The database calls take Windows-style paths, so each host path goes through
// platform::toWindowsPath first.
std::wstring win(const std::string& path) { return platform::toWindowsPath(path); }

// Runs the system python3 to see whether ezdxf imports. The tests that use it skip when the exit
// status is not 0.
bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

// The database is returned whether or not the read worked; only callers that pass status see the
// failure.
std::unique_ptr<ZcDbDatabase> load(const std::string& path, Zcad::ErrorStatus* status = nullptr) {
    auto db = std::make_unique<ZcDbDatabase>(false, true);
    Zcad::ErrorStatus es = db->readDwgFile(win(path).c_str());
    if (status) *status = es;
    return db;
}

// Collects the entities of type T in one block table record, skipping the others through T::cast.
// Objects are reached with peekObject, and the tests still find openObjectCount at 0 after using
// this.
template <class T>
std::vector<T*> entitiesOf(ZcDbObjectId btrId) {
    std::vector<T*> out;
    auto* btr = ZcDbBlockTableRecord::cast(host::db::peekObject(btrId));
    // An id that does not lead to a block table record gives an empty list.
    if (!btr) return out;
    for (ZcDbObjectId id : btr->entityIds())
        if (auto* e = T::cast(host::db::peekObject(id))) out.push_back(e);
    return out;
}

// A linear search of the block table comparing names with host::db::sameName. It returns a null id
// when nothing matches, which tests use to show a block is absent.
ZcDbObjectId blockNamed(ZcDbDatabase& db, const wchar_t* name) {
    auto* table = ZcDbSymbolTable::cast(host::db::peekObject(db.blockTableId()));
    for (ZcDbObjectId id : table->recordIds())
        if (host::db::sameName(ZcDbSymbolTableRecord::cast(host::db::peekObject(id))->getNameConst(), name)) return id;
    return {};
}

// Returns an empty name when the layer id does not lead to a symbol table record.
std::wstring layerName(const ZcDbEntity* e) {
    auto* rec = ZcDbSymbolTableRecord::cast(host::db::peekObject(e->layerId()));
    return rec ? rec->getNameConst() : L"";
}

// Each test starts from kSign written to its own temp file. Paths handed out by temp() are removed
// in TearDown, even when an assertion stops the test early.
class DwgIoTest : public testing::Test {
protected:
    void SetUp() override {
        sign_ = tempPath("sign.dwg");
        writeText(sign_, kSign);
    }
    void TearDown() override {
        for (const std::string& p : cleanup_) std::remove(p.c_str());
        std::remove(sign_.c_str());
    }
    std::string temp(const std::string& name) {
        cleanup_.push_back(tempPath(name));
        return cleanup_.back();
    }
    std::string sign_;
    std::vector<std::string> cleanup_;
};

TEST_F(DwgIoTest, ReadsEntitiesPropertiesAttributesAndBasePoint) {
    Zcad::ErrorStatus es;
    auto db = load(sign_, &es);
    ASSERT_EQ(es, Zcad::eOk);
    // Both values come from the HEADER section's $INSBASE and $TEXTSIZE.
    EXPECT_EQ(db->insbase(), ZcGePoint3d(1, 2, 0));
    EXPECT_EQ(std::get<double>(host::db::headerVar(db.get(), L"TEXTSIZE")), 3.5);

    auto lines = entitiesOf<ZcDbLine>(db->modelSpaceId());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0]->startPoint(), ZcGePoint3d(1, 2, 0));
    EXPECT_EQ(lines[0]->endPoint(), ZcGePoint3d(4, 6, 0));
    EXPECT_EQ(lines[0]->colorIndex(), 1);
    EXPECT_EQ(layerName(lines[0]), L"Sign");
    // Xdata comes back as a flat list: the application name (1001) first, then each value in file
    // order, a wstring for 1000 and an Int32 for 1070.
    const auto& xd = host::db::xdataItems(lines[0]);
    ASSERT_EQ(xd.size(), 3u);
    EXPECT_EQ(std::get<std::wstring>(xd[0].value), L"TAVRIX");
    EXPECT_EQ(std::get<std::wstring>(xd[1].value), L"sign line");
    EXPECT_EQ(std::get<Zdesk::Int32>(xd[2].value), 42);

    auto* layer = ZcDbLayerTableRecord::cast(host::db::peekObject(lines[0]->layerId()));
    ASSERT_NE(layer, nullptr);
    // In the file the layer has flags 70=4 and color 62=-3. They read as a locked layer that is
    // off, with color index 3, the sign dropped.
    EXPECT_TRUE(layer->isOff());
    EXPECT_TRUE(layer->isLocked());
    EXPECT_EQ(layer->color().colorIndex(), 3);

    ZcDbObjectId plate = blockNamed(*db, L"PLATE");
    ASSERT_FALSE(plate.isNull());
    EXPECT_EQ(ZcDbBlockTableRecord::cast(host::db::peekObject(plate))->origin(), ZcGePoint3d(10, 5, 0));
    auto defs = entitiesOf<ZcDbAttributeDefinition>(plate);
    ASSERT_EQ(defs.size(), 1u);
    // 9 is the ATTDEF's group 70, kept as written.
    EXPECT_EQ(defs[0]->flagBits(), 9);
    EXPECT_STREQ(defs[0]->tagConst(), L"NAME");
    EXPECT_STREQ(defs[0]->promptConst(), L"Name?");

    auto refs = entitiesOf<ZcDbBlockReference>(db->modelSpaceId());
    ASSERT_EQ(refs.size(), 1u);
    EXPECT_EQ(refs[0]->blockTableRecord(), plate);
    EXPECT_EQ(refs[0]->position(), ZcGePoint3d(100, 50, 0));
    // The file's rotation 50=90 is in degrees and is read as radians, pi/2.
    EXPECT_NEAR(refs[0]->rotation(), 3.14159265358979 / 2, 1e-12);
    ASSERT_EQ(refs[0]->attributeIds().size(), 1u);
    auto* att = ZcDbAttribute::cast(host::db::peekObject(refs[0]->attributeIds()[0]));
    ASSERT_NE(att, nullptr);
    EXPECT_STREQ(att->textStringConst(), L"Hello");
    EXPECT_EQ(att->flagBits(), 1);

    // The ELLIPSE has no database form here and is kept raw, with its type name.
    auto raw = entitiesOf<host::db::UnknownEntity>(db->modelSpaceId());
    ASSERT_EQ(raw.size(), 1u);
    EXPECT_EQ(raw[0]->typeName(), L"ELLIPSE");
    // Reading the file leaves no object open.
    EXPECT_EQ(host::db::openObjectCount(db.get()), 0);
}

// $Model_Space and $Paper_Space become the drawing's spaces, not ordinary blocks. A save writes
// them back once each under the names *Model_Space and *Paper_Space.
TEST_F(DwgIoTest, R12LayoutBlocksAreTheDrawingsSpaces) {
    auto db = load(sign_);
    EXPECT_TRUE(ZcDbBlockTableRecord::cast(host::db::peekObject(db->modelSpaceId()))->isLayout());
    EXPECT_TRUE(blockNamed(*db, L"$Model_Space").isNull());
    EXPECT_TRUE(blockNamed(*db, L"$Paper_Space").isNull());
    std::string out = temp("spaces.dwg");
    ASSERT_EQ(db->saveAs(win(out).c_str()), Zcad::eOk);
    auto doc = host::dxf::readFile(out);
    ASSERT_TRUE(doc) << doc.status().toString();
    int model = 0, paper = 0;
    for (const auto& r : doc->tables.blockRecords.records) {
        model += r.name == "*Model_Space";
        paper += r.name == "*Paper_Space";
    }
    EXPECT_EQ(model, 1);
    EXPECT_EQ(paper, 1);
}

/// The text of `section` (from its "0 SECTION" to its "0 ENDSEC") cut out of `file`.
std::string cutSection(std::string& file, const std::string& section) {
    // The section is also erased from file, which is taken by reference. It has to be present,
    // because no result of find is checked.
    const std::size_t from = file.find("0\nSECTION\n2\n" + section + "\n");
    // 9 is the length of "0\nENDSEC\n", so the cut includes the ENDSEC line.
    const std::size_t to = file.find("0\nENDSEC\n", from) + 9;
    std::string text = file.substr(from, to - from);
    file.erase(from, to - from);
    return text;
}

TEST_F(DwgIoTest, WhatOpensDoesNotDependOnTheOrderOfTheSections) {
    // The entities go into the database as they are read; a file whose tables or blocks come
    // after its entities opens all the same. A layer only an entity names is made for it;
    // anonymous blocks named like tables' (*T5, *T6) that no table claims are kept, whether
    // an entity refers to them or not.
    std::string usual = kSign;
    // Inserted before the last ENDSEC, which closes ENTITIES: a POINT on a layer no table lists,
    // and an INSERT of *T5.
    usual.insert(usual.find("0\nENDSEC\n0\nEOF"),
                 "0\nPOINT\n8\nOnlyHere\n10\n3.0\n20\n4.0\n30\n0.0\n"
                 "0\nINSERT\n8\n0\n2\n*T5\n10\n0.0\n20\n0.0\n30\n0.0\n");
    // Adds blocks *T5 and *T6 at the end of BLOCKS, each holding one circle. Only *T5 has a
    // reference.
    for (const char* name : {"*T5", "*T6"})
        usual.insert(usual.find("0\nENDSEC\n", usual.find("2\nBLOCKS\n")),
                     std::string("0\nBLOCK\n8\n0\n2\n") + name + "\n70\n1\n10\n0.0\n20\n0.0\n30\n0.0\n3\n" + name +
                         "\n0\nCIRCLE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n40\n1.0\n0\nENDBLK\n8\n0\n");
    // Three orders are tried: as written, BLOCKS moved after ENTITIES, and both TABLES and BLOCKS
    // moved after it. Each moved section goes just before EOF.
    std::string blocksLast = usual;
    const std::string blocks = cutSection(blocksLast, "BLOCKS");
    blocksLast.insert(blocksLast.find("0\nEOF"), blocks);
    std::string tablesAndBlocksLast = blocksLast;
    const std::string tables = cutSection(tablesAndBlocksLast, "TABLES");
    tablesAndBlocksLast.insert(tablesAndBlocksLast.find("0\nEOF"), tables);
    for (const std::string& text : {usual, blocksLast, tablesAndBlocksLast}) {
        // HEADER starts at offset 2 and runs past offset 40, so searching from 40 finds the second
        // section. The trace shows which order failed.
        SCOPED_TRACE(text.substr(text.find("SECTION\n2\n", 40), 40));
        const std::string path = temp("order.dwg");
        writeText(path, text);
        Zcad::ErrorStatus es;
        auto db = load(path, &es);
        ASSERT_EQ(es, Zcad::eOk);
        auto lines = entitiesOf<ZcDbLine>(db->modelSpaceId());
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_EQ(layerName(lines[0]), L"Sign");
        auto refs = entitiesOf<ZcDbBlockReference>(db->modelSpaceId());
        // References come in file order: the sign's INSERT of PLATE first, then the added one of
        // *T5.
        ASSERT_EQ(refs.size(), 2u);
        EXPECT_EQ(refs[0]->blockTableRecord(), blockNamed(*db, L"PLATE"));
        ASSERT_EQ(refs[0]->attributeIds().size(), 1u);
        EXPECT_EQ(entitiesOf<ZcDbAttributeDefinition>(blockNamed(*db, L"PLATE")).size(), 1u);
        EXPECT_EQ(refs[1]->blockTableRecord(), blockNamed(*db, L"*T5"));
        EXPECT_EQ(entitiesOf<ZcDbCircle>(blockNamed(*db, L"*T5")).size(), 1u);
        EXPECT_EQ(entitiesOf<ZcDbCircle>(blockNamed(*db, L"*T6")).size(), 1u);
        auto points = entitiesOf<ZcDbPoint>(db->modelSpaceId());
        ASSERT_EQ(points.size(), 1u);
        // The layer that only the POINT names exists after reading.
        EXPECT_EQ(layerName(points[0]), L"OnlyHere");
        EXPECT_EQ(entitiesOf<host::db::UnknownEntity>(db->modelSpaceId()).size(), 1u);
        EXPECT_EQ(host::db::openObjectCount(db.get()), 0);
    }
}

TEST_F(DwgIoTest, RecordsAndEntitiesWithoutHandlesGetNoneTheObjectsHold) {
    // $HANDSEED is the handle of the root dictionary, which comes after the entities: the
    // handles given to what has none (the standard records, the lines) must not be the
    // dictionaries', or the saved root dictionary would name another object.
    const std::string text =
        "0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1015\n9\n$HANDSEED\n5\n30\n0\nENDSEC\n"
        "0\nSECTION\n2\nENTITIES\n"
        "0\nLINE\n8\n0\n10\n0.0\n20\n0.0\n30\n0.0\n11\n1.0\n21\n0.0\n31\n0.0\n"
        "0\nLINE\n8\n0\n10\n0.0\n20\n1.0\n30\n0.0\n11\n1.0\n21\n1.0\n31\n0.0\n"
        "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n"
        "0\nDICTIONARY\n5\n30\n330\n0\n100\nAcDbDictionary\n3\nACAD_GROUP\n350\n31\n"
        "0\nDICTIONARY\n5\n31\n330\n30\n100\nAcDbDictionary\n"
        "0\nENDSEC\n0\nEOF\n";
    const std::string path = temp("handles.dwg"), saved = temp("handles_saved.dwg");
    writeText(path, text);
    Zcad::ErrorStatus es;
    auto db = load(path, &es);
    ASSERT_EQ(es, Zcad::eOk);
    EXPECT_EQ(entitiesOf<ZcDbLine>(db->modelSpaceId()).size(), 2u);
    ZcDbObjectId id;
    // After reading, no object in the database holds 0x30 or 0x31, the handles the file gave its
    // dictionaries.
    EXPECT_NE(db->getZcDbObjectId(id, false, ZcDbHandle(0x30)), Zcad::eOk);
    EXPECT_NE(db->getZcDbObjectId(id, false, ZcDbHandle(0x31)), Zcad::eOk);
    ASSERT_EQ(db->saveAs(win(saved).c_str()), Zcad::eOk);
    auto tags = host::dxf::readTags(readText(saved));
    ASSERT_TRUE(tags);
    // Each group 0 starts a record whose type is remembered, and each group 5 is a handle that has
    // to be new. The tag after the ACAD_GROUP key is the handle the root dictionary names, and it
    // has to belong to a DICTIONARY.
    std::map<std::string, std::string> typeOf;  // handle -> record type
    std::string type, groups;
    for (std::size_t i = 0; i < tags->size(); ++i) {
        const host::dxf::Tag& t = (*tags)[i];
        if (t.code == 0) type = t.value;
        else if (t.code == 5) EXPECT_TRUE(typeOf.emplace(t.value, type).second) << "handle " << t.value << " twice";
        else if (t.code == 3 && t.value == "ACAD_GROUP" && i + 1 < tags->size()) groups = (*tags)[i + 1].value;
    }
    EXPECT_EQ(typeOf[groups], "DICTIONARY");
}

// Save, load and save again: the two files have to be equal, so a second pass adds, drops and
// reorders nothing.
TEST_F(DwgIoTest, RoundTripKeepsEverythingByteForByte) {
    auto db = load(sign_);
    std::string first = temp("first.dwg"), second = temp("second.dwg");
    ASSERT_EQ(db->saveAs(win(first).c_str()), Zcad::eOk);
    Zcad::ErrorStatus es;
    auto again = load(first, &es);
    ASSERT_EQ(es, Zcad::eOk);
    ASSERT_EQ(again->saveAs(win(second).c_str()), Zcad::eOk);
    EXPECT_EQ(readText(first), readText(second));

    // The saved file still has what was read, the raw entity's groups included.
    auto doc = host::dxf::readFile(second);
    ASSERT_TRUE(doc) << doc.status().toString();
    bool ellipse = false;
    for (const auto& e : doc->entities) {
        if (e.type != "ELLIPSE") continue;
        ellipse = true;
        std::string groups;
        // The raw entity's groups are written back as extra tags. 40=0.5, read from the file, has
        // to be among them.
        for (const auto& x : e.extra) groups += std::to_string(x.tag.code) + "=" + x.tag.value + ";";
        EXPECT_NE(groups.find("40=0.5"), std::string::npos) << groups;
    }
    EXPECT_TRUE(ellipse);
    const host::dxf::Block* plate = doc->findBlock("PLATE");
    ASSERT_TRUE(plate);
    // The BLOCK's own xdata (app TAVRIX) survives as one item.
    ASSERT_EQ(plate->begin.xdata.size(), 1u);  // the extended data of the BLOCK entity
    EXPECT_EQ(plate->begin.xdata[0].app, "TAVRIX");
    // Saving writes a thumbnail even though the read file had none.
    EXPECT_FALSE(doc->thumbnail.empty());
    EXPECT_EQ(again->insbase(), ZcGePoint3d(1, 2, 0));
    auto lines = entitiesOf<ZcDbLine>(again->modelSpaceId());
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(host::db::xdataItems(lines[0]).size(), 3u);
    EXPECT_EQ(layerName(lines[0]), L"Sign");
}

TEST_F(DwgIoTest, SavedFileLoadsInEzdxfWithoutAuditErrors) {
    // The script prints each audit error and fix. Its exit status is their count plus one when
    // model space does not hold exactly 3 entities, so 0 means a clean file.
    if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    auto db = load(sign_);
    std::string out = temp("ezdxf.dwg");
    ASSERT_EQ(db->saveAs(win(out).c_str()), Zcad::eOk);
    // Nothing to fix either, and model space shows the line, the reference and the ellipse.
    std::string cmd =
        "/usr/bin/python3 -c \"import sys, ezdxf; doc=ezdxf.readfile(sys.argv[1]); a=doc.audit(); "
        "[print(e.message) for e in a.errors + a.fixes]; n=len(doc.modelspace()); print(n, 'in model space'); "
        "sys.exit(len(a.errors) + len(a.fixes) + (n != 3))\" " +
        out;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

TEST_F(DwgIoTest, BadFilesFail) {
    std::string garbage = temp("garbage.dwg"), truncated = temp("truncated.dwg"), binary = temp("binary.dwg");
    // Garbage text, half of kSign, and a binary DXF header followed by 0x7f bytes.
    writeText(garbage, "this is not a drawing\n\x01\x02\x03 at all\n");
    writeText(truncated, std::string(kSign).substr(0, std::string(kSign).size() / 2));
    // The length 22 keeps the trailing NUL, which the plain char pointer form would stop before.
    writeText(binary, std::string("AutoCAD Binary DXF\r\n\x1a\0", 22) + std::string(64, '\x7f'));
    // A library folder named like a drawing reads as a failure, not an exception.
    const std::string folder = tempPath("Old.dwg");
    // The folder comes from tempPath rather than temp(), so it is not in cleanup_ and is removed
    // at the end of the test instead.
    std::filesystem::create_directory(folder);
    for (const std::string& p : {garbage, truncated, binary, tempPath("missing.dwg"), folder}) {
        Zcad::ErrorStatus es = Zcad::eOk;
        EXPECT_NO_THROW(load(p, &es)) << p;
        EXPECT_NE(es, Zcad::eOk) << p;
        // Each failure also leaves a message in drawingFileError.
        EXPECT_FALSE(host::db::drawingFileError().empty()) << p;  // the reason the host shows
    }
    std::filesystem::remove(folder);
}

TEST_F(DwgIoTest, NamesOtherProgramsWriteSurviveOpenAndSave) {
    // An R12 file in Windows-1251 whose layer and block names hold |, ?, "," and \U+ escapes.
    const std::string file = std::string(TAVRIX_SOURCE_DIR) + "/tests/host/dwgio/data/names_cp1251.dxf";
    const std::wstring layers[] = {L"PLAN|A-WALL", L"Q?,1", L"\u0416ilo", L"\u0421\u043b\u043e\u0439"};
    const std::string saved = temp("names.dwg");
    // The source file is read first and saved in that pass, so the saved copy exists when the
    // second pass loads it. Both have to keep every layer name, the block DOOR|D1 and both texts.
    for (const std::string& path : {file, saved}) {
        SCOPED_TRACE(path);
        Zcad::ErrorStatus es;
        auto db = load(path, &es);
        // The error message is printed with the failure, to show why the read failed.
        ASSERT_EQ(es, Zcad::eOk) << platform::toUtf8(host::db::drawingFileError());
        auto* table = ZcDbSymbolTable::cast(host::db::peekObject(db->layerTableId()));
        for (const std::wstring& name : layers) EXPECT_TRUE(table->has(name.c_str())) << platform::toUtf8(name);
        EXPECT_FALSE(blockNamed(*db, L"DOOR|D1").isNull());
        std::vector<std::wstring> texts;
        for (auto* t : entitiesOf<ZcDbText>(db->modelSpaceId())) texts.push_back(t->textStringConst());
        EXPECT_EQ(texts, (std::vector<std::wstring>{L"\u0421\u043b\u043e\u0439 \u0438 \u0442\u0435\u043a\u0441\u0442",
                                                    L"\u0416 \u0416"}));
        if (path == file) {
            ASSERT_EQ(db->saveAs(win(saved).c_str()), Zcad::eOk);
        }
    }
}

// The working drawing gets 1000 blocks B0 to B999 of one line each before the sign drawing is
// inserted as block SIGN.
TEST_F(DwgIoTest, SignInsertsIntoDrawingWithThousandBlocks) {
    ZcDbDatabase work(true);
    ZcDbBlockTable* table = nullptr;
    ASSERT_EQ(work.getSymbolTable(table, ZcDb::kForWrite), Zcad::eOk);
    for (int i = 0; i < 1000; ++i) {
        auto* btr = new ZcDbBlockTableRecord;
        btr->setName((L"B" + std::to_wstring(i)).c_str());
        ASSERT_EQ(table->add(btr), Zcad::eOk);
        auto* line = new ZcDbLine(ZcGePoint3d(0, 0, 0), ZcGePoint3d(i, 1, 0));
        ASSERT_EQ(btr->appendZcDbEntity(line), Zcad::eOk);
        line->close();
        btr->close();
    }
    // The table is closed before the insert, so the final openObjectCount check starts from zero.
    table->close();

    ZcDbDatabase sign(false, true);
    ASSERT_EQ(sign.readDwgFile(win(sign_).c_str()), Zcad::eOk);
    ZcDbObjectId blockId;
    ASSERT_EQ(work.insert(blockId, L"SIGN", &sign), Zcad::eOk);
    auto* btr = ZcDbBlockTableRecord::cast(host::db::peekObject(blockId));
    ASSERT_NE(btr, nullptr);
    // The new block's origin is the sign drawing's base point (1,2,0). It holds the sign's model
    // space line and reference, and PLATE comes along into the working drawing.
    EXPECT_EQ(btr->origin(), ZcGePoint3d(1, 2, 0));
    EXPECT_EQ(entitiesOf<ZcDbLine>(blockId).size(), 1u);
    EXPECT_EQ(entitiesOf<ZcDbBlockReference>(blockId).size(), 1u);
    EXPECT_FALSE(blockNamed(work, L"PLATE").isNull());
    EXPECT_EQ(host::db::openObjectCount(&work), 0);
}

}  // namespace

namespace {

using host::dxf::HatchEdge;
using host::dxf::HatchPath;

// Wraps boundary paths in a file-level HATCH entity.
host::dxf::Entity hatchEntity(std::vector<HatchPath> paths) {
    host::dxf::Hatch h;
    h.paths = std::move(paths);
    return host::dxf::makeEntity("HATCH", h);
}

// An external polyline boundary; hasBulge is set, and the LwVertex list gives its corners.
HatchPath polylinePath(std::vector<host::dxf::LwVertex> vertices) {
    HatchPath p;
    p.flags = HatchPath::External | HatchPath::Polyline;
    p.hasBulge = 1;
    p.vertices = std::move(vertices);
    return p;
}

// An external boundary made of edges rather than vertices.
HatchPath edgePath(std::vector<HatchEdge> edges) {
    HatchPath p;
    p.flags = HatchPath::External;
    p.edges = std::move(edges);
    return p;
}

TEST_F(DwgIoTest, HatchesBecomeDatabaseHatchesAndKeepTheirFileForm) {
    host::dxf::Document doc = host::dxf::newDocument();
    // A square, a half-disc of a line and a counter-clockwise arc, a full circle as one arc,
    // and a boundary with an ellipse edge that the database has no form for.
    doc.entities.push_back(hatchEntity({polylinePath({{0, 0}, {10, 0}, {10, 10}, {0, 10}})}));
    doc.entities.push_back(hatchEntity({edgePath({{HatchEdge::Type::Line, 20, 0, 30, 0, 0, 0, 360, 1, {}},
                                                  {HatchEdge::Type::Arc, 25, 0, 0, 0, 5, 0, 180, 1, {}}})}));
    doc.entities.push_back(hatchEntity({edgePath({{HatchEdge::Type::Arc, 50, 5, 0, 0, 5, 0, 360, 1, {}}})}));
    doc.entities.push_back(hatchEntity({edgePath({{HatchEdge::Type::Ellipse, 70, 5, 10, 0, 0.5, 0, 360, 1, {}}})}));
    std::string file = temp("hatches.dwg");
    // The hatches are written with the DXF writer, so the database meets them only as file input.
    ASSERT_TRUE(host::dxf::writeFile(doc, file));

    auto db = load(file);
    auto hatches = entitiesOf<ZcDbHatch>(db->modelSpaceId());
    // Three become ZcDbHatch. The ellipse-edged boundary has no database form, so that hatch stays
    // raw.
    ASSERT_EQ(hatches.size(), 3u);
    EXPECT_EQ(entitiesOf<host::db::UnknownEntity>(db->modelSpaceId()).size(), 1u);
    struct Expected {
        std::vector<ZcGePoint2d> points;
        std::vector<double> bulges;
    };
    // A bulge is the tangent of a quarter of the arc's angle, so a half circle has tan(45 degrees)
    // = 1. The line-and-arc boundary becomes (20,0) and (30,0) with bulge 1 on the way back. The
    // full circle of radius 5 around (50,5) becomes two half circles through (55,5) and (45,5).
    const Expected expected[] = {
        {{{0, 0}, {10, 0}, {10, 10}, {0, 10}}, {0, 0, 0, 0}},
        {{{20, 0}, {30, 0}}, {0, 1}},  // the arc from (30,0) over the top back to (20,0)
        {{{55, 5}, {45, 5}}, {1, 1}},  // a full circle is two half circles
    };
    for (size_t i = 0; i < 3; ++i) {
        ASSERT_EQ(hatches[i]->numLoops(), 1) << i;
        // Each hatch read from file comes out as a solid fill.
        EXPECT_TRUE(hatches[i]->isSolidFill());
        Zdesk::Int32 type = 0;
        ZcGePoint2dArray points;
        ZcGeDoubleArray bulges;
        ASSERT_EQ(hatches[i]->getLoopAt(0, type, points, bulges), Zcad::eOk);
        ASSERT_EQ(static_cast<size_t>(points.length()), expected[i].points.size()) << i;
        for (int k = 0; k < points.length(); ++k) {
            EXPECT_NEAR(points[k].x, expected[i].points[k].x, 1e-9) << i << "/" << k;
            EXPECT_NEAR(points[k].y, expected[i].points[k].y, 1e-9) << i << "/" << k;
            EXPECT_NEAR(bulges[k], expected[i].bulges[k], 1e-9) << i << "/" << k;
        }
    }
    // The three fills, and the ellipse-edged one drawn from its file form.
    EXPECT_EQ(host::db::blockScene(db->modelSpaceId()).items.size(), 4u);

    // Unchanged hatches go back as the file had them, edges included; a moved one is
    // written from the database.
    std::string same = temp("same.dwg"), moved = temp("moved.dwg");
    ASSERT_EQ(db->saveAs(win(same).c_str()), Zcad::eOk);
    auto back = host::dxf::readFile(same);
    ASSERT_TRUE(back) << back.status().toString();
    ASSERT_EQ(back->entities.size(), 4u);
    // Unchanged hatches are written from their file form, so their paths equal the ones written
    // above, edges included.
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(back->entities[i].get<host::dxf::Hatch>()->paths, doc.entities[i].get<host::dxf::Hatch>()->paths)
            << i;

    // Moving hatch 1 makes the save write it from the database form. It comes back with two
    // vertices, the first now at y 100, and its bulge of 1 kept.
    ZcDbHatch* hatch = nullptr;
    ASSERT_EQ(zcdbOpenObject(hatch, hatches[1]->objectId(), ZcDb::kForWrite), Zcad::eOk);
    ASSERT_EQ(hatch->transformBy(ZcGeMatrix3d::translation(ZcGeVector3d(0, 100, 0))), Zcad::eOk);
    hatch->close();
    ASSERT_EQ(db->saveAs(win(moved).c_str()), Zcad::eOk);
    auto again = load(moved);
    auto movedHatch = entitiesOf<ZcDbHatch>(again->modelSpaceId());
    ASSERT_EQ(movedHatch.size(), 3u);
    Zdesk::Int32 type = 0;
    ZcGePoint2dArray points;
    ZcGeDoubleArray bulges;
    ASSERT_EQ(movedHatch[1]->getLoopAt(0, type, points, bulges), Zcad::eOk);
    ASSERT_EQ(points.length(), 2);
    EXPECT_NEAR(points[0].y, 100, 1e-9);
    EXPECT_NEAR(bulges[1], 1, 1e-9);
}

// In the product, the rotation applies first and the translation second. So the 45-degree pattern
// turns to 135 (3pi/4), and its base point (0,0) stays in place under the turn, then moves to
// (0,100). A rotation keeps lengths, so the offset's length is unchanged.
TEST_F(DwgIoTest, MovedPatternHatchIsSavedWithItsPatternLines) {
    auto db = load(std::string(TAVRIX_SOURCE_DIR) + "/tests/host/dwgio/data/entities.dxf");
    auto hatches = entitiesOf<ZcDbHatch>(db->modelSpaceId());
    ASSERT_EQ(hatches.size(), 1u);  // ANSI31 over a rectangle; the other one has an ellipse edge
    ASSERT_EQ(hatches[0]->numPatternDefinitions(), 1);
    ZcDbHatch* hatch = nullptr;
    ASSERT_EQ(zcdbOpenObject(hatch, hatches[0]->objectId(), ZcDb::kForWrite), Zcad::eOk);
    ASSERT_EQ(hatch->transformBy(ZcGeMatrix3d::translation(ZcGeVector3d(0, 100, 0)) *
                                 ZcGeMatrix3d::rotation(ZcGe::kPi / 2, ZcGeVector3d::kZAxis)),
              Zcad::eOk);
    hatch->close();
    const std::string moved = temp("moved_pattern.dwg");
    ASSERT_EQ(db->saveAs(win(moved).c_str()), Zcad::eOk);
    auto again = load(moved);
    auto back = entitiesOf<ZcDbHatch>(again->modelSpaceId());
    ASSERT_EQ(back.size(), 1u);
    ASSERT_EQ(back[0]->numPatternDefinitions(), 1);
    double angle = 0, baseX = 0, baseY = 0, offsetX = 0, offsetY = 0;
    ZcGeDoubleArray dashes;
    ASSERT_EQ(back[0]->getPatternDefinitionAt(0, angle, baseX, baseY, offsetX, offsetY, dashes), Zcad::eOk);
    EXPECT_NEAR(angle, ZcGe::kPi * 3 / 4, 1e-9);  // 45 degrees, turned by 90
    EXPECT_NEAR(baseX, 0, 1e-9);
    EXPECT_NEAR(baseY, 100, 1e-9);
    EXPECT_NEAR(std::hypot(offsetX, offsetY), 3.175 / 2, 1e-9);
    // Drawn: lines inside the turned rectangle, x from -18 to -2, y from 140 to 160.
    {
        host::render::Scene scene;
        // The moved pattern is drawn from its saved pattern lines. Each line start has to fall
        // inside the turned rectangle, and there have to be more than 10 lines.
        host::db::appendEntity(scene, back[0]);
        std::size_t lines = 0;
        for (const auto& p : scene.items)
            if (auto* l = std::get_if<host::render::LinePrim>(&p)) {
                ++lines;
                EXPECT_TRUE(l->a.x > -18 - 1e-6 && l->a.x < -2 + 1e-6 && l->a.y > 140 - 1e-6 && l->a.y < 160 + 1e-6);
            }
        EXPECT_GT(lines, 10u);
    }
}

TEST_F(DwgIoTest, PolylineLinetypeGenerationSurvivesASave) {
    // linetypes.dxf: two dashed polylines, the one from (0, 8) with linetype generation.
    auto generated = [&](ZcDbDatabase& db) {
        std::vector<bool> flags;
        for (ZcDbPolyline* p : entitiesOf<ZcDbPolyline>(db.modelSpaceId())) {
            ZcGePoint2d first;
            if (p->getPointAt(0, first) == Zcad::eOk && first.x == 0 && (first.y == 6 || first.y == 8))
                flags.push_back(p->isLinetypeGenerationOn());
        }
        return flags;
    };
    auto db = load(std::string(TAVRIX_SOURCE_DIR) + "/tests/host/dwgio/data/linetypes.dxf");
    // The flags are the same before and after the save.
    EXPECT_EQ(generated(*db), (std::vector<bool>{false, true}));
    const std::string saved = temp("plinegen.dwg");
    ASSERT_EQ(db->saveAs(win(saved).c_str()), Zcad::eOk);
    auto again = load(saved);
    EXPECT_EQ(generated(*again), (std::vector<bool>{false, true}));
}

// A hatch built in code: a three-point polyline loop with bulge 0.5 on its second vertex, and
// color 3. After save and load it keeps the three points, that bulge and the color.
TEST_F(DwgIoTest, HatchMadeInTheDrawingIsSaved) {
    ZcDbDatabase db(true, true);
    ZcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(zcdbOpenObject(space, db.modelSpaceId(), ZcDb::kForWrite), Zcad::eOk);
    auto* hatch = new ZcDbHatch;
    ZcGePoint2dArray points;
    for (ZcGePoint2d p : {ZcGePoint2d(0, 0), ZcGePoint2d(4, 0), ZcGePoint2d(4, 4)}) points.append(p);
    ZcGeDoubleArray bulges;
    for (double b : {0.0, 0.5, 0.0}) bulges.append(b);
    ASSERT_EQ(hatch->appendLoop(ZcDbHatch::kExternal | ZcDbHatch::kPolyline, points, bulges), Zcad::eOk);
    hatch->setColorIndex(3);
    ASSERT_EQ(space->appendZcDbEntity(hatch), Zcad::eOk);
    hatch->close();
    space->close();
    std::string file = temp("made.dwg");
    ASSERT_EQ(db.saveAs(win(file).c_str()), Zcad::eOk);

    auto back = load(file);
    auto hatches = entitiesOf<ZcDbHatch>(back->modelSpaceId());
    ASSERT_EQ(hatches.size(), 1u);
    EXPECT_EQ(hatches[0]->colorIndex(), 3);
    Zdesk::Int32 type = 0;
    ZcGePoint2dArray readPoints;
    ZcGeDoubleArray readBulges;
    ASSERT_EQ(hatches[0]->getLoopAt(0, type, readPoints, readBulges), Zcad::eOk);
    EXPECT_EQ(readPoints.length(), 3);
    EXPECT_EQ(readBulges[1], 0.5);
}

TEST_F(DwgIoTest, BigDrawingIsSavedWithItsWholeThumbnailAndShowsProgress) {
    // More lines than the thumbnail's picture is drawn from in one walk, and enough entities
    // for the save to report its progress.
    ZcDbDatabase db(true, true);
    ZcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(zcdbOpenObject(space, db.modelSpaceId(), ZcDb::kForWrite), Zcad::eOk);
    // The lines are laid on a grid 250 wide: line i starts at (i%250, i/250). For i=251 that is a
    // start of (1,1) and an end of (4, 1+7*2) = (4,15). Colors cycle through 1 to 7.
    for (int i = 0; i < 25000; ++i) {
        auto* line = new ZcDbLine(ZcGePoint3d(i % 250, i / 250, 0), ZcGePoint3d(i % 250 + 3, i / 250 + 7 * (i % 3), 0));
        line->setColorIndex(static_cast<Zdesk::UInt16>(1 + i % 7));
        ASSERT_EQ(space->appendZcDbEntity(line), Zcad::eOk);
        line->close();
    }
    space->close();
    std::vector<int> steps;
    // Collects the percent of each report whose label starts with "Writing ". The sink is cleared
    // right after the save, since it holds a reference to the local steps.
    platform::setProgressSink([&steps](std::wstring_view what, int percent) {
        if (what.starts_with(L"Writing ")) steps.push_back(percent);
    });
    std::string file = temp("big.dwg");
    const Zcad::ErrorStatus es = db.saveAs(win(file).c_str());
    platform::setProgressSink({});
    ASSERT_EQ(es, Zcad::eOk);

    // The reports start at 0 and rise strictly up to 100, with -1 as the final report. The loop
    // stops before that last entry.
    ASSERT_GT(steps.size(), 10u);
    EXPECT_EQ(steps.front(), 0);
    EXPECT_EQ(steps.back(), -1);
    EXPECT_EQ(steps[steps.size() - 2], 100);
    for (std::size_t i = 1; i + 1 < steps.size(); ++i) EXPECT_GT(steps[i], steps[i - 1]);

    auto saved = host::dxf::readFile(file);
    ASSERT_TRUE(saved);
    // The saved thumbnail equals one made from the whole model space scene, so all 25000 lines
    // went into it.
    EXPECT_EQ(saved->thumbnail, host::render::makeThumbnail(host::db::blockScene(db.modelSpaceId())));
    EXPECT_EQ(entitiesOf<ZcDbLine>(load(file)->modelSpaceId()).size(), 25000u);
    // The save leaves none of the 25000 lines open.
    EXPECT_EQ(host::db::openObjectCount(&db), 0);
}

}  // namespace

namespace {

TEST_F(DwgIoTest, LeaderKeepsItsArrowOverridesAndAnnotationThroughAFile) {
    ZcDbDatabase db(true, true);
    ZcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(zcdbOpenObject(space, db.modelSpaceId(), ZcDb::kForWrite), Zcad::eOk);
    auto* label = new ZcDbMText;
    label->setLocation(ZcGePoint3d(20, 10, 0));
    label->setContents(L"You are here");
    ZcDbObjectId labelId;
    ASSERT_EQ(space->appendZcDbEntity(labelId, label), Zcad::eOk);
    label->close();
    auto* leader = new ZcDbLeader;
    leader->appendVertex({0, 0, 0});
    leader->appendVertex({10, 10, 0});
    leader->appendVertex({20, 10, 0});
    ZcDbObjectId leaderId;
    ASSERT_EQ(space->appendZcDbEntity(leaderId, leader), Zcad::eOk);
    // The leader is already in the database when its arrow block and size overrides are set, and
    // when the MText is attached.
    ASSERT_EQ(leader->setDimldrblk(L"Dot"), Zcad::eOk);
    ASSERT_EQ(leader->setDimasz(0.75), Zcad::eOk);
    ASSERT_EQ(leader->attachAnnotation(labelId), Zcad::eOk);
    leader->close();
    space->close();
    std::string first = temp("leader1.dwg"), second = temp("leader2.dwg");
    ASSERT_EQ(db.saveAs(win(first).c_str()), Zcad::eOk);

    auto back = load(first);
    auto leaders = entitiesOf<ZcDbLeader>(back->modelSpaceId());
    ASSERT_EQ(leaders.size(), 1u);
    const ZcDbLeader* l = leaders[0];
    ASSERT_EQ(l->numVertices(), 3);
    EXPECT_EQ(l->vertexAt(1), ZcGePoint3d(10, 10, 0));
    EXPECT_TRUE(l->hasDimaszOverride());
    EXPECT_DOUBLE_EQ(l->dimasz(), 0.75);
    // Only the values that were set come back as overrides; DIMSCALE was never set.
    EXPECT_FALSE(l->hasDimscaleOverride());
    // The arrow name "Dot" resolves to a block named "_Dot" in the loaded drawing.
    EXPECT_EQ(l->dimldrblk(), blockNamed(*back, L"_Dot"));
    EXPECT_FALSE(l->dimldrblk().isNull());
    auto labels = entitiesOf<ZcDbMText>(back->modelSpaceId());
    ASSERT_EQ(labels.size(), 1u);
    // The attachment survives as the MText's object id in the loaded drawing.
    EXPECT_EQ(l->annotationObjId(), labels[0]->objectId());

    // Saved again unchanged, the file is the same; it loads in ezdxf with its overrides.
    ASSERT_EQ(back->saveAs(win(second).c_str()), Zcad::eOk);
    // The file-equality check comes before the skip, so it runs whether or not ezdxf is installed.
    EXPECT_EQ(readText(first), readText(second));
    if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    // The exit status is ezdxf's audit error count. The leader's dimstyle overrides are printed
    // when this ezdxf has get_acad_dstyle.
    std::string cmd =
        "/usr/bin/python3 -c \"import sys, ezdxf; doc=ezdxf.readfile(sys.argv[1]); a=doc.audit(); "
        "[print(e.message) for e in a.errors]; l=doc.modelspace().query('LEADER')[0]; "
        "o=l.get_acad_dstyle(doc.dimstyles.get(l.dxf.dimstyle)) if hasattr(l, 'get_acad_dstyle') else {}; "
        "print(o); sys.exit(len(a.errors))\" " +
        second;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace

namespace {

TEST_F(DwgIoTest, TableIsSavedWithItsGraphicalBlockAndReadBackAsATable) {
    ZcDbDatabase db(true, true);
    ZcDbBlockTable* blocks = nullptr;
    ASSERT_EQ(db.getSymbolTable(blocks, ZcDb::kForWrite), Zcad::eOk);
    auto* sign = new ZcDbBlockTableRecord;
    sign->setName(L"E001");
    ZcDbObjectId signId;
    // E001 holds a circle and the attribute definition CODE. codeId is kept to set the block
    // cell's attribute value below.
    ASSERT_EQ(blocks->add(signId, sign), Zcad::eOk);
    sign->appendZcDbEntity(new ZcDbCircle(ZcGePoint3d(0, 0, 0), ZcGeVector3d::kZAxis, 1));
    auto* code = new ZcDbAttributeDefinition(ZcGePoint3d(0, 0, 0), L"", L"CODE", L"Code");
    ZcDbObjectId codeId;
    sign->appendZcDbEntity(codeId, code);
    code->close();
    sign->close();
    blocks->close();

    auto* table = new ZcDbTable;
    table->setSize(3, 2);
    table->setColumnWidth(0, 20);
    table->setColumnWidth(1, 40);
    table->setRowHeight(8);
    table->setPosition(ZcGePoint3d(100, 50, 0));
    // Row 0's two columns are merged into one cell; isMergedCell(0,1) checks it after loading.
    table->mergeCells(0, 0, 0, 1);
    table->setTextString(0, 0, L"Signs \u2013 ground floor");
    table->setTextString(1, 1, L"Emergency exit");
    table->setTextHeight(1, 1, 3.5);
    table->setAlignment(1, 1, ZcDb::kMiddleCenter);
    table->setValue(2, 1, ZcValue(Zdesk::Int32(12)));
    table->setValue(2, 0, ZcValue(2.5));
    // Cell (1,0) shows block E001 with auto-scale on, and its CODE attribute is set to "E001".
    table->setBlockTableRecordId(1, 0, signId, true);
    table->setBlockAttributeValue(1, 0, codeId, L"E001");
    ZcDbBlockTableRecord* space = nullptr;
    ASSERT_EQ(zcdbOpenObject(space, db.modelSpaceId(), ZcDb::kForWrite), Zcad::eOk);
    ASSERT_EQ(space->appendZcDbEntity(table), Zcad::eOk);
    table->close();
    space->close();
    std::string file = temp("table.dwg");
    ASSERT_EQ(db.saveAs(win(file).c_str()), Zcad::eOk);

    // The file holds the table and a graphical block that draws it.
    auto doc = host::dxf::readFile(file);
    ASSERT_TRUE(doc) << doc.status().toString();
    // The saved file has one entity, the ACAD_TABLE. Its block name leads to a non-empty block
    // that draws it, and that block's record handle is the one the table stores.
    ASSERT_EQ(doc->entities.size(), 1u);
    const auto* raw = doc->entities[0].get<host::dxf::AcadTable>();
    ASSERT_NE(raw, nullptr);
    const host::dxf::Block* graphics = doc->findBlock(raw->blockName);
    ASSERT_NE(graphics, nullptr);
    EXPECT_FALSE(graphics->entities.empty());
    EXPECT_EQ(raw->blockRecordHandle, doc->tables.blockRecords.find(raw->blockName)->handle);

    auto back = load(file);
    auto tables = entitiesOf<ZcDbTable>(back->modelSpaceId());
    ASSERT_EQ(tables.size(), 1u);
    const ZcDbTable* t = tables[0];
    ASSERT_EQ(t->numRows(), 3u);
    ASSERT_EQ(t->numColumns(), 2u);
    EXPECT_EQ(t->columnWidth(1), 40);
    EXPECT_EQ(t->rowHeight(2), 8);
    EXPECT_EQ(t->position(), ZcGePoint3d(100, 50, 0));
    EXPECT_TRUE(t->isMergedCell(0, 1));
    EXPECT_STREQ(t->textStringConst(0, 0), L"Signs \u2013 ground floor");
    EXPECT_STREQ(t->textStringConst(1, 1), L"Emergency exit");
    EXPECT_EQ(t->textHeight(1, 1), 3.5);
    EXPECT_EQ(t->alignment(1, 1), ZcDb::kMiddleCenter);
    // The integer 12 has the display text "12" and is still a kLong value.
    EXPECT_STREQ(t->textStringConst(2, 1), L"12");
    // Numbers come back as numbers.
    Zdesk::Int32 whole = 0;
    double real = 0;
    EXPECT_EQ(t->value(2, 1).dataType(), ZcValue::kLong);
    EXPECT_TRUE(t->value(2, 1).get(whole));
    EXPECT_EQ(whole, 12);
    EXPECT_EQ(t->value(2, 0).dataType(), ZcValue::kDouble);
    EXPECT_TRUE(t->value(2, 0).get(real));
    EXPECT_EQ(real, 2.5);
    EXPECT_EQ(t->value(1, 1).dataType(), ZcValue::kString);
    EXPECT_EQ(t->cellType(1, 0), ZcDb::kBlockCell);
    ZcDbObjectId backSign = blockNamed(*back, L"E001");
    EXPECT_EQ(t->blockTableRecordId(1, 0), backSign);
    EXPECT_TRUE(t->isAutoScale(1, 0));
    auto defs = entitiesOf<ZcDbAttributeDefinition>(backSign);
    ASSERT_EQ(defs.size(), 1u);
    ZTCHAR* value = nullptr;
    ASSERT_EQ(t->getBlockAttributeValue(1, 0, defs[0]->objectId(), value), Zcad::eOk);
    EXPECT_STREQ(value, L"E001");
    // The returned text belongs to the caller and is freed here.
    zcutDelBuffer(value);
    // The graphical block read from file is not kept as a named block in the database; each save
    // draws it again.
    EXPECT_TRUE(blockNamed(*back, platform::fromUtf8(raw->blockName).c_str()).isNull());  // drawn afresh when saved

    // Saved again, the table still has one graphical block; ezdxf reads it without errors.
    std::string again = temp("table2.dwg");
    ASSERT_EQ(back->saveAs(win(again).c_str()), Zcad::eOk);
    auto second = host::dxf::readFile(again);
    ASSERT_TRUE(second);
    int graphical = 0;
    // rfind(..., 0) == 0 tests for the "*T" prefix. Exactly one such record means the second save
    // replaced the graphical block rather than adding another.
    for (const auto& r : second->tables.blockRecords.records) graphical += r.name.rfind("*T", 0) == 0;
    EXPECT_EQ(graphical, 1);
    // The script's exit status counts audit errors, plus one unless model space holds exactly one
    // ACAD_TABLE.
    if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed";
    std::string cmd =
        "/usr/bin/python3 -c \"import sys, ezdxf; doc=ezdxf.readfile(sys.argv[1]); a=doc.audit(); "
        "[print(e.message) for e in a.errors]; t=doc.modelspace().query('ACAD_TABLE'); "
        "print(len(t), 'tables'); sys.exit(len(a.errors) + (len(t) != 1))\" " +
        again;
    EXPECT_EQ(std::system(cmd.c_str()), 0);
}

}  // namespace
