#!/usr/bin/env python3
"""Consistency check for the four language files in assets/lang/.

Reads each file the way the game's localization loader does (split at line
feeds; a line with "=" is an entry, key before the first "=", key and value
trimmed; other lines are ignored) and checks that:
  * no key occurs twice in a file,
  * all four files have the same key set, in the same order, and every
    value is non-empty,
  * every key has the same placeholder set ({0}, {1} ...) in all files and
    no value holds a stray brace (a literal brace must be doubled),
  * every key listed under "## Keys" in lang-keys.md is present.

Exit status 0 when everything holds, 1 otherwise (each problem is printed).
"""
import argparse
import re
import sys
from pathlib import Path

LANGS = ("Chinese", "ChineseT", "English", "Spanish")
TOKEN = re.compile(r"\{\{|\}\}|\{(\d+)\}|[{}]")


def read_lang(path, problems):
    entries = {}
    text = path.read_text(encoding="utf-8")
    for lineno, line in enumerate(text.split("\n"), 1):
        if "=" not in line:
            continue
        key, value = line.split("=", 1)
        key, value = key.strip(), value.strip()
        where = f"{path.name}:{lineno}"
        if not key or key.startswith("#"):
            problems.append(f"{where}: entry without a usable key (comment lines must not hold '=')")
            continue
        if key in entries:
            problems.append(f"{where}: key '{key}' occurs more than once")
            continue
        entries[key] = value
    return entries


def placeholders(value):
    """Placeholder numbers of a value, or None when it holds a stray brace."""
    found = set()
    for m in TOKEN.finditer(value):
        tok = m.group(0)
        if tok in ("{{", "}}"):
            continue
        if m.group(1) is None:
            return None
        found.add(int(m.group(1)))
    return found


def required_keys(path):
    keys, in_keys = [], False
    for line in path.read_text(encoding="utf-8").splitlines():
        if line.startswith("## "):
            in_keys = line.strip().startswith("## Keys")
            continue
        if in_keys and line.strip():
            keys.append(line.strip())
    return keys


def main():
    repo = Path(__file__).resolve().parents[2]
    default_keys = repo.parent / "shared" / "lang-keys.md"
    if not default_keys.exists():
        default_keys = Path("/work/shared/lang-keys.md")
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--lang-dir", type=Path, default=repo / "assets" / "lang")
    ap.add_argument("--keys", type=Path, default=default_keys, help="lang-keys.md")
    args = ap.parse_args()

    problems = []
    tables = {}
    for lang in LANGS:
        path = args.lang_dir / f"{lang}.txt"
        if not path.exists():
            problems.append(f"{path}: missing")
            continue
        tables[lang] = read_lang(path, problems)

    all_keys = set().union(*tables.values()) if tables else set()
    for lang, table in tables.items():
        for key in sorted(all_keys - table.keys()):
            problems.append(f"{lang}: key '{key}' is missing")
        for key, value in table.items():
            if not value:
                problems.append(f"{lang}: key '{key}' has an empty value")
            elif placeholders(value) is None:
                problems.append(f"{lang}: key '{key}' has a stray brace: {value}")

    names = list(tables)
    for lang in names[1:]:
        ref = [k for k in tables[names[0]] if k in tables[lang]]
        mine = [k for k in tables[lang] if k in tables[names[0]]]
        if ref != mine:
            problems.append(f"{lang}: keys are not in the same order as in {names[0]}")

    for key in sorted(all_keys):
        sets = {}
        for lang, table in tables.items():
            if key in table and placeholders(table[key]) is not None:
                sets[lang] = placeholders(table[key])
        if len({frozenset(s) for s in sets.values()}) > 1:
            detail = ", ".join(f"{l}={sorted(s)}" for l, s in sets.items())
            problems.append(f"key '{key}': placeholders differ ({detail})")

    if args.keys.exists():
        listed = required_keys(args.keys)
        if not listed:
            problems.append(f"{args.keys}: no keys found under '## Keys'")
        for key in listed:
            if key not in all_keys:
                problems.append(f"key '{key}' from {args.keys.name} is in no language file")
    else:
        problems.append(f"{args.keys}: not found (pass --keys)")

    for p in problems:
        print(p)
    if problems:
        print(f"{len(problems)} problem(s)")
        return 1
    print(f"ok: {len(all_keys)} keys in {len(tables)} files")
    return 0


if __name__ == "__main__":
    sys.exit(main())
