#!/usr/bin/env python3
"""Writes the seed corpora of the fuzz targets that come from shipped files and from a few
hand-made texts: fuzz/corpus/<target>/. The texts the game itself writes (every save section and
the archive text of played games) come from `seasons_soak --write-corpus fuzz/corpus`.

Run from the repository root: python3 fuzz/seed_corpus.py
"""
import hashlib
import json
import pathlib
import struct

ROOT = pathlib.Path(__file__).resolve().parent.parent
CORPUS = ROOT / "fuzz" / "corpus"
TABLES = ["AlchemyTable", "MagicTable", "MakeTable", "Building", "BuildingUpdate", "Item",
          "Mission", "Place", "PlaceResource", "Mst", "ScienceTable", "Skill", "Trade", "Alco",
          "Crop", "Trap", "Cook", "Prefix", "Dungeon", "Tips"]


def put(target, data, name=None):
    if isinstance(data, str):
        data = data.encode()
    folder = CORPUS / target
    folder.mkdir(parents=True, exist_ok=True)
    name = name or hashlib.sha1(data).hexdigest()[:16]
    (folder / name).write_bytes(data)


def tables():
    for i, name in enumerate(TABLES):
        text = (ROOT / "assets" / "tables" / f"{name}.tsv").read_bytes()
        put("fuzz_table_loader", bytes([i]) + text, f"{name}")
        # Alone: the table without the others, so its references do not resolve.
        put("fuzz_table_loader", bytes([0x80 | i]) + text[:4000], f"{name}-alone")


def value_lists():
    seen = set()
    for name in TABLES:
        for line in (ROOT / "assets" / "tables" / f"{name}.tsv").read_text().splitlines()[1:]:
            for cell in line.split("\t"):
                if ":" in cell and cell not in seen and len(seen) < 150:
                    seen.add(cell)
    for cell in sorted(seen):
        put("fuzz_value_lists", cell)
    for text in [" wood : 3 ,iron:2,", "0", "", "a:5", "a:7,b:-2,,c", "x:1.5,y:0.5",
                 "full:20,ps:10,temp:5,hp:-3", "seed:0.25,seed:1e-3", "k::1,:2,3:"]:
        put("fuzz_value_lists", text)


def language_files():
    for name in ["English", "Chinese", "ChineseT", "Spanish"]:
        put("fuzz_language_file", (ROOT / "assets" / "lang" / f"{name}.txt").read_bytes(), name)
    for text in ["key = value\\nnext\r\n", "a=b=c\nno equals\n# comment\n\n=novalue\n",
                 "dup = 1\ndup = 2\n", "fmt = {0} and {1} {{literal}}\nbad = {x\n",
                 "bytes = \xff\xfe\n"]:
        put("fuzz_language_file", text.encode("utf-8", "surrogateescape"))


