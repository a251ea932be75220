// Finds the resource names that code and layout files refer to, and indexes what the resource folders
// hold (files, frames of every frame list), so that a test can tell which references are unknown.
#pragma once

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace restest {

// One reference: the name as written and where it is used ("src/app/x.cpp:12").
struct Reference {
    std::string name;
    std::string where;
};

// Every file under each root's "res/" (as "res/..."), and every frame name of every frame list there.
class ResourceIndex {
  public:
    explicit ResourceIndex(std::vector<std::filesystem::path> roots);
    bool hasFile(const std::string& gamePath) const;
    bool hasFrame(const std::string& frame) const { return frames_.count(frame) > 0; }
    // True when some file's game path starts with the prefix (a name finished at run time).
    bool hasFileStartingWith(const std::string& prefix) const;
    bool hasFolder(const std::string& gamePath) const;
    // Frames of one frame list, empty when it is missing or holds none.
    std::set<std::string> framesOf(const std::string& plistPath) const;
    // The file on disk for a game path, or empty.
    std::filesystem::path locate(const std::string& gamePath) const;
    const std::set<std::string>& files() const { return files_; }

  private:
    std::vector<std::filesystem::path> roots_;
    std::set<std::string> files_;
    std::set<std::string> frames_;
    std::map<std::string, std::set<std::string>> framesByList_;
};

// The frame names of a property-list frame list, or none when the file is not one.
std::set<std::string> readFrameNames(const std::filesystem::path& plist);

// String literals of C++ sources that look like resource names: ending in .png/.jpg/.plist/.fnt/.wav/
// .json, "#name" frames, and "res/..." paths (also without an extension: a layout, an armature or a
// prefix). Comments are skipped. `where` is relative to base.
std::vector<Reference> scanSource(const std::filesystem::path& file, const std::filesystem::path& base);
// The same for every string value of a JSON document (layouts).
std::vector<Reference> scanJson(const std::filesystem::path& file, const std::filesystem::path& base);

// Why a reference is unknown, or "" when the index holds it. allowed: names built at run time.
std::string checkReference(const ResourceIndex& index, const Reference& ref);

} // namespace restest
