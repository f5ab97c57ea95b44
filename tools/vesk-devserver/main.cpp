// vesk-devserver: the maker's router and content servers on loopback, for running the client
// against local update archives.
#include <pthread.h>

#include <CLI/CLI.hpp>
#include <csignal>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include "tools/vesk-devserver/DevServer.h"

// Parses the options, blocks the stop signals, builds the server, sets the faults, prints the
// addresses and then waits in sigwait. The exit status is 0 after SIGINT or SIGTERM and 1 when a
// std::exception comes out of the try block.
int main(int argc, char** argv) {
    CLI::App app{"Serves a router reply and a folder of update archives on 127.0.0.1"};
    vesk::devserver::DevServerOptions options;
    std::vector<std::string> wrongMd5, noRange, drop, slow;
    double slowSeconds = 0.05;
    int32_t times = 0;
    app.add_option("--root", options.root, "the content folder, served at /<relative path>")
        ->required()
        ->check(CLI::ExistingDirectory);
    app.add_option("--port", options.port, "the port on 127.0.0.1 (0: any free one)")->default_val(0);
    app.add_option("--router", options.routerFile, "the router reply (JSON), answered at /router")
        ->check(CLI::ExistingFile);
    // Left out, this keeps gamePort at -1 and the game server off; 0 turns it on with a port the
    // OS picks. --kcp-port works the same way.
    app.add_option("--game-port", options.gamePort, "serve the game WebSocket at /websocket on this port (0: any)");
    app.add_flag("--game-tls", options.gameTls, "the game server speaks wss with a self-signed certificate");
    app.add_option("--kcp-port", options.kcpPort, "serve the reliable-UDP game server on this UDP port (0: any)");
    app.add_option("--wrong-md5", wrongMd5, "serve FILE with one byte changed");
    app.add_option("--no-range", noRange, "answer every GET of FILE whole (200), ignoring Range");
    app.add_option("--drop", drop, "close the connection halfway through the body of FILE");
    app.add_option("--slow", slow, "send the body of FILE in 16 KiB pieces with a pause before each");
    app.add_option("--slow-seconds", slowSeconds, "the pause of --slow")->default_val(0.05);
    app.add_option("--times", times, "the switches but --wrong-md5 apply to this many GETs (0: all)")->default_val(0);
    // Returns from main itself on a parse error or --help, so no server is started then.
    CLI11_PARSE(app, argc, argv);

    // Blocked before the server's threads start, so they inherit the mask and sigwait gets them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    try {
        vesk::devserver::DevServer server(options);
        // Gathers the switches by file before any SetFault call, because each call takes one whole
        // ContentFault. With `--drop a.zip --slow a.zip`, a.zip gets a single entry holding both.
        std::map<std::string, vesk::devserver::ContentFault> faults;
        for (const std::string& f : wrongMd5) faults[f].wrongMd5 = true;
        for (const std::string& f : noRange) faults[f].noRange = true;
        for (const std::string& f : drop) faults[f].dropConnection = true;
        // The pause reaches a fault only here, so --slow-seconds without --slow changes nothing.
        for (const std::string& f : slow) faults[f].slowSeconds = slowSeconds;
        for (auto& [file, fault] : faults) {
            fault.times = times;
            server.SetFault(file, fault);
        }
        if (!options.routerFile.empty()) {
            // The reply is thrown away; only the exception matters, which the catch below turns
            // into status 1.
            server.RouterReply();  // a broken router file should fail now, not at the first request
            // std::endl flushes each address at once. Into a pipe, stdout is buffered, and a
            // program waiting for the address would otherwise see nothing while main sits in
            // sigwait.
            std::cout << "vesk-devserver: router  " << server.RouterUrl() << std::endl;
        }
        if (auto* game = server.Game()) {
            std::cout << "vesk-devserver: game    " << game->Url() << std::endl;
            if (!game->CaFile().empty()) std::cout << "vesk-devserver: game CA " << game->CaFile() << std::endl;
        }
        if (auto* kcp = server.Kcp()) std::cout << "vesk-devserver: kcp     127.0.0.1:" << kcp->Port() << std::endl;
        std::cout << "vesk-devserver: report  " << server.ReportUrl() << std::endl;
        std::cout << "vesk-devserver: content " << server.ContentUrl("") << " from " << options.root << std::endl;
        int signal = 0;
        // Main sleeps here while the server's threads answer. sigwait takes the pending signal
        // without running its default action, so the server is destroyed in the normal way at the
        // end of the try block.
        sigwait(&stop, &signal);
        std::cout << "vesk-devserver: stopping" << std::endl;
    } catch (const std::exception& e) {
        std::cerr << "vesk-devserver: error: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