def section_readers():
    # First byte: the section, in the order of fuzz/harness/targets.h Sections(); 30: a place.
    names = ["itemhandbook", "msthandbook", "generation", "camp", "time", "playerstate",
             "building", "bag", "bigbox", "trap", "crop", "alco", "science", "event",
             "placeopen", "durable", "skill", "trade", "equip", "cooldown", "toilet", "cooker",
             "weapon", "dungeonDeepset", "te_bool", "robber", "tramp", "marshgastank",
             "sevendaygift", "well"]
    hand = {
        "bag": ["axe:1,water:2,bread:2,", "0", "nosuch:3,axe:0,water:-1,", " axe : 2 ,"],
        "time": ["3,17.5,1", "1,6,2", "1,x,0", "2147483647,23.99,-1"],
        "playerstate": ["temp:0,full:100,moist:100,hp:100,ps:100,san:100,", "hp:12.25,hp:3"],
        "event": ["a, b,,c,", " , ,"],
        "te_bool": ["1,0,1,", "1,0"],
        "robber": ["50,0", "3,rat,axe:1,axe:2,:5,bad", "x,y"],
        "cooker": ["axe:1,water:2,bread:1,-r1,r2,", "axe:1", "-", "0:0,0:0,0:0,-"],
        "equip": ["head:hat:1,body:coat:1:2,feet:boot,", ":::,"],
        "weapon": ["axe,noWeapon", ",", "only"],
        "dungeonDeepset": ["1,1,1,1,1,1,", "3,,x,"],
        "marshgastank": ["fertilizer:2,bread:3,fertilizer:4,"],
        "sevendaygift": ["1_2026_12_23,2_x_1_1,3_1_1,"],
        "cooldown": ["shit:0,shower:0.25,"],
        "well": ["10", "-3", "x"],
    }
    for i, name in enumerate(names):
        for j, text in enumerate(hand.get(name, [""])):
            put("fuzz_section_readers", bytes([i]) + text.encode(), f"{name}-{j}")
    for j, text in enumerate(["camp|wood:3.5,stone:2,-rat:1.25,-axe:1,-old", "camp|---new",
                              "camp|a-b", "nowhere|", "camp|"]):
        put("fuzz_section_readers", bytes([len(names)]) + text.encode(), f"place-{j}")


def archive_text():
    for j, text in enumerate(["", "bag#0&", "bag#axe:1,&time#3,17.5,1&genration#2&",
                              "placeOpen#camp,&placeData#camp|wood:3,--axe:1,-old@&",
                              "broken&#&a#b#c&trade#x:1,&"]):
        put("fuzz_archive_text", text, f"hand-{j}")


def save_blob():
    def u32(n):
        return struct.pack("<I", n)

    def entry_text(key, value):
        return b"\x01" + u32(len(key)) + key + u32(len(value)) + value

    good = b"\x01" + u32(2) + entry_text(b"save:0bag", b"axe:1,") + b"\x02" + u32(3) + b"key\x01"
    put("fuzz_save_blob", b"\x00", "unchanged")
    put("fuzz_save_blob", b"\x01" + good, "sealed-map")
    put("fuzz_save_blob", b"\x01" + good[:-3], "sealed-short-map")
    put("fuzz_save_blob", b"\x01" + b"\x01" + u32(0xFFFFFFFF), "sealed-huge-count")
    put("fuzz_save_blob", b"\x00\x01\x02" + b"\x10" + b"s" * 16, "other-format-and-salt")
    put("fuzz_save_blob", b"\x00\x00\x00\x0c" + b"n" * 12 + b"\x10" + b"t" * 16 + b"\xff" + b"x" * 40,
        "new-nonce-tag-bytes")


def web_input():
    bodies = [
        {"type": "tap", "path": "UIRoot/Fuzz/Btn"},
        {"type": "tap", "path": "UIRoot/Fuzz/OffBtn"},
        {"type": "tap", "path": "UIRoot/Fuzz/Hidden"},
        {"type": "tap", "path": "UIRoot/Fuzz/Toggle"},
        {"type": "toggle", "path": "UIRoot/Fuzz/Toggle", "value": True},
        {"type": "slider", "path": "UIRoot/Fuzz/Slider", "value": 3.7},
        {"type": "slider", "path": "UIRoot/Fuzz/FreeSlider", "value": 1e300},
        {"type": "dropdown", "path": "UIRoot/Fuzz/Dropdown", "value": 2},
        {"type": "dropdown", "path": "UIRoot/Fuzz/Dropdown", "value": 5},
        {"type": "text", "path": "UIRoot/Fuzz/Field", "value": "gift code \u00e9\u4e2d"},
        {"type": "endEdit", "path": "UIRoot/Fuzz/Field"},
        {"type": "pointerDown", "path": "UIRoot/Fuzz/Btn"},
        {"type": "pointerUp", "path": "UIRoot/Fuzz/Btn"},
        {"type": "viewport", "width": 390, "height": 844},
        {"type": "tap", "path": "UIRoot"},
        {"type": "tap", "path": "UIRoot/../x"},
    ]
    for b in bodies:
        put("fuzz_web_input", json.dumps(b))
    for raw in ["", "[]", "{\"type\":1}", "{\"type\":\"tap\"}", "{\"type\":\"slider\",\"path\":\"UIRoot/Fuzz/Slider\",\"value\":\"NaN\"}",
                "{\"type\":\"dropdown\",\"path\":\"UIRoot/Fuzz/Dropdown\",\"value\":18446744073709551615}"]:
        put("fuzz_web_input", raw)


