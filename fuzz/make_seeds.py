#!/usr/bin/env python3
"""Writes the hand-made seeds of the fuzz corpus (fuzz/corpus/<harness>/seed-*).

Each seed is a script in the order its harness reads (see fuzz_bytes.h):
small numbers little-endian, runs as a length byte and that many bytes.
Inputs that once failed sit beside them under names that say what failed.
"""
import os
import struct

ROOT = os.path.join(os.path.dirname(os.path.abspath(__file__)), "corpus")


def run(b):
    return bytes([len(b)]) + b


def write(harness, name, data):
    d = os.path.join(ROOT, harness)
    os.makedirs(d, exist_ok=True)
    with open(os.path.join(d, "seed-" + name), "wb") as f:
        f.write(data)


def request(app, planned, nostat, filters, term, group):
    r = b"ML" + app.ljust(12) + planned + nostat + filters + b"1" + term.ljust(6) + group.ljust(32)
    return r.ljust(81)


# The monitor request: a record, then choices (applications, planned, term,
# flags) and the three field texts, then a text for the hours filter.
choices = bytes([0, 1, 0, 3]) + b"PAYROLL".ljust(12, b"\0") + b"".ljust(32, b"\0") + b"24".ljust(6, b"\0")
write("monitor_request", "all-today", request(b"*", b"Y", b"N", b"Y", b"T", b"") + choices + run(b"12a"))
write("monitor_request", "by-name-hours", request(b"PAYROLL", b"N", b"Y", b"N", b"48", b"") + choices + run(b"7"))
write("monitor_request", "by-group", request(b"", b" ", b"N", b"N", b"Y", b"NIGHTLY") + choices + run(b""))
write("monitor_request", "system-variable", request(b" ", b"Y", b"N", b"N", b"T", b"") + choices)

# The masked edit: mask, caret, then operations (0 type, 1 backspace,
# 2 clear, 3 set value, 4 caret).
typing = b"".join(bytes([0, c]) for c in b"311224x")
write("mask_model", "date", run(b"##/##/##") + b"\0" + typing + b"\x01\x01" + bytes([3]) + run(b"01/02/03"))
write("mask_model", "time", run(b"##:##") + b"\x09" + typing + bytes([2, 1, 4]) + bytes([3]) + run(b"9"))
write("mask_model", "no-slots", run(b"AB-CD") + b"\0" + typing)

# The merge: entry size - 1, entries per node - 1, read-ahead - entry size,
# nodes, files - 1; per file a failing offset + 1 (0: none) and its bytes.
def entries(*names, size=12):
    return b"".join(n.ljust(size) for n in names)


write("merge", "two-sorted-files",
      bytes([11, 5, 12, 4, 1]) + b"\0" + run(entries(b"ALPHA", b"DELTA", b"KILO")) +
      b"\0" + run(entries(b"BRAVO", b"DELTA", b"ZULU")))
write("merge", "read-error-and-partial",
      bytes([15, 3, 0, 2, 2]) + bytes([40]) + run(entries(b"A", b"B", b"C", size=16)) +
      b"\0" + run(entries(b"AA", b"BB", size=16) + b"CC") + b"\0" + run(b""))
write("merge", "chain-too-short", bytes([35, 1, 100, 1, 0]) + b"\0" + run(entries(b"X", b"Y", b"Z", size=36)))
write("merge", "twenty-files-of-short-entries",
      bytes([11, 5, 24, 31, 19]) + b"".join(
          b"\0" + run(entries(b"K%02d" % (i % 7), b"K%02d" % (i % 5 + 3), b"\xff" * 12)) for i in range(20)))

# The EL append: base name, snapshot count, then two chains (node count; per
# node 128 bytes from the record class on; a repeat count of the last node).
def node(kind, record):
    b = bytearray(128)
    b[1] = ord(kind)
    b[28:28 + len(record)] = record
    return bytes(b)


