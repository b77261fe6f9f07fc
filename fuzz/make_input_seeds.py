#!/usr/bin/env python3
"""Writes the seeds of the input fuzz targets into fuzz/corpus/<target>/:
the query's command line, the MAS import, the terminal's keys, the
window's events, codes.db and the printer codes.

    make_input_seeds.py BUILD_DIR

BUILD_DIR holds corvane and corvane-db (any build). The seeds come from
the sample sources (data/), the MAS catalogue (third_party/mas), the
generated 32,766-core database (corvane-db generate) and the key sequences
of the terminfo entries xterm-256color, tmux-256color and linux; each is
cut short, so that the corpus stays small.
"""
import curses
import json
import os
import shutil
import struct
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.join(HERE, "..")
MAS = os.path.join(ROOT, "third_party", "mas")


def write(target, name, data):
    folder = os.path.join(HERE, "corpus", target)
    os.makedirs(folder, exist_ok=True)
    with open(os.path.join(folder, name), "wb") as f:
        f.write(data)


def query_seeds():
    lines = {
        "pn": ["cores", "--pn", "E"],
        "sort": ["cores", "--vendor", "TDK,Ferroxcube", "--sort", "vendor,ae", "--format", "jsonl"],
        "ranges": ["cores", "--lm", "1:", "--ae", ":0.5", "--al", "2e-6:", "--dim-a=10:20", "--count"],
        "match": ["cores", "--match", "1", "--tolerance", "20", "--same-type"],
        "figure": ["cores", "--figure", "3", "--gapped", "--form", "EE,ETD"],
        "materials": ["materials", "--name", "3C", "--mu-i", "1000:", "--sort", "mu-i"],
        "from-cores": ["materials", "--pn", "P", "--from-cores", "--bsat", "3000:", "--freq", ":1e6"],
        "material": ["cores", "--material", "3F3,N27", "--type", "MnZn Ferrite", "--notes=--"],
        "help": ["materials", "--curie", "100:300", "--help"],
        "data": ["cores", "--data", "elsewhere", "--weight", "0:999.9", "--sort", "ve,-,notes"],
    }
    for name, args in lines.items():
        write("fuzz_query_args", name, "\n".join(args).encode())


def mas_lines(name):
    with open(os.path.join(MAS, name), "rb") as f:
        return [line for line in f.read().split(b"\n") if line.strip()]


def mas_seeds():
    """A few stocked cores of one family each, with their material and
    shapes only, joined by 0x1E as fuzz_mas_import.cpp reads them."""
    materials = {json.loads(l)["name"]: l for l in mas_lines("core_materials.ndjson")}
    shapes = {json.loads(l)["name"]: l for l in mas_lines("core_shapes.ndjson")}
    families = {}
    for line in mas_lines("cores_stock.ndjson"):
        core = json.loads(line)
        fd = core.get("functionalDescription", {})
        shape, material = fd.get("shape"), fd.get("material")
        if not isinstance(shape, str) or not isinstance(material, str):
            continue
        if shape not in shapes or material not in materials:
            continue
        family = json.loads(shapes[shape]).get("family", "?")
        families.setdefault(family, []).append((line, shape, material))
    for family in sorted(families):
        picked = families[family][:3]
        material = picked[0][2]
        picked = [p for p in picked if p[2] == material]
        used_shapes = sorted({p[1] for p in picked})
        seed = (materials[material] + b"\n\x1e" + b"\n".join(shapes[s] for s in used_shapes) + b"\n\x1e" +
                b"\n".join(p[0] for p in picked) + b"\n")
        if len(seed) <= 25000:
            write("fuzz_mas_import", "family-" + "".join(c for c in family if c.isalnum()), seed)
    write("fuzz_mas_import", "not-json", b"{\"name\": 1}\n[]\n\x1e{\n\x1e\n")


TERMINALS = ["xterm-256color", "tmux-256color", "linux"]
KEY_CAPS = (["kcuu1", "kcud1", "kcub1", "kcuf1", "khome", "kend", "kpp", "knp", "kich1", "kdch1", "kcbt"] +
            ["kf%d" % n for n in range(1, 64)] +
            [b + str(m) for b in ("kUP", "kDN", "kLFT", "kRIT", "kHOM", "kEND", "kPRV", "kNXT", "kIC", "kDC")
             for m in range(2, 9)])


def terminal_sequences(term):
    """Each key sequence of the entry, as curses reads them: the escape
    sequences of the key capabilities, in a child so that setupterm's
    terminal stays its own."""
    code = ("import curses,sys\ncurses.setupterm(sys.argv[1], 1)\n"
            "for c in sys.argv[2:]:\n s = curses.tigetstr(c)\n"
            " if s and s.startswith(b'\\x1b') and len(s) > 1: sys.stdout.buffer.write(s + b'\\n')\n")
    with open(os.devnull, "wb") as null:
        out = subprocess.run([sys.executable, "-c", code, term] + KEY_CAPS, stdout=subprocess.PIPE,
                             stderr=null, stdin=subprocess.DEVNULL, check=True).stdout
    return [s for s in out.split(b"\n") if s]


