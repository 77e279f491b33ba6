#include "output_files.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <iostream>
#include <memory>
#include <string>
#include <vector>

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <unistd.h>

#include "deferred_ofstream.h"
#include "parsers/parser.h"
#include "rtos/vesk_exit.h"

namespace {

// Where a name leads once every link on its way is followed.
struct place {
    enum kind_type {
        unreachable, // a directory on the way is missing, a link loops, ...
        directory,
        stream,      // a FIFO, a device, a socket or a descriptor of the process
        regular,     // a regular file, or none yet that opening would create
    } kind = unreachable;
    std::string dir;   // the directory it is in, without links
    std::string path;  // dir and the last part (regular)
    bool exists = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

// A file's identity: two are the same file when their paths without links
// are equal or, both existing, they share device and inode.
struct identity {
    std::string path;
    bool has_inode = false;
    dev_t dev = 0;
    ino_t ino = 0;
};

bool same_file(const identity& a, const identity& b)
{
    if (!a.path.empty() && a.path == b.path)
        return true;
    return a.has_inode && b.has_inode && a.dev == b.dev && a.ino == b.ino;
}

std::string join(const std::string& dir, const std::string& name)
{
    return dir == "/" ? "/" + name : dir + "/" + name;
}

// The directory part of a name ("." when there is none) and its last part.
void split(const std::string& name, std::string& dir, std::string& last)
{
    const size_t slash = name.rfind('/');
    if (slash == std::string::npos) {
        dir = ".";
        last = name;
    } else {
        dir = slash == 0 ? "/" : name.substr(0, slash);
        last = name.substr(slash + 1);
    }
}

// The existing directory dir names, without links.
bool real_directory(const std::string& dir, std::string& real)
{
    std::unique_ptr<char, decltype(&free)> r(realpath(dir.c_str(), nullptr), &free);
    struct stat st;
    if (!r || stat(r.get(), &st) != 0 || !S_ISDIR(st.st_mode))
        return false;
    real = r.get();
    return true;
}

// /proc/<pid>/fd or /proc/<pid>/task/<tid>/fd (where /dev/stdout and
// /dev/fd/<n> lead): its entries stand for what the process has open.
bool descriptor_directory(const std::string& dir)
{
    std::vector<std::string> parts;
    for (size_t from = 1; from <= dir.size();) {
        size_t to = dir.find('/', from);
        if (to == std::string::npos)
            to = dir.size();
        parts.push_back(dir.substr(from, to - from));
        from = to + 1;
    }
    if (parts.empty() || parts.front() != "proc" || parts.back() != "fd")
        return false;
    return parts.size() == 3 || (parts.size() == 5 && parts[2] == "task");
}

bool accessible(const std::string& path, int mode)
{
    return faccessat(AT_FDCWD, path.c_str(), mode, AT_EACCESS) == 0;
}

// Follows name as opening it for writing would.
place locate(const std::string& name)
{
    std::string current = name;
    for (int links = 0; links <= 40; ++links) {
        place p;
        if (current.empty() || current.back() == '/')
            return p;
        std::string dir, last;
        split(current, dir, last);
        if (last == "." || last == "..")
            return p;
        if (!real_directory(dir, p.dir))
            return p;
        p.path = join(p.dir, last);
        if (descriptor_directory(p.dir)) {
            // only a descriptor the process has open
            struct stat st;
            if (lstat(p.path.c_str(), &st) == 0)
                p.kind = place::stream;
            return p;
        }
        struct stat st;
        if (lstat(p.path.c_str(), &st) != 0) {
            if (errno == ENOENT)
                p.kind = place::regular;
            return p;
        }
        if (S_ISLNK(st.st_mode)) {
            char target[PATH_MAX];
            const ssize_t n = readlink(p.path.c_str(), target, sizeof target);
            if (n <= 0 || n == static_cast<ssize_t>(sizeof target))
                return place{};
            const std::string t(target, static_cast<size_t>(n));
            current = t.front() == '/' ? t : join(p.dir, t);
            continue;
        }
        p.exists = true;
        p.dev = st.st_dev;
        p.ino = st.st_ino;
        p.kind = S_ISDIR(st.st_mode) ? place::directory
                 : S_ISREG(st.st_mode) ? place::regular
                                       : place::stream;
        return p;
    }
    return place{};
}

// A directory of /proc or /sys, where no file can be created, whatever the
// permissions say.
bool kernel_directory(const std::string& dir)
{
    struct statfs fs;
    return statfs(dir.c_str(), &fs) == 0 &&
           (fs.f_type == PROC_SUPER_MAGIC || fs.f_type == SYSFS_MAGIC);
}

// Opening p for writing can succeed: an existing regular file is writable,
// a new one's directory allows creating it.
bool creatable(const place& p)
{
    switch (p.kind) {
    case place::stream:
        return accessible(p.path, W_OK);
    case place::regular:
        return p.exists ? accessible(p.path, W_OK)
                        : accessible(p.dir, W_OK | X_OK) && !kernel_directory(p.dir);
    default:
        return false;
    }
}

identity identity_of(const place& p)
{
    identity id;
    id.path = p.path;
    id.has_inode = p.exists;
    id.dev = p.dev;
    id.ino = p.ino;
    return id;
}

struct input_file {
    const char* kind;
    std::string name; // as given on the command line
    identity id;
};

// An input: its path without links and, as read, its device and inode (a
// descriptor such as /dev/stdin counts by the file it reads).
input_file input(const char* kind, const std::string& name)
{
    input_file f{ kind, name, {} };
    const place p = locate(name);
    if (p.kind == place::regular)
        f.id.path = p.path;
    struct stat st;
    if (stat(name.c_str(), &st) == 0 && S_ISREG(st.st_mode)) {
        f.id.has_inode = true;
        f.id.dev = st.st_dev;
        f.id.ino = st.st_ino;
    }
    return f;
}

struct output_file {
    const char* key;
    std::string name;       // as the run opens it
    int64_t iteration = -1; // of a per-iteration file; -1 for a file of the whole run
    identity id;
};

// The memory profiles or the waveforms of an exploration: <base>_<i><suffix>
// for every iteration i below count. Only the members that exist already are
// looked at one by one; the others are matched by name.
struct family {
    const char* key;
    std::string base;
    std::string suffix;
    uint32_t count = 0;
    std::string dir;                // the members' directory, without links
    std::string stem;               // the last part of base
    std::vector<uint32_t> existing; // members found in dir, ascending
    size_t position = 0;            // index of its first member among the outputs

