// Real drawings of other programs (Debian's librecad-data: parts library and hatch patterns)
// open, save and open again with the same blocks, entity kinds, layers and texts and with
// nothing to repair, and what we save passes ezdxf's audit.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <unistd.h>

#include "host/db/Codec.h"
#include "host/db/Database.h"
#include "host/dxf/Reader.h"
#include "platform/Paths.h"
#include "platform/Session.h"
#include "zcdbheaders.h"

namespace fs = std::filesystem;

namespace {

const char* const kCorpus = "/usr/share/librecad";

/// What must survive a save: entity kinds and counts per block, layer names, texts.
struct Summary {
    std::map<std::wstring, std::map<std::wstring, int>> kindsPerBlock;
    std::set<std::wstring> layers;
    std::multiset<std::wstring> texts;
    bool operator==(const Summary&) const = default;
};

std::wstring kindOf(const ZcDbEntity* e) {
    if (auto* u = host::db::UnknownEntity::cast(e)) return u->typeName();
    return e->isA()->name();
}

Summary summarize(const ZcDbDatabase& db) {
    Summary s;
    auto* blocks = ZcDbSymbolTable::cast(host::db::peekObject(db.blockTableId()));
    for (ZcDbObjectId id : blocks->recordIds()) {
        auto* btr = ZcDbBlockTableRecord::cast(host::db::peekObject(id));
        // Table blocks are drawn afresh on save, under names of their own.
        if (!btr || btr->isErased() || std::wstring(btr->getNameConst()).rfind(L"*T", 0) == 0) continue;
        auto& kinds = s.kindsPerBlock[host::db::foldName(btr->getNameConst())];
        for (ZcDbObjectId eid : btr->entityIds()) {
            auto* e = ZcDbEntity::cast(host::db::peekObject(eid));
            if (!e || e->isErased()) continue;
            ++kinds[kindOf(e)];
            if (auto* t = ZcDbText::cast(e)) s.texts.insert(t->textStringConst());
            if (auto* m = ZcDbMText::cast(e)) s.texts.insert(m->contentsConst());
        }
    }
    auto* layers = ZcDbSymbolTable::cast(host::db::peekObject(db.layerTableId()));
    for (ZcDbObjectId id : layers->recordIds())
        if (auto* r = ZcDbSymbolTableRecord::cast(host::db::peekObject(id)); r && !r->isErased())
            s.layers.insert(r->getNameConst());
    return s;
}

}  // namespace

TEST(RealDrawingsTest, LibreCadDataOpensSavesAndReopensUnchanged) {
    if (!fs::is_directory(kCorpus))
        GTEST_SKIP() << "librecad-data is not installed (" << kCorpus << "): no real drawings to read";
    const fs::path out = fs::path(testing::TempDir()) / ("real_drawings_" + std::to_string(::getpid()));
    fs::create_directories(out);
    std::ofstream list(out / "saved.txt");
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kCorpus)) {
        if (entry.path().extension() != ".dxf") continue;
        SCOPED_TRACE(entry.path().string());
        ++files;
        ZcDbDatabase first(false, true);
        ASSERT_EQ(first.readDwgFile(platform::toWindowsPath(entry.path().string()).c_str()), Zcad::eOk)
            << platform::toUtf8(host::db::drawingFileError());
        const fs::path saved = out / (std::to_string(files) + ".dxf");
        ASSERT_EQ(first.saveAs(platform::toWindowsPath(saved.string()).c_str()), Zcad::eOk);
        ZcDbDatabase again(false, true);
        ASSERT_EQ(again.readDwgFile(platform::toWindowsPath(saved.string()).c_str()), Zcad::eOk)
            << platform::toUtf8(host::db::drawingFileError());
        EXPECT_TRUE(summarize(first) == summarize(again));
        // What we saved reads without anything to repair.
        auto codec = host::dxf::readFile(saved.string());
        ASSERT_TRUE(codec) << codec.status().toString();
        for (const host::dxf::Problem& p : codec->problems) ADD_FAILURE() << "line " << p.line << ": " << p.message;
        list << saved.string() << "\t" << entry.path().string() << "\n";
    }
    list.close();
    EXPECT_GT(files, 1000);
    if (std::system("/usr/bin/python3 -c 'import ezdxf' >/dev/null 2>&1") != 0) {
        std::printf("ezdxf is not installed: the saved drawings are not audited\n");
    } else {
        // One Python process audits every saved file; it prints the files with errors. Layer
        // names are kept as the source files have them, even those ezdxf's rule refuses
        // (six parts of the library have layers named with '?').
        const std::string script =
            "import sys, ezdxf\n"
            "bad = 0\n"
            "for line in open(sys.argv[1], encoding='utf-8'):\n"
            "    saved, source = line.rstrip('\\n').split('\\t')\n"
            "    a = ezdxf.readfile(saved).audit()\n"
            "    errors = [e.message for e in a.errors if not e.message.startswith('Invalid layer name')]\n"
            "    if errors:\n"
            "        bad += 1\n"
            "        print(source, errors[:3])\n"
            "sys.exit(min(bad, 100))\n";
        std::ofstream(out / "audit.py") << script;
        const std::string cmd = "/usr/bin/python3 " + (out / "audit.py").string() + " " + (out / "saved.txt").string();
        EXPECT_EQ(std::system(cmd.c_str()), 0);
    }
    fs::remove_all(out);
}
