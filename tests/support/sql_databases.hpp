#pragma once
// Real databases for the outside tests of the SQL scripts: commands with their output and
// error output apart, a SQLite file, and one throwaway PostgreSQL 15 cluster for the whole
// test program, on a socket in a temporary folder, removed again at the end.
//
// Such a program works from a folder no other user may enter, as a clone in a private folder
// does (register PrivateWorkingFolder as a test environment): when it runs as root,
// PostgreSQL's tools run as the postgres user, from a folder of their own, and their warnings
// are kept apart from what is read back.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace morvandel::testing {

namespace fs = std::filesystem;

inline constexpr char kField = '\x1f';
inline constexpr char kRecord = '\x1e';

inline const fs::perms kShared = fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                                 fs::perms::others_read | fs::perms::others_exec;

// A folder of the program's own, readable by every user; removed at the end.
struct Folder {
    fs::path path;
    explicit Folder(fs::perms perms) {
        char tmpl[] = "/tmp/morvandel-sql-XXXXXX";
        if (!mkdtemp(tmpl)) return;
        path = tmpl;
        fs::permissions(path, perms);
    }
    ~Folder() {
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);
    }
    Folder(const Folder&) = delete;
    Folder& operator=(const Folder&) = delete;
};

// Where the commands' error output goes, apart from what they print.
inline const Folder& work() {
    static Folder f(kShared);
    return f;
}

struct CommandRun {
    int status = -1;
    std::string out;  // standard output only
    std::string err;  // error output
};

inline std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

inline CommandRun run(const std::string& command) {
    CommandRun r;
    const fs::path err = work().path / "stderr";
    FILE* p = popen((command + " 2>" + err.string()).c_str(), "r");
    if (!p) return r;
    std::array<char, 4096> buf{};
    for (std::size_t n; (n = fread(buf.data(), 1, buf.size(), p)) > 0;) r.out.append(buf.data(), n);
    const int st = pclose(p);
    r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
    r.err = read_file(err);
    return r;
}

inline std::vector<std::vector<std::string>> rows(const std::string& out) {
    std::vector<std::vector<std::string>> result;
    std::size_t from = 0;
    while (from < out.size()) {
        std::size_t end = out.find(kRecord, from);
        if (end == std::string::npos) end = out.size();
        std::string line = out.substr(from, end - from);
        if (!line.empty() && line.back() == '\n') line.pop_back();
        if (!line.empty() && line.front() == '\n') line.erase(0, 1);
        if (!line.empty()) {
            std::vector<std::string> fields;
            std::stringstream in(line);
            for (std::string f; std::getline(in, f, kField);) fields.push_back(f);
            if (line.back() == kField) fields.emplace_back();
            result.push_back(std::move(fields));
        }
        from = end + 1;
    }
    return result;
}

inline void write_file(const fs::path& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read |
                              fs::perms::others_read);
}

// --- SQLite: a database file, its scripts and queries.

struct Sqlite {
    fs::path file;
    std::string command(const std::string& args) const {
        return std::string("sqlite3 -bail -separator '") + kField + "' -newline '" + kRecord + "' " +
               file.string() + " " + args;
    }
    CommandRun script(const fs::path& sql) const { return run(command("< " + sql.string())); }
    std::vector<std::vector<std::string>> query(const std::string& sql) const {
        return rows(run(command("\"" + sql + "\"")).out);
    }
};

// --- PostgreSQL: one throwaway cluster for the program, on a socket in a temporary folder,
// with one database; each script runs in a schema of its own.

class PostgresCluster {
public:
    PostgresCluster() : dir_(kShared) {
        std::string bin = "/usr/lib/postgresql/15/bin/";
        if (!fs::exists(bin + "initdb")) bin.clear();  // from the PATH
        if (dir_.path.empty()) {
            error_ = "no temporary folder";
            return;
        }
        // PostgreSQL refuses to run as root: the cluster belongs to the postgres user then. Its
        // tools start in the cluster's folder, which that user may enter.
        as_ = "cd " + dir_.path.string() + " && ";
        if (geteuid() == 0) {
            as_ += "runuser -u postgres -- ";
            run("chown postgres " + dir_.path.string());
        }
        const CommandRun init = run(as_ + bin + "initdb -D " + (dir_.path / "data").string() +
                                    " -A trust -U morvandel -E UTF8 --locale=C --no-sync");
        if (init.status != 0) {
            error_ = "initdb: " + init.out + init.err;
            return;
        }
        const CommandRun start = run(as_ + bin + "pg_ctl -D " + (dir_.path / "data").string() + " -l " +
                                     (dir_.path / "log").string() + " -o \"-k " + dir_.path.string() +
                                     " -c listen_addresses='' -F\" -w start");
        if (start.status != 0) {
            error_ = "pg_ctl start: " + start.out + start.err;
            return;
        }
        bin_ = bin;
        started_ = true;
    }
    ~PostgresCluster() {
        if (started_)
            run(as_ + bin_ + "pg_ctl -D " + (dir_.path / "data").string() + " -m immediate -w stop");
    }
    bool started() const { return started_; }
    const std::string& error() const { return error_; }

    // psql on the database "postgres", running the files in order in one session and stopping
    // at the first error; rows come out with kField and kRecord between fields and rows.
    CommandRun files(const std::vector<fs::path>& sql) const {
        std::string command = as_ + "psql -X -q -h " + dir_.path.string() +
                              " -U morvandel -d postgres -v ON_ERROR_STOP=1 -At -F '" + kField + "' -R '" +
                              kRecord + "'";
        for (const fs::path& f : sql) command += " -f " + f.string();
        return run(command);
    }

private:
    Folder dir_;
    std::string as_;
    std::string bin_;
    std::string error_;
    bool started_ = false;
};

inline const PostgresCluster& cluster() {
    static PostgresCluster c;
    return c;
}

// The whole run works from a fresh folder that only its owner may enter.
class PrivateWorkingFolder : public ::testing::Environment {
public:
    void SetUp() override {
        before_ = fs::current_path();
        char tmpl[] = "/tmp/morvandel-private-XXXXXX";  // mkdtemp makes it 0700
        ASSERT_NE(mkdtemp(tmpl), nullptr);
        folder_ = tmpl;
        fs::current_path(folder_);
    }
    void TearDown() override {
        fs::current_path(before_);
        std::error_code ec;
        fs::remove_all(folder_, ec);
    }

private:
    fs::path before_;
    fs::path folder_;
};
}  // namespace morvandel::testing
