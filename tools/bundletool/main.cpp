// bundletool: builds a folder of asset sources into bundles and their dependency manifest.
#include <CLI/CLI.hpp>
#include <iostream>
#include <string>

#include "tools/bundletool/FolderBuilder.h"

// Turns the outcome of the build into an exit code: 0 for a finished build, with or without
// warnings, and 1 for a BuildError.
int main(int argc, char** argv) {
    CLI::App app{"Builds asset bundles from a folder of sources (see docs/bundles.md)"};
    // Makes a call without a subcommand a parse error instead of an empty success.
    app.require_subcommand(1);
    CLI::App* build = app.add_subcommand("build", "build every bundle of SRC into OUT, with OUT/res.ab");
    std::string source, out;
    bundletool::BuildOptions options;
    build->add_option("SRC", source, "the source folder")->required();
    build->add_option("OUT", out, "the output folder")->required();
    build->add_flag("--clean", options.removeStale, "remove the .ab files in OUT this build did not write");
    // On a bad command line or a help request this macro prints the message and returns from main,
    // so the build below sees only complete arguments.
    CLI11_PARSE(app, argc, argv);

    try {
        const bundletool::BuildResult result = bundletool::BuildFolder(source, out, options);
        for (const std::string& warning : result.warnings) std::cerr << "bundletool: warning: " << warning << "\n";
        for (const auto& bundle : result.bundles) {
            std::cout << "bundletool: " << bundle.name << " (" << bundle.assets << " assets)\n";
        }
        for (const std::string& removed : result.removed) std::cout << "bundletool: removed " << removed << "\n";
        // The count leaves out res.ab itself, which BuildFolder does not add to the result's
        // bundles.
        std::cout << "bundletool: res.ab lists " << result.bundles.size() << " bundles\n";
    } catch (const bundletool::BuildError& e) {
        std::cerr << "bundletool: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
