// Preloaded into a simulator run (LD_PRELOAD) to count its clocked processes.
//
// It wraps the kernel's sc_start: the real one runs first (so elaboration is
// complete and every port-based sensitivity is resolved), then the object tree
// is walked and the processes statically sensitive to the rising edge of the
// clock "Clk" are counted. The counts are written once, to the file named by
// BENCH_COUNT_FILE (standard error when unset), as
//   clocked <n> methods <m> threads <t> processes <all>
// The run itself is unchanged.
//
// Build (bench/run does it):
//   g++ -O2 -shared -fPIC count_processes.cpp -o count_processes.so $(pkg-config --cflags --libs systemc) -ldl

#include <systemc.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

// Access to the clock event's lists of statically sensitive processes, which
// the kernel keeps private: an explicit instantiation may name private members.
template <typename Tag, typename Tag::type Member>
struct member_access {
    friend typename Tag::type get(Tag) { return Member; }
};

struct methods_static_tag {
    typedef std::vector<sc_core::sc_method_handle> sc_core::sc_event::*type;
    friend type get(methods_static_tag);
};
struct threads_static_tag {
    typedef std::vector<sc_core::sc_thread_handle> sc_core::sc_event::*type;
    friend type get(threads_static_tag);
};

template struct member_access<methods_static_tag, &sc_core::sc_event::m_methods_static>;
template struct member_access<threads_static_tag, &sc_core::sc_event::m_threads_static>;

bool counted = false;

void count_processes(const std::vector<sc_core::sc_object*>& objects, unsigned& all)
{
    for (sc_core::sc_object* obj : objects) {
        sc_core::sc_process_handle h(obj);
        if (h.valid())
            ++all;
        count_processes(obj->get_child_objects(), all);
    }
}

void report()
{
    counted = true;
    sc_core::sc_clock* clk = dynamic_cast<sc_core::sc_clock*>(sc_core::sc_find_object("Clk"));
    unsigned methods = 0, threads = 0, all = 0;
    if (clk) {
        const sc_core::sc_event& pos = clk->posedge_event();
        methods = static_cast<unsigned>((pos.*get(methods_static_tag())).size());
        threads = static_cast<unsigned>((pos.*get(threads_static_tag())).size());
    }
    count_processes(sc_core::sc_get_top_level_objects(), all);
    const char* path = std::getenv("BENCH_COUNT_FILE");
    FILE* out = path ? std::fopen(path, "w") : stderr;
    if (!out)
        return;
    std::fprintf(out, "clocked %u methods %u threads %u processes %u\n", methods + threads, methods,
                 threads, all);
    if (out != stderr)
        std::fclose(out);
}

} // namespace

namespace sc_core {

void sc_start(const sc_time& duration, sc_starvation_policy p)
{
    typedef void (*start_fn)(const sc_time&, sc_starvation_policy);
    static start_fn real = reinterpret_cast<start_fn>(
        dlsym(RTLD_NEXT, "_ZN7sc_core8sc_startERKNS_7sc_timeENS_20sc_starvation_policyE"));
    if (!real) {
        std::fprintf(stderr, "count_processes: kernel's sc_start not found\n");
        std::abort();
    }
    real(duration, p);
    if (!counted)
        report();
}

} // namespace sc_core
