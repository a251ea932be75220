// artgen: draws the game's pictures, fonts and sounds into a resource folder, the same bytes on every run.
#include "AtlasTable.h"
#include "Jobs.h"

#include <SDL.h>
#include <cairo.h>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

// Fontconfig keeps its configuration until the process ends; the sanitizer build would report that as a
// leak and fail the build step that runs artgen. Only fontconfig's own allocations are excused.
// NOLINTNEXTLINE(bugprone-reserved-identifier): the sanitizer runtime looks these names up.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
// NOLINTNEXTLINE(bugprone-reserved-identifier)
extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

namespace {

void printUsage() {
    std::fprintf(
        stderr, "usage: artgen [--out DIR] [--sheets DIR]\n"
                "  --out DIR     write every picture, frame list, font and sound under DIR (as DIR/res/...)\n"
                "  --sheets DIR  write one contact sheet per atlas under DIR, for review\n");
}

} // namespace

int main(int argc, char** argv) {
    std::optional<std::filesystem::path> outDir, sheetDir;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if ((arg == "--out" || arg == "--sheets") && i + 1 < argc) {
            (arg == "--out" ? outDir : sheetDir) = std::filesystem::path(argv[++i]);
        } else if (arg == "--help" || arg == "-h") {
            printUsage();
            return 0;
        } else {
            std::fprintf(stderr, "artgen: unknown or incomplete argument '%s'\n", arg.c_str());
            printUsage();
            return 2;
        }
    }
    if (!outDir && !sheetDir) {
        std::fprintf(stderr, "artgen: nothing to do: give --out or --sheets\n");
        printUsage();
        return 2;
    }
    const int failures = artgen::runJobs(artgen::makeJobs(outDir, sheetDir));
    // Drop cairo's font caches so that leak checkers see only what artgen itself keeps.
    cairo_debug_reset_static_data();
    if (failures > 0) {
        std::fprintf(stderr, "artgen: %d item(s) failed\n", failures);
        return 1;
    }
    return 0;
}
