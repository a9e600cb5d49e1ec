#!/usr/bin/env python3
"""Plays a runner script and checks the scene dumps it writes.

    check_dumps.py CHORES_SIM SCRIPT [OPTION...]

Runs CHORES_SIM [OPTION...] SCRIPT in an empty folder of its own (the dumps
land there), then reads the script's check lines. Each is a comment, so the
runner passes over it, and applies to the latest `dump FILE` above it:

    dump fruit.json
    # check: state.timeLeft == 98
    # check: find(text=Time:).font == "Cheeseburger"

PATH walks the dump: object keys joined by dots, [N] for an array element
(0-based). It starts at the dump's top object (frame, scene, paused, root),
or at one of:
    state        the "state" of the running screen's node (its class is the
                 dump's "scene")
    find(K=V)    the first node in drawing order whose K, as text, is V
OP is one of == != < <= > >=; VALUE is JSON (5, 0.4, true, "text", [0,1])
or a bare word, read as a string. The first check that does not hold ends
the run with status 3 and "line N: expected PATH OP VALUE, got ACTUAL".
A runner that fails passes its status on.
"""
import json
import operator
import os
import re
import subprocess
import sys
import tempfile

EXIT_BAD_INPUT = 2
EXIT_FAILED_CHECK = 3

DUMP = re.compile(r"^dump\s+(\S+)")
CHECK = re.compile(r"^#\s*check:\s*(\S+)\s+(==|!=|<=|>=|<|>)\s+(.+?)\s*$")
SEGMENT = re.compile(r"find\(([^=()]+)=([^()]*)\)|([A-Za-z_][A-Za-z0-9_]*)|\[(\d+)\]")
OPS = {"==": operator.eq, "!=": operator.ne, "<": operator.lt, "<=": operator.le, ">": operator.gt,
       ">=": operator.ge}


class CheckError(Exception):
    pass


def read_checks(script):
    """(line, dump file, path, op, value text) for every check line."""
    checks = []
    dump = None
    with open(script, encoding="utf-8") as f:
        for number, line in enumerate(f, 1):
            text = line.strip()
            m = DUMP.match(text)
            if m:
                dump = m.group(1)
                continue
            m = CHECK.match(text)
            if not m:
                continue
            if dump is None:
                raise CheckError(f"line {number}: a check before any dump")
            checks.append((number, dump, m.group(1), m.group(2), m.group(3)))
    return checks


def as_value(text):
    try:
        return json.loads(text)
    except ValueError:
        return text


def shown(value):
    return json.dumps(value, separators=(",", ":"), ensure_ascii=False)


def nodes(node):
    """The node and its subtree in drawing order."""
    yield node
    for child in node.get("children", []):
        yield from nodes(child)


def as_text(value):
    return value if isinstance(value, str) else shown(value)


def start(dump, first):
    root = dump.get("root") or {}
    if first.group(1) is not None:
        key, want = first.group(1), first.group(2)
        for n in nodes(root):
            if key in n and as_text(n[key]) == want:
                return n
        raise CheckError(f"no node with {key} {want}")
    if first.group(3) == "state":
        for n in nodes(root):
            if n.get("class") == dump.get("scene") and "state" in n:
                return n["state"]
        raise CheckError(f"the screen {dump.get('scene')} has no state")
    return None


def resolve(dump, path):
    segments = []
    at = 0
    while at < len(path):
        if path[at] == ".":
            at += 1
        m = SEGMENT.match(path, at)
        if not m:
            raise CheckError(f"cannot read the path {path} at {path[at:]}")
        segments.append(m)
        at = m.end()
    value = start(dump, segments[0])
    rest = segments[1:] if value is not None else segments
    if value is None:
        value = dump
    for s in rest:
        if s.group(1) is not None:
            raise CheckError(f"find() only starts a path: {path}")
        if s.group(3) is not None:
            if not isinstance(value, dict) or s.group(3) not in value:
                raise CheckError(f"no {s.group(3)} in {path}")
            value = value[s.group(3)]
        else:
            i = int(s.group(4))
            if not isinstance(value, list) or i >= len(value):
                raise CheckError(f"no element {i} in {path}")
            value = value[i]
    return value


def holds(got, op, want):
    if op in ("==", "!="):
        return OPS[op](got, want)
    numbers = (int, float)
    if isinstance(got, bool) or isinstance(want, bool):
        return False
    if not isinstance(got, numbers) or not isinstance(want, numbers):
        return False
    return OPS[op](got, want)


def main(argv):
    if len(argv) < 3:
        print("usage: " + __doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return EXIT_BAD_INPUT
    # The runner runs in a folder of its own: a path to it must not depend on ours.
    sim = os.path.abspath(argv[1]) if os.sep in argv[1] else argv[1]
    script, options = os.path.abspath(argv[2]), argv[3:]
    try:
        checks = read_checks(script)
    except (OSError, CheckError) as e:
        print(f"{script}: {e}", file=sys.stderr)
        return EXIT_BAD_INPUT
    if not checks:
        print(f"{script}: no check lines", file=sys.stderr)
        return EXIT_BAD_INPUT
    with tempfile.TemporaryDirectory(prefix="check-dumps-") as work:
        try:
            run = subprocess.run([sim, *options, script], cwd=work)
        except OSError as e:
            print(f"{sim}: {e}", file=sys.stderr)
            return EXIT_BAD_INPUT
        if run.returncode != 0:
            print(f"{script}: the runner ended with status {run.returncode}", file=sys.stderr)
            return run.returncode
        dumps = {}
        for number, file, path, op, text in checks:
            try:
                if file not in dumps:
                    with open(os.path.join(work, file), encoding="utf-8") as f:
                        dumps[file] = json.load(f)
                got = resolve(dumps[file], path)
            except (OSError, ValueError, CheckError) as e:
                print(f"line {number}: expected {path} {op} {text}, got nothing: {e}", file=sys.stderr)
                return EXIT_FAILED_CHECK
            if not holds(got, op, as_value(text)):
                print(f"line {number}: expected {path} {op} {text}, got {shown(got)}", file=sys.stderr)
                return EXIT_FAILED_CHECK
    print(f"{os.path.basename(script)}: {len(checks)} checks hold")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
