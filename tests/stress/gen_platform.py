#!/usr/bin/env python3
"""Writes a random but valid vesk platform into a directory.

Usage: gen_platform.py <dir> <seed> [--det] [--itr] [--quiet]

--det   timing penalty 1 in every task graph (best case = worst case), so two
        runs of the platform must give identical outputs
--itr   the command line explores processor-type assignments (-itr <count>)
--quiet no screen traces (screen switches off)
--shuffle configuration blocks and partition lines in random order, element
        address ranges of several sizes in a random order, task numbers not
        in the order of the graph

Besides the input files the directory gets "args" (the command line after
the program name, one word per line) and "meta" (element loads and the
expected outcome, for the stress driver).
"""
import os
import random
import sys


def fmt_ms(cycles):
    # cycles of the 1 ns clock written in ms with at most 8 digits
    ms = cycles / 1e6
    text = ("%.6f" % ms).rstrip("0").rstrip(".")
    return text if text else "0"


def main():
    args = [a for a in sys.argv[1:] if not a.startswith("--")]
    flags = set(a for a in sys.argv[1:] if a.startswith("--"))
    if len(args) != 2:
        sys.stderr.write(__doc__)
        return 2
    out, seed = args[0], int(args[1])
    det = "--det" in flags
    itr = "--itr" in flags
    quiet = "--quiet" in flags
    shuffle = "--shuffle" in flags
    rnd = random.Random(seed)
    os.makedirs(out, exist_ok=True)

    def write(name, text):
        with open(os.path.join(out, name), "w") as f:
            f.write(text)

    n_pe = rnd.randint(1, 16)
    # applications from 8 on keep all their tasks on one element
    n_apps = rnd.randint(1, 8) if rnd.random() < 0.85 else rnd.randint(9, 16)
    n_rsc = rnd.randint(1, 3)
    n_ttypes = rnd.randint(1, 8)
    n_etypes = rnd.randint(1, 6)

    # processor types: a name of each kind, a frequency and per task type an
    # execution figure, a power and an executable flag
    kinds = ["GPP", "ASIC", "FPGA"]
    rsc = []
    for r in range(n_rsc):
        kind = rnd.choice(kinds)
        freq = rnd.choice([50, 100, 200, 250, 400, 500, 1000])
        rows = []
        for t in range(n_ttypes):
            cycles = rnd.randint(20, rnd.choice([500, 2000, 6000]))
            fig = max(1, cycles * freq // 1000)
            exe = 1 if rnd.random() < 0.75 else 0
            rows.append((fig, rnd.randint(1, 99), exe))
        rsc.append({"name": "%s%d" % (kind, r), "kind": kind, "freq": freq, "rows": rows})
    # every task type runs on at least one processor type
    for t in range(n_ttypes):
        if not any(r["rows"][t][2] for r in rsc):
            r = rnd.choice(rsc)
            fig, pw, _ = r["rows"][t]
            r["rows"][t] = (fig, pw, 1)

    def exe_cycles(r, t):
        return r["rows"][t][0] * 1000 // r["freq"]

    for i, r in enumerate(rsc):
        lines = ["@%s {" % r["name"], "#price", "  0  0  %d" % r["freq"],
                 "#--------------------------------------"]
        if r["kind"] == "GPP":
            lines.append("# type  version  exec  power  executable")
            for t, (fig, pw, exe) in enumerate(r["rows"]):
                lines.append("  %d  0  %d  %d  %d" % (t, fig, pw, exe))
        else:
            lines.append("# type  exec  power  executable")
            for t, (fig, pw, exe) in enumerate(r["rows"]):
                lines.append("  %d  %d  %d  %d" % (t, fig, pw, exe))
        lines.append("}")
        write("R%d.rsc" % i, "\n".join(lines) + "\n")

    words = [rnd.randint(1, 64) for _ in range(n_etypes)]
    write("comm.cmm", "@COMM {\n# type  words\n" +
          "".join("  %d  %d\n" % (e, w) for e, w in enumerate(words)) + "}\n")

    pe_type = [rnd.randrange(n_rsc) for _ in range(n_pe)]
    usable = [t for t in range(n_ttypes) if any(rsc[pe_type[p]]["rows"][t][2] for p in range(n_pe))]
    if not usable:
        # give element 0 a type that runs something
        for r in range(n_rsc):
            if any(row[2] for row in rsc[r]["rows"]):
                pe_type[0] = r
                break
        usable = [t for t in range(n_ttypes) if any(rsc[pe_type[p]]["rows"][t][2] for p in range(n_pe))]

    sim = rnd.randint(20000, 200000)
    penalties = [1] if det else [1, 1, 1.2, 1.5, 2]
    apps = []
    load = [0.0] * n_pe
    for a in range(n_apps):
        n_tasks = rnd.randint(1, 12)
        penalty = rnd.choice(penalties)
        picks = []
        home = rnd.choice([p for p in range(n_pe) if any(r[2] for r in rsc[pe_type[p]]["rows"])])
        for t in range(n_tasks):
            if a < 8:
                ttype = rnd.choice(usable)
                pes = [p for p in range(n_pe) if rsc[pe_type[p]]["rows"][ttype][2]]
                picks.append((ttype, rnd.choice(pes)))
            else:
                local = [tt for tt in range(n_ttypes) if rsc[pe_type[home]]["rows"][tt][2]]
                picks.append((rnd.choice(local), home))
        # the period holds every job's worst case three times over
        # (in an exploration, on every processor type that can run it)
        if itr:
            longest = max(exe_cycles(r, tt) for tt, pe in picks for r in rsc if r["rows"][tt][2])
        else:
            longest = max(exe_cycles(rsc[pe_type[pe]], tt) for tt, pe in picks)
        longest *= penalty
        period = max(int(longest * 3) + 1,
                     rnd.randint(2000, max(3000, sim // rnd.choice([1, 2, 3, 6, 10]))))
        tasks = []
        for ttype, pe in picks:
            r = rnd.random()
            if r < 0.55:
                dl = period
            elif r < 0.9:
                dl = rnd.randint(max(1, period // 2), period)
            else:
                dl = rnd.randint(period, period * 2)
            tasks.append({"ttype": ttype, "pe": pe, "dl": dl,
                          "dtype": rnd.choice(["HARD", "NON"])})
            load[pe] += exe_cycles(rsc[pe_type[pe]], ttype) * penalty / period
        edges = []
        # an exploration may move tasks of any application to other elements
        for s in range(1, n_tasks if a < 8 or not itr else 0):
            preds = set()
            if rnd.random() < 0.85:
                preds.add(rnd.randrange(s))
            for p in range(s):
                if rnd.random() < 0.15:
                    preds.add(p)
            for p in sorted(preds):
                edges.append((p, s, rnd.randrange(n_etypes)))
        # task numbers in the file: 0 up, or with unused numbers between them
        if rnd.random() < 0.2:
            nums = sorted(rnd.sample(range(min(74, n_tasks * 3)), n_tasks))
        else:
            nums = list(range(n_tasks))
        if shuffle:
            # edges may then lead from higher to lower task numbers
            random.Random(seed * 31 + a).shuffle(nums)
        name = "ap%02d" % a
        lines = ["# generated application %d" % a,
                 "HYPERPERIOD %s" % fmt_ms(period),
                 "TOLERABLE_TIMING_PENALTY %s" % penalty]
        for t, tk in enumerate(tasks):
            lines.append("TASK: (0 %d) TTYPE: %d EPST: 0 DTYPE: %s DEADLINE: %s"
                         % (nums[t], tk["ttype"], tk["dtype"], fmt_ms(tk["dl"])))
        for p, s, e in edges:
            lines.append("EDGE: (0 %d) --> (0 %d) ETYPE: %d" % (nums[p], nums[s], e))
        write(name + ".tg", "\n".join(lines) + "\n")
        apps.append({"name": name, "tasks": tasks, "edges": edges, "period": period, "nums": nums})

    onoff = lambda p: "yes" if rnd.random() < p else "no"
    tr = 0 if quiet else 0.15
    mesh = rnd.random() < 0.5
    span = rnd.randint(1, 4)
    lines = ["# generated platform, seed %d" % seed,
             'pe_logfile = "pe.log"', 'soc_logfile = "soc.log"', 'app_logfile = "app.log"',
             'result_file = "result.txt"', 'contention_file = "contention.txt"',
             'mem_map_file = "memory_map.txt"', 'memory_file = "memory_profile.txt"',
             'vcd_file = "waveform"',
             "pe_screen_dump = %s" % onoff(0.5 if not quiet else 0),
             "soc_screen_dump = %s" % onoff(tr), "app_screen_dump = %s" % onoff(tr),
             "mem_map_screen_dump = %s" % onoff(0.5),
             "single_app_cycle = %s" % onoff(0.2), "ocp_monitor = %s" % onoff(0.1)]
    # --shuffle: blocks in random order, address ranges of 1 to 3 MiB in a
    # random order of the elements
    mix = random.Random(seed * 7919 + 1)
    base = [p * 0x100000 for p in range(n_pe)]
    size = [0x100000] * n_pe
    if shuffle:
        order = list(range(n_pe))
        mix.shuffle(order)
        size = [mix.randint(1, 3) * 0x100000 for _ in range(n_pe)]
        at = mix.randint(0, 4) * 0x100000
        for p in order:
            base[p] = at
            at += size[p] + mix.randint(0, 2) * 0x100000
    blocks = []
    for p in range(n_pe):
        blocks.append(["MODULE {", "  peID = %d" % p,
                       "  address = 0x%X : 0x%X" % (base[p], base[p] + size[p] - 1),
                       "  processor = %d" % pe_type[p], "  synchronizer = 0",
                       "  resource_allocator = 0", "  scheduler = %d" % rnd.randint(0, 1),
                       "  monitor = %s" % onoff(0.3), "}"])
    blocks.append(["MODULE {", "  soc_comm_topology = 0",
                   "  soc_allocator = %d, %d" % (1 if mesh else 0, span), "}"])
    for a in apps:
        block = ["APPLICATION {", '  NAME: "%s"' % a["name"]]
        block += ["  TASK: %d, %d" % (a["nums"][t] + 1, tk["pe"]) for t, tk in enumerate(a["tasks"])]
        if shuffle:
            body = block[2:]
            mix.shuffle(body)
            block = block[:2] + body
        blocks.append(block + ["}"])
    if shuffle:
        mix.shuffle(blocks)
    for block in blocks:
        lines += block
    write("arch.prt", "\n".join(lines) + "\n")

    threads = rnd.randint(n_apps, max(8, n_apps))
    write("ocp.params", "threads i:%d\ndata_wdth i:32\naddr_wdth i:32\nburstlength i:1\n"
          "burstprecise i:1\nreqdata_together i:1\nrespaccept i:1\nwriteresp_enable i:0\n"
          % threads)

    cmd = ["-app"] + [a["name"] + ".tg" for a in apps]
    cmd += ["-rsc"] + ["R%d.rsc" % i for i in range(n_rsc)]
    cmd += ["-cmm", "comm.cmm", "-prt", "arch.prt"]
    count = 1
    if itr:
        total = n_rsc ** n_pe
        count = rnd.randint(2, max(2, min(total, 5)))
        if total < 2:
            count = 1
        cmd += ["-itr", str(count)]
    cmd += ["ocp.params", str(n_pe), str(sim)]
    write("args", "\n".join(cmd) + "\n")
    cross = sum(1 for a in apps for p, s, e in a["edges"] if a["tasks"][p]["pe"] != a["tasks"][s]["pe"])
    write("meta", "pes %d apps %d mesh %d span %d itr %d sim %d cross_edges %d maxload %.3f\n"
          % (n_pe, n_apps, int(mesh), span, count, sim, cross, max(load)))
    # an application should complete its first cycle when the elements are
    # lightly loaded and even its tasks and transfers one after the other fit
    # well into its deadline
    with open(os.path.join(out, "meta"), "a") as f:
        for i, a in enumerate(apps):
            serial = sum(exe_cycles(rsc[pe_type[tk["pe"]]], tk["ttype"]) * 2 for tk in a["tasks"])
            serial += sum(words[e] * 40 + 200 for p, s, e in a["edges"]
                          if a["tasks"][p]["pe"] != a["tasks"][s]["pe"])
            dl = max(tk["dl"] for tk in a["tasks"])
            ok = (count == 1 and max(load) < 0.3 and serial * 2 < dl and sim > dl * 2)
            f.write("app %d expect_complete %d serial %d deadline %d\n" % (i, int(ok), serial, dl))
    return 0


if __name__ == "__main__":
    sys.exit(main())
