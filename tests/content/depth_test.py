#!/usr/bin/env python3
"""The dungeons played band by band (tools/reachability.py --depth, --kits): the shipped tables
reach the stones and the seal, the kits file has every band once in an order play can take, and
a stone or heart that only luck would bring is reported as a wall."""

import os
import shutil
import subprocess
import sys
import tempfile
import unittest

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
TOOL = os.path.join(ROOT, "tools", "reachability.py")
TABLES = os.path.join(ROOT, "assets", "tables")


def run(tables, *args):
    return subprocess.run([sys.executable, TOOL, "--tables", tables, "--depth", "--quiet", *args],
                          capture_output=True, text=True, check=False)


def edit(path, old, new):
    with open(path, encoding="utf-8") as f:
        text = f.read()
    assert old in text, (path, old)
    with open(path, "w", encoding="utf-8") as f:
        f.write(text.replace(old, new))


class DepthTest(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp()
        self.tables = os.path.join(self.dir, "tables")
        shutil.copytree(TABLES, self.tables)

    def tearDown(self):
        shutil.rmtree(self.dir)

    def test_shipped_tables_reach_the_altar_and_list_every_band_in_a_playable_order(self):
        kits = os.path.join(self.dir, "kits.tsv")
        r = run(self.tables, "--kits", kits)
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        with open(kits, encoding="utf-8") as f:
            rows = [line.rstrip("\n").split("\t") for line in f if not line.startswith("#")]
        order = [(int(t), int(b)) for t, b, *_ in rows]
        self.assertEqual(len(order), len(set(order)))
        with open(os.path.join(self.tables, "Dungeon.tsv"), encoding="utf-8") as f:
            header = f.readline().rstrip("\n").split("\t")
            t_col, b_col = header.index("dungeontype"), header.index("level")
            bands = {(int(c[t_col]), int(c[b_col])) for c in
                     (line.rstrip("\n").split("\t") for line in f if line.strip())}
        self.assertEqual(set(order), bands)
        where = {band: i for i, band in enumerate(order)}
        for t, b in bands:
            if b > 1:
                self.assertLess(where[(t, b - 1)], where[(t, b)], (t, b))
            if b == 0 and t != 5:
                self.assertLess(where[(t, 0)], where[(5, 1)], "the Dark opens after every keeper")
        # the kit only grows
        for before, after in zip(rows, rows[1:]):
            self.assertTrue(set(before[2].split(",")) <= set(after[2].split(",")))

    def test_a_stone_only_in_treasure_is_a_wall(self):
        # The Soul keeper no longer drops its stone; the last band's treasure still may.
        edit(os.path.join(self.tables, "Mst.tsv"), "stoneSoul:1,", "")
        plain = subprocess.run([sys.executable, TOOL, "--tables", self.tables, "--quiet"],
                               capture_output=True, text=True, check=False)
        self.assertEqual(plain.returncode, 0, plain.stdout)
        r = run(self.tables)
        self.assertEqual(r.returncode, 1)
        self.assertIn("WALL quest stone", r.stdout)
        self.assertIn("stoneSoul", r.stdout)

    def test_no_heart_in_the_dark_is_a_wall(self):
        # Every heart the Dark gives becomes a feather.
        for table in ("Mst.tsv", "Dungeon.tsv"):
            edit(os.path.join(self.tables, table), "sauronHeart2", "feather")
        r = run(self.tables)
        self.assertEqual(r.returncode, 1, r.stdout)
        self.assertIn("WALL quest sealHeart5", r.stdout)
        self.assertIn("sauronHeart2", r.stdout)


if __name__ == "__main__":
    unittest.main()