chain_j = bytes([2]) + node("j", b"\0\0\0\0" + entries(b"DELTA", b"ALPHA", b"  BLANK", b"CHARLIE", b"BRAVO", b"ECHO")) + \
    node("j", b"\0\0\0\0" + entries(b"FOXTROT", b"AAA")) + struct.pack("<H", 0)
chain_t = bytes([1]) + node("t", b"\0\0\0\0" + b"TABLE ENTRY".ljust(70)) + struct.pack("<H", 3)
write("el_append", "two-lists", run(b"EL00001") + struct.pack("<i", 3) + chain_j + chain_t)
write("el_append", "long-list", run(b"E") + struct.pack("<i", 29) +
      bytes([1]) + node("k", b"\0\0\0\0" + entries(b"A", b"C", b"B", b"D", size=16)) + struct.pack("<H", 999) + chain_j)
write("el_append", "not-a-list", run(b"") + struct.pack("<i", 30) + bytes([1]) + node("x", b"") + b"\0\0" + chain_j)

# The SR build: whole 80-byte records (type, number, 32 text bytes twice).
def sr_record(t1, n1, text1, t2, n2, text2):
    r = b"HDR " + t1 + n1 + text1.ljust(32) + t2 + n2 + text2.ljust(32)
    return r.ljust(80)


write("sr_build", "types-change",
      sr_record(b"00", b" 1", b"FIRST", b" 1", b"02", b"SECOND") +
      sr_record(b"01", b"03", b"THIRD", b"09", b"00", b"NONE") +
      sr_record(b"02", b"-4", b"FOURTH", b" 3", b"+5", b"FIFTH") + b"PARTIAL")
write("sr_build", "odd-numbers", sr_record(b"\t7", b"+-", b"A", b"-1", b"  ", b"B") + sr_record(b"7 ", b"x9", b"C", b"2", b"1", b"D"))

# The map: flags, flags 2, box width, box height, client width and height
# (a form byte, then a 16-bit value), log chunks, node count; per node kind,
# class, three name characters, group code and 4 box bytes; a repeat count;
# then the separate steps' numbers.
def number(v):
    return bytes([0]) + struct.pack("<H", v)


def map_node(kind, cls, name):
    return bytes([kind, cls]) + name + b"\0" + b"\0\0\0\0"


K = {"d": 0, "g": 1, "h": 3, "x": 7}
C = {0: 0, 1: 1, 2: 2, 3: 3}
N0 = {"(": 0, ".": 1, "*": 2, "x": 3}
N = {"B": 0, "S": 1, "N": 2, "A": 3, "F": 4, "x": 5}


def mnode(kind, cls, name):
    return map_node(K[kind], C[cls], bytes([N0[name[0]], N[name[1]], N[name[2]]]))


net = [mnode("g", 1, "xxx"), mnode("g", 1, "xxx"), mnode("g", 1, "xxx"), mnode("d", 1, "xxx"),
       mnode("h", 1, ".Bx"), mnode("h", 1, "(xB"), mnode("h", 1, "(xS"), mnode("h", 1, "*Nx"),
       mnode("h", 1, "(xN"), mnode("h", 1, "xxx"), mnode("h", 1, "xxx"), mnode("h", 1, ".Fx"),
       mnode("h", 1, "(xF"), mnode("h", 1, "(xA")]
header = bytes([0, 0]) + number(120) + number(40) + number(800) + number(600)
write("map_layout", "network", header + b"\0" + bytes([len(net)]) + b"".join(net) + struct.pack("<H", 0))
write("map_layout", "wrap-many", bytes([2, 0]) + number(60) + number(20) + number(300) + number(200) + b"\1" +
      bytes([3]) + mnode("g", 1, "xxx") + mnode("d", 2, "xxx") + mnode("h", 2, "(xB") + struct.pack("<H", 700))
write("map_layout", "single-group", header + b"\2" + bytes([4]) + mnode("d", 3, "xxx") + mnode("h", 3, "xxx") +
      mnode("h", 3, "(xB") + mnode("h", 3, "xxx") + struct.pack("<H", 600))

