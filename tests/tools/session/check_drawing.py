"""Reads a drawing saved by a tool session with ezdxf: the audit must find nothing, and the
model space must hold what the session drew (vertices, widths, colours, labels)."""
import math
import sys

import ezdxf

TIP = 0.000001


def near(a, b, tolerance=1e-6):
    return abs(a - b) <= tolerance


def polyline_rows(entity):
    return [(x, y, start, end) for x, y, start, end, _ in entity.get_points("xyseb")]


def expect_route(entity, color, rows):
    problems = []
    if entity.dxf.color != color:
        problems.append(f"route colour {entity.dxf.color}, expected {color}")
    actual = polyline_rows(entity)
    if len(actual) != len(rows) or not all(
            all(near(a, b, 1e-9 if k == 3 else 1e-6) for k, (a, b) in enumerate(zip(got, want)))
            for got, want in zip(actual, rows)):
        problems.append(f"route vertices {actual}, expected {rows}")
    return problems


def expect_mark(leader, label, color, arrow_size, vertices, doc):
    problems = []
    got = [tuple(round(c, 6) for c in v)[:2] for v in leader.vertices]
    if got != vertices:
        problems.append(f"leader vertices {got}, expected {vertices}")
    for what, entity in (("leader", leader), ("label", label)):
        if entity.dxf.color != color:
            problems.append(f"{what} colour {entity.dxf.color}, expected {color}")
    overrides = leader.get_acad_dstyle(doc.dimstyles.get(leader.dxf.dimstyle))
    if not near(overrides.get("dimasz", -1), arrow_size):
        problems.append(f"arrow size {overrides.get('dimasz')}, expected {arrow_size}")
    arrow = overrides.get("dimldrblk_handle") or overrides.get("dimldrblk")
    block = doc.entitydb.get(arrow) if isinstance(arrow, str) else None
    name = block.dxf.name if block is not None and block.dxftype() == "BLOCK_RECORD" else arrow
    if str(name).upper() not in ("_DOT", "DOT"):
        problems.append(f"arrow block {name!r}, expected the Dot block")
    if leader.dxf.get("annotation_handle") != label.dxf.handle:
        problems.append("the label is not the leader's annotation")
    end = leader.vertices[-1]
    if not (near(label.dxf.insert[0], end[0]) and near(label.dxf.insert[1], end[1])):
        problems.append(f"label at {tuple(label.dxf.insert)}, expected the leader's end {tuple(end)}")
    if label.dxf.attachment_point != 7:
        problems.append(f"label attachment {label.dxf.attachment_point}, expected 7 (bottom left)")
    if label.plain_text() != "You are here":
        problems.append(f"label text {label.plain_text()!r}")
    if not near(label.dxf.char_height, 2.5):
        problems.append(f"label height {label.dxf.char_height}, expected the default 2.5")
    return problems


def check_route(doc, msp):
    routes = msp.query("LWPOLYLINE")
    if len(routes) != 4:
        return [f"{len(routes)} routes, expected 4"]
    return (expect_route(routes[0], 104, [(0, 0, 10, 10), (90, 0, 20, TIP), (100, 0, 10, 10)])
            + expect_route(routes[1], 1, [(0, 50, 10, 10), (90, 50, 20, TIP), (100, 50, 10, 10)])
            + expect_route(routes[2], 1, [(0, 100, 25, 25), (185, 100, 50, 20), (200, 100, 20, TIP),
                                          (200, 110, 25, 25)])
            + expect_route(routes[3], 1, [(0, 150, 5, 5), (60, 150, 5, 5), (60, 180, 5, 5),
                                          (115, 180, 10, TIP), (120, 180, 5, 5)]))


def check_youarehere(doc, msp):
    leaders = msp.query("LEADER")
    labels = msp.query("MTEXT")
    if len(leaders) != 3 or len(labels) != 3:
        return [f"{len(leaders)} leaders and {len(labels)} labels, expected 3 of each"]
    return (expect_mark(leaders[0], labels[0], 1, 10, [(0, 0), (20, 20)], doc)
            + expect_mark(leaders[1], labels[1], 3, 25, [(100, 0), (120, 20), (150, 20)], doc)
            + expect_mark(leaders[2], labels[2], 3, 25, [(200, 0), (220, 20)], doc))


def check_bad_answers(doc, msp):
    routes = msp.query("LWPOLYLINE")
    leaders = msp.query("LEADER")
    problems = []
    if len(msp) != 1 or len(routes) != 1:
        problems.append(f"model space holds {[e.dxftype() for e in msp]}, expected one route")
    else:
        problems += expect_route(routes[0], 104, [(0, 0, 7, 7), (43, 0, 14, TIP), (50, 0, 7, 7)])
    if leaders:
        problems.append("a leader was left in the drawing")
    return problems


CHECKS = {"route": check_route, "youarehere": check_youarehere, "bad-answers": check_bad_answers}


def main():
    name, path = sys.argv[1], sys.argv[2]
    doc = ezdxf.readfile(path)
    auditor = doc.audit()
    problems = [f"audit: {e.message}" for e in auditor.errors + auditor.fixes]
    problems += CHECKS[name](doc, doc.modelspace())
    for problem in problems:
        print(problem)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
