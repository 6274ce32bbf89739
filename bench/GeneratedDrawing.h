// A generated drawing for the codec's benchmarks: groups of lines, polylines, texts, a
// block reference with two attributes and a hatch.
#pragma once

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "host/dxf/Document.h"

namespace bench {

/// `groups` groups of 17 entities and two attributes.
inline host::dxf::Document generatedDrawing(int groups) {
    using namespace host::dxf;
    Document doc = newDocument();
    doc.addLayer("Walls", 1);
    doc.addLayer("Signs", 3);
    Block& sign = doc.addBlock("SIGN");
    sign.entities.push_back(makeCircle({0, 0, 0}, 5));
    sign.entities.push_back(makeAttdef("NAME", "Name", "EXIT", {0, -7, 0}, 2.5));
    sign.entities.push_back(makeAttdef("CODE", "Code", "E1", {0, -10, 0}, 2.5));
    for (int g = 0; g < groups; ++g) {
        // Groups sit on a 100-unit grid, 100 per row: group 250 gets x = (250 % 100) * 100 = 5000
        // and y = (250 / 100) * 100 = 200.
        const double x = (g % 100) * 100.0, y = (g / 100) * 100.0;
        for (int i = 0; i < 10; ++i) {
            // Each group holds 10 + 2 + 3 + 1 + 1 = 17 entities. These ten lines have end points
            // with long fractional parts such as 0.123456789 and 50.987654321.
            Entity l = makeLine({x + i * 1.1, y + i * 0.7, 0}, {x + i * 3.3 + 0.123456789, y + 50.987654321, 0});
            l.layer = "Walls";
            doc.entities.push_back(std::move(l));
        }
        for (int p = 0; p < 2; ++p) {
            std::vector<LwVertex> v;
            for (int i = 0; i < 10; ++i)
                v.push_back({x + i * 2.5 + p, y + std::sin(i) * 10.0, 0, 0, i % 3 ? 0.0 : 0.25});
            // The second argument is true only for the second polyline of each pair.
            doc.entities.push_back(makeLwPolyline(std::move(v), p == 1));
        }
        for (int t = 0; t < 3; ++t)
            doc.entities.push_back(makeText({x + t * 10, y - 5, 0}, 2.5, "Room " + std::to_string(g * 3 + t)));
        Entity ins = makeInsert("SIGN", {x + 20, y + 20, 0});
        ins.layer = "Signs";
        // The tags match the SIGN block's attribute definitions. Each position keeps the
        // definition's offset from the insertion point: y + 20 - 7 = y + 13, and y + 20 - 10 = y +
        // 10.
        ins.children.push_back(makeAttrib("NAME", "EXIT " + std::to_string(g), {x + 20, y + 13, 0}, 2.5));
        ins.children.push_back(makeAttrib("CODE", "E" + std::to_string(g % 7), {x + 20, y + 10, 0}, 2.5));
        doc.entities.push_back(std::move(ins));
        Hatch h;
        HatchPath path;
        // A single square boundary 10 units wide, at the group's origin.
        path.vertices = {{x, y}, {x + 10, y}, {x + 10, y + 10}, {x, y + 10}};
        h.paths.push_back(path);
        doc.entities.push_back(makeEntity("HATCH", std::move(h)));
    }
    return doc;
}

}  // namespace bench
