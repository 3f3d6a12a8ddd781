#!/usr/bin/env python3
"""Writes examples/courtyard.dxf, the drawing the README's tour hovers over:
a small courtyard in R2000 DXF with lines, arcs, closed polylines (areas),
text, a bench block holding a lamp block, a dimension and a solid hatch.
It uses the DXF fixtures' writer, so the file is written group by group as
the host writes it. Run it from anywhere; the .dxf file is committed."""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "tests", "platform", "cad", "dxf", "fixtures"))
from make_fixtures import Writer  # noqa: E402


def courtyard():
    w = Writer("AC1015")
    w.header([
        ("$ACADVER", [(1, "AC1015")]),
        ("$DWGCODEPAGE", [(3, "ANSI_1252")]),
        ("$EXTMIN", [(10, (0.0, 0.0, 0.0))]),
        ("$EXTMAX", [(10, (40.0, 30.0, 0.0))]),
        ("$LUNITS", [(70, 2)]),
        ("$LUPREC", [(70, 2)]),
        ("$HANDSEED", [(5, "200")]),
    ])
    w.section("TABLES")
    w.table("LTYPE", "5", 1, [lambda: w.record("LTYPE", "14", "5", "AcDbLinetypeTableRecord", "Continuous", 0,
                                               [(3, "Solid line"), (72, 65), (73, 0), (40, 0.0)])])
    w.table("LAYER", "2", 5, [
        lambda: w.record("LAYER", "10", "2", "AcDbLayerTableRecord", "0", 0, [(62, 7), (6, "Continuous")]),
        lambda: w.record("LAYER", "40", "2", "AcDbLayerTableRecord", "Walls", 0, [(62, 1), (6, "Continuous")]),
        lambda: w.record("LAYER", "41", "2", "AcDbLayerTableRecord", "Paving", 0, [(62, 8), (6, "Continuous")]),
        lambda: w.record("LAYER", "42", "2", "AcDbLayerTableRecord", "Furniture", 0,
                         [(62, 3), (6, "Continuous")]),
        lambda: w.record("LAYER", "43", "2", "AcDbLayerTableRecord", "Notes", 0, [(62, 2), (6, "Continuous")]),
    ])
    w.table("STYLE", "3", 1, [
        lambda: w.record("STYLE", "11", "3", "AcDbTextStyleTableRecord", "Standard", 0,
                         [(40, 0.0), (41, 1.0), (50, 0.0), (71, 0), (42, 2.5), (3, "txt"), (4, "")]),
    ])
    w.table("APPID", "9", 1, [lambda: w.record("APPID", "12", "9", "AcDbRegAppTableRecord", "ACAD", 0)])
    w.table("DIMSTYLE", "A", 1, [
        lambda: w.record("DIMSTYLE", "27", "A", "AcDbDimStyleTableRecord", "Standard", 0, [
            (3, ""), (40, 1.0), (41, 0.5), (140, 0.5), (78, 8), (271, 2), (340, "11")],
                         handle_code=105)], extra=[(100, "AcDbDimStyleTable"), (71, 0)])
    w.table("BLOCK_RECORD", "1", 5, [
        lambda: w.record("BLOCK_RECORD", "1F", "1", "AcDbBlockTableRecord", "*Model_Space", 0),
        lambda: w.record("BLOCK_RECORD", "1B", "1", "AcDbBlockTableRecord", "*Paper_Space", 0),
        lambda: w.record("BLOCK_RECORD", "50", "1", "AcDbBlockTableRecord", "Bench", 0),
        lambda: w.record("BLOCK_RECORD", "51", "1", "AcDbBlockTableRecord", "Lamp", 0),
        lambda: w.record("BLOCK_RECORD", "52", "1", "AcDbBlockTableRecord", "*D1", 0),
    ])
    w.endsec()

    w.section("BLOCKS")

    def block(handle, end, owner, name, flags, entities=()):
        w.entity("BLOCK", handle, owner, "0", "AcDbBlockBegin",
                 [(2, name), (70, flags), (10, (0.0, 0.0, 0.0)), (3, name), (1, "")])
        for e in entities:
            e()
        w.entity("ENDBLK", end, owner, "0", "AcDbBlockEnd")

    block("20", "21", "1F", "*Model_Space", 0)
    block("1C", "1D", "1B", "*Paper_Space", 0)
    # A bench: its seat, and a lamp (a block in the block) at one end.
    block("55", "56", "50", "Bench", 0, [
        lambda: w.entity("LWPOLYLINE", "57", "50", "0", "AcDbPolyline", [
            (90, 4), (70, 1), (43, 0.0), (10, (0.0, 0.0)), (10, (3.0, 0.0)), (10, (3.0, 0.8)),
            (10, (0.0, 0.8))]),
        lambda: w.entity("INSERT", "58", "50", "0", "AcDbBlockReference", [(2, "Lamp"), (10, (3.5, 0.4, 0.0))]),
    ])
    block("59", "5A", "51", "Lamp", 0, [
        lambda: w.entity("CIRCLE", "5B", "51", "0", "AcDbCircle", [(10, (0.0, 0.0, 0.0)), (40, 0.3)]),
    ])
    # What the dimension shows: its line and its text's place.
    block("5C", "5D", "52", "*D1", 1, [
        lambda: w.entity("LINE", "5E", "52", "0", "AcDbLine", [(10, (2.0, 27.0, 0.0)), (11, (38.0, 27.0, 0.0))]),
    ])
    w.endsec()

    w.section("ENTITIES")
    ms = "1F"
    # The courtyard's walls: a closed polyline with an area, and a gate.
    w.entity("LWPOLYLINE", "100", ms, "Walls", "AcDbPolyline", [
        (90, 4), (70, 1), (43, 0.0), (10, (2.0, 2.0)), (10, (38.0, 2.0)), (10, (38.0, 25.0)), (10, (2.0, 25.0))])
    w.entity("LINE", "101", ms, "Walls", "AcDbLine", [(10, (16.0, 0.0, 0.0)), (11, (16.0, 2.0, 0.0))])
    w.entity("LINE", "102", ms, "Walls", "AcDbLine", [(10, (24.0, 0.0, 0.0)), (11, (24.0, 2.0, 0.0))])
    # A fountain: its basin (a circle) and a paved arc in front of it.
    w.entity("CIRCLE", "103", ms, "Paving", "AcDbCircle", [(10, (20.0, 14.0, 0.0)), (40, 3.0)])
    w.entity("ARC", "104", ms, "Paving", ["AcDbCircle"], [
        (10, (20.0, 14.0, 0.0)), (40, 6.0), ("class", "AcDbArc"), (50, 200.0), (51, 340.0)])
    # A flower bed with a bulge: an area bounded by an arc.
    w.entity("LWPOLYLINE", "105", ms, "Paving", "AcDbPolyline", [
        (90, 3), (70, 1), (43, 0.0), (10, (5.0, 18.0)), (10, (11.0, 18.0)), (42, 0.5), (10, (11.0, 22.0))])
    w.entity("TEXT", "106", ms, "Notes", ["AcDbText"], [
        (10, (4.0, 5.0, 0.0)), (40, 1.0), (1, "Courtyard"), (50, 0.0), (7, "Standard"), ("class", "AcDbText")])
    w.entity("INSERT", "107", ms, "Furniture", "AcDbBlockReference", [(2, "Bench"), (10, (28.0, 20.0, 0.0))])
    w.entity("DIMENSION", "108", ms, "Notes", "AcDbDimension", [
        (2, "*D1"), (10, (38.0, 27.0, 0.0)), (11, (20.0, 27.0, 0.0)), (70, 32), (1, ""), (71, 5),
        (3, "Standard"), ("class", "AcDbAlignedDimension"), (13, (2.0, 25.0, 0.0)), (14, (38.0, 25.0, 0.0)),
        ("class", "AcDbRotatedDimension"), (50, 0.0)])
    # The paving in front of the gate: a solid hatch with one polyline path.
    w.entity("HATCH", "109", ms, "Paving", "AcDbHatch", [
        (10, (0.0, 0.0, 0.0)), (210, (0.0, 0.0, 1.0)), (2, "SOLID"), (70, 1), (71, 0), (91, 1),
        (92, 3), (72, 0), (73, 1), (93, 4), (10, (14.0, 3.0)), (10, (26.0, 3.0)), (10, (26.0, 7.0)),
        (10, (14.0, 7.0)), (97, 0), (75, 0), (76, 1), (98, 0)])
    w.endsec()

    w.section("OBJECTS")
    w.g(0, "DICTIONARY")
    w.handle("C")
    w.owner("0")
    w.marker("AcDbDictionary")
    w.groups((281, 1), (3, "ACAD_GROUP"), (350, "D"))
    w.g(0, "DICTIONARY")
    w.handle("D")
    w.owner("C")
    w.marker("AcDbDictionary")
    w.g(281, 1)
    w.endsec()
    w.g(0, "EOF")
    return w


if __name__ == "__main__":
    with open(os.path.join(HERE, "courtyard.dxf"), "wb") as out:
        out.write(courtyard().bytes())