def request_guard():
    token = "a" * 64
    host = "Host: 127.0.0.1:8123\r\n"
    auth = host + "X-Seasons-Token: " + token + "\r\n"
    post = "POST /api/input HTTP/1.1\r\n" + auth + "Content-Type: application/json\r\n"
    requests = {
        "get-info": "GET /api/info HTTP/1.1\r\n" + auth + "\r\n",
        "page-with-token": "GET /?token=" + token + " HTTP/1.1\r\n" + host + "\r\n",
        "cookie": "GET /app.js HTTP/1.1\r\n" + host + "Cookie: a=1; seasons_token_8123=" + token + "\r\n\r\n",
        "bearer": "GET /api/scene HTTP/1.1\r\n" + host + "Authorization: Bearer " + token + "\r\n\r\n",
        "post": post + "Content-Length: 2\r\n\r\n{}",
        "pipelined": ("GET /api/effects HTTP/1.1\r\n" + auth + "\r\n") * 2 + post + "Content-Length: 2\r\n\r\n{}",
        "no-token": "GET /api/info HTTP/1.1\r\n" + host + "\r\n",
        "wrong-token": "GET /api/info?token=" + "b" * 64 + " HTTP/1.1\r\n" + host + "\r\n",
        "rebinding-host": "GET /api/info HTTP/1.1\r\nHost: evil.example:8123\r\nX-Seasons-Token: " + token + "\r\n\r\n",
        "origin": "POST /api/input HTTP/1.1\r\n" + auth + "Origin: http://evil.example\r\nContent-Type: application/json\r\nContent-Length: 2\r\n\r\n{}",
        "cross-site": "GET /api/info HTTP/1.1\r\n" + auth + "Sec-Fetch-Site: cross-site\r\n\r\n",
        "no-length": post + "\r\n",
        "chunked": post + "Transfer-Encoding: chunked\r\n\r\n2\r\n{}\r\n0\r\n\r\n",
        "two-lengths": post + "Content-Length: 2\r\nContent-Length: 20\r\n\r\n{}",
        "huge-length": post + "Content-Length: 99999999999999999999999\r\n\r\n",
        "text-plain": "POST /api/input HTTP/1.1\r\n" + auth + "Content-Type: text/plain\r\nContent-Length: 2\r\n\r\n{}",
        "many-headers": "GET / HTTP/1.1\r\n" + auth + "".join("X-%d: 1\r\n" % i for i in range(20)) + "\r\n",
        "long-target": "GET /" + "a" * 600 + " HTTP/1.1\r\n" + auth + "\r\n",
        "bad-line": "GET  / HTTP/1.1\r\n" + auth + "\r\n",
        "http10": "GET / HTTP/1.0\r\n\r\n",
        "delete": "DELETE /api/info HTTP/1.1\r\n" + auth + "\r\n",
        "no-colon": "GET / HTTP/1.1\r\n" + auth + "nonsense\r\n\r\n",
        "incomplete": "GET /api/info HTTP/1.1\r\nHo",
        "leading-crlf": "\r\n\r\nGET /api/info HTTP/1.1\r\n" + auth + "\r\n",
    }
    for name, text in requests.items():
        put("fuzz_request_guard", text, name)


if __name__ == "__main__":
    tables()
    value_lists()
    language_files()
    section_readers()
    archive_text()
    save_blob()
    web_input()
    request_guard()
