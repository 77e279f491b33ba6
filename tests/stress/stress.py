#!/usr/bin/env python3
"""Runs generated platforms through vesk and reports suspicious runs.

Usage: stress.py <vesk binary> <work dir> <first seed> <count> [--det] [--itr]
       [--timeout S] [--keep]

Every seed gets a platform (gen_platform.py) that is run once, or twice with
--det (timing penalty 1), in which case the two runs' output files and their
standard output (run-time figures masked) must be identical. A run is
reported when it does not exit with 0, times out, prints a sanitizer report
or an error text, or leaves a task graph without any completed cycle.
"""
import filecmp
import os
import re
import shutil
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
BAD = re.compile(r"^\*\*\*|FATAL|Error|ERROR|Uncovered|pincode|Aborting|Unknow|Warning|WARNING")


def generate(gen_args, d):
    os.makedirs(d, exist_ok=True)
    subprocess.run([sys.executable, os.path.join(HERE, "gen_platform.py"), d] + gen_args,
                   check=True)


def run_once(binary, d, timeout):
    with open(os.path.join(d, "args")) as f:
        args = f.read().split()
    env = dict(os.environ, SC_COPYRIGHT_MESSAGE="DISABLE",
               ASAN_OPTIONS="detect_leaks=1:abort_on_error=0",
               UBSAN_OPTIONS="print_stacktrace=1")
    try:
        p = subprocess.run([binary] + args, cwd=d, stdout=subprocess.PIPE,
                           stderr=subprocess.PIPE, timeout=timeout, env=env)
        return p.returncode, p.stdout.decode("latin-1"), p.stderr.decode("latin-1")
    except subprocess.TimeoutExpired as e:
        return "timeout", (e.stdout or b"").decode("latin-1"), (e.stderr or b"").decode("latin-1")


def mask(out):
    return re.sub(r"(time : )\S+", r"\1T", out)


def outputs(d):
    return sorted(f for f in os.listdir(d) if f not in ("args", "meta", "stdout", "stderr"))


def check(seed, d, rc, out, err):
    faults = []
    if rc != 0:
        faults.append("exit %s" % rc)
    if err.strip():
        faults.append("stderr: " + err.strip().splitlines()[0][:200])
    # an element type slower than the period allows is reported by the task
    # and is no fault of the model
    lines = [l for l in out.splitlines() if BAD.search(l) and "is smaller than WCET" not in l]
    if lines:
        faults.append("text: " + lines[0][:200])
    res = os.path.join(d, "result.txt")
    if rc == 0 and os.path.exists(res):
        rows = open(res).read().splitlines()[1:]
        expect = [l.split() for l in open(os.path.join(d, "meta")) if l.startswith("app ")]
        for row in rows:
            cells = row.split("\t")
            napps = len(expect)
            npe = len(cells) - 4 - 2 * napps
            for a in range(napps):
                et, dl = cells[2 + npe + 2 * a], cells[3 + npe + 2 * a]
                if expect[a][3] == "1" and (et == "0 s" or dl != "MET"):
                    faults.append("app %d: %s %s (serial %s deadline %s)"
                                  % (a, et, dl, expect[a][5], expect[a][7]))
    return faults


def main():
    argv = sys.argv[1:]
    flags = [a for a in argv if a.startswith("--")]
    pos = [a for a in argv if not a.startswith("--")]
    timeout = 120
    if "--timeout" in argv:
        timeout = float(argv[argv.index("--timeout") + 1])
        pos.remove(argv[argv.index("--timeout") + 1])
    binary, work, first, count = pos[0], pos[1], int(pos[2]), int(pos[3])
    det = "--det" in flags
    gen_flags = [f for f in flags if f in ("--det", "--itr", "--quiet", "--shuffle")]
    bad = 0
    for seed in range(first, first + count):
        d = os.path.join(work, "s%d" % seed)
        shutil.rmtree(d, ignore_errors=True)
        generate([str(seed)] + gen_flags, d)
        d2 = d + "b"
        shutil.rmtree(d2, ignore_errors=True)
        if det:
            shutil.copytree(d, d2)
        rc, out, err = run_once(binary, d, timeout)
        open(os.path.join(d, "stdout"), "w").write(out)
        open(os.path.join(d, "stderr"), "w").write(err)
        faults = check(seed, d, rc, out, err)
        if det and not faults:
            rc2, out2, err2 = run_once(binary, d2, timeout)
            if rc2 != rc or mask(out2) != mask(out):
                faults.append("nondeterministic stdout")
            for f in outputs(d):
                p1, p2 = os.path.join(d, f), os.path.join(d2, f)
                if not os.path.exists(p2):
                    same = False
                elif f.startswith("waveform"):
                    t1 = re.sub(r"\$date.*?\$end", "", open(p1, errors="replace").read(), flags=re.S)
                    t2 = re.sub(r"\$date.*?\$end", "", open(p2, errors="replace").read(), flags=re.S)
                    same = t1 == t2
                else:
                    same = filecmp.cmp(p1, p2, shallow=False)
                if not same:
                    faults.append("nondeterministic " + f)
        if not faults:
            shutil.rmtree(d2, ignore_errors=True)
        meta = open(os.path.join(d, "meta")).readline().strip()
        if faults:
            bad += 1
            print("seed %d [%s]: %s" % (seed, meta, "; ".join(faults)), flush=True)
        elif "--keep" not in flags:
            shutil.rmtree(d, ignore_errors=True)
    print("done %d runs, %d suspicious" % (count, bad), flush=True)


if __name__ == "__main__":
    main()
