// The sample sign library and floor plan of the installation: what the library must hold,
// the sheets' geometry and attributes, the fall-backs, and that every file survives the
// drawing codec and loads in another program.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <unistd.h>
#include <variant>

#include "host/db/Database.h"
#include "host/db/Scene.h"
#include "host/dxf/Reader.h"
#include "host/render/Render.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "zcdbheaders.h"

namespace fs = std::filesystem;

namespace {

// Checks the installed sign library and office floor plan: the family folders and required signs,
// each sign's extents, attribute definitions, scene and sibling PNG, which files lack thumbnails,
// byte-stable save round trips, identical regeneration, and loading by ezdxf. The helpers feed the
// tests. signFiles gathers the .dwg files of the five family folders in sorted order. open reads
// one file into a fresh database. peekEntitiesOf lists a block's entities without opening them.
// aliases turns Alias.csv into code-to-description pairs. W099.dwg does not load as a drawing, so
// the loops that need geometry or a save skip it.
const fs::path kInstall = TAVRIX_INSTALL_DIR;
const fs::path kSigns = kInstall / "Templates" / "Signs";
const char* const kFamilies[] = {"Safe condition", "Fire equipment", "Mandatory", "Prohibition", "Warning"};

std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    // Reads the whole file in binary mode so CR LF pairs and 8-bit bytes stay as stored; a file
    // that cannot be opened gives an empty string.
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Converts to the Windows-style path form that the database and preview calls take.
std::wstring win(const fs::path& path) { return platform::toWindowsPath(path.string()); }

/// Every file named as a sign (*.dwg) in the family folders.
std::vector<fs::path> signFiles() {
    std::vector<fs::path> files;
    for (const char* family : kFamilies)
        for (const auto& entry : fs::directory_iterator(kSigns / family))
            if (entry.path().extension() == ".dwg") files.push_back(entry.path());
    // Sorted because directory_iterator gives no fixed order, and the tests compare and report
    // files in a stable sequence.
    std::sort(files.begin(), files.end());
    return files;
}

std::unique_ptr<ZcDbDatabase> open(const fs::path& path, Zcad::ErrorStatus* status = nullptr) {
    auto db = std::make_unique<ZcDbDatabase>(false, true);
    // The database is returned even when reading fails; only callers that pass a status can tell,
    // so the others rely on the file loading.
    Zcad::ErrorStatus es = db->readDwgFile(win(path).c_str());
    if (status) *status = es;
    return db;
}

std::vector<ZcDbEntity*> peekEntitiesOf(ZcDbObjectId block) {
    std::vector<ZcDbEntity*> out;
    // If the id is not a block table record the list stays empty; ids that do not resolve to
    // entities are skipped.
    auto* record = ZcDbBlockTableRecord::cast(host::db::peekObject(block));
    if (record)
        for (ZcDbObjectId id : record->entityIds())
            if (auto* e = ZcDbEntity::cast(host::db::peekObject(id))) out.push_back(e);
    return out;
}

/// "Name;Description" lines of Alias.csv, the descriptions decoded from Windows-1250 (only
/// the characters the library uses beyond ASCII).
std::map<std::wstring, std::wstring> aliases() {
    std::map<std::wstring, std::wstring> out;
    std::istringstream lines(bytesOf(kSigns / "Alias.csv"));
    std::string line;
    while (std::getline(lines, line)) {
        // Drops a trailing CR so CR LF and LF files give the same keys and descriptions.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::size_t semicolon = line.find(';');
        // Lines without a semicolon, such as blank ones, are skipped; a repeated name keeps the
        // last description.
        if (semicolon == std::string::npos) continue;
        std::wstring description;
        for (char c : line.substr(semicolon + 1)) {
            auto u = static_cast<unsigned char>(c);
            // Byte 0x96 becomes U+2013 and 0xB0 becomes U+00B0; every other byte is widened to the
            // code point of the same value.
            description += u == 0x96 ? L'\u2013' : u == 0xB0 ? L'\u00b0' : static_cast<wchar_t>(u);
        }
        // The name part is decoded as UTF-8, unlike the description, so it matches the wide file
        // stem used as the lookup key.
        out[platform::fromUtf8(line.substr(0, semicolon))] = description;
    }
    return out;
}

// std::system returns 0 only when the import succeeds; output is discarded so a missing module
// just reports false.
bool haveEzdxf() { return std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") == 0; }

TEST(SampleLibraryTest, HoldsTheFamiliesAndTheSignsTheDemoNeeds) {
    for (const char* family : kFamilies) EXPECT_TRUE(fs::is_directory(kSigns / family)) << family;
    const std::pair<const char*, const char*> required[] = {
        {"Safe condition", "E001"}, {"Safe condition", "E002"}, {"Safe condition", "E003"}, {"Safe condition", "E004"},
        {"Safe condition", "E007"}, {"Fire equipment", "F001"}, {"Fire equipment", "F002"}, {"Fire equipment", "F005"},
        {"Prohibition", "P002"},    {"Warning", "W001"}};
    for (auto [family, code] : required)
        EXPECT_TRUE(fs::exists(kSigns / family / (std::string(code) + ".dwg"))) << code;
    int withThumbnail = 0;
    for (const fs::path& file : signFiles()) {
        // readFile may return nothing, as for a file that is not a drawing; such a file counts as
        // having no thumbnail.
        auto doc = host::dxf::readFile(file.string());
        if (doc && !doc->thumbnail.empty()) ++withThumbnail;
    }
    EXPECT_GE(withThumbnail, 40);
}

TEST(SampleLibraryTest, EverySignIsATenByTenSheetWithItsAttributesAndPicture) {
    const auto descriptions = aliases();
    int signs = 0;
    for (const fs::path& file : signFiles()) {
        if (file.stem() == "W099") continue;  // the file that is not a drawing
        SCOPED_TRACE(file.string());
        ++signs;
        Zcad::ErrorStatus es;
        auto db = open(file, &es);
        // ASSERT ends the test at the first sign that does not load, since everything after reads
        // its database.
        ASSERT_EQ(es, Zcad::eOk);
        EXPECT_EQ(db->insbase(), ZcGePoint3d::kOrigin);
        // Accumulates the extents of every entity that reports them; entities whose getGeomExtents
        // fails are left out of the box.
        ZcDbExtents all;
        std::map<std::wstring, const ZcDbAttributeDefinition*> defs;
        for (ZcDbEntity* e : peekEntitiesOf(db->modelSpaceId())) {
            // Attribute definitions are indexed by tag; a repeated tag keeps the last one seen.
            if (auto* def = ZcDbAttributeDefinition::cast(e)) defs[def->tagConst()] = def;
            ZcDbExtents box;
            if (e->getGeomExtents(box) == Zcad::eOk) all.addExt(box);
        }
        // Within the 10 x 10 sheet around the origin, and filling it (a triangle is less
        // high than wide).
        EXPECT_GE(all.minPoint().x, -5 - 1e-9);
        // The 1e-9 margin absorbs rounding in stored coordinates, so geometry exactly on the sheet
        // edge at 5 passes.
        EXPECT_GE(all.minPoint().y, -5 - 1e-9);
        EXPECT_LE(all.maxPoint().x, 5 + 1e-9);
        EXPECT_LE(all.maxPoint().y, 5 + 1e-9);
        // Width must reach 9.5 of 10, height only 8.5: an equilateral triangle 10 wide is about
        // 8.66 high and still passes.
        EXPECT_GE(all.maxPoint().x - all.minPoint().x, 9.5);
        EXPECT_GE(all.maxPoint().y - all.minPoint().y, 8.5);

        const std::wstring code = file.stem().wstring();
        // Checked first because the map's operator[] below would otherwise insert null pointers
        // and dereference them.
        ASSERT_TRUE(defs.count(L"CODE") && defs.count(L"DESC") && defs.count(L"REV"));
        // CODE's default text must equal the file stem, for example E001 in E001.dwg.
        EXPECT_STREQ(defs[L"CODE"]->textStringConst(), code.c_str());
        EXPECT_TRUE(defs[L"CODE"]->isPreset());
        EXPECT_TRUE(defs[L"CODE"]->isInvisible());
        EXPECT_TRUE(defs[L"DESC"]->isInvisible());
        // The pictures of the sign drawing (its thumbnail, its picture) show the sign's face
        // only: no attribute tag, no text at all.
        const host::render::Scene scene = host::db::blockScene(db->modelSpaceId());
        EXPECT_TRUE(std::none_of(scene.items.begin(), scene.items.end(), [](const host::render::Primitive& p) {
            return std::holds_alternative<host::render::TextPrim>(p) ||
                   std::holds_alternative<host::render::MTextPrim>(p);
        }));
        EXPECT_TRUE(defs[L"REV"]->isConstant());
        // Descriptions are keyed by the file stem, so every sign needs an Alias.csv line with its
        // code.
        auto alias = descriptions.find(code);
        ASSERT_NE(alias, descriptions.end());
        EXPECT_EQ(alias->second, defs[L"DESC"]->textStringConst());

        // The picture is the PNG beside the drawing with the same stem, for example E001.png next
        // to E001.dwg.
        auto picture = host::render::readPng((file.parent_path() / (file.stem().string() + ".png")).string());
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width, 256);
        EXPECT_EQ(picture->height, 256);
        // The peeks above must leave no database object open.
        EXPECT_EQ(host::db::openObjectCount(db.get()), 0);
    }
    EXPECT_GE(signs, 40);
    // One alias line per loaded sign; because the map collapses duplicate names, this also rules
    // out extra or repeated codes.
    EXPECT_EQ(descriptions.size(), static_cast<std::size_t>(signs));
    // The alias file is 8-bit Windows-1250 text: the en dash is one byte.
    EXPECT_NE(bytesOf(kSigns / "Alias.csv").find("\x96"), std::string::npos);
}

TEST(SampleLibraryTest, SomeSignsHaveNoThumbnailAndOneFileIsNoDrawing) {
    int without = 0;
    for (const fs::path& file : signFiles()) {
        if (file.stem() == "W099") continue;
        // zcdbGetPreviewBitmapFromDwg returns false when the file carries no preview; on success
        // the caller owns the bitmap and, if one is returned, the palette.
        HBITMAP__* bitmap = nullptr;
        HPALETTE__* palette = nullptr;
        if (!zcdbGetPreviewBitmapFromDwg(win(file).c_str(), &bitmap, &palette)) {
            ++without;
            // A file without a thumbnail must still read as a sign whose base point is the origin.
            EXPECT_TRUE(open(file)->insbase() == ZcGePoint3d::kOrigin) << "still a sign: " << file;
        } else {
            DeleteObject(bitmap);
            if (palette) DeleteObject(palette);
        }
    }
    EXPECT_GE(without, 3);
    Zcad::ErrorStatus es;
    // W099 must be rejected by the reader, which is why the other tests skip it.
    open(kSigns / "Warning" / "W099.dwg", &es);
    EXPECT_NE(es, Zcad::eOk);
}

TEST(SampleLibraryTest, EverySampleFileSurvivesOpenSaveOpen) {
    std::vector<fs::path> files = signFiles();
    files.push_back(kInstall / "Samples" / "Office.dwg");
    // The process id keeps concurrent test runs from sharing or deleting each other's folder.
    const fs::path temp = fs::temp_directory_path() / ("samples_" + std::to_string(::getpid()));
    fs::create_directories(temp);
    for (const fs::path& file : files) {
        if (file.stem() == "W099") continue;
        SCOPED_TRACE(file.string());
        auto db = open(file);
        // The same two files are overwritten for each sample, so the folder holds at most two
        // drawings.
        const fs::path once = temp / "once.dwg", twice = temp / "twice.dwg";
        ASSERT_EQ(db->saveAs(win(once).c_str()), Zcad::eOk);
        auto again = open(once);
        ASSERT_EQ(again->saveAs(win(twice).c_str()), Zcad::eOk);
        // What the generator saved comes back byte for byte: every entity, property and group
        // (a file without a thumbnail gets one when saved, so it matches from then on).
        auto original = host::dxf::readFile(file.string());
        ASSERT_TRUE(original);
        // A file with no thumbnail gains one on its first save, so only files that already had one
        // are compared with the original.
        if (!original->thumbnail.empty()) {
            EXPECT_TRUE(bytesOf(once) == bytesOf(file)) << "changed by a round trip";
        }
        EXPECT_TRUE(bytesOf(twice) == bytesOf(once)) << "changed by a second round trip";
        // The reopened copy must keep the original's entity count in model space.
        EXPECT_EQ(peekEntitiesOf(again->modelSpaceId()).size(), peekEntitiesOf(db->modelSpaceId()).size());
    }
    fs::remove_all(temp);
}

TEST(SampleLibraryTest, TheGeneratorWritesTheSameFilesEveryTime) {
    const fs::path temp = fs::temp_directory_path() / ("library_" + std::to_string(::getpid()));
    // Runs the generator named by MAKE_SAMPLE_LIBRARY with the temporary folder as its output;
    // both paths are quoted so spaces survive the shell, and any nonzero status fails.
    ASSERT_EQ(std::system((std::string("\"") + MAKE_SAMPLE_LIBRARY + "\" \"" + temp.string() + "\"").c_str()), 0);
    int compared = 0;
    for (const auto& entry : fs::recursive_directory_iterator(temp)) {
        if (!entry.is_regular_file()) continue;
        // Each generated file is compared with the file at the same relative path under the
        // install root; installed files the generator did not write are not checked.
        const fs::path installed = kInstall / fs::relative(entry.path(), temp);
        EXPECT_EQ(bytesOf(entry.path()), bytesOf(installed)) << installed;
        ++compared;
    }
    // More than 90 files must be compared, so an empty or truncated output cannot pass.
    EXPECT_GT(compared, 90);
    fs::remove_all(temp);
}

TEST(SampleLibraryTest, EzdxfLoadsTheFloorPlanAndTheSignsWithoutAuditFindings) {
    if (!haveEzdxf()) GTEST_SKIP() << "ezdxf is not installed for /usr/bin/python3 (python3-ezdxf)";
    std::string files;
    for (const fs::path& file : signFiles())
        if (file.stem() != "W099") files += " '" + file.string() + "'";
    files += " '" + (kInstall / "Samples" / "Office.dwg").string() + "'";
    // The script reads each file, prints every audit error and fix, and counts them plus one for
    // an empty model space; min caps the exit code at 100 because an exit code of 256 or more
    // would wrap and could read as 0.
    const std::string command =
        "/usr/bin/python3 -c \"import sys, ezdxf\n"
        "bad = 0\n"
        "for path in sys.argv[1:]:\n"
        "    doc = ezdxf.readfile(path)\n"
        "    a = doc.audit()\n"
        "    for e in a.errors + a.fixes: print(path, e.message)\n"
        "    bad += len(a.errors) + len(a.fixes) + (len(doc.modelspace()) == 0)\n"
        "sys.exit(min(bad, 100))\"" +
        files;
    EXPECT_EQ(std::system(command.c_str()), 0);
}

}  // namespace
