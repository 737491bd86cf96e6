"""The column declarations of the twenty game tables, as the game itself declares them.

The game declares each table once (src/data/table_schema.cpp). `seasons_validate --schema`
prints that declaration as JSON; this module runs it and offers it to the generator and the
checker, so nothing here declares a column again. The validator is found at $SEASONS_VALIDATE,
else at build/seasons_validate of this checkout (`make build` makes it).

TABLES maps each table, in load order, to its columns as (name, kind) in declaration order.
Kinds:
  text     free text (names, descriptions, dialogue; may hold the two characters backslash-n)
  id       an id, "0" for none
  ids      comma-separated ids, "0" for none
  counts   count list "key:int,key:int", "0" for none
  weights  weight list "key:number,...", "0" for none
  rewards  dungeon reward list "item:amount:chance,...", "0" for none
  int, float, bool
COLUMNS holds the whole export entry of every column (required, default, refs, shown, min, max)
and STATES the player-state keys that lists may name instead of items.
"""

import json
import os
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
REPO = os.path.normpath(os.path.join(HERE, "..", ".."))
FORMAT = 1


def validator_path():
    path = os.environ.get("SEASONS_VALIDATE") or os.path.join(REPO, "build", "seasons_validate")
    return os.path.abspath(path)


def load_export(path=None):
    """The parsed output of `seasons_validate --schema`; exits with a clear message without it."""
    path = path or validator_path()
    if not os.access(path, os.X_OK):
        sys.exit(f"schema: no validator at {path}; run `make build` (or set SEASONS_VALIDATE "
                 "to a seasons_validate binary)")
    try:
        out = subprocess.run([path, "--schema"], check=True, capture_output=True, text=True,
                             timeout=60).stdout
        export = json.loads(out)
    except (subprocess.SubprocessError, OSError, ValueError) as e:
        sys.exit(f"schema: {path} --schema gave no usable declaration: {e}")
    if export.get("format") != FORMAT:
        sys.exit(f"schema: {path} speaks schema format {export.get('format')!r}, "
                 f"this tool reads {FORMAT}")
    return export


EXPORT = load_export()
STATES = set(EXPORT["states"])
COLUMNS = {t["name"]: t["columns"] for t in EXPORT["tables"]}
TABLES = {name: [(c["name"], c["kind"]) for c in cols] for name, cols in COLUMNS.items()}
ITEM = TABLES["Item"]