# The edit field: width seed, then operations (0 key, 1 set text, 2 get text,
# 3 press, 4 move, 5 release, 6 focus, 7 pixels).
def key(code, insert=False):
    return bytes([0x40 if insert else 0, code])


write("edit_model", "typing", b"\3" + b"".join(key(c) for c in b"HELLO") + key(36) + key(ord("x"), True) +
      key(8) + key(46) + key(189) + bytes([2, 4]))
write("edit_model", "select-and-replace", b"\1" + bytes([1]) + run(b"PQRST") + bytes([3]) + struct.pack("<H", 15) +
      bytes([0x84]) + struct.pack("<H", 35) + bytes([5]) + struct.pack("<H", 35) + key(ord("z")))
write("edit_model", "full-text", b"\2" + bytes([0x81]) + run(b"") + b"\x1b" + key(ord("A")) + bytes([2, 128]))

# The slide: operations, each with a window byte (0 create, 1 destroy,
# 2 key (0x80: release), 3 press, 4 move (0x80: button down), 5 release,
# 6 range, 7 activate (0x80) or inactivate, 8 position (0x80: redraw), 9 paint).
def op(code, window, *args):
    return bytes([code, window]) + b"".join(args)


slide = op(0, 1) + op(0x87, 1) + op(6, 1, struct.pack("<HH", 10, 40)) + op(0x88, 1, struct.pack("<H", 25)) + \
    op(2, 1, b"\1") + op(2, 1, b"\5") + op(0x82, 1, b"\5") + op(3, 1, struct.pack("<hh", 10, 62)) + \
    op(0x84, 1, struct.pack("<h", 90)) + op(5, 1) + op(9, 1) + op(7, 1) + op(3, 1, struct.pack("<hh", 5, 12)) + op(2, 1, b"\0")
write("slide_model", "drag-and-keys", slide)
write("slide_model", "full-table", b"".join(op(0, w) for w in range(1, 24)) + op(1, 3) + op(0, 23))

# The button: the creator's record (68 bytes), then operations (0 press,
# 1 release, 2 move, 3 configure, 4 inside).
rec = struct.pack("<IIIII", 0, 100, 5, 1, 0) + b"UPBITMAP".ljust(16, b"\0") + b"DOWN".ljust(16, b"\0") + b"X" * 16
write("button_model", "press-release", rec + bytes([0, 0x81, 2]) + struct.pack("<I", 1) + bytes([3]) +
      run(b"A-NAME-LONGER-THAN-FIFTEEN") + bytes([0]) + struct.pack("<i", 0) + bytes([3]) + run(b"") + bytes([11]) +
      struct.pack("<i", 21))

# The file inspector: 0 EL, 1 SORT, 2 SR, 3 records built into an SR file;
# an entry size form (below 0xC0: the kinds j, k, l, m, t in turn); the file.
def el_file(snapshots, size):
    index = bytearray(120)
    body = b""
    for i, snap in enumerate(snapshots):
        struct.pack_into("<I", index, 4 * i, 120 + len(body))
        body += b"".join(e.ljust(size, b" ") + b"\0" for e in snap)
    return bytes(index) + body


write("file_inspect", "el-two-snapshots", bytes([0, 0]) + el_file([[b"ALPHA", b"BRAVO"], [b"CHARLIE"]], 12))
write("file_inspect", "el-out-of-order", bytes([0, 1]) + el_file([[b"ZULU", b"ALPHA", b" BLANK"]], 16))
write("file_inspect", "sort-partial", bytes([1, 2]) + entries(b"A", b"B", size=19) + b"PART")
sr = sr_record(b"01", b" 1", b"ONE", b"02", b"02", b"TWO") + sr_record(b"03", b"03", b"THREE", b"00", b"", b"")
write("file_inspect", "sr-built", bytes([3, 0]) + sr)
write("file_inspect", "sr-stored", bytes([2, 0]) + struct.pack("<III", 0, 12, 47) + bytes([1, 1]) + b"X" * 32 + b"\0")
write("file_inspect", "huge-entry-size", bytes([1, 0xF0]) + struct.pack("<i", 0x7FFFFFFF) + b"ABC")