    std::string member(uint32_t i) const { return base + "_" + std::to_string(i) + suffix; }

    // The iteration whose member has this last part, if any.
    bool index_of(const std::string& last, uint32_t& i) const
    {
        const std::string head = stem + "_";
        if (last.size() <= head.size() + suffix.size() || last.compare(0, head.size(), head) != 0 ||
            last.compare(last.size() - suffix.size(), suffix.size(), suffix) != 0)
            return false;
        const std::string digits =
            last.substr(head.size(), last.size() - head.size() - suffix.size());
        if (digits.size() > 10 || (digits.size() > 1 && digits[0] == '0') ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return false;
        const unsigned long long value = std::stoull(digits);
        if (value >= count)
            return false;
        i = static_cast<uint32_t>(value);
        return true;
    }

    // The member not yet existing that path (without links) is, if any.
    bool new_member(const std::string& path, uint32_t& i) const
    {
        std::string d, last;
        split(path, d, last);
        if (path.empty() || d != dir || !index_of(last, i))
            return false;
        return !std::binary_search(existing.begin(), existing.end(), i);
    }
};

// Iterations of an exploration that can come to their files: those below
// Itrcount whose number fits in one digit (base type_count) per processing
// element; the first that does not ends the run before it opens a file.
uint32_t iterations_that_run(uint32_t Itrcount, uint32_t type_count, uint32_t PEcount)
{
    uint64_t fit = 1;
    if (type_count >= 2)
        for (uint32_t e = 0; e < PEcount && fit < Itrcount; ++e)
            fit *= type_count;
    return static_cast<uint32_t>(std::min<uint64_t>(fit, Itrcount));
}

class output_check {
public:
    explicit output_check(const run_settings& s)
    {
        for (const std::string& f : s.app_files)
            inputs_.push_back(input("task-graph", f));
        for (const std::string& f : s.rsc_files)
            inputs_.push_back(input("resource", f));
        for (const std::string& f : s.cmm_files)
            inputs_.push_back(input("communication", f));
        inputs_.push_back(input("configuration", s.prt_file));
        inputs_.push_back(input("OCP parameter", s.ocp_file));
    }

    // One file for the whole run.
    void add_file(const char* key, const std::string& name)
    {
        const place p = locate(name);
        if (!creatable(p))
            cannot_create_output(name, key);
        if (p.kind == place::regular)
            outputs_.push_back({ key, name, -1, identity_of(p) });
    }

