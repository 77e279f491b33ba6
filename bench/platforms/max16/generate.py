#!/usr/bin/env python3
"""Writes the max16 benchmark platform into this script's directory.

The largest platform the input formats allow: 16 processing elements on a
4x4 mesh and 16 applications of 74 tasks each (task numbers 0 to 73), 1184
tasks in all. Every application is a layered random graph: the first layer
has no predecessors, every later task one or two, the first from the layer
just before it. Period and every deadline 0.4 ms, timing penalty 1, so two
runs with the same wall-clock seed give the same outputs.

Applications 0 to 7 are spread over all elements (task t of application a on
element (a + 5 t) mod 16, the pattern of the mesh16 platform), so most of
their edges are transfers on OCP thread a. Applications 8 to 15 keep all their
tasks on one element each (application 8 + k on element 2 k + 1, an ASIC0
element, the faster type) and never send data between elements. The even
elements are GPP0, the odd ones ASIC0, as in mesh16.

The resource and communication files are the shared ones in ../common
(GPP0.rsc processor type 0, ASIC0.rsc type 1, three task types and three
edge types).

Usage: generate.py          (deterministic: fixed seed, rewrites the files)
"""
import os
import random

SEED = 16074
N_PE = 16
N_APPS = 16
N_TASKS = 74
N_TTYPES = 3
PERIOD_MS = "0.4"
HERE = os.path.dirname(os.path.abspath(__file__))


def write(name, text):
    with open(os.path.join(HERE, name), "w") as f:
        f.write(text)


def layered_graph(rnd):
    """Returns the edges (prec, succ, etype) of one 74-task layered graph."""
    layers = []
    t = 0
    while t < N_TASKS:
        width = min(rnd.randint(3, 8), N_TASKS - t)
        layers.append(list(range(t, t + width)))
        t += width
    edges = []
    for k in range(1, len(layers)):
        earlier = [p for layer in layers[:k - 1] for p in layer]
        for s in layers[k]:
            preds = {rnd.choice(layers[k - 1])}
            if rnd.random() < 0.5:
                preds.add(rnd.choice(layers[k - 1] + earlier))
            for p in sorted(preds):
                # mostly short transfers: 16 or 128 words, now and then 512
                etype = rnd.choices([0, 1, 2], weights=[5, 4, 1])[0]
                edges.append((p, s, etype))
    return edges


def element_of(app, task):
    if app < 8:
        return (app + 5 * task) % N_PE
    return 2 * (app - 8) + 1


def main():
    rnd = random.Random(SEED)
    for a in range(N_APPS):
        lines = ["# max16 application %d: %d tasks, a layered random graph (generate.py)" % (a, N_TASKS),
                 "HYPERPERIOD %s" % PERIOD_MS,
                 "TOLERABLE_TIMING_PENALTY 1"]
        for t in range(N_TASKS):
            lines.append("TASK: (0 %d) TTYPE: %d EPST: 0 DTYPE: HARD DEADLINE: %s"
                         % (t, rnd.randrange(N_TTYPES), PERIOD_MS))
        for p, s, e in layered_graph(rnd):
            lines.append("EDGE: (0 %d) --> (0 %d) ETYPE: %d" % (p, s, e))
        write("app%d.tg" % a, "\n".join(lines) + "\n")

    def configuration(traced):
        what = "every log, trace and waveform on" if traced else "no log, trace or waveform"
        lines = ["# %d processing elements on a 4x4 mesh, %d applications of %d tasks; %s"
                 % (N_PE, N_APPS, N_TASKS, what),
                 "# (written by generate.py)", "", 'result_file = "result.txt"']
        if traced:
            lines += ['pe_logfile = "pe.log"', 'soc_logfile = "soc.log"', 'app_logfile = "app.log"',
                      'contention_file = "contention.txt"', 'mem_map_file = "memory_map.txt"',
                      'memory_file = "memory_profile.txt"', 'vcd_file = "waveform"']
        lines += ["pe_screen_dump = %s" % ("yes" if traced else "no"),
                  "soc_screen_dump = no", "app_screen_dump = no", "mem_map_screen_dump = no",
                  "single_app_cycle = no", "ocp_monitor = no", ""]
        for p in range(N_PE):
            lines += ["MODULE {", "  peID = %d" % p,
                      "  address = 0x%06X : 0x%06X" % (p * 0x100000, p * 0x100000 + 0xFFFFF),
                      "  processor = %d" % (p % 2), "  synchronizer = 0", "  resource_allocator = 0",
                      "  scheduler = %d" % ((p // 2) % 2), "  monitor = %s" % ("yes" if traced else "no"),
                      "}"]
        lines += ["", "MODULE {", "  soc_comm_topology = 0", "  soc_allocator = 1, 4", "}"]
        for a in range(N_APPS):
            # the name is matched as a substring of the file name: "app1"
            # would also match app10.tg
            lines += ["", "APPLICATION {", '  NAME: "app%d.tg"' % a]
            lines += ["  TASK: %d, %d" % (t + 1, element_of(a, t)) for t in range(N_TASKS)]
            lines.append("}")
        return "\n".join(lines) + "\n"

    write("arch.prt", configuration(False))
    write("arch_traced.prt", configuration(True))
    # one OCP thread per application, although only applications 0 to 7 send
    write("ocp.params", "threads i:%d\ndata_wdth i:32\naddr_wdth i:32\nburstlength i:1\n"
          "burstprecise i:1\nreqdata_together i:1\nrespaccept i:1\nwriteresp_enable i:0\n" % N_APPS)


if __name__ == "__main__":
    main()