def key_seeds():
    for index, term in enumerate(TERMINALS):
        sequences = terminal_sequences(term)
        # Raw bytes: every sequence of the terminal, typed text between them.
        raw = b"".join(s + b"a" for s in sequences) + b"\x1bx\x1b\x1b[" + "é".encode()
        write("fuzz_keys", "raw-" + term, bytes([index | 8]) + raw)
        # Built: every key of the table in turn, then plain keys; and cut.
        picks = bytes(2 * k + 1 for k in range(min(len(sequences), 127))) + bytes(range(0, 256, 2))
        write("fuzz_keys", "built-" + term, bytes([index]) + picks)
        write("fuzz_keys", "cut-" + term, bytes([index | 4]) + picks[:40] + b"\x65")


def window_seeds():
    def key(pick, mod):
        return bytes([1, pick]) + struct.pack("<H", mod)

    def text(t):
        return bytes([0, len(t)]) + t

    KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT, KMOD_NUM, KMOD_MODE = 0x1, 0x40, 0x100, 0x1000, 0x4000
    write("fuzz_window_events", "function-keys",
          b"".join(key(k, m) for k in range(4) for m in (0, KMOD_LSHIFT, KMOD_LCTRL, KMOD_LALT)))
    write("fuzz_window_events", "cursor-keys",
          b"".join(key(k, m) for k in range(10, 32) for m in (0, KMOD_NUM, KMOD_LCTRL | KMOD_NUM)))
    write("fuzz_window_events", "typing",
          key(32, 0) + text(b"a") + key(32, KMOD_LALT) + text(b"a") + key(36, KMOD_LSHIFT) + text(b"=") +
          key(37, KMOD_MODE) + text("€é°µ".encode()) + text(b"\xe2\x99\xaa\x01") + key(4, 0) + key(7, 0))
    write("fuzz_window_events", "any-code", bytes([1, 200]) + struct.pack("<I", 0x40000052) + b"\0\0" +
          bytes([1, 255]) + struct.pack("<I", 0x7F) + struct.pack("<H", KMOD_LCTRL))


def build_database(build, args, dest):
    with open(os.devnull, "wb") as null:
        subprocess.run([os.path.join(build, "corvane-db")] + args + [dest], stdout=null, check=True)


def code_file_seeds(build, work):
    build_database(build, ["import-mas", MAS], os.path.join(work, "mas"))
    build_database(build, ["generate", "32766"], os.path.join(work, "generated"))
    for name in ("mas", "generated"):
        path = os.path.join(work, name, "codes.db")
        if os.path.exists(path):
            with open(path, "rb") as f:
                codes = f.read()
            write("fuzz_code_file", name, b"\x00" + codes)
            write("fuzz_code_file", name + "-cut", b"\x01" + codes[:300] + b"\0\0\0\0")


def generated_seeds(work):
    """Records from the far end of the generated 32,766-core database (made
    by code_file_seeds): its last core, the trailer and the last dimension
    record, for fuzz_records."""
    db = os.path.join(work, "generated")
    with open(os.path.join(db, "core.db1"), "rb") as f:
        core1 = f.read()
    with open(os.path.join(db, "core.db2"), "rb") as f:
        core2 = f.read()
    write("fuzz_records", "generated-last-core", core1[-72:-36])
    write("fuzz_records", "generated-trailer", core1[-36:])
    write("fuzz_records", "generated-dimensions", core2[-32:])


def printer_seeds(build, work):
    """Printer jobs as corvane writes them to a file: the browse job of the
    sample, a screen copy of an outline (bit images), on both printers."""
    db = os.path.join(work, "sample")
    build_database(build, ["build", os.path.join(ROOT, "data")], db)
    jobs = {"browse": "Space F3 F7 1 1 Y Esc\n", "outline": "Space F5 Down P\n"}
    for name, keys in jobs.items():
        for flag, printer in ((0, []), (1, ["/IBMPRO"])):
            out = os.path.join(work, "%s-%d.prn" % (name, flag))
            script = os.path.join(work, "keys")
            with open(script, "w") as f:
                f.write(keys)
            with open(os.devnull, "wb") as null:
                subprocess.run([os.path.join(build, "corvane"), "--data", db, "--lpt1=" + out, "--script", script] +
                               printer, stdout=null, stderr=null, stdin=subprocess.DEVNULL)
            if os.path.exists(out):
                with open(out, "rb") as f:
                    job = f.read()
                write("fuzz_printer_codes", "%s-%s" % (name, "ibm" if flag else "epson"),
                      bytes([flag | (2 if name == "outline" else 0)]) + job[:12000])
    write("fuzz_printer_codes", "codes", b"\x00\x0fcondensed\x12pica\tTab\x08\x1b3\x18\r\n\x1bA\x0c\x1b2\x0c"
          b"\x1bK\x04\x00\xff\x81\x81\xff\x1bL\x02\x00\xaa\x55\x1b*\x04\x01\x00\x80\x1b@\x1bx\x01\f")


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = sys.argv[1]
    work = tempfile.mkdtemp(prefix="corvane-seeds-")
    try:
        query_seeds()
        mas_seeds()
        key_seeds()
        window_seeds()
        code_file_seeds(build, work)
        generated_seeds(work)
        printer_seeds(build, work)
    finally:
        shutil.rmtree(work)


if __name__ == "__main__":
    main()