    // The files <base>_<i><suffix> of iterations 0 to count - 1.
    void add_family(const char* key, const std::string& base, const std::string& suffix,
                    uint32_t count)
    {
        family f;
        f.key = key;
        f.base = base;
        f.suffix = suffix;
        f.count = count;
        std::string d;
        split(f.member(0), d, f.stem);
        f.stem.resize(f.stem.size() - ("_0" + suffix).size());
        if (!real_directory(d, f.dir))
            cannot_create_output(f.member(0), key);

        if (DIR* listing = opendir(f.dir.c_str())) {
            while (const dirent* e = readdir(listing)) {
                uint32_t i;
                if (f.index_of(e->d_name, i))
                    f.existing.push_back(i);
            }
            closedir(listing);
        }
        std::sort(f.existing.begin(), f.existing.end());

        // A directory that does not allow creating counts at the first
        // member that does not exist yet.
        uint32_t first_new = 0;
        for (uint32_t i : f.existing)
            if (i == first_new)
                ++first_new;
        const bool need_new = first_new < count;
        const bool dir_ok = !need_new || accessible(f.dir, W_OK | X_OK);

        f.position = outputs_.size();
        for (uint32_t i : f.existing) {
            if (!dir_ok && first_new < i)
                cannot_create_output(f.member(first_new), key);
            const place p = locate(join(f.dir, f.stem + "_" + std::to_string(i) + suffix));
            if (!creatable(p))
                cannot_create_output(f.member(i), key);
            if (p.kind == place::regular)
                outputs_.push_back({ key, f.member(i), i, identity_of(p) });
        }
        if (!dir_ok)
            cannot_create_output(f.member(first_new), key);
        families_.push_back(std::move(f));
    }

    // Prints a line for every output that is the same file as an input or as
    // an output before it; true when there is one.
    bool report_conflicts()
    {
        size_t next_family = 0;
        for (size_t k = 0; k <= outputs_.size(); ++k) {
            // A family, before its existing members, against every file
            // before it.
            for (; next_family < families_.size() && families_[next_family].position == k;
                 ++next_family) {
                const family& f = families_[next_family];
                uint32_t i;
                for (const input_file& in : inputs_)
                    if (f.new_member(in.id.path, i))
                        conflict(f.key, f.member(i), i, input_words(in));
                for (size_t j = 0; j < k; ++j)
                    if (f.new_member(outputs_[j].id.path, i))
                        conflict(f.key, f.member(i), i, output_words(outputs_[j]));
            }
            if (k == outputs_.size())
                break;
            const output_file& o = outputs_[k];
            std::string other = first_same(o, k);
            if (!other.empty())
                conflict(o.key, o.name, o.iteration, other);
        }
        return lines_ > 0;
    }

private:
    static std::string input_words(const input_file& in)
    {
        return std::string(in.kind) + " file \"" + in.name + "\"";
    }

    static std::string output_words(const char* key, const std::string& name, int64_t iteration)
    {
        std::string w = "output file \"" + name + "\" named by " + key;
        if (iteration >= 0)
            w += " in iteration " + std::to_string(iteration);
        return w;
    }

    static std::string output_words(const output_file& o)
    {
        return output_words(o.key, o.name, o.iteration);
    }

    // The first input, or the first output before index k, that o is.
    std::string first_same(const output_file& o, size_t k) const
    {
        for (const input_file& in : inputs_)
            if (same_file(o.id, in.id))
                return input_words(in);
        // a family comes before its existing members; at j == k it is the
        // family o belongs to, or one without members found before it
        size_t next_family = 0;
        for (size_t j = 0; j <= k; ++j) {
            for (; next_family < families_.size() && families_[next_family].position <= j;
                 ++next_family) {
                const family& f = families_[next_family];
                uint32_t i;
                if (f.new_member(o.id.path, i))
                    return output_words(f.key, f.member(i), i);
            }
            if (j < k && same_file(o.id, outputs_[j].id))
                return output_words(outputs_[j]);
        }
        return "";
    }

    void conflict(const char* key, const std::string& name, int64_t iteration,
                  const std::string& other)
    {
        if (lines_++ == 0)
            std::cout << "\n";
        std::cout << "*** Error in configuration file: The " << output_words(key, name, iteration)
                  << " is the " << other << ".\n";
    }

    std::vector<input_file> inputs_;
    std::vector<output_file> outputs_;
    std::vector<family> families_;
    unsigned lines_ = 0;
};

} // namespace

void check_output_files(const run_settings& s, const parser& p, uint32_t type_count)
{
    output_check check(s);
    const_type c{};
    for (const char* key : { "pe_logfile", "soc_logfile", "app_logfile", "result_file",
                             "contention_file", "mem_map_file" })
        if (p.get_constant(key, c))
            check.add_file(key, c.str_arg);

    // Looked up anew by every iteration; in an exploration each iteration
    // appends its number.
    const uint32_t runs = iterations_that_run(s.Itrcount, type_count, s.PEcount);
    const std::pair<const char*, const char*> per_iteration[] = { { "memory_file", "" },
                                                                  { "vcd_file", ".vcd" } };
    for (const auto& [key, suffix] : per_iteration) {
        if (!p.get_constant(key, c))
            continue;
        if (s.Itrcount == 1)
            check.add_file(key, std::string(c.str_arg) + suffix);
        else if (runs > 0)
            check.add_family(key, c.str_arg, suffix, runs);
    }

    if (check.report_conflicts())
        vesk_error_exit();
}
