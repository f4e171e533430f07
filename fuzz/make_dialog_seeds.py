#!/usr/bin/env python3
"""Writes the hand-made seeds of the dialogs' and kwilfile's harnesses
(fuzz/corpus/<harness>/seed-*), in the order each harness reads (see
fuzz_bytes.h): small numbers little-endian, runs as a length byte and that
many bytes. Inputs that once failed sit beside them under names that say what
failed.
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


def field(text, width):
    return text.ljust(width, b"\0")[:width]


def stamp(year, month, day, hour, minute):
    return struct.pack("<i", year) + bytes([day, month, hour, minute]) + b"\0\0"


def state(app=b"", sdate=b"", stime=b"", edate=b"", etime=b"", htype=b"00", task=b"", last=0,
          start=(2026, 12, 1, 0, 0), end=(2026, 12, 25, 6, 30), version=11):
    s = (field(app, 32) + field(sdate, 16) + field(stime, 16) + field(edate, 16) + field(etime, 16) +
         field(htype, 16) + field(task, 81) + bytes([last]) + stamp(*start) + stamp(*end) + b"\0\0" + struct.pack("<i", version))
    assert len(s) == 220, len(s)
    return s


# The state file: cut (0: all), today, now, control (flag, version), the
# file, then typed fields.
front = struct.pack("<HHBBBBB", 0, 2026, 12, 25, 6, 30, 3)
write("shistory_state", "application", front + state(app=b"PAYROLL", sdate=b"20261201", stime=b"00:00"))
write("shistory_state", "task-file-average", front + state(task=b"C:\\ORVA\\TASKS.TXT", htype=b"07", version=10))
write("shistory_state", "last-run-odd-version", front + state(last=2, version=12))
write("shistory_state", "unterminated", front + b"A" * 32 + b"9" * 188)
write("shistory_state", "short-file", struct.pack("<HHBBBBB", 100, 2026, 1, 1, 0, 0, 2) + state())
write("shistory_state", "typed", front + state(version=11) + run(b"") + run(b"2026-12-01") + run(b"08:15") +
      run(b"2026-12-24") + run(b"17:45") + run(b"c:\\jobs\\night.lst") + run(b"1x") + b"\0")


# The filter files: cut, the file, then typed items (a run, a clean byte).
def record(name, kind=b"01"):
    return kind + name.ljust(16)


write("filter_file", "two-names", b"\0\0" + record(b"PAYROLL") + record(b"NIGHTLY"))
write("filter_file", "eleven-and-partial", b"\0\0" + b"".join(record(b"N%d" % i) for i in range(11)) + b"01AB")
write("filter_file", "odd-records", b"\0\0" + record(b"AB CD") + record(b"", b"02") + record(b"\xe9T\xe9"))
write("filter_file", "typed", b"\0\0" + record(b"OLD") + run(b"payroll") + b"\1" + run(b" lead") + b"\1" +
      run(b"ABCDEFGHIJKLMNOPQRS") + b"\0" + run(b"x\x85y") + b"\1")

# The host record: 216 bytes, then a filter file.
host = bytearray(216)
host[4:5] = b"1"
host[5:15] = b"MM/DD/YY\0\0"
host[25:27] = b"11"
host[27:30] = bytes([26, 12, 25])
host[34:37] = bytes([ord("0"), 13, 5])
host[80:88] = b"AFDDE\0\0\0"
write("host_info", "version-11", bytes(host) + record(b"PAYROLL") + record(b"ALL"))
host2 = bytearray(216)
host2[5:15] = b"DD.MM.YYYY"
host2[25:27] = b"1\0"
host2[27:30] = bytes([99, 2, 29])
host2[34:37] = bytes([ord("1"), 0, 0])
write("host_info", "midnight-1999", bytes(host2) + b"01" + b"X" * 16 + b"01")
host3 = bytearray(216)
host3[34:37] = bytes([ord("7"), 12, 59])
write("host_info", "noon-unknown", bytes(host3))

# The command builder: form (id), the typed parameter, a template.
write("command_builder", "view-network", bytes([4]) + run(b"  PAYROLL ") + run(b"/VIEW NET %s"))
write("command_builder", "status", bytes([9]) + run(b"ignored") + run(b"/STATUS"))
write("command_builder", "percent", bytes([10]) + run(b"50") + run(b"/SET %s%% DONE %s"))
write("command_builder", "long", bytes([0x80]) + struct.pack("<i", 2219) + run(b"Y" * 78) + run(b"/ERROR " * 5 + b"%s"))


# The monitor settings record: 232 bytes, then keys.
def monitor(mode, interval, titles, center):
    r = struct.pack("<iiii", mode, interval, titles, center) + bytes(4)
    r += struct.pack("<4I", 0xFFFFFF, 0xC0C0C0, 0x00FF00, 0x0000FF) + struct.pack("<6I", *range(6))
    r = r.ljust(232, b"\0")
    return r


write("monitor_setup", "single-list", monitor(400, 15, 1, 0) + bytes([0, 0, 0, ord("7"), 1, 2]))
write("monitor_setup", "separate-big-interval", monitor(401, 99, 0, 1) + bytes([4, 0, ord("9"), 0, ord("x"), 3]))
write("monitor_setup", "negative", monitor(-1, -7, 5, 5) + bytes([0, ord("-"), 0, ord("3")]))


# The history chart record: 112 bytes, then clicks and keys.
def chart(flag, code, content, divisions, sort, order, show, a, b):
    r = struct.pack("<8I", flag, code, content, divisions & 0xFFFFFFFF, sort, order, show, 0) + bytes([a, b])
    r = r.ljust(52, b"\0") + bytes(range(60))
    assert len(r) == 112
    return r


write("history_chart", "run-time", chart(0, 1, 0x02, 3, 101, 110, 1, 0x41, 0x20) + bytes([2, 4, 6, 1, ord("5"), 1]))
write("history_chart", "unshown", chart(7, 86, 0x08, -5, 999, 5, 0, 0xFF, 0xFF) + bytes([3, 1, ord("9")]))
write("history_chart", "time-scale", chart(0, 80, 0xA5, 250, 100, 109, 0, 0, 0) + bytes(range(0, 64, 2)))

# The screen rule: place (left, top, width, height), screen (width, height).
write("keep_on_screen", "inside", struct.pack("<6i", 10, 10, 300, 200, 1024, 768))
write("keep_on_screen", "off-right", struct.pack("<6i", 1024, 10, 300, 200, 1024, 768))
write("keep_on_screen", "extremes", struct.pack("<6i", -2**31, 2**31 - 1, 2**31 - 1, -2**31, 3, -3))

# kwilfile: how (format, kind, name), the file.
write("kwilfile_views", "shistory", bytes([4]) + state(app=b"PAY\x01ROLL"))
write("kwilfile_views", "filter", bytes([6]) + record(b"PAYROLL") + record(b"A\x7fB"))
write("kwilfile_views", "monitor", bytes([5]) + (b"ML*" + b" " * 11 + b"YNN1T").ljust(81))
write("kwilfile_views", "el-kind-j", bytes([1 + 7]) + struct.pack("<I", 124) + bytes(120) + b"ENTRY".ljust(40))
write("kwilfile_views", "sort-inferred", bytes([2 + 49]) + b"A".ljust(36) + b"B".ljust(36))
write("kwilfile_views", "sr", bytes([3]) + struct.pack("<3I", 12, 12, 12) + b"\x01\0" + b"ITEM".ljust(32) + b"\n")

# The presentation helpers: which rule, then its input.
def host_record(name, kind=b" "):
    r = bytearray(80)
    r[5:5 + len(name)] = name
    r[62:63] = kind
    return bytes(r)


write("present_blocks", "title-system-named", bytes([0, 0]) + host_record(b"PAYROLL   \x85  "))
write("present_blocks", "title-last-run", bytes([0, 1]) + host_record(b"X", b"2"))
write("present_blocks", "title-record-long", bytes([0, 3]) + host_record(b"A" * 26))
write("present_blocks", "title-other-class", bytes([0, 0xC8]) + host_record(b"NOPE"))
write("present_blocks", "edit-event-name", bytes([1, 0, 1]) + run(b"EVENT-NAME-LONGER-THAN-25-CHARS"))
write("present_blocks", "edit-task-list", bytes([1, 1, 0, 3]) + (bytes([40]) + bytes(27) + b"R" * 80) * 3 + b"\1" +
      b"X" * 80)
write("present_blocks", "raw-line", bytes([2]) + b"ABCD" + b"LINE" * 19 + struct.pack("<5H", 8, 16, 1024, 768, 20))
