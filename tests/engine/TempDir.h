// A fresh folder under /tmp for one test, removed with everything in it afterwards.
#pragma once
#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

// Makes a uniquely named folder and deletes the whole tree when the object goes out of scope.
// Names are appended to path as they stand, hence its trailing slash.
struct TempDir {
    std::string path; // ends in '/'
    TempDir() {
        std::string tmpl = "/tmp/engine-test-XXXXXX";
        if (::mkdtemp(tmpl.data()) == nullptr) std::abort();
        path = tmpl + "/";
    }
    ~TempDir() {
        // A filesystem error lands in ec instead of being thrown, as an exception leaving a
        // destructor would end the test program.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string file(const std::string& name) const { return path + name; }
    void write(const std::string& name, const std::string& text) const {
        // ofstream creates no folders, so a name such as "a/b.txt" needs its parent made first.
        std::filesystem::create_directories(std::filesystem::path(path + name).parent_path());
        std::ofstream(path + name, std::ios::binary) << text;
    }
    // Names in the folder, sorted.
    std::string listing() const {
        std::string out;
        std::vector<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(path))
            names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        for (const auto& n : names)
            out += n + " ";
        return out;
    }
};
